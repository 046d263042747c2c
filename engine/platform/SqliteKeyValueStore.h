#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/platform/KeyValueStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace parapet {

class MemoryKeyValueStore;

// The save file: one SQLite database in WAL mode holding a STRICT table of typed entries. Every
// set is its own committed write. If the file turns unwritable while the game runs (locked by
// another process, disk full), the store logs it and carries on in memory from what it could read.
class SqliteKeyValueStore final : public KeyValueStore {
    class OpenKey {
        OpenKey() = default;
        friend class SqliteKeyValueStore;
    };

public:
    // Never fails. A damaged file is moved aside to "<path>.corrupt-<n>" and a new one is started;
    // a file that cannot be written (locked, read-only, unwritable folder) is left as it is and the
    // returned store keeps this run's progress in memory, starting from what the file holds.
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

    const std::string& Path() const { return path; }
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
    int ReadTableShape(TableShape& shape) const;
    void Close();

    // Steps the lookup for key; returns the step's result code.
    int Seek(std::string_view key) const;
    void ReportReadError(std::string_view key, int code) const;
    void ReportTypeMismatch(std::string_view key, int storedType, const char* wanted) const;
    // True when a write's result code leaves nothing to do; otherwise moves into memory.
    bool Committed(int code, std::string_view key, std::string_view what);
    void Detach(std::string_view what, int code);

    std::string path;
    Database db;
    Statement lookup;
    Statement upsert;
    Statement remove;
    Statement removeAll;
    std::unique_ptr<MemoryKeyValueStore> detached;
    mutable std::set<std::string, std::less<>> warnedKeys;
    mutable bool readErrorReported = false;
};

}  // namespace parapet
