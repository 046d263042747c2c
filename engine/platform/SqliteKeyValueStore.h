#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>

#include "engine/platform/KeyValueStore.h"
#include "engine/platform/SaveFileLock.h"
#include "engine/platform/SaveFileSalvage.h"

struct sqlite3;
struct sqlite3_stmt;

namespace parapet {

class MemoryKeyValueStore;

// The save file: one SQLite database in WAL mode holding a STRICT table of typed entries. Every
// set is its own committed write. While another program holds the file's write lock, changes wait
// in order (reads see them) and are written as soon as it frees. If the file turns unwritable for
// another reason (disk full, I/O error), the store logs it and carries on in memory from what it
// could read. Only one store at a time may have a given file: a lock file keeps a second running
// copy of the game away.
class SqliteKeyValueStore final : public KeyValueStore {
    class OpenKey {
        OpenKey() = default;
        friend class SqliteKeyValueStore;
    };

public:
    // Null only when another running store (another copy of the game) has the file; that is
    // logged. A damaged file is moved aside to "<path>.corrupt-<n>" and a new one is started with
    // every entry that could still be read; a file that cannot be written (read-only, unwritable
    // folder) is left as it is and the returned store keeps this run's progress in memory,
    // starting from what the file holds.
    static std::unique_ptr<KeyValueStore> Open(const std::string& path);

    SqliteKeyValueStore(OpenKey, std::string path);
    ~SqliteKeyValueStore() override;
    SqliteKeyValueStore(const SqliteKeyValueStore&) = delete;
    SqliteKeyValueStore& operator=(const SqliteKeyValueStore&) = delete;

    int GetInt(std::string_view key, int defaultValue = 0) const override;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
    void SetInt(std::string_view key, int value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    bool Flush() override;

    const std::string& Path() const { return path; }
    // Changes waiting for the file's write lock (a key set or deleted twice counts once).
    std::size_t PendingCount() const { return pending.changes.size() + (pending.clearAll ? 1 : 0); }
    // True once a failed write has moved this run's progress into memory.
    bool IsDetached() const { return detached != nullptr; }

private:
    struct DatabaseCloser {
        void operator()(sqlite3* db) const;
    };
    struct StatementFinalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Database = std::unique_ptr<sqlite3, DatabaseCloser>;
    using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

    enum class Failure { None, Damaged, Unwritable };
    struct ConnectResult {
        Failure failure = Failure::None;
        std::string reason;
    };

    ConnectResult Connect();
    ConnectResult Check(int code, std::string_view step, bool damagedOnError = false) const;
    int Execute(const char* sql, std::string* firstValue = nullptr) const;
    int Prepare(const char* sql, Statement& statement) const;
    enum class TableShape { Missing, Expected, Unexpected };
    using ValueRef = std::variant<int, float, std::string_view>;
    using Value = std::variant<int, float, std::string>;
    // Changes not yet in the file, as their net effect: "erase everything first", then each key's
    // last value (nullopt: deleted). Written in one transaction, this equals writing them in order.
    struct PendingChanges {
        bool clearAll = false;
        std::map<std::string, std::optional<Value>, std::less<>> changes;
    };

    int ReadTableShape(TableShape& shape) const;
    void Close();

    // Steps the lookup for key; returns the step's result code.
    int Seek(std::string_view key) const;
    void ReportReadError(std::string_view key, int code) const;
    void ReportTypeMismatch(std::string_view key, int storedType, const char* wanted) const;
    // One set (value) or delete (null) through the file, the queue or the memory fallback.
    void Change(std::string_view key, const ValueRef* value);
    void Queue(std::string_view key, const ValueRef* value);
    void ReportBusy();
    // Writes the queue in one transaction, waiting up to waitMs for the lock.
    int WritePending(int waitMs);
    // What the queue says of key: nullptr when it says nothing (read the file), else the entry
    // (an empty optional: absent).
    const std::optional<Value>* PendingEntry(std::string_view key) const;
    template <class T>
    T ReadPending(const std::optional<Value>& entry, std::string_view key, T defaultValue) const;
    // The queue, when the file is still locked at closing, goes to "<path>.pending"; the next
    // start writes it before anything else.
    bool KeepPendingAside() const;
    void TakePendingFromAside();
    void Detach(std::string_view what, int code);
    void Salvage(const SaveFileSalvage::Entries& entries);

    std::string path;
    Database db;
    Statement lookup;
    Statement upsert;
    Statement remove;
    Statement removeAll;
    std::unique_ptr<MemoryKeyValueStore> detached;
    SaveFileLock lock;
    PendingChanges pending;
    bool busyReported = false;
    bool flushReported = false;
    bool pendingAside = false;  // the queue came from "<path>.pending": remove it once written
    mutable std::set<std::string, std::less<>> warnedKeys;
    mutable bool readErrorReported = false;
};

}  // namespace parapet
