#include "engine/platform/SqliteKeyValueStore.h"

#include <sqlite3.h>

#include <array>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <limits>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/MemoryKeyValueStore.h"

namespace parapet {

namespace {

constexpr int kBusyTimeoutMs = 200;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY, value ANY) STRICT, WITHOUT ROWID";
constexpr const char* kLookup = "SELECT value FROM kv WHERE key = ?1";
constexpr const char* kUpsert =
    "INSERT INTO kv (key, value) VALUES (?1, ?2) "
    "ON CONFLICT (key) DO UPDATE SET value = excluded.value";
constexpr const char* kRemove = "DELETE FROM kv WHERE key = ?1";
constexpr const char* kRemoveAll = "DELETE FROM kv";
constexpr const char* kReadAll = "SELECT key, value FROM kv";

int Primary(int code) {
    return code & 0xff;
}

bool IsDamage(int code) {
    const int primary = Primary(code);
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

bool IsLock(int code) {
    const int primary = Primary(code);
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

const char* TypeName(int sqliteType) {
    switch (sqliteType) {
        case SQLITE_INTEGER:
            return "an int";
        case SQLITE_FLOAT:
            return "a float";
        case SQLITE_TEXT:
            return "a string";
        case SQLITE_BLOB:
            return "a blob";
        default:
            return "null";
    }
}

// Resets a statement and drops its bindings when a call is done with it, so no bound pointer
// outlives the call.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : statement(statement) {}
    ~StatementUse() {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* statement;
};

int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    // A null pointer would bind SQL NULL; an empty string_view may carry one.
    static constexpr char kEmpty[] = "";
    return sqlite3_bind_text64(statement, index, text.data() ? text.data() : kEmpty, text.size(),
                               SQLITE_STATIC, SQLITE_UTF8);
}

std::string_view ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    const int size = sqlite3_column_bytes(statement, column);
    return text ? std::string_view(text, static_cast<std::size_t>(size)) : std::string_view();
}

bool FitsInt(sqlite3_int64 value) {
    return value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
}

bool FitsFloat(double value) {
    return !std::isfinite(value) || std::fabs(value) <= std::numeric_limits<float>::max();
}

// Copies every entry the database still lets us read; returns the first error code, or SQLITE_OK.
int CopyEntries(sqlite3* db, MemoryKeyValueStore& target) {
    sqlite3_stmt* raw = nullptr;
    int code = sqlite3_prepare_v2(db, kReadAll, -1, &raw, nullptr);
    if (code != SQLITE_OK) return code;
    while ((code = sqlite3_step(raw)) == SQLITE_ROW) {
        const std::string_view key = ColumnText(raw, 0);
        switch (sqlite3_column_type(raw, 1)) {
            case SQLITE_INTEGER: {
                const sqlite3_int64 value = sqlite3_column_int64(raw, 1);
                if (FitsInt(value)) target.SetInt(key, static_cast<int>(value));
                break;
            }
            case SQLITE_FLOAT: {
                const double value = sqlite3_column_double(raw, 1);
                if (FitsFloat(value)) target.SetFloat(key, static_cast<float>(value));
                break;
            }
            case SQLITE_TEXT:
                target.SetString(key, ColumnText(raw, 1));
                break;
            default:
                break;
        }
    }
    sqlite3_finalize(raw);
    return code == SQLITE_DONE ? SQLITE_OK : code;
}

// Binds the key (and the value, through bindValue), runs the statement and resets it.
template <class BindValue>
int RunWrite(sqlite3_stmt* statement, std::string_view key, BindValue bindValue) {
    const StatementUse use(statement);
    int code = BindText(statement, 1, key);
    if (code == SQLITE_OK) code = bindValue(statement);
    if (code == SQLITE_OK) code = sqlite3_step(statement);
    return code;
}

int NoValue(sqlite3_stmt*) {
    return SQLITE_OK;
}

bool PathExists(const std::filesystem::path& path) {
    std::error_code error;
    const auto status = std::filesystem::symlink_status(path, error);
    // An error other than "not found" counts as taken: never overwrite what we cannot see.
    return error ? error != std::errc::no_such_file_or_directory
                 : status.type() != std::filesystem::file_type::not_found;
}

void EnsureParentFolder(const std::string& path) {
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (parent.empty() || PathExists(parent)) return;
    std::error_code error;
    std::filesystem::create_directories(parent, error);
    if (error) {
        Log::Error("Save file ", path, ": cannot create its folder ", parent.string(), " (",
                   error.message(), ")");
    }
}

constexpr std::array<const char*, 2> kCompanions = {"-wal", "-shm"};

// The first "<path>.corrupt-<n>" not taken by an earlier damaged file or its journals.
std::string FreeAsideName(const std::string& path) {
    for (int n = 1;; ++n) {
        std::string target = path + ".corrupt-" + std::to_string(n);
        if (!PathExists(target) && !PathExists(target + "-wal") && !PathExists(target + "-shm"))
            return target;
    }
}

// Copies the journal files of a damaged save file next to its new name. Runs while the file is
// still open: SQLite deletes the journal when the last connection closes.
void CopyCompanionsAside(const std::string& path, const std::string& target) {
    for (const char* suffix : kCompanions) {
        if (!PathExists(path + suffix)) continue;
        std::error_code error;
        std::filesystem::copy_file(path + suffix, target + suffix, error);
        if (error) {
            Log::Warning("Save file ", path, ": cannot copy ", path, suffix, " (", error.message(),
                         ")");
        }
    }
}

// Moves the closed damaged file to target. A journal left behind is moved too, or removed: a
// new database would replay a stale journal. False when the file stays where it is.
bool MoveAside(const std::string& path, const std::string& target) {
    std::error_code error;
    std::filesystem::rename(path, target, error);
    if (error) {
        Log::Error("Save file ", path, ": cannot move it to ", target, " (", error.message(), ")");
        return false;
    }
    for (const char* suffix : kCompanions) {
        const std::string companion = path + suffix;
        if (!PathExists(companion)) continue;
        if (!PathExists(target + suffix))
            std::filesystem::rename(companion, target + suffix, error);
        if (PathExists(companion)) std::filesystem::remove(companion, error);
        if (PathExists(companion)) {
            Log::Error("Save file ", path, ": cannot move or remove ", companion);
            return false;
        }
    }
    return true;
}

// "file:" URI for path with immutable=1: read without locks or a -shm file, which a
// write-protected folder cannot hold.
std::string ImmutableUri(const std::string& path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri.push_back(static_cast<char>(c));
        } else {
            uri.push_back('%');
            uri.push_back(kHex[c >> 4]);
            uri.push_back(kHex[c & 15]);
        }
    }
    return uri + "?immutable=1";
}

// Reads every entry of the file at name through a read-only connection.
int CopyEntriesFromFile(const std::string& name, int flags, MemoryKeyValueStore& target) {
    sqlite3* raw = nullptr;
    int code = sqlite3_open_v2(name.c_str(), &raw, SQLITE_OPEN_READONLY | flags, nullptr);
    if (code == SQLITE_OK) {
        sqlite3_busy_timeout(raw, kBusyTimeoutMs);
        code = CopyEntries(raw, target);
    }
    sqlite3_close_v2(raw);
    return code;
}

// Fills target from the file when it cannot be written, so the run starts from what was
// committed. A write-protected folder needs the lock-free read.
void SeedFromFile(const std::string& path, MemoryKeyValueStore& target) {
    if (!PathExists(path)) return;
    int code = CopyEntriesFromFile(path, 0, target);
    if (code != SQLITE_OK && target.Count() == 0)
        code = CopyEntriesFromFile(ImmutableUri(path), SQLITE_OPEN_URI, target);
    if (code != SQLITE_OK) {
        Log::Warning("Save file ", path, ": read ", target.Count(), " entries before failing (",
                     sqlite3_errstr(code), ")");
    }
}

}  // namespace

void SqliteKeyValueStore::DatabaseCloser::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}

void SqliteKeyValueStore::StatementFinalizer::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

SqliteKeyValueStore::SqliteKeyValueStore(OpenKey, std::string path) : path(std::move(path)) {}

SqliteKeyValueStore::~SqliteKeyValueStore() {
    Close();
}

std::unique_ptr<KeyValueStore> SqliteKeyValueStore::Open(const std::string& path) {
    EnsureParentFolder(path);
    auto store = std::make_unique<SqliteKeyValueStore>(OpenKey{}, path);
    ConnectResult result = store->Connect();
    if (result.failure == Failure::Damaged) {
        const std::string aside = FreeAsideName(path);
        CopyCompanionsAside(path, aside);
        store->Close();
        if (MoveAside(path, aside)) {
            Log::Error("Save file ", path, " is damaged (", result.reason, "); moved it to ", aside,
                       " and started a new one");
            result = store->Connect();
        }
    }
    if (result.failure == Failure::None) return store;

    store->Close();
    Log::Error("Save file ", path, " cannot be used (", result.reason,
               "); this run's progress is kept in memory only");
    auto memory = std::make_unique<MemoryKeyValueStore>(path + " (in memory)");
    SeedFromFile(path, *memory);
    return memory;
}

void SqliteKeyValueStore::Close() {
    lookup.reset();
    upsert.reset();
    remove.reset();
    removeAll.reset();
    db.reset();
}

int SqliteKeyValueStore::Execute(const char* sql, std::string* firstValue) const {
    sqlite3_stmt* raw = nullptr;
    int code = sqlite3_prepare_v2(db.get(), sql, -1, &raw, nullptr);
    if (code != SQLITE_OK) return code;
    const Statement statement(raw);
    bool first = true;
    while ((code = sqlite3_step(raw)) == SQLITE_ROW) {
        if (first && firstValue) firstValue->assign(ColumnText(raw, 0));
        first = false;
    }
    return code == SQLITE_DONE ? SQLITE_OK : code;
}

int SqliteKeyValueStore::Prepare(const char* sql, Statement& statement) const {
    sqlite3_stmt* raw = nullptr;
    const int code =
        sqlite3_prepare_v3(db.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    statement.reset(raw);
    return code;
}

SqliteKeyValueStore::ConnectResult SqliteKeyValueStore::Check(int code, std::string_view step,
                                                              bool damagedOnError) const {
    if (code == SQLITE_OK) return {};
    const Failure failure = IsDamage(code) || (damagedOnError && !IsLock(code))
                                ? Failure::Damaged
                                : Failure::Unwritable;
    return {failure, Log::Join(step, ": ", db ? sqlite3_errmsg(db.get()) : sqlite3_errstr(code))};
}

int SqliteKeyValueStore::ReadTableShape(TableShape& shape) const {
    // Plain affinity would turn "007" into 7: the table must be STRICT, keyed by key.
    std::string verdict = "missing";
    const int code = Execute(
        "SELECT type = 'table' AND strict = 1"
        " AND (SELECT count(*) FROM pragma_table_info('kv') WHERE name = 'value') = 1"
        " AND (SELECT group_concat(name) FROM pragma_table_info('kv') WHERE pk > 0) = 'key'"
        " FROM pragma_table_list WHERE schema = 'main' AND name = 'kv'",
        &verdict);
    shape = verdict == "missing" ? TableShape::Missing
            : verdict == "1"     ? TableShape::Expected
                                 : TableShape::Unexpected;
    return code;
}

SqliteKeyValueStore::ConnectResult SqliteKeyValueStore::Connect() {
    ConnectResult result;
    // Records a set-up step's outcome; false once one has failed.
    const auto step = [&](int code, std::string_view what, bool damagedOnError = false) {
        result = Check(code, what, damagedOnError);
        return result.failure == Failure::None;
    };
    const auto fail = [](Failure failure, std::string reason) {
        return ConnectResult{failure, std::move(reason)};
    };

    sqlite3* raw = nullptr;
    const int opened =
        sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    db.reset(raw);
    if (!step(opened, "open")) return result;
    sqlite3_extended_result_codes(db.get(), 1);
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);

    std::string check;
    if (!step(Execute("PRAGMA quick_check", &check), "integrity check")) return result;
    if (check != "ok") return fail(Failure::Damaged, "integrity check: " + check);
    // Judge an existing table before anything changes the file.
    TableShape shape = TableShape::Missing;
    if (!step(ReadTableShape(shape), "table check")) return result;
    if (shape == TableShape::Unexpected)
        return fail(Failure::Damaged, "table kv has another shape");
    if (sqlite3_db_readonly(db.get(), "main") == 1) return fail(Failure::Unwritable, "read-only");

    // The journal mode is kept in the file, synchronous is per connection: set both every time.
    std::string mode;
    if (!step(Execute("PRAGMA journal_mode = WAL", &mode), "journal mode")) return result;
    if (mode != "wal") return fail(Failure::Unwritable, "journal mode stays " + mode);
    if (!step(Execute("PRAGMA synchronous = NORMAL"), "synchronous") ||
        !step(Execute("PRAGMA journal_size_limit = 1048576"), "journal size limit") ||
        !step(Execute(kCreateTable), "create table", true) ||
        !step(ReadTableShape(shape), "table check"))
        return result;
    if (shape != TableShape::Expected) return fail(Failure::Damaged, "table kv has another shape");

    if (!step(Prepare(kLookup, lookup), "prepare", true) ||
        !step(Prepare(kUpsert, upsert), "prepare", true) ||
        !step(Prepare(kRemove, remove), "prepare", true) ||
        !step(Prepare(kRemoveAll, removeAll), "prepare", true))
        return result;

    // Taking the write lock once shows whether another process holds the file.
    if (step(Execute("BEGIN IMMEDIATE"), "write lock")) step(Execute("COMMIT"), "write lock");
    return result;
}

int SqliteKeyValueStore::Seek(std::string_view key) const {
    const int bound = BindText(lookup.get(), 1, key);
    return bound == SQLITE_OK ? sqlite3_step(lookup.get()) : bound;
}

void SqliteKeyValueStore::ReportReadError(std::string_view key, int code) const {
    if (readErrorReported) return;
    readErrorReported = true;
    Log::Error("Save file ", path, ": cannot read \"", key, "\" (", sqlite3_errstr(code),
               "); using defaults");
}

void SqliteKeyValueStore::ReportTypeMismatch(std::string_view key, int storedType,
                                             const char* wanted) const {
    if (!warnedKeys.insert(std::string(key)).second) return;
    Log::Warning("Save file ", path, ": \"", key, "\" holds ", TypeName(storedType), ", not ",
                 wanted, "; using the default");
}

int SqliteKeyValueStore::GetInt(std::string_view key, int defaultValue) const {
    if (detached) return detached->GetInt(key, defaultValue);
    const StatementUse use(lookup.get());
    const int code = Seek(key);
    if (code == SQLITE_DONE) return defaultValue;
    if (code != SQLITE_ROW) {
        ReportReadError(key, code);
        return defaultValue;
    }
    const int type = sqlite3_column_type(lookup.get(), 0);
    const sqlite3_int64 value = sqlite3_column_int64(lookup.get(), 0);
    if (type != SQLITE_INTEGER || !FitsInt(value)) {
        ReportTypeMismatch(key, type, TypeName(SQLITE_INTEGER));
        return defaultValue;
    }
    return static_cast<int>(value);
}

float SqliteKeyValueStore::GetFloat(std::string_view key, float defaultValue) const {
    if (detached) return detached->GetFloat(key, defaultValue);
    const StatementUse use(lookup.get());
    const int code = Seek(key);
    if (code == SQLITE_DONE) return defaultValue;
    if (code != SQLITE_ROW) {
        ReportReadError(key, code);
        return defaultValue;
    }
    const int type = sqlite3_column_type(lookup.get(), 0);
    const double value = sqlite3_column_double(lookup.get(), 0);
    if (type != SQLITE_FLOAT || !FitsFloat(value)) {
        ReportTypeMismatch(key, type, TypeName(SQLITE_FLOAT));
        return defaultValue;
    }
    return static_cast<float>(value);
}

std::string SqliteKeyValueStore::GetString(std::string_view key,
                                           std::string_view defaultValue) const {
    if (detached) return detached->GetString(key, defaultValue);
    const StatementUse use(lookup.get());
    const int code = Seek(key);
    if (code == SQLITE_DONE) return std::string(defaultValue);
    if (code != SQLITE_ROW) {
        ReportReadError(key, code);
        return std::string(defaultValue);
    }
    const int type = sqlite3_column_type(lookup.get(), 0);
    if (type != SQLITE_TEXT) {
        ReportTypeMismatch(key, type, TypeName(SQLITE_TEXT));
        return std::string(defaultValue);
    }
    return std::string(ColumnText(lookup.get(), 0));
}

bool SqliteKeyValueStore::HasKey(std::string_view key) const {
    if (detached) return detached->HasKey(key);
    const StatementUse use(lookup.get());
    const int code = Seek(key);
    if (code == SQLITE_ROW) return true;
    if (code != SQLITE_DONE) ReportReadError(key, code);
    return false;
}

bool SqliteKeyValueStore::Committed(int code, std::string_view key, std::string_view what) {
    if (code == SQLITE_DONE) return true;
    if (Primary(code) == SQLITE_TOOBIG) {
        Log::Error("Save file ", path, ": ", what, " \"", key, "\" refused: too large");
        return true;  // nothing is wrong with the file itself
    }
    Detach(Log::Join(what, " \"", key, "\""), code);
    return false;
}

void SqliteKeyValueStore::SetInt(std::string_view key, int value) {
    if (!detached) {
        const int code = RunWrite(upsert.get(), key, [value](sqlite3_stmt* statement) {
            return sqlite3_bind_int(statement, 2, value);
        });
        if (Committed(code, key, "writing")) return;
    }
    detached->SetInt(key, value);
}

void SqliteKeyValueStore::SetFloat(std::string_view key, float value) {
    if (std::isnan(value)) {
        Log::Error("Save file ", path, ": refused to store NaN under \"", key, "\"");
        return;
    }
    if (!detached) {
        const int code = RunWrite(upsert.get(), key, [value](sqlite3_stmt* statement) {
            return sqlite3_bind_double(statement, 2, static_cast<double>(value));
        });
        if (Committed(code, key, "writing")) return;
    }
    detached->SetFloat(key, value);
}

void SqliteKeyValueStore::SetString(std::string_view key, std::string_view value) {
    if (!detached) {
        const int code = RunWrite(upsert.get(), key, [value](sqlite3_stmt* statement) {
            return BindText(statement, 2, value);
        });
        if (Committed(code, key, "writing")) return;
    }
    detached->SetString(key, value);
}

void SqliteKeyValueStore::DeleteKey(std::string_view key) {
    if (!detached) {
        if (Committed(RunWrite(remove.get(), key, NoValue), key, "deleting")) return;
    }
    detached->DeleteKey(key);
}

void SqliteKeyValueStore::DeleteAll() {
    if (!detached) {
        int code = SQLITE_OK;
        {
            const StatementUse use(removeAll.get());
            code = sqlite3_step(removeAll.get());
        }
        if (code == SQLITE_DONE) return;
        Detach("deleting every entry", code);
    }
    detached->DeleteAll();
}

void SqliteKeyValueStore::Detach(std::string_view what, int code) {
    Log::Error("Save file ", path, ": ", what, " failed (", sqlite3_errstr(code),
               "); this run's progress is kept in memory only");
    auto memory = std::make_unique<MemoryKeyValueStore>(path + " (in memory)");
    if (const int copied = CopyEntries(db.get(), *memory); copied != SQLITE_OK) {
        Log::Warning("Save file ", path, ": read ", memory->Count(), " entries before failing (",
                     sqlite3_errstr(copied), ")");
    }
    Close();
    detached = std::move(memory);
}

}  // namespace parapet
