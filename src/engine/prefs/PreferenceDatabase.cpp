// The preference file on SQLite: checks, loading and the statements of a frame's write.
#include "engine/prefs/PreferenceDatabase.h"

#include <sqlite3.h>

#include <climits>
#include <cstring>

namespace eng {

namespace {

// A frame's write waits this long for a lock held by another connection (a backup tool, a reader)
// before it fails and is retried at the next frame's commit.
constexpr int kBusyTimeoutMs = 100;

// The log is folded back into the file every this many pages (4 kB each), so it stays small: a log
// that grew until the disk filled would make every later commit fail.
constexpr int kAutoCheckpointPages = 128;

constexpr const char* kCreateTable =
    "CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID";

// A statement used once while opening; the frame's statements are members and live as long as the file.
struct OneShot {
    sqlite3_stmt* statement = nullptr;
    ~OneShot() { sqlite3_finalize(statement); }
};

PreferenceDatabase::Status statusOf(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ? PreferenceDatabase::Status::Damaged
                                                                  : PreferenceDatabase::Status::Failed;
}

std::string columnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column))) : std::string();
}

}  // namespace

PreferenceDatabase::~PreferenceDatabase() {
    for (sqlite3_stmt* statement : {m_begin, m_commit, m_rollback, m_upsert, m_delete, m_deleteAll, m_selectAll}) {
        sqlite3_finalize(statement);
    }
    // An open transaction (a failed frame) is rolled back by the close.
    sqlite3_close(m_db);
}

PreferenceDatabase::Status PreferenceDatabase::open(const std::string& path, bool readOnly) {
    const int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    const int code = sqlite3_open_v2(path.c_str(), &m_db, flags, nullptr);
    if (code != SQLITE_OK) {
        fail("cannot open", code);
        return statusOf(code);
    }
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
    if (readOnly) {
        return prepare("SELECT key, value FROM preferences", &m_selectAll, "cannot read") ? Status::Ok
                                                                                        : statusOf(m_lastCode);
    }

    if (const Status status = checkLayout(); status != Status::Ok) {
        return status;
    }

    // WAL keeps a frame's commit cheap (no fsync until a checkpoint) and atomic against a killed
    // process; NORMAL may lose the last commits on power loss, never split one. A file that cannot
    // switch (read-only, no shared memory) keeps its journal, which is just as atomic.
#ifdef __EMSCRIPTEN__
    // In the browser the file is copied whole to IndexedDB after a commit: one file, no log beside
    // it, so every copy taken between frames is a complete profile.
    const char* journalMode = "PRAGMA journal_mode=TRUNCATE";
#else
    const char* journalMode = "PRAGMA journal_mode=WAL";
#endif
    OneShot wal;
    if (prepare(journalMode, &wal.statement)) {
        const int walCode = sqlite3_step(wal.statement);
        if (walCode != SQLITE_ROW && statusOf(walCode) == Status::Damaged) {
            fail("cannot read", walCode);
            return Status::Damaged;
        }
    }
    sqlite3_exec(m_db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    sqlite3_wal_autocheckpoint(m_db, kAutoCheckpointPages);

    const bool prepared = prepare("BEGIN IMMEDIATE", &m_begin) && prepare("COMMIT", &m_commit) &&
                          prepare("ROLLBACK", &m_rollback) &&
                          prepare("INSERT INTO preferences (key, value) VALUES (?1, ?2) "
                                  "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
                                  &m_upsert) &&
                          prepare("DELETE FROM preferences WHERE key = ?1", &m_delete) &&
                          prepare("DELETE FROM preferences", &m_deleteAll) &&
                          prepare("SELECT key, value FROM preferences", &m_selectAll);
    return prepared ? Status::Ok : statusOf(m_lastCode);
}

PreferenceDatabase::Status PreferenceDatabase::checkLayout() {
    OneShot check;
    if (!prepare("PRAGMA quick_check", &check.statement, "cannot read")) {
        return statusOf(m_lastCode);
    }
    const int checkCode = sqlite3_step(check.statement);
    if (checkCode != SQLITE_ROW) {
        fail("cannot read", checkCode);
        return statusOf(checkCode);
    }
    if (const std::string verdict = columnText(check.statement, 0); verdict != "ok") {
        m_error = "failed its integrity check (" + verdict + ")";
        return Status::Damaged;
    }

    struct Column {
        std::string name, type;
        int primaryKey;
        bool operator==(const Column&) const = default;
    };
    const std::vector<Column> expected{{"key", "TEXT", 1}, {"value", "INTEGER", 0}};
    std::vector<Column> found;
    OneShot columns;
    if (!prepare("SELECT name, type, pk FROM pragma_table_info('preferences')", &columns.statement)) {
        return statusOf(m_lastCode);
    }
    while (sqlite3_step(columns.statement) == SQLITE_ROW) {
        found.push_back({columnText(columns.statement, 0), columnText(columns.statement, 1),
                         sqlite3_column_int(columns.statement, 2)});
    }
    if (found == expected) {
        return Status::Ok;
    }
    if (!found.empty()) {
        m_error = "is a database whose preference table has another layout";
        return Status::Damaged;
    }

    // No table yet: a new (empty) file gets one; a database that holds something else is not ours.
    OneShot count;
    if (!prepare("SELECT count(*) FROM sqlite_schema", &count.statement)) {
        return statusOf(m_lastCode);
    }
    if (sqlite3_step(count.statement) != SQLITE_ROW || sqlite3_column_int(count.statement, 0) != 0) {
        m_error = "is a database without a preference table";
        return Status::Damaged;
    }
    if (const int createCode = sqlite3_exec(m_db, kCreateTable, nullptr, nullptr, nullptr); createCode != SQLITE_OK) {
        fail("cannot create the preference table", createCode);
        return statusOf(createCode);
    }
    return Status::Ok;
}

PreferenceDatabase::Status PreferenceDatabase::readAll(std::vector<Row>& rows, int& skipped) {
    rows.clear();
    skipped = 0;
    int code;
    while ((code = sqlite3_step(m_selectAll)) == SQLITE_ROW) {
        const sqlite3_int64 value = sqlite3_column_int64(m_selectAll, 1);
        if (sqlite3_column_type(m_selectAll, 1) != SQLITE_INTEGER || value < INT_MIN || value > INT_MAX) {
            ++skipped;
            continue;
        }
        rows.push_back({columnText(m_selectAll, 0), static_cast<int>(value)});
    }
    if (code != SQLITE_DONE) {
        fail("cannot read", code);
    }
    sqlite3_reset(m_selectAll);
    return code == SQLITE_DONE ? Status::Ok : statusOf(code);
}

bool PreferenceDatabase::begin() { return run(m_begin); }

bool PreferenceDatabase::clear() { return run(m_deleteAll); }

bool PreferenceDatabase::put(std::string_view key, int value) {
    // The key is bound, never spliced into SQL; SQLITE_STATIC is safe as run() resets before returning.
    sqlite3_bind_text(m_upsert, 1, key.data() ? key.data() : "", static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(m_upsert, 2, value);
    return run(m_upsert);
}

bool PreferenceDatabase::erase(std::string_view key) {
    sqlite3_bind_text(m_delete, 1, key.data() ? key.data() : "", static_cast<int>(key.size()), SQLITE_STATIC);
    return run(m_delete);
}

bool PreferenceDatabase::finish() { return run(m_commit); }

void PreferenceDatabase::abandon() {
    // A failed COMMIT (disk full) may already have rolled back on its own.
    if (m_db && !sqlite3_get_autocommit(m_db)) {
        sqlite3_step(m_rollback);
        sqlite3_reset(m_rollback);
    }
}

bool PreferenceDatabase::checkpoint() {
    return m_db && sqlite3_wal_checkpoint_v2(m_db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) == SQLITE_OK;
}

void PreferenceDatabase::setBusyTimeout(int milliseconds) {
    if (m_db) {
        sqlite3_busy_timeout(m_db, milliseconds);
    }
}

bool PreferenceDatabase::prepare(const char* sql, sqlite3_stmt** statement, const char* what) {
    const int code = sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr);
    return code == SQLITE_OK || fail(what, code);
}

bool PreferenceDatabase::run(sqlite3_stmt* statement) {
    const int code = sqlite3_step(statement);
    const bool ok = code == SQLITE_DONE || code == SQLITE_ROW || fail("cannot write", code);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return ok;
}

bool PreferenceDatabase::fail(const char* what, int code) {
    m_lastCode = code;
    m_lastErrno = m_db ? sqlite3_system_errno(m_db) : 0;
    m_error = std::string(what) + ": " + (m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(code));
    return false;
}

std::string PreferenceDatabase::problem() const {
    switch (m_lastCode & 0xff) {
        case SQLITE_OK: return {};
        case SQLITE_FULL: return "the disk is full";
        case SQLITE_READONLY: return "the profile or its disk is read-only";
        case SQLITE_PERM:
        case SQLITE_AUTH: return "no permission to write the profile";
        case SQLITE_BUSY:
        case SQLITE_LOCKED: return "another program holds the profile";
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB: return "the profile file is damaged";
        default: break;
    }
    // An I/O error: the system's own words say more (a file-size limit, a removed disk).
    if (m_lastErrno != 0) return std::strerror(m_lastErrno);
    return sqlite3_errstr(m_lastCode);
}

}  // namespace eng
