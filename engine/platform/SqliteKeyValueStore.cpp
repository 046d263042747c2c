/*
 * Keeps a game's key-value save in one SQLite table and falls back to memory when the file cannot
 * be used. Open takes a lock, checks the database, moves a damaged one aside and carries over its
 * readable entries. A write goes straight to the table; while another program holds the write
 * lock, it joins a queue that reads consult first and later writes try to empty. Other write
 * errors, except for an oversized value, detach the store: file entries and queue are copied to
 * memory, which answers from then on. Closing writes the remaining queue, or tries to keep it in a
 * file beside the save.
 */
#include "engine/platform/SqliteKeyValueStore.h"

#include <sqlite3.h>

#include <array>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>
#include <system_error>
#include <type_traits>
#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/MemoryKeyValueStore.h"

namespace parapet {

namespace {

// How long a write waits for another program's write lock before its change is queued; once
// changes are queued, later writes only try without waiting, so the game never stalls on them.
constexpr int kBusyTimeoutMs = 200;
// On closing, queued changes get one last, longer wait.
constexpr int kCloseWaitMs = 2000;
// Changes still locked out when the game closes wait in this file beside the save.
constexpr const char* kPendingSuffix = ".pending";

// STRICT with an ANY column stores each value in the type it was bound with, which the getters
// rely on. This text without "IF NOT EXISTS" must match kTableSql character for character;
// otherwise ReadTableShape judges even a new table Unexpected and Connect fails.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY, value ANY) STRICT, WITHOUT ROWID";
// ?1 is the key in the lookup, upsert and remove statements, and ?2 the value in the upsert.
// RunWrite and BindValue depend on these numbers.
constexpr const char* kLookup = "SELECT value FROM kv WHERE key = ?1";
constexpr const char* kUpsert =
    "INSERT INTO kv (key, value) VALUES (?1, ?2) "
    "ON CONFLICT (key) DO UPDATE SET value = excluded.value";
constexpr const char* kRemove = "DELETE FROM kv WHERE key = ?1";
constexpr const char* kRemoveAll = "DELETE FROM kv";
// CopyEntries reads the key from column 0 and the value from column 1, so this order must stay.
constexpr const char* kReadAll = "SELECT key, value FROM kv";
// What SQLite stores for kCreateTable (without "IF NOT EXISTS"): the table's one exact form.
constexpr const char* kTableSql =
    "CREATE TABLE kv (key TEXT PRIMARY KEY, value ANY) STRICT, WITHOUT ROWID";

// Connect turns on extended result codes, which keep the basic code in the low byte.
// SQLITE_BUSY_SNAPSHOT is 517, and 517 & 0xff gives 5, SQLITE_BUSY.
int Primary(int code) {
    return code & 0xff;
}

// Only these two codes prove by themselves that the content is bad. Others count as damage only
// where Check is told so.
bool IsDamage(int code) {
    const int primary = Primary(code);
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// A lock passes with time, so callers queue the change and retry instead of giving up the file.
bool IsLock(int code) {
    const int primary = Primary(code);
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// Wording for the "holds X, not Y" warnings. The default case covers SQLITE_NULL.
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
        // The reset also ends the read that a lookup began, so a finished Get call does not keep
        // an old snapshot of the file open. Its return value only repeats the last step's error,
        // which the caller already has.
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
    // A copy would reset the same statement a second time, perhaps in the middle of another use.
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* statement;
};

int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    // A null pointer would bind SQL NULL; an empty string_view may carry one.
    static constexpr char kEmpty[] = "";
    // SQLITE_STATIC makes SQLite keep the pointer without copying, so the text must live until the
    // statement is reset. RunWrite and the getters ensure this with a StatementUse that ends
    // before the caller's key does.
    return sqlite3_bind_text64(statement, index, text.data() ? text.data() : kEmpty, text.size(),
                               SQLITE_STATIC, SQLITE_UTF8);
}

// The view points into SQLite's own memory and ends with the next step, reset or finalize of the
// statement, so callers copy what they keep. A null column gives an empty view.
std::string_view ColumnText(sqlite3_stmt* statement, int column) {
    // The text is fetched before its size: sqlite3_column_text may convert the value, and the byte
    // count must be that of the converted text.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    const int size = sqlite3_column_bytes(statement, column);
    return text ? std::string_view(text, static_cast<std::size_t>(size)) : std::string_view();
}

// Guards the narrowing cast: 2147483647 passes, 2147483648 does not and would otherwise come back
// as another number.
bool FitsInt(sqlite3_int64 value) {
    return value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
}

// Infinities and NaN pass because float can hold them too. A finite double beyond float's range,
// such as 1e39, is refused, as casting it is undefined.
bool FitsFloat(double value) {
    return !std::isfinite(value) || std::fabs(value) <= std::numeric_limits<float>::max();
}

// Copies every entry the database still lets us read; returns the first error code, or SQLITE_OK.
int CopyEntries(sqlite3* db, MemoryKeyValueStore& target) {
    // Entries copied before an error stay in target, so a caller gets both a partial result and
    // the code that stopped the scan.
    sqlite3_stmt* raw = nullptr;
    int code = sqlite3_prepare_v2(db, kReadAll, -1, &raw, nullptr);
    if (code != SQLITE_OK) return code;
    while ((code = sqlite3_step(raw)) == SQLITE_ROW) {
        const std::string_view key = ColumnText(raw, 0);
        switch (sqlite3_column_type(raw, 1)) {
            case SQLITE_INTEGER: {
                const sqlite3_int64 value = sqlite3_column_int64(raw, 1);
                // A number that does not fit is left out. GetInt would have answered the default
                // for it as well, so a reader sees no difference.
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
            // Nulls and blobs have no getter, so there is nothing to copy them into.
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
    // The reset happens on return, before the caller acts on the code. Change relies on this: it
    // may call Detach next, which finalizes the statement.
    const StatementUse use(statement);
    int code = BindText(statement, 1, key);
    if (code == SQLITE_OK) code = bindValue(statement);
    // Success is SQLITE_DONE here, not SQLITE_OK, because the last code comes from the step.
    // Callers that chain writes turn it into SQLITE_OK themselves.
    if (code == SQLITE_OK) code = sqlite3_step(statement);
    return code;
}

// Stands in for bindValue when deleting, since the remove statement has only the key to bind.
int NoValue(sqlite3_stmt*) {
    return SQLITE_OK;
}

bool PathExists(const std::filesystem::path& path) {
    std::error_code error;
    // symlink_status does not follow links, so a link whose target is gone still counts as a taken
    // name. A missing path may be told by the error or by the not_found type, so both are
    // examined.
    const auto status = std::filesystem::symlink_status(path, error);
    // An error other than "not found" counts as taken: never overwrite what we cannot see.
    return error ? error != std::errc::no_such_file_or_directory
                 : status.type() != std::filesystem::file_type::not_found;
}

void EnsureParentFolder(const std::string& path) {
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // A bare file name such as "save.db" has an empty parent and needs no folder.
    if (parent.empty() || PathExists(parent)) return;
    std::error_code error;
    std::filesystem::create_directories(parent, error);
    // A failure is only logged; the opening of the database that follows decides whether the store
    // can use the file.
    if (error) {
        Log::Error("Save file ", path, ": cannot create its folder ", parent.string(), " (",
                   error.message(), ")");
    }
}

// The names SQLite gives its write-ahead log and shared-memory index: the database path plus these
// suffixes. They must follow the database under its new name to be found again.
constexpr std::array<const char*, 2> kCompanions = {"-wal", "-shm"};

// The first "<path>.corrupt-<n>" not taken by an earlier damaged file or its journals.
std::string FreeAsideName(const std::string& path) {
    for (int n = 1;; ++n) {
        std::string target = path + ".corrupt-" + std::to_string(n);
        // A leftover journal alone also blocks a number, because SQLite would pair it with the
        // file moved there. If only "save.db.corrupt-1-wal" exists, the result is
        // "save.db.corrupt-2".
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
        // copy_file without options refuses to overwrite, which suits a target from FreeAsideName.
        // A failed copy is only a warning, and MoveAside can still move a journal that is left.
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
    // The main file goes first. If this fails, nothing has been moved and Open continues in memory
    // with the salvaged entries.
    std::filesystem::rename(path, target, error);
    if (error) {
        Log::Error("Save file ", path, ": cannot move it to ", target, " (", error.message(), ")");
        return false;
    }
    for (const char* suffix : kCompanions) {
        const std::string companion = path + suffix;
        if (!PathExists(companion)) continue;
        // A copy made by CopyCompanionsAside is kept, and the journal at the old place is then
        // removed by the next step.
        if (!PathExists(target + suffix))
            std::filesystem::rename(companion, target + suffix, error);
        if (PathExists(companion)) std::filesystem::remove(companion, error);
        // The path is checked again instead of reading error, so what counts is whether a journal
        // is still there. The main file has already moved by now; returning false keeps Open from
        // creating a database beside that journal.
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
    // The unsigned type matters: bytes from 0x80 up would be negative as plain char, which is
    // invalid for std::isalnum and would index kHex out of bounds.
    for (const unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri.push_back(static_cast<char>(c));
        } else {
            // Percent-encodes one byte as two hex digits. A '?' is 0x3F, so c >> 4 gives 3 and c &
            // 15 gives F: "%3F". Left as it is, it would start the query part and cut the path
            // short.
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
    // Without SQLITE_OPEN_CREATE a missing file is an error, not a new empty save. The flags
    // parameter lets SeedFromFile pass a URI as the name.
    int code = sqlite3_open_v2(name.c_str(), &raw, SQLITE_OPEN_READONLY | flags, nullptr);
    if (code == SQLITE_OK) {
        sqlite3_busy_timeout(raw, kBusyTimeoutMs);
        code = CopyEntries(raw, target);
    }
    // Runs after a failed open too, because SQLite usually hands out a handle even then, and it
    // must be released.
    sqlite3_close_v2(raw);
    return code;
}

// Fills target from the file when it cannot be written, so the run starts from what was
// committed. A write-protected folder needs the lock-free read.
void SeedFromFile(const std::string& path, MemoryKeyValueStore& target) {
    if (!PathExists(path)) return;
    int code = CopyEntriesFromFile(path, 0, target);
    // The second way is tried only when the first yielded nothing, so a partial first read is kept
    // and the two are never mixed.
    if (code != SQLITE_OK && target.Count() == 0)
        code = CopyEntriesFromFile(ImmutableUri(path), SQLITE_OPEN_URI, target);
    if (code != SQLITE_OK) {
        Log::Warning("Save file ", path, ": read ", target.Count(), " entries before failing (",
                     sqlite3_errstr(code), ")");
    }
}

}  // namespace

void SqliteKeyValueStore::DatabaseCloser::operator()(sqlite3* db) const {
    // close_v2 accepts a connection with unfinished statements and postpones the real closing
    // until they are finalized. Close therefore releases the statements first, so that the file is
    // truly closed before MoveAside.
    sqlite3_close_v2(db);
}

void SqliteKeyValueStore::StatementFinalizer::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

SqliteKeyValueStore::SqliteKeyValueStore(OpenKey, std::string path) : path(std::move(path)) {}

// Tries the queue once more with the longer wait, then the file beside the save, and reports a
// loss only if both fail. After a Detach db is null, so nothing is written here.
SqliteKeyValueStore::~SqliteKeyValueStore() {
    if (db && PendingCount() > 0) {
        // Counted beforehand because a successful WritePending empties the queue.
        const std::size_t waiting = PendingCount();
        const int code = WritePending(kCloseWaitMs);
        if (code == SQLITE_OK) {
            Log::Info("Save file ", path, ": wrote ", waiting, " queued changes on closing");
        } else if (KeepPendingAside()) {
            Log::Warning("Save file ", path, " is still locked (", sqlite3_errstr(code), "); kept ",
                         waiting, " queued changes in ", path, kPendingSuffix,
                         " for the next start");
        } else {
            Log::Error("Save file ", path, ": ", waiting,
                       " queued changes could not be written before closing (",
                       sqlite3_errstr(code), "); they are lost");
        }
    }
    Close();
}

// Returns null only when another copy holds the save. In other cases the caller gets a working
// store, on the file or in memory, so a save that cannot be used does not stop the game.
std::unique_ptr<KeyValueStore> SqliteKeyValueStore::Open(const std::string& path) {
    EnsureParentFolder(path);
    auto store = std::make_unique<SqliteKeyValueStore>(OpenKey{}, path);
    std::string lockReason;
    // The lock comes before Connect, because connecting may change the file or lead to moving it
    // aside.
    switch (store->lock.Acquire(path, lockReason)) {
        case SaveFileLock::Outcome::Held:
            break;
        case SaveFileLock::Outcome::InUse:
            Log::Error("Save file ", path, " is in use: ", lockReason,
                       ". Close that copy first, or give this one another save file");
            // No memory store here: two copies of the game would otherwise run from the same save,
            // and the progress of one would vanish unnoticed.
            return nullptr;
        case SaveFileLock::Outcome::Unavailable:
            Log::Warning("Save file ", path, ": no lock against a second copy of the game (",
                         lockReason, ")");
            break;
    }

    ConnectResult result = store->Connect();
    std::optional<SaveFileSalvage::Entries> salvaged;
    if (result.failure == Failure::Damaged) {
        // Read what is left before anything moves, then start a new file with it.
        salvaged = SaveFileSalvage::Read(store->db.get(), path);
        // The name is chosen once and used for both the journal copies and the file, so they stay
        // a matching set.
        const std::string aside = FreeAsideName(path);
        CopyCompanionsAside(path, aside);
        // The connection must be closed before the rename, or SQLite would go on using the moved
        // file and its journals.
        store->Close();
        if (MoveAside(path, aside)) {
            Log::Error("Save file ", path, " is damaged (", result.reason, "); moved it to ", aside,
                       " and started a new one with the ", salvaged->size(),
                       " entries that could still be read");
            // This second attempt creates the new file. If it fails too, result carries the new
            // reason and the salvaged entries go to the memory store below.
            result = store->Connect();
            if (result.failure == Failure::None) store->Salvage(*salvaged);
        }
    }
    if (result.failure == Failure::None) {
        store->TakePendingFromAside();
        return store;
    }

    store->Close();
    Log::Error("Save file ", path, " cannot be used (", result.reason,
               "); this run's progress is kept in memory only");
    auto memory = std::make_unique<MemoryKeyValueStore>(path + " (in memory)");
    // After a salvage the file may already have been moved, so its entries come from salvaged.
    // Otherwise, as with a read-only file, SeedFromFile reads the file at its place.
    if (salvaged) {
        for (const auto& [key, value] : *salvaged) {
            std::visit(
                [&, &key = key](const auto& v) {
                    using T = std::decay_t<decltype(v)>;
                    if constexpr (std::is_same_v<T, int>)
                        memory->SetInt(key, v);
                    else if constexpr (std::is_same_v<T, float>)
                        memory->SetFloat(key, v);
                    else
                        memory->SetString(key, v);
                },
                value);
        }
    } else {
        SeedFromFile(path, *memory);
    }
    return memory;
}

void SqliteKeyValueStore::Salvage(const SaveFileSalvage::Entries& entries) {
    // One transaction: hundreds of entries cost one commit.
    const bool batch = Execute("BEGIN IMMEDIATE") == SQLITE_OK;
    // The entries take the same way as ordinary writes. If the lock was missed above, each one
    // commits alone or joins the queue; if a write fails outright, Detach copies what the open
    // transaction holds and the rest go to memory.
    for (const auto& [key, value] : entries) {
        std::visit(
            [&, &key = key](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, int>)
                    SetInt(key, v);
                else if constexpr (std::is_same_v<T, float>)
                    SetFloat(key, v);
                else
                    SetString(key, v);
            },
            value);
    }
    // After a Detach the connection is closed and its transaction with it, so there is nothing to
    // commit.
    if (batch && !detached && Execute("COMMIT") != SQLITE_OK) Execute("ROLLBACK");
}

// Statements go before the connection they belong to. Calling it twice is harmless, which matters
// because the destructor calls it again after Detach.
void SqliteKeyValueStore::Close() {
    lookup.reset();
    upsert.reset();
    remove.reset();
    removeAll.reset();
    db.reset();
}

// Runs one statement; text after the first semicolon would be ignored. All rows are stepped
// through, but only the first row's first column is kept, and firstValue stays as it was when
// there is no row.
int SqliteKeyValueStore::Execute(const char* sql, std::string* firstValue) const {
    sqlite3_stmt* raw = nullptr;
    int code = sqlite3_prepare_v2(db.get(), sql, -1, &raw, nullptr);
    if (code != SQLITE_OK) return code;
    // Owns raw from here on, so it is finalized on return.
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
    // The persistent flag tells SQLite that the statement will live long and be used often, as the
    // four kept by this store are.
    const int code =
        sqlite3_prepare_v3(db.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    statement.reset(raw);
    return code;
}

// Turns a result code into what Open should do: Damaged moves the file aside, Unwritable leaves it
// in place. With damagedOnError, SQLITE_ERROR from "create table" counts as Damaged, but
// SQLITE_BUSY stays Unwritable, so a healthy file that is merely locked is not moved.
SqliteKeyValueStore::ConnectResult SqliteKeyValueStore::Check(int code, std::string_view step,
                                                              bool damagedOnError) const {
    if (code == SQLITE_OK) return {};
    const Failure failure = IsDamage(code) || (damagedOnError && !IsLock(code))
                                ? Failure::Damaged
                                : Failure::Unwritable;
    // The message is read at once, since the next call on the connection replaces it.
    return {failure, Log::Join(step, ": ", db ? sqlite3_errmsg(db.get()) : sqlite3_errstr(code))};
}

int SqliteKeyValueStore::ReadTableShape(TableShape& shape) const {
    // Only the exact table will do: plain affinity would turn "007" into 7, a value column of
    // another type refuses floats or strings, a trigger, index or collation changes what a write
    // or a lookup does. Every object on the table is counted, the table's text compared whole.
    std::string verdict = "missing";
    sqlite3_stmt* raw = nullptr;
    int code =
        sqlite3_prepare_v2(db.get(),
                           "SELECT (SELECT count(*) FROM sqlite_schema WHERE lower(tbl_name) = 'kv'"
                           "   OR lower(name) = 'kv') = 1"
                           " AND type = 'table' AND sql = ?1"
                           " FROM sqlite_schema WHERE lower(name) = 'kv' LIMIT 1",
                           -1, &raw, nullptr);
    const Statement statement(raw);
    // An extra index on kv makes the count 2, so the comparison with 1 is false and the verdict
    // becomes "0", Unexpected. With no object named kv there is no row, and the verdict stays
    // "missing".
    if (code == SQLITE_OK) code = BindText(raw, 1, kTableSql);
    if (code == SQLITE_OK) code = sqlite3_step(raw);
    if (code == SQLITE_ROW) verdict.assign(ColumnText(raw, 0));
    if (code == SQLITE_ROW || code == SQLITE_DONE) code = SQLITE_OK;
    // On an error the shape reads Missing without meaning it, so callers look at the code first.
    shape = verdict == "missing" ? TableShape::Missing
            : verdict == "1"     ? TableShape::Expected
                                 : TableShape::Unexpected;
    return code;
}

// Each step runs only if the one before succeeded, and the first failure is returned with its
// reason. The order matters: the integrity and table checks come before the steps that write, so a
// file about to be moved aside is left as it was found.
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
    // The handle is stored even if the open failed, so that Check can read its message and it gets
    // closed.
    db.reset(raw);
    if (!step(opened, "open")) return result;
    sqlite3_extended_result_codes(db.get(), 1);
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);

    std::string check;
    if (!step(Execute("PRAGMA quick_check", &check), "integrity check")) return result;
    // quick_check succeeds as a statement even on a damaged file; the verdict is in its rows. The
    // first is "ok" or the first problem found.
    if (check != "ok") return fail(Failure::Damaged, "integrity check: " + check);
    // Judge an existing table before anything changes the file.
    TableShape shape = TableShape::Missing;
    if (!step(ReadTableShape(shape), "table check")) return result;
    if (shape == TableShape::Unexpected)
        return fail(Failure::Damaged, "table kv has another shape");
    // SQLite falls back to read-only access when a file is write-protected, and the open above
    // still succeeds. Without this test the failure would show only at the first write.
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
    // Missing is a failure at this point, unlike in the first check, because the table has just
    // been created.
    if (shape != TableShape::Expected) return fail(Failure::Damaged, "table kv has another shape");

    // The && chain stops at the first failure. Going on would let the next success overwrite the
    // reason in result.
    step(Prepare(kLookup, lookup), "prepare", true) &&
        step(Prepare(kUpsert, upsert), "prepare", true) &&
        step(Prepare(kRemove, remove), "prepare", true) &&
        step(Prepare(kRemoveAll, removeAll), "prepare", true);
    // Another program's write lock is not a failure: writes wait for it (see Change).
    return result;
}

// Returns SQLITE_ROW, SQLITE_DONE or an error. The caller must hold a StatementUse on lookup:
// binding needs a statement that was reset, and the row must stay valid until it has been read.
int SqliteKeyValueStore::Seek(std::string_view key) const {
    const int bound = BindText(lookup.get(), 1, key);
    return bound == SQLITE_OK ? sqlite3_step(lookup.get()) : bound;
}

void SqliteKeyValueStore::ReportReadError(std::string_view key, int code) const {
    // One message per store: a failing file would otherwise fill the log, as games read keys
    // often.
    if (readErrorReported) return;
    readErrorReported = true;
    Log::Error("Save file ", path, ": cannot read \"", key, "\" (", sqlite3_errstr(code),
               "); using defaults");
}

void SqliteKeyValueStore::ReportTypeMismatch(std::string_view key, int storedType,
                                             const char* wanted) const {
    // insert reports false for a key already in the set, so each key is warned about once, even if
    // it is later asked for as another type.
    if (!warnedKeys.insert(std::string(key)).second) return;
    Log::Warning("Save file ", path, ": \"", key, "\" holds ", TypeName(storedType), ", not ",
                 wanted, "; using the default");
}

// Gives one of three answers: a filled entry for a queued write, an empty one for a queued
// deletion, or null when the queue says nothing and the file must be asked. After DeleteAll and
// SetInt("b", 2) under a lock, "b" gives 2 and "a" gives the empty entry, even if the file still
// holds "a".
const std::optional<SqliteKeyValueStore::Value>* SqliteKeyValueStore::PendingEntry(
    std::string_view key) const {
    // Static, so the returned pointer stays valid after the call.
    static const std::optional<Value> kAbsent;
    if (const auto it = pending.changes.find(key); it != pending.changes.end()) return &it->second;
    return pending.clearAll ? &kAbsent : nullptr;
}

template <class T>
T SqliteKeyValueStore::ReadPending(const std::optional<Value>& entry, std::string_view key,
                                   T defaultValue) const {
    if (!entry) return defaultValue;
    if (const T* value = std::get_if<T>(&*entry)) return *value;
    // Indexed by the variant's alternative, so this order of int, float and string must follow the
    // order in Value.
    static constexpr int kTypes[] = {SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT};
    const int wanted = std::is_same_v<T, int>     ? SQLITE_INTEGER
                       : std::is_same_v<T, float> ? SQLITE_FLOAT
                                                  : SQLITE_TEXT;
    ReportTypeMismatch(key, kTypes[entry->index()], TypeName(wanted));
    return defaultValue;
}

// The detached store comes first, then the queue, then the file, so the newest state wins. The
// other getters and HasKey keep the same order.
int SqliteKeyValueStore::GetInt(std::string_view key, int defaultValue) const {
    if (detached) return detached->GetInt(key, defaultValue);
    if (const auto* entry = PendingEntry(key)) return ReadPending(*entry, key, defaultValue);
    const StatementUse use(lookup.get());
    const int code = Seek(key);
    if (code == SQLITE_DONE) return defaultValue;
    if (code != SQLITE_ROW) {
        ReportReadError(key, code);
        return defaultValue;
    }
    const int type = sqlite3_column_type(lookup.get(), 0);
    // Read as 64 bits so that FitsInt sees the real number; sqlite3_column_int would cut it to 32
    // bits unnoticed. The type was taken before, since it is unreliable once a value has been
    // converted.
    const sqlite3_int64 value = sqlite3_column_int64(lookup.get(), 0);
    if (type != SQLITE_INTEGER || !FitsInt(value)) {
        ReportTypeMismatch(key, type, TypeName(SQLITE_INTEGER));
        return defaultValue;
    }
    return static_cast<int>(value);
}

float SqliteKeyValueStore::GetFloat(std::string_view key, float defaultValue) const {
    if (detached) return detached->GetFloat(key, defaultValue);
    if (const auto* entry = PendingEntry(key)) return ReadPending(*entry, key, defaultValue);
    const StatementUse use(lookup.get());
    const int code = Seek(key);
    if (code == SQLITE_DONE) return defaultValue;
    if (code != SQLITE_ROW) {
        ReportReadError(key, code);
        return defaultValue;
    }
    const int type = sqlite3_column_type(lookup.get(), 0);
    const double value = sqlite3_column_double(lookup.get(), 0);
    // An integer is not accepted as a float: after SetInt("x", 3), GetFloat("x", 1.5f) warns and
    // returns 1.5.
    if (type != SQLITE_FLOAT || !FitsFloat(value)) {
        ReportTypeMismatch(key, type, TypeName(SQLITE_FLOAT));
        return defaultValue;
    }
    return static_cast<float>(value);
}

std::string SqliteKeyValueStore::GetString(std::string_view key,
                                           std::string_view defaultValue) const {
    if (detached) return detached->GetString(key, defaultValue);
    if (const auto* entry = PendingEntry(key))
        return ReadPending(*entry, key, std::string(defaultValue));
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
    // The copy is made before use resets the statement, which would end the view.
    return std::string(ColumnText(lookup.get(), 0));
}

bool SqliteKeyValueStore::HasKey(std::string_view key) const {
    if (detached) return detached->HasKey(key);
    if (const auto* entry = PendingEntry(key)) return entry->has_value();
    const StatementUse use(lookup.get());
    const int code = Seek(key);
    // The type is not looked at, so a key can exist while a getter of another type still answers
    // its default.
    if (code == SQLITE_ROW) return true;
    if (code != SQLITE_DONE) ReportReadError(key, code);
    return false;
}

namespace {

// Binds to ?2, the place of the value in both kUpsert and the insert of KeepPendingAside. Widening
// float to double is exact, so the cast back in GetFloat returns the same number.
int BindValue(sqlite3_stmt* statement, const std::variant<int, float, std::string_view>& value) {
    if (const int* i = std::get_if<int>(&value)) return sqlite3_bind_int(statement, 2, *i);
    if (const float* f = std::get_if<float>(&value))
        return sqlite3_bind_double(statement, 2, static_cast<double>(*f));
    return BindText(statement, 2, std::get<std::string_view>(value));
}

// A null pointer means deletion, the same convention as in Change and Queue.
void ApplyTo(KeyValueStore& store, std::string_view key,
             const std::variant<int, float, std::string_view>* value) {
    if (!value) return store.DeleteKey(key);
    if (const int* i = std::get_if<int>(value)) return store.SetInt(key, *i);
    if (const float* f = std::get_if<float>(value)) return store.SetFloat(key, *f);
    store.SetString(key, std::get<std::string_view>(*value));
}

}  // namespace

// The common path of every Set and DeleteKey. It ends in one of four places: written to the file,
// queued behind a lock, refused as too large, or applied to the memory store.
void SqliteKeyValueStore::Change(std::string_view key, const ValueRef* value) {
    Changed();
    if (detached) return ApplyTo(*detached, key, value);
    if (PendingCount() > 0) {
        // Behind the queued changes, never ahead of them.
        Queue(key, value);
        // The result does not matter: the change is now in the file, still in the queue, or copied
        // to memory by Detach.
        Flush();
        return;
    }
    const int code = value ? RunWrite(upsert.get(), key,
                                      [value](sqlite3_stmt* s) { return BindValue(s, *value); })
                           : RunWrite(remove.get(), key, NoValue);
    if (code == SQLITE_DONE) return;
    const std::string_view what = value ? "writing" : "deleting";
    if (Primary(code) == SQLITE_TOOBIG) {
        Log::Error("Save file ", path, ": ", what, " \"", key, "\" refused: too large");
        return;  // nothing is wrong with the file itself
    }
    if (IsLock(code)) {
        Queue(key, value);
        ReportBusy();
        return;
    }
    // Detach comes first because it creates the memory store from the file, and the failed change
    // is not in there. It is then applied on top.
    Detach(Log::Join(what, " \"", key, "\""), code);
    ApplyTo(*detached, key, value);
}

// Holds at most one entry per key, the newest: SetInt("a", 1) followed by DeleteKey("a") leaves
// just the deletion. Order between different keys need not be kept, as they do not affect each
// other.
void SqliteKeyValueStore::Queue(std::string_view key, const ValueRef* value) {
    std::optional<Value> entry;
    if (value) {
        entry = std::visit(
            [](const auto& v) -> Value {
                if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string_view>)
                    return std::string(v);
                else
                    return v;
            },
            *value);
    }
    if (auto it = pending.changes.find(key); it != pending.changes.end())
        it->second = std::move(entry);
    else
        pending.changes.emplace(std::string(key), std::move(entry));
}

void SqliteKeyValueStore::ReportBusy() {
    if (busyReported) return;
    busyReported = true;
    Log::Warning("Save file ", path,
                 " is busy: another program holds its write lock. Changes are kept in order and "
                 "written when it frees");
}

// Writes the whole queue in one transaction, so the file gets all of it or nothing. On failure
// pending is left untouched and can be tried again.
int SqliteKeyValueStore::WritePending(int waitMs) {
    sqlite3_busy_timeout(db.get(), waitMs);
    // IMMEDIATE takes the write lock here, so the wait happens once, before any change is made.
    int code = Execute("BEGIN IMMEDIATE");
    // The clearing must come before the entries: those in the queue were set after it and would be
    // erased otherwise.
    if (code == SQLITE_OK && pending.clearAll) {
        const StatementUse use(removeAll.get());
        code = sqlite3_step(removeAll.get());
        if (code == SQLITE_DONE) code = SQLITE_OK;
    }
    for (auto it = pending.changes.begin(); code == SQLITE_OK && it != pending.changes.end();
         ++it) {
        const std::optional<Value>& entry = it->second;
        if (!entry) {
            code = RunWrite(remove.get(), it->first, NoValue);
        } else {
            // The ValueRef points at the string inside pending, which stays unchanged until the
            // commit has succeeded.
            const ValueRef value = std::visit([](const auto& v) { return ValueRef(v); }, *entry);
            code = RunWrite(upsert.get(), it->first,
                            [&value](sqlite3_stmt* s) { return BindValue(s, value); });
        }
        if (code == SQLITE_DONE) code = SQLITE_OK;
    }
    if (code == SQLITE_OK) code = Execute("COMMIT");
    // Some errors make SQLite roll back by itself. Autocommit is on again then, and a ROLLBACK
    // would only fail.
    if (code != SQLITE_OK && !sqlite3_get_autocommit(db.get())) Execute("ROLLBACK");
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
    if (code == SQLITE_OK) {
        pending = {};
        // The file beside the save goes only after the commit; removed earlier, its changes would
        // be lost if the commit failed.
        if (pendingAside) {
            std::error_code error;
            std::filesystem::remove(path + kPendingSuffix, error);
            pendingAside = false;
        }
    }
    return code;
}

// Builds the file under a "-new" name and renames it when complete, so an older pending file stays
// whole until it is replaced.
bool SqliteKeyValueStore::KeepPendingAside() const {
    const std::string target = path + kPendingSuffix;
    const std::string fresh = target + "-new";
    std::error_code error;
    // A half-written file from an earlier try would make CREATE TABLE fail.
    std::filesystem::remove(fresh, error);
    sqlite3* raw = nullptr;
    int code =
        sqlite3_open_v2(fresh.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    const Database aside(raw);
    // Does nothing after the first error, so the calls can follow one another and code keeps the
    // first failure.
    const auto exec = [&](const char* sql) {
        if (code == SQLITE_OK) code = sqlite3_exec(raw, sql, nullptr, nullptr, nullptr);
    };
    // The save's own table, where a null value stands for a deleted entry.
    exec(
        "CREATE TABLE kv (key TEXT PRIMARY KEY, value ANY) STRICT, WITHOUT ROWID;"
        "CREATE TABLE erase_first (yes INTEGER) STRICT; BEGIN");
    if (pending.clearAll) exec("INSERT INTO erase_first VALUES (1)");
    sqlite3_stmt* insert = nullptr;
    if (code == SQLITE_OK)
        code = sqlite3_prepare_v2(raw, "INSERT INTO kv VALUES (?1, ?2)", -1, &insert, nullptr);
    const Statement statement(insert);
    for (auto it = pending.changes.begin(); code == SQLITE_OK && it != pending.changes.end();
         ++it) {
        const std::optional<Value>& entry = it->second;
        code = RunWrite(insert, it->first, [&entry](sqlite3_stmt* s) {
            if (!entry) return sqlite3_bind_null(s, 2);
            return BindValue(s, std::visit([](const auto& v) { return ValueRef(v); }, *entry));
        });
        if (code == SQLITE_DONE) code = SQLITE_OK;
    }
    exec("COMMIT");
    if (code != SQLITE_OK) return false;
    std::filesystem::rename(fresh, target, error);
    return !error;
}

// Reads everything into loaded before touching the queue, so a file that breaks off halfway is not
// applied in part.
void SqliteKeyValueStore::TakePendingFromAside() {
    const std::string aside = path + kPendingSuffix;
    if (!PathExists(aside)) return;
    sqlite3* raw = nullptr;
    int code = sqlite3_open_v2(aside.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    const Database file(raw);
    PendingChanges loaded;
    sqlite3_stmt* read = nullptr;
    if (code == SQLITE_OK)
        code = sqlite3_prepare_v2(raw, "SELECT EXISTS (SELECT 1 FROM erase_first)", -1, &read,
                                  nullptr);
    if (code == SQLITE_OK && sqlite3_step(read) == SQLITE_ROW)
        loaded.clearAll = sqlite3_column_int(read, 0) != 0;
    sqlite3_finalize(read);
    read = nullptr;
    if (code == SQLITE_OK)
        code = sqlite3_prepare_v2(raw, "SELECT key, value FROM kv", -1, &read, nullptr);
    // If the prepare failed, read is null and code keeps its error, so the test after the loop
    // catches both that and a scan that stopped early.
    while (read && (code = sqlite3_step(read)) == SQLITE_ROW) {
        std::optional<Value>& entry = loaded.changes[std::string(ColumnText(read, 0))];
        switch (sqlite3_column_type(read, 1)) {
            case SQLITE_INTEGER:
                entry = Value(static_cast<int>(sqlite3_column_int64(read, 1)));
                break;
            case SQLITE_FLOAT:
                entry = Value(static_cast<float>(sqlite3_column_double(read, 1)));
                break;
            case SQLITE_TEXT:
                entry = Value(std::string(ColumnText(read, 1)));
                break;
            // A null is a deletion kept by KeepPendingAside. The key must stay in the map with an
            // empty entry, or the old value in the save would survive.
            default:
                entry.reset();
                break;
        }
    }
    sqlite3_finalize(read);
    if (code != SQLITE_DONE) {
        Log::Error("Save file ", path, ": cannot read the changes kept in ", aside, " (",
                   sqlite3_errstr(code), "); left it there");
        return;
    }
    // They are older than anything this run writes: they go first.
    pending = std::move(loaded);
    pendingAside = true;
    const std::size_t waiting = PendingCount();
    // On failure the changes stay queued and the file stays in place. The next Change calls Flush,
    // which tries again, or detaches if the cause is not a lock.
    if (WritePending(kBusyTimeoutMs) == SQLITE_OK) {
        Log::Info("Save file ", path, ": wrote the ", waiting, " changes kept in ", aside);
    } else {
        ReportBusy();
    }
}

// False means the lock is still held and the queue remains. True means nothing waits for the file
// any more, which includes the case where Detach has moved everything to memory.
bool SqliteKeyValueStore::Flush() {
    if (detached || PendingCount() == 0) return true;
    const std::size_t waiting = PendingCount();
    // Zero wait: this runs during play with each change made while a queue exists.
    const int code = WritePending(0);
    if (code == SQLITE_OK) {
        if (!flushReported) {
            flushReported = true;
            Log::Info("Save file ", path, ": its write lock is free again; wrote ", waiting,
                      " queued changes");
        }
        return true;
    }
    if (IsLock(code)) return false;
    Detach("writing queued changes", code);
    return true;
}

void SqliteKeyValueStore::SetInt(std::string_view key, int value) {
    const ValueRef ref(value);
    Change(key, &ref);
}

void SqliteKeyValueStore::SetFloat(std::string_view key, float value) {
    // SQLite stores NaN as NULL, which would read back as a missing value of the wrong type.
    // Refusing it leaves the key's earlier value in place; infinities are accepted.
    if (std::isnan(value)) {
        Log::Error("Save file ", path, ": refused to store NaN under \"", key, "\"");
        return;
    }
    const ValueRef ref(value);
    Change(key, &ref);
}

void SqliteKeyValueStore::SetString(std::string_view key, std::string_view value) {
    const ValueRef ref(value);
    Change(key, &ref);
}

void SqliteKeyValueStore::DeleteKey(std::string_view key) {
    Change(key, nullptr);
}

void SqliteKeyValueStore::DeleteAll() {
    Changed();
    if (detached) return detached->DeleteAll();
    if (PendingCount() == 0) {
        int code = SQLITE_OK;
        {
            // The inner block resets the statement before Detach can finalize it. Without it, the
            // reset would run on a statement that no longer exists.
            const StatementUse use(removeAll.get());
            code = sqlite3_step(removeAll.get());
        }
        if (code == SQLITE_DONE) return;
        if (!IsLock(code)) {
            Detach("deleting every entry", code);
            return detached->DeleteAll();
        }
        ReportBusy();
    }
    // Whatever was queued before would be erased anyway, so the queue is replaced by the clearing
    // alone. Later changes are added after it.
    pending = {};
    pending.clearAll = true;
    Flush();
}

// Switches to memory for the rest of the run. The file is read first, then the queue is laid over
// it, and only then is the connection closed, since the copy needs it.
void SqliteKeyValueStore::Detach(std::string_view what, int code) {
    Log::Error("Save file ", path, ": ", what, " failed (", sqlite3_errstr(code),
               "); this run's progress is kept in memory only");
    auto memory = std::make_unique<MemoryKeyValueStore>(path + " (in memory)");
    // A partial copy is accepted: the entries that could be read are worth more than an empty
    // store.
    if (const int copied = CopyEntries(db.get(), *memory); copied != SQLITE_OK) {
        Log::Warning("Save file ", path, ": read ", memory->Count(), " entries before failing (",
                     sqlite3_errstr(copied), ")");
    }
    // Changes still queued are newer than the file.
    if (pending.clearAll) memory->DeleteAll();
    // Runs after the clearing above for the same reason as in WritePending: these entries were set
    // later.
    for (const auto& [key, entry] : pending.changes) {
        if (!entry) {
            memory->DeleteKey(key);
            continue;
        }
        const ValueRef value = std::visit([](const auto& v) { return ValueRef(v); }, *entry);
        ApplyTo(*memory, key, &value);
    }
    pending = {};
    Close();
    detached = std::move(memory);
}

}  // namespace parapet
