// The preference store: memory in front, one SQLite transaction per frame behind.
#include "engine/prefs/PreferenceStore.h"

#include "engine/prefs/PreferenceDatabase.h"
#include "engine/prefs/ProfileLock.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace eng {

namespace {

namespace fs = std::filesystem;

// The last write before the game closes waits this long for a lock held by another connection.
constexpr int kFinalWriteTimeoutMs = 2000;

// Looks at the name itself, not at what a link points to, so a dangling symlink still counts as
// taken.
bool taken(const std::string& name) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(name, ec));
}

// Renames a damaged file to the first free "<path>.damaged-<n>". SQLite's side files go with it (SQLite
// usually folds its log back in when the check closes the file), so nothing of the damaged file's log
// can be replayed into the fresh one.
bool setAside(const std::string& path, std::string& aside, std::string& error) {
    // A number is used when all three names are free: a leftover ".damaged-1-wal" alone moves the
    // choice to 2, as the side files take the same number below.
    for (int n = 1;; ++n) {
        aside = path + ".damaged-" + std::to_string(n);
        if (!taken(aside) && !taken(aside + "-wal") && !taken(aside + "-shm")) {
            break;
        }
    }
    std::error_code ec;
    fs::rename(path, aside, ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::string side = path + suffix;
        if (!taken(side)) {
            continue;
        }
        fs::rename(side, aside + suffix, ec);
        if (ec) {
            // The removal overwrites ec, so the check below fails only when the side file could be
            // neither moved nor deleted.
            fs::remove(side, ec);
        }
        if (ec) {
            error = side + ": " + ec.message();
            return false;
        }
    }
    return true;
}

void appendNote(std::string& note, const std::string& line) {
    note += note.empty() ? line : "; " + line;
}

}  // namespace

// Constructor and destructor are defined here because the unique_ptr members need the complete
// database and lock types, which the header only declares.
PreferenceStore::PreferenceStore() = default;

PreferenceStore::~PreferenceStore() { close(); }

bool PreferenceStore::open(const std::string& path, std::string* message) {
    // Runs before the maps are cleared, so pending changes still go to the file they belong to.
    close();
    m_values.clear();
    m_lastError.clear();
    m_saveProblem.clear();
    std::string note;
    const bool attached = attach(path, note);
    if (!attached) {
        // Set after attach(), because the copy path goes through openInMemory(), which clears
        // m_lastError. A damaged file replaced successfully is told through `message` alone.
        m_lastError = note;
    }
    if (message) {
        *message = note;
    }
    return attached;
}

// Works on local objects and hands them to the members only at the end, so a failed return leaves
// no file attached. With the profile in use, m_db is an in-memory database instead.
bool PreferenceStore::attach(const std::string& path, std::string& note) {
    const std::string inMemory = "; preferences are kept in memory only";
    if (path.empty()) {
        note = "no preference file given" + inMemory;
        return false;
    }
    std::error_code ec;
    // A bare file name has no parent folder; nothing is created and ec stays clear.
    if (const fs::path folder = fs::path(path).parent_path(); !folder.empty()) {
        fs::create_directories(folder, ec);
    }
    if (ec) {
        note = path + ": cannot create its folder (" + ec.message() + ")" + inMemory;
        m_saveProblem = "its folder cannot be made (" + ec.message() + ")";
        return false;
    }

    using Status = PreferenceDatabase::Status;
    // Taken before the database is opened, so a profile held by another game is not checked, moved
    // aside or written here.
    auto lock = std::make_unique<ProfileLock>();
    std::string lockError;
    switch (lock->acquire(path, lockError)) {
        case ProfileLock::State::Held:
            break;
        case ProfileLock::State::InUse:
            note = path + ": " + lockError + "; playing on a copy in memory, and nothing of this game is saved";
            openCopy(path);
            // Must follow openCopy(), which clears m_saveProblem on its way through
            // openInMemory().
            m_saveProblem = "another game has this profile open";
            return false;
        case ProfileLock::State::Unavailable:
            // A folder we cannot write to: the database says what it can do there, unshared.
            lock.reset();
            break;
    }
    auto db = std::make_unique<PreferenceDatabase>();
    std::vector<PreferenceDatabase::Row> rows;
    int skipped = 0;
    Status status = db->open(path);
    if (status == Status::Ok) {
        status = db->readAll(rows, skipped);
    }
    if (status == Status::Damaged) {
        // Copied now, since the text goes away with the database object on the next line.
        const std::string why = db->error();
        db.reset();  // the file must be closed before it moves
        std::string aside, moveError;
        if (!setAside(path, aside, moveError)) {
            note = path + ": " + why + ", and it cannot be moved aside (" + moveError + ")" + inMemory;
            m_saveProblem = "the profile file is damaged and cannot be moved aside";
            return false;
        }
        note = path + ": " + why + "; moved it to " + aside + " and started a fresh profile";
        rows.clear();
        skipped = 0;
        db = std::make_unique<PreferenceDatabase>();
        status = db->open(path);
    }
    // Also reached when reading stopped halfway: the rows read so far are dropped and m_values
    // stays empty. After a move, the note holds both messages, joined by "; ".
    if (status != Status::Ok) {
        appendNote(note, path + ": " + db->error() + inMemory);
        m_saveProblem = db->problem();
        return false;
    }
    if (skipped > 0) {
        appendNote(note, path + ": ignored " + std::to_string(skipped) + " entries that are not 32-bit integers");
    }
    for (auto& row : rows) {
        m_values.insert_or_assign(std::move(row.key), row.value);
    }
    m_db = std::move(db);
    m_lock = std::move(lock);
    m_path = path;
    return true;
}

// The file is read first and the rows are inserted last, as openInMemory() empties m_values. They
// bypass setInt(), so loading leaves nothing pending. If the file cannot be opened, the copy
// starts empty.
void PreferenceStore::openCopy(const std::string& path) {
    std::vector<PreferenceDatabase::Row> rows;
    int skipped = 0;
    PreferenceDatabase file;
    if (file.open(path, true) == PreferenceDatabase::Status::Ok) {
        file.readAll(rows, skipped);
    }
    openInMemory();
    for (auto& row : rows) {
        m_values.insert_or_assign(std::move(row.key), row.value);
    }
}

void PreferenceStore::openInMemory() {
    close();
    m_values.clear();
    m_lastError.clear();
    m_saveProblem.clear();
    auto db = std::make_unique<PreferenceDatabase>();
    if (db->open(":memory:") == PreferenceDatabase::Status::Ok) {
        m_db = std::move(db);
    } else {
        m_lastError = "in-memory preferences: " + db->error();
    }
}

void PreferenceStore::close() {
    if (!m_db) {
        return;
    }
    if (hasPendingChanges()) {
        m_db->setBusyTimeout(kFinalWriteTimeoutMs);
        commit();
    }
    // commit() clears the pending changes only on success, so any left here mean it failed and has
    // just set the m_lastError extended below.
    if (hasPendingChanges()) {
        m_lastError += "; closed with these changes unsaved";
    }
    forgetFile();
}

bool PreferenceStore::isOpen() const { return m_db != nullptr; }

void PreferenceStore::forgetFile() {
    // The database closes before the lock is let go, so the file is no longer open here when
    // another game can take it.
    m_db.reset();
    m_lock.reset();
    m_path.clear();
    m_pendingDeleteAll = false;
    m_pendingKeys.clear();
}

bool PreferenceStore::hasKey(std::string_view key) const { return m_values.find(key) != m_values.end(); }

int PreferenceStore::getInt(std::string_view key) const {
    const auto it = m_values.find(key);
    return it != m_values.end() ? it->second : 0;
}

// Compares with memory, not with the file: going from 3 to 5 and back to 3 within a frame still
// leaves a pending write of 3. A new key is recorded even with value 0, as hasKey() tells it from
// a missing one.
void PreferenceStore::setInt(std::string_view key, int value) {
    if (const auto it = m_values.find(key); it != m_values.end()) {
        if (it->second == value) {
            return;  // unchanged: nothing to write
        }
        it->second = value;
    } else {
        m_values.emplace(std::string(key), value);
    }
    recordPending(key, value);
}

void PreferenceStore::deleteKey(std::string_view key) {
    const auto it = m_values.find(key);
    if (it == m_values.end()) {
        return;
    }
    m_values.erase(it);
    recordPending(key, std::nullopt);
}

// Earlier pending keys are dropped because the delete-all covers them: set a, deleteAll, set b
// commits as one clear and one put of b.
void PreferenceStore::deleteAll() {
    m_values.clear();
    m_pendingKeys.clear();
    m_pendingDeleteAll = m_db != nullptr;
}

std::vector<std::pair<std::string, int>> PreferenceStore::entries() const {
    std::vector<std::pair<std::string, int>> all(m_values.begin(), m_values.end());
    std::sort(all.begin(), all.end());
    return all;
}

// One entry per key, the latest change winning: setting a to 1, then 2, then deleting it leaves a
// single delete.
void PreferenceStore::recordPending(std::string_view key, std::optional<int> value) {
    if (!m_db) {
        return;
    }
    if (const auto it = m_pendingKeys.find(key); it != m_pendingKeys.end()) {
        it->second = value;
    } else {
        m_pendingKeys.emplace(std::string(key), value);
    }
}

void PreferenceStore::commit() {
    if (!m_db || !hasPendingChanges()) {
        return;
    }
    // A disk filled by the write-ahead log: folding the log back in frees its space for the retry.
    if (!writeAll() && !(m_db->checkpoint() && writeAll())) {
        // checkpoint() and abandon() record no error of their own, so error() still describes the
        // failed write.
        m_lastError = (m_path.empty() ? std::string("in-memory preferences") : m_path) +
                      ": cannot save progress (" + m_db->error() +
                      "); the changes are kept in memory and saved as soon as the file can be written";
        m_saveProblem = m_db->problem();
        return;
    }
    m_pendingDeleteAll = false;
    m_pendingKeys.clear();
    m_lastError.clear();
    // A copy of a profile in use commits to memory successfully, yet its progress still does not
    // reach the file, so its problem stays.
    if (!m_path.empty()) {
        m_saveProblem.clear();
    }
}

// Stops at the first failure and leaves the pending changes alone, so the whole batch can be run
// again. The map's order does not matter, as each key occurs once.
bool PreferenceStore::writeAll() {
    bool ok = m_db->begin() && (!m_pendingDeleteAll || m_db->clear());
    for (auto it = m_pendingKeys.begin(); ok && it != m_pendingKeys.end(); ++it) {
        ok = it->second ? m_db->put(it->first, *it->second) : m_db->erase(it->first);
    }
    ok = ok && m_db->finish();
    if (!ok) {
        // A transaction left open would make the next BEGIN fail.
        m_db->abandon();
    }
    return ok;
}

}  // namespace eng
