// The game's preference store: a persistent map from text keys to signed 32-bit integers.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace eng {

class PreferenceDatabase;
class ProfileLock;

// Reads come from memory. Writes change memory at once and are kept as pending changes that commit()
// writes in one transaction; the main loop commits at the end of every frame and on quit, so a crash
// loses at most the current frame and never splits it. A store with no file (the default) keeps
// everything in memory only. Main thread only.
class PreferenceStore {
public:
    PreferenceStore();
    ~PreferenceStore();  // close()
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // Uses the file at `path` (its folders are created) and loads every entry into memory, replacing
    // what the store held (a file open before is committed and closed first). A file that is not a
    // preference database (garbage, corrupt, another layout) is moved to "<path>.damaged-<n>", never
    // over an earlier one, and a fresh profile starts. Returns false when no file could be used: the
    // store then works in memory only. `message` (may be null) gets one line worth logging whenever
    // something went wrong, also on success after a damaged file was moved; it is emptied otherwise.
    // One game process uses a profile at a time: when another one holds it, this store reads a copy
    // of the file into memory, never writes the file, returns false and says so in `message`.
    bool open(const std::string& path, std::string* message);
    // A private SQLite database in memory: the same write path as a file, with nothing on disk.
    void openInMemory();
    // Commits what is pending (waiting longer for a lock than a frame's commit does) and lets go of the
    // file. Values stay readable; later writes stay in memory. lastError() keeps the note of a failed
    // final write for the caller to show.
    void close();
    bool isOpen() const;
    // The file in use; empty in memory.
    const std::string& path() const { return m_path; }

    bool hasKey(std::string_view key) const;
    // 0 when the key is missing.
    int getInt(std::string_view key) const;
    void setInt(std::string_view key, int value);
    void deleteKey(std::string_view key);
    void deleteAll();
    // Every entry, sorted by key (for the state dump).
    std::vector<std::pair<std::string, int>> entries() const;

    // Writes the changes made since the last successful commit in one transaction; does nothing when
    // there are none. A write that fails (disk full, read-only, locked) loses nothing: memory keeps the
    // new values, the changes stay pending and are tried again at every later commit, and lastError()
    // says that progress cannot be saved and why. A full write-ahead log is folded back into the file
    // and the write tried once more at once, so a disk filled by the log does not stop saving.
    void commit();
    bool hasPendingChanges() const { return m_pendingDeleteAll || !m_pendingKeys.empty(); }
    // Why the last open or commit failed, naming the file; empty once a commit succeeds. The text stays
    // the same while the same failure repeats, so a caller can log it when it changes.
    const std::string& lastError() const { return m_lastError; }
    // Why progress does not reach the file, in a few words for the player ("the disk is full"): set
    // when a commit fails or when open() could not use the file (the game then plays in memory);
    // empty once a commit reaches the file, and for a store meant to be in memory.
    const std::string& saveProblem() const { return m_saveProblem; }

private:
    // Lets lookups by string_view find std::string keys without building a string.
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
    };
    template <typename T>
    using KeyMap = std::unordered_map<std::string, T, KeyHash, std::equal_to<>>;

    bool attach(const std::string& path, std::string& message);
    void openCopy(const std::string& path);
    void recordPending(std::string_view key, std::optional<int> value);
    void forgetFile();

    KeyMap<int> m_values;
    // What the file lacks: a delete-all first (it wipes every change before it), then the last change
    // of each key since (a value, or nullopt for a delete). Only kept while a database is attached.
    bool m_pendingDeleteAll = false;
    KeyMap<std::optional<int>> m_pendingKeys;
    bool writeAll();

    std::unique_ptr<PreferenceDatabase> m_db;
    std::unique_ptr<ProfileLock> m_lock;
    std::string m_path;
    std::string m_lastError;
    std::string m_saveProblem;
};

}  // namespace eng
