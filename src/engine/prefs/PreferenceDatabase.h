// The SQLite file behind the preference store: one connection and its statements, prepared once.
// Private to the prefs module; nothing outside it sees SQLite.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

class PreferenceDatabase {
public:
    enum class Status {
        Ok,
        Damaged,  // not a database, corrupt, or a database that is not a preference file
        Failed,   // could not be used for another reason (busy, no permission, I/O error)
    };
    struct Row {
        std::string key;
        int value = 0;
    };

    PreferenceDatabase() = default;
    ~PreferenceDatabase();
    PreferenceDatabase(const PreferenceDatabase&) = delete;
    PreferenceDatabase& operator=(const PreferenceDatabase&) = delete;

    // Opens and checks `path` (":memory:" for a private database in memory), switches it to WAL with
    // synchronous=NORMAL and creates the table in a new file. error() says why when not Ok.
    // A file opened read-only is only read (readAll) and never changed.
    Status open(const std::string& path, bool readOnly = false);
    // Every stored entry. Entries whose value is not a signed 32-bit integer (only a hand-edited file
    // has them) are left out and counted in `skipped`.
    Status readAll(std::vector<Row>& rows, int& skipped);

    // One write transaction: begin, any number of clear/put/erase, then finish; abandon() rolls back
    // whatever was started. Each returns false on failure with error() set.
    bool begin();
    bool clear();
    bool put(std::string_view key, int value);
    bool erase(std::string_view key);
    bool finish();
    void abandon();
    // Folds the write-ahead log back into the file and truncates it: frees the disk space a full log
    // holds. False when it could not run (another reader, I/O error).
    bool checkpoint();
    // How long a write waits for another connection's lock before it fails (milliseconds).
    void setBusyTimeout(int milliseconds);

    const std::string& error() const { return m_error; }
    // The last failure in a few words a player understands ("the disk is full", "another program
    // holds the profile", the system's words for an I/O error such as "File too large"); empty
    // before any failure.
    std::string problem() const;

private:
    bool prepare(const char* sql, sqlite3_stmt** statement, const char* what = "cannot prepare a statement");
    bool run(sqlite3_stmt* statement);
    bool fail(const char* what, int code);
    Status checkLayout();

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_begin = nullptr;
    sqlite3_stmt* m_commit = nullptr;
    sqlite3_stmt* m_rollback = nullptr;
    sqlite3_stmt* m_upsert = nullptr;
    sqlite3_stmt* m_delete = nullptr;
    sqlite3_stmt* m_deleteAll = nullptr;
    sqlite3_stmt* m_selectAll = nullptr;
    int m_lastCode = 0;    // SQLite's result code of the last failure
    int m_lastErrno = 0;   // the system's error number behind it, when there is one
    std::string m_error;
};

}  // namespace eng
