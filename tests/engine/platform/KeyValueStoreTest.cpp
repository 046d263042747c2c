/*
 * Checks key-value stores from the outside. A typed suite runs one contract against the in-memory
 * store and the SQLite store; the other tests damage, lock or write-protect a save file and look
 * at what Open and later calls make of it. Each test has its own folder, inspects files through a
 * second SQLite connection or as raw bytes, and counts captured log messages. A store must be
 * closed before its file is opened again, because a second one on the same path is refused.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/MemoryKeyValueStore.h"
#include "engine/platform/SaveFileSalvage.h"
#include "engine/platform/SqliteKeyValueStore.h"

namespace parapet {
namespace {

namespace fs = std::filesystem;

// A folder of its own for each test, removed afterwards.
class TempFolder {
public:
    // The process id and the test's name keep parallel runs and neighbouring tests apart. Typed
    // and parameterised names contain slashes, which would make nested folders, so a name such as
    // Suite/0 becomes Suite_0.
    TempFolder() {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("parapet-kv-") + std::to_string(getpid()) + "-" +
                           test->test_suite_name() + "-" + test->name();
        for (char& c : name)
            if (c == '/') c = '_';
        root = fs::path(::testing::TempDir()) / name;
        // Process ids are reused, so an earlier run that was cut off may have left a folder of the
        // same name.
        fs::remove_all(root);
        fs::create_directories(root);
    }
    // Some tests take write permission away, and a folder without it cannot be emptied, so
    // permissions are given back before the removal. The error_code overloads keep a failed change
    // or removal from throwing out of the destructor.
    ~TempFolder() {
        std::error_code error;
        for (const auto& entry : fs::recursive_directory_iterator(root, error))
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, error);
        fs::permissions(root, fs::perms::owner_all, fs::perm_options::add, error);
        fs::remove_all(root, error);
    }
    std::string File(std::string_view name) const { return (root / name).string(); }

    fs::path root;
};

// A file that cannot be opened reads as an empty string. Callers use that to treat an absent -wal
// file like an empty one.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A second connection to the save file, as another process would hold it.
class RawConnection {
public:
    // SQLite creates the database if the path holds none, which lets tests build a file with a
    // table of their own before any store has opened it.
    explicit RawConnection(const std::string& path) {
        EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    }
    ~RawConnection() { sqlite3_close_v2(db); }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    // Runs the statements in order and stops at the first that fails, returning its code. No busy
    // timeout is set, so a lock held elsewhere is reported at once.
    int Exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }
    // Gives the first column of the first row as text, so the integer 55 comes back as "55". A
    // failed statement, no row and NULL all give an empty string.
    std::string Text(const char* sql) {
        sqlite3_stmt* statement = nullptr;
        std::string out;
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(statement, 0);
            out = text ? reinterpret_cast<const char*>(text) : "";
        }
        // Finalizing a null statement does nothing, so this also serves when prepare failed. An
        // unfinalized statement would keep the connection's read open.
        sqlite3_finalize(statement);
        return out;
    }

private:
    sqlite3* db = nullptr;
};

// The -wal and -shm companions moved along with a file are skipped, so one damaged save counts as
// one copy.
std::vector<std::string> CorruptCopies(const TempFolder& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder.root)) {
        const std::string name = entry.path().filename().string();
        if (name.find(".corrupt-") == std::string::npos || name.ends_with("-wal") ||
            name.ends_with("-shm"))
            continue;
        names.push_back(name);
    }
    return names;
}

// ---- behaviour shared by both stores ---------------------------------------------------------

struct MemoryStore {
    static std::unique_ptr<KeyValueStore> Open(const TempFolder&) {
        return std::make_unique<MemoryKeyValueStore>();
    }
    static constexpr bool kPersists = false;
};

struct SqliteStore {
    static std::unique_ptr<KeyValueStore> Open(const TempFolder& folder) {
        auto store = SqliteKeyValueStore::Open(folder.File("save.db"));
        // Open can hand back a store that is not the SQLite one, and the contract would then pass
        // without touching a file.
        EXPECT_NE(dynamic_cast<SqliteKeyValueStore*>(store.get()), nullptr);
        return store;
    }
    // Tells Reopen whether entries outlive the store object; replacing a memory store would simply
    // lose them.
    static constexpr bool kPersists = true;
};

template <class Kind>
class KeyValueStoreContract : public ::testing::Test {
protected:
    KeyValueStoreContract() { Log::SetStderrEnabled(false); }

    // Reads after this go through a new connection to the file (a no-op for the memory store).
    void Reopen() {
        if constexpr (Kind::kPersists) {
            // The old store must be gone before Open runs. Assigning directly would call Open
            // while the first store still holds the file, and the result would be null.
            store.reset();
            store = Kind::Open(folder);
        }
    }

    // Member order matters: the folder exists before the store opens in it, and the store closes
    // before the folder is removed. The log capture stands between them, so it is in place for
    // both opening and closing.
    TempFolder folder;
    LogCapture log;
    std::unique_ptr<KeyValueStore> store = Kind::Open(folder);
};

using StoreKinds = ::testing::Types<MemoryStore, SqliteStore>;
TYPED_TEST_SUITE(KeyValueStoreContract, StoreKinds);

// Each type is read back through all three getters: the matching one gives the value, the other
// two give the caller's default without converting. The text "007" looks like a number and must
// keep its zeros.
TYPED_TEST(KeyValueStoreContract, EachEntryKeepsItsType) {
    this->store->SetInt("int", 7);
    this->store->SetFloat("float", 0.25f);
    this->store->SetFloat("whole float", 3.0f);
    this->store->SetString("text", "007");
    this->Reopen();
    // Taken after Reopen, which replaces the store object; a reference from before would dangle.
    KeyValueStore& store = *this->store;

    EXPECT_EQ(store.GetInt("int", -1), 7);
    EXPECT_EQ(store.GetFloat("int", -1.0f), -1.0f);
    EXPECT_EQ(store.GetString("int", "none"), "none");

    EXPECT_EQ(store.GetFloat("float", -1.0f), 0.25f);
    EXPECT_EQ(store.GetInt("float", -1), -1);
    EXPECT_EQ(store.GetString("float", "none"), "none");
    EXPECT_EQ(store.GetInt("whole float", -1), -1);  // 3.0 is not the int 3
    EXPECT_EQ(store.GetFloat("whole float", -1.0f), 3.0f);

    EXPECT_EQ(store.GetString("text", "none"), "007");
    EXPECT_EQ(store.GetInt("text", -1), -1);
    EXPECT_EQ(store.GetFloat("text", -1.0f), -1.0f);

    // A read of the wrong type is a warning and not an error.
    EXPECT_EQ(this->log.ErrorCount(), 0);
    EXPECT_EQ(this->log.Count("\"text\""), 1);  // warned once however often it is misread
}

TYPED_TEST(KeyValueStoreContract, AbsentKeysGiveTheDefaultQuietly) {
    const KeyValueStore& store = *this->store;
    EXPECT_FALSE(store.HasKey("missing"));
    EXPECT_EQ(store.GetInt("missing"), 0);
    EXPECT_EQ(store.GetInt("missing", 42), 42);
    EXPECT_EQ(store.GetFloat("missing"), 0.0f);
    EXPECT_EQ(store.GetFloat("missing", 1.5f), 1.5f);
    EXPECT_EQ(store.GetString("missing"), "");
    EXPECT_EQ(store.GetString("missing", "abc"), "abc");
    // Unlike a wrong type, a missing key is an ordinary case and leaves no line in the log.
    EXPECT_TRUE(this->log.Lines().empty());
}

TYPED_TEST(KeyValueStoreContract, EdgeValuesRoundTrip) {
    using Value = std::variant<int, float, std::string>;
    // The length is given because the constructor would otherwise stop at the NUL and make just
    // "a".
    const std::string nul("a\0b", 3);
    // Used as key and as value: the quote and the SQL after it must arrive as plain data, not as
    // part of a statement.
    const std::string injection = "x'); DROP TABLE kv; --";
    // Values that a conversion on the way could change: 0.2f has no exact binary form and must
    // return as the same float, the smallest denormal must not become zero, and "1e3" must stay
    // text instead of turning into 1000. Some keys are unusual as well, with a NUL or a quote
    // inside.
    const std::vector<std::pair<std::string, Value>> cases = {
        {"min int", std::numeric_limits<int>::min()},
        {"max int", std::numeric_limits<int>::max()},
        {"max float", std::numeric_limits<float>::max()},
        {"tiny float", std::numeric_limits<float>::denorm_min()},
        {"minus infinity", -std::numeric_limits<float>::infinity()},
        {"fifth", 0.2f},
        {"empty text", std::string()},
        {"exponent text", std::string("1e3")},
        {"nul text", nul},
        {"unicode text", std::string("Ch\xC3\xA2teau \xE2\x9C\x93")},
        {"long text", std::string(100000, 'x')},
        {injection, injection},
        {nul, 6},
    };
    for (const auto& [key, value] : cases) {
        // get_if gives null unless the variant holds that type, so exactly one of the three
        // setters runs for each entry.
        if (const int* i = std::get_if<int>(&value)) this->store->SetInt(key, *i);
        if (const float* f = std::get_if<float>(&value)) this->store->SetFloat(key, *f);
        if (const auto* s = std::get_if<std::string>(&value)) this->store->SetString(key, *s);
    }
    // A default string_view has no buffer at all: still an empty string, never "no value".
    this->store->SetString("null view", std::string_view());
    // A view without a buffer is also a valid key, the same one as "" when it is read back below.
    this->store->SetInt(std::string_view(), 8);
    this->Reopen();
    EXPECT_EQ(this->store->GetString("null view", "default"), "");
    EXPECT_EQ(this->store->GetInt("", 1), 8);
    for (const auto& [key, value] : cases) {
        SCOPED_TRACE(key.substr(0, 40));
        EXPECT_TRUE(this->store->HasKey(key));
        // The defaults passed here differ from every stored value, so an entry that was lost
        // cannot pass by accident.
        if (const int* i = std::get_if<int>(&value)) {
            EXPECT_EQ(this->store->GetInt(key, 1), *i);
        }
        if (const float* f = std::get_if<float>(&value)) {
            EXPECT_EQ(this->store->GetFloat(key, 1.0f), *f);
        }
        if (const auto* s = std::get_if<std::string>(&value)) {
            EXPECT_EQ(this->store->GetString(key, "default"), *s);
        }
    }
    // The key "a", NUL, "b" was written, and cutting it at the NUL would have made this key exist.
    EXPECT_FALSE(this->store->HasKey(std::string("a")));  // the NUL key is not cut short
    EXPECT_EQ(this->log.ErrorCount(), 0);
}

// A key holds one entry whatever its type: k goes from int to text to float, and reading it as an
// earlier type gives the default. The reopening in between makes the later write replace an entry
// that already lies in the file.
TYPED_TEST(KeyValueStoreContract, WritingAgainReplacesValueAndType) {
    this->store->SetInt("k", 1);
    this->store->SetString("k", "one");
    this->Reopen();
    EXPECT_EQ(this->store->GetString("k"), "one");
    EXPECT_EQ(this->store->GetInt("k", -1), -1);
    this->store->SetFloat("k", 2.5f);
    this->store->SetInt("n", 1);
    this->store->SetInt("n", 2);
    this->Reopen();
    EXPECT_EQ(this->store->GetFloat("k"), 2.5f);
    EXPECT_EQ(this->store->GetString("k", "gone"), "gone");
    EXPECT_EQ(this->store->GetInt("n"), 2);
}

TYPED_TEST(KeyValueStoreContract, DeleteKeyAndDeleteAll) {
    this->store->SetInt("a", 1);
    this->store->SetFloat("b", 2.0f);
    this->store->SetString("c", "3");
    this->store->DeleteKey("b");
    // Deleting a key that does not exist is no error; the error count at the end covers this call
    // too.
    this->store->DeleteKey("never written");
    this->Reopen();
    EXPECT_TRUE(this->store->HasKey("a"));
    EXPECT_FALSE(this->store->HasKey("b"));
    EXPECT_EQ(this->store->GetFloat("b", 9.0f), 9.0f);
    EXPECT_TRUE(this->store->HasKey("c"));

    this->store->DeleteAll();
    this->Reopen();
    EXPECT_FALSE(this->store->HasKey("a"));
    EXPECT_FALSE(this->store->HasKey("c"));
    this->store->SetInt("a", 4);  // still usable after an erase
    this->Reopen();
    EXPECT_EQ(this->store->GetInt("a"), 4);
    EXPECT_EQ(this->log.ErrorCount(), 0);
}

// A refused write changes nothing: f keeps its 1.5 and g does not come into being. SQLite would
// store a bound NaN as NULL, which is neither a float nor an absent entry. Each refusal logs its
// own error, hence two.
TYPED_TEST(KeyValueStoreContract, NanIsRefused) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    this->store->SetFloat("f", 1.5f);
    this->store->SetFloat("f", nan);
    this->store->SetFloat("g", nan);
    this->Reopen();
    EXPECT_EQ(this->store->GetFloat("f"), 1.5f);
    EXPECT_FALSE(this->store->HasKey("g"));
    EXPECT_EQ(this->log.ErrorCount(), 2);
    EXPECT_EQ(this->log.Count("NaN"), 2);
}

// ---- the save file ---------------------------------------------------------------------------

class SqliteKeyValueStoreTest : public ::testing::Test {
protected:
    SqliteKeyValueStoreTest() { Log::SetStderrEnabled(false); }

    // Writes a save file holding Coins = 321 and closes it cleanly.
    void WriteSave() {
        // The store goes out of scope at the end of the function, which frees the file for the
        // test's own Open.
        auto store = SqliteKeyValueStore::Open(path);
        store->SetInt("Coins", 321);
        store->SetString("Name", "007");
    }

    TempFolder folder;
    // Initialised from the folder, so it must be declared after it. It is not const because one
    // test points it into a subfolder before calling WriteSave.
    std::string path = folder.File("save.db");
    LogCapture log;
};

// Reading through another connection proves the commit, since it cannot see what the store merely
// holds in memory or in an open transaction.
TEST_F(SqliteKeyValueStoreTest, EachSetIsCommittedToAWalFileAtOnce) {
    auto store = SqliteKeyValueStore::Open(path);
    store->SetInt("Coins", 55);

    RawConnection other(path);  // sees the write while the store is still open
    EXPECT_EQ(other.Text("SELECT value FROM kv WHERE key = 'Coins'"), "55");
    EXPECT_EQ(other.Text("SELECT typeof(value) FROM kv WHERE key = 'Coins'"), "integer");
    // WAL mode is recorded in the database file, so the second connection reports it without
    // having set it.
    EXPECT_EQ(other.Text("PRAGMA journal_mode"), "wal");
    // In a STRICT table a column of type ANY keeps each value as it was bound. In an ordinary
    // table such a column could turn the text 007 into the number 7.
    EXPECT_EQ(other.Text("SELECT strict FROM pragma_table_list WHERE name = 'kv'"), "1");
    EXPECT_TRUE(log.Lines().empty());
}

#if GTEST_HAS_DEATH_TEST
// The block runs in a child process that ends without closing the store. The parent then opens
// what lies on disk, which shows that each write was complete when its call returned.
TEST_F(SqliteKeyValueStoreTest, WritesSurviveAProcessThatNeverClosesTheFile) {
    EXPECT_EXIT(
        {
            auto store = SqliteKeyValueStore::Open(path);
            store->SetInt("Coins", 321);
            store->SetFloat("StrongWallExtra", 0.2f);
            std::_Exit(0);  // no destructors, no checkpoint
        },
        ::testing::ExitedWithCode(0), "");
    auto store = SqliteKeyValueStore::Open(path);
    EXPECT_EQ(store->GetInt("Coins"), 321);
    EXPECT_EQ(store->GetFloat("StrongWallExtra"), 0.2f);
}
#endif

TEST_F(SqliteKeyValueStoreTest, CreatesMissingFolders) {
    const std::string nested = folder.File("saves/player one/save.db");
    // The temporary store lives until the end of the statement, so the file is closed again before
    // the next line opens it.
    SqliteKeyValueStore::Open(nested)->SetInt("Coins", 9);
    EXPECT_EQ(SqliteKeyValueStore::Open(nested)->GetInt("Coins"), 9);
    EXPECT_EQ(log.ErrorCount(), 0);
}

struct DamagedFile {
    const char* name;
    // Creates the damaged file at a path where no save exists yet.
    void (*make)(const std::string& path);
};

class SqliteDamagedFileTest : public SqliteKeyValueStoreTest,
                              public ::testing::WithParamInterface<DamagedFile> {};

TEST_P(SqliteDamagedFileTest, IsMovedAsideAndANewFileStarted) {
    // Takes the first number, so the new copy must choose the next one instead of overwriting an
    // older copy.
    WriteBytes(path + ".corrupt-1", "an earlier damaged file");
    GetParam().make(path);
    // Both files are read before Open, which moves them away.
    const std::string damaged = ReadBytes(path);
    const std::string damagedWal = ReadBytes(path + "-wal");

    auto store = SqliteKeyValueStore::Open(path);
    EXPECT_GE(log.ErrorCount(), 1);
    EXPECT_TRUE(log.Contains(path));
    // Compared as booleans: a failure would print megabytes of page bytes.
    EXPECT_TRUE(ReadBytes(path + ".corrupt-2") == damaged);
    EXPECT_EQ(ReadBytes(path + ".corrupt-1"), "an earlier damaged file");
    // A write-ahead log belongs to its database and must move with it; left behind, it would lie
    // beside a new file it does not match. The new store may have made a -wal of its own, so the
    // test compares the bytes and not whether the file exists.
    if (!damagedWal.empty()) {
        EXPECT_TRUE(ReadBytes(path + ".corrupt-2-wal") == damagedWal);
        EXPECT_FALSE(ReadBytes(path + "-wal") == damagedWal);
    }

    // Damage must lead to a fresh file on disk. A store of another kind would also answer the
    // calls below but would save nothing.
    auto* sqlite = dynamic_cast<SqliteKeyValueStore*>(store.get());
    ASSERT_NE(sqlite, nullptr);
    EXPECT_FALSE(sqlite->HasKey("Coins"));
    store->SetInt("Coins", 7);
    store.reset();
    // Forgets the errors about the move, so the count after reopening speaks for the new file
    // alone.
    log.Clear();
    EXPECT_EQ(SqliteKeyValueStore::Open(path)->GetInt("Coins"), 7);
    EXPECT_EQ(log.ErrorCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SqliteDamagedFileTest,
    ::testing::Values(DamagedFile{"Garbage",
                                  [](const std::string& path) {
                                      WriteBytes(path, std::string(8192, '\x5a'));
                                      // Neither file starts with a SQLite header, so this also
                                      // covers a log that is as unreadable as its database.
                                      WriteBytes(path + "-wal", "not a journal either");
                                  }},
                      DamagedFile{"TornPages",
                                  [](const std::string& path) {
                                      {
                                          // The inner scope closes the store, which brings the
                                          // entries from the write-ahead log into the main file.
                                          // Otherwise the bytes damaged below might not be the
                                          // ones that hold them.
                                          auto store = SqliteKeyValueStore::Open(path);
                                          for (int i = 0; i < 500; ++i)
                                              store->SetString("key" + std::to_string(i),
                                                               std::string(200, 'v'));
                                      }
                                      std::string bytes = ReadBytes(path);
                                      // The first 4096 bytes stay as they are, so the file still
                                      // has a valid header and looks like a database until a later
                                      // page is read. The 500 entries of over 200 bytes each fill
                                      // far more than one page.
                                      for (std::size_t i = 4096; i < bytes.size(); ++i)
                                          bytes[i] = '\x07';
                                      WriteBytes(path, bytes);
                                  }},
                      DamagedFile{"LooseTable",
                                  [](const std::string& path) {
                                      // A sound database whose table lacks the primary key and
                                      // strict typing. The temporary connection closes at the end
                                      // of the statement.
                                      RawConnection(path).Exec("CREATE TABLE kv (key TEXT, value)");
                                  }},
                      DamagedFile{"ViewInsteadOfTable",
                                  [](const std::string& path) {
                                      // A view answers SELECT like a table but takes no writes, so
                                      // a check that merely reads kv would accept it.
                                      RawConnection(path).Exec(
                                          "CREATE VIEW kv AS SELECT 'a' AS key, 1 AS value");
                                  }}),
    [](const auto& info) { return std::string(info.param.name); });

// A table that looks almost right fails later, on the first write it refuses: only the exact
// table is taken; any other is moved aside with what it holds carried over.
struct TableVariant {
    const char* name;
    const char* sql;
    // Decides which getter finds the old Coins entry after it has been carried over.
    bool keepsText = false;  // the old table turned 321 into "321"
};
// GoogleTest finds this by argument type and prints the name in failures, where it would otherwise
// dump the struct's bytes.
void PrintTo(const TableVariant& variant, std::ostream* out) {
    *out << variant.name;
}

class SqliteTableShapeTest : public SqliteKeyValueStoreTest,
                             public ::testing::WithParamInterface<TableVariant> {};

TEST_P(SqliteTableShapeTest, OnlyTheExactTableIsTaken) {
    {
        RawConnection raw(path);
        ASSERT_EQ(raw.Exec(GetParam().sql), SQLITE_OK);
        // Inserted through the raw connection, so the old table's own rules apply: a TEXT column
        // in a strict table stores the number 321 as the text "321".
        ASSERT_EQ(raw.Exec("INSERT INTO kv (key, value) VALUES ('Coins', 321)"), SQLITE_OK);
    }
    auto store = SqliteKeyValueStore::Open(path);
    ASSERT_NE(dynamic_cast<SqliteKeyValueStore*>(store.get()), nullptr);
    EXPECT_EQ(CorruptCopies(folder).size(), 1u);
    // Reads Coins by the type it was carried over with and gives "321" either way, so one
    // expectation serves all variants.
    const auto coins = [&](KeyValueStore& s) {
        return GetParam().keepsText ? s.GetString("Coins") : std::to_string(s.GetInt("Coins"));
    };
    EXPECT_EQ(coins(*store), "321");
    // Writes that several of the old tables would refuse or merge: a float fails on the INTEGER
    // column, the CHECK and the trigger, and "coins" would meet the Coins row under NOCASE. They
    // pass only if the store works on a new table.
    store->SetFloat("StrongWallExtra", 0.25f);
    store->SetString("Name", "007");
    store->SetInt("coins", 5);  // keys compare byte for byte
    store.reset();
    EXPECT_EQ(log.ErrorCount(), 1);  // the move, nothing after it

    log.Clear();
    auto reopened = SqliteKeyValueStore::Open(path);
    EXPECT_EQ(coins(*reopened), "321");
    EXPECT_EQ(reopened->GetFloat("StrongWallExtra"), 0.25f);
    EXPECT_EQ(reopened->GetString("Name"), "007");
    EXPECT_EQ(reopened->GetInt("coins"), 5);
    EXPECT_EQ(log.ErrorCount(), 0);
    // Still one copy: the table the store made itself is accepted at the next start and not moved
    // again.
    EXPECT_EQ(CorruptCopies(folder).size(), 1u);
}

// Each variant departs from the accepted table in one respect: value type, check, key collation,
// an extra column or the missing WITHOUT ROWID. The last two have the right table and add a
// trigger or an index, so comparing the table's definition alone would miss them.
INSTANTIATE_TEST_SUITE_P(
    Variants, SqliteTableShapeTest,
    ::testing::Values(
        TableVariant{"IntegerValue",
                     "CREATE TABLE kv (key TEXT PRIMARY KEY, value INTEGER) STRICT, WITHOUT ROWID"},
        TableVariant{"TextValue",
                     "CREATE TABLE kv (key TEXT PRIMARY KEY, value TEXT) STRICT, WITHOUT ROWID",
                     true},
        TableVariant{"CheckedValue",
                     "CREATE TABLE kv (key TEXT PRIMARY KEY, value ANY CHECK (typeof(value) = "
                     "'integer')) STRICT, WITHOUT ROWID"},
        TableVariant{"CaselessKey",
                     "CREATE TABLE kv (key TEXT PRIMARY KEY COLLATE NOCASE, value ANY) STRICT, "
                     "WITHOUT ROWID"},
        TableVariant{"ExtraColumn",
                     "CREATE TABLE kv (key TEXT PRIMARY KEY, value ANY, extra INT) STRICT, "
                     "WITHOUT ROWID"},
        TableVariant{"RowidTable", "CREATE TABLE kv (key TEXT PRIMARY KEY, value ANY) STRICT"},
        TableVariant{"RefusingTrigger",
                     "CREATE TABLE kv (key TEXT PRIMARY KEY, value ANY) STRICT, WITHOUT ROWID;"
                     "CREATE TRIGGER no_floats BEFORE INSERT ON kv WHEN typeof(NEW.value) = "
                     "'real' BEGIN SELECT RAISE(ABORT, 'no floats'); END"},
        TableVariant{"UniqueValueIndex",
                     "CREATE TABLE kv (key TEXT PRIMARY KEY, value ANY) STRICT, WITHOUT ROWID;"
                     "CREATE UNIQUE INDEX kv_value ON kv (value)"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- damaged pages ---------------------------------------------------------------------------

struct PageDamage {
    // Names the test case and is what a failure prints.
    const char* name;
    // The page to overwrite, from the file's own page list (dbstat) of the table.
    const char* page;
    // When true, as many entries may be missing as the page has cells. The first page holds the
    // file header and the schema instead of entries, so losing it must cost none.
    bool entriesOnItAreLost;
};
void PrintTo(const PageDamage& damage, std::ostream* out) {
    *out << damage.name;
}

class SqliteDamagedPageTest : public SqliteKeyValueStoreTest,
                              public ::testing::WithParamInterface<PageDamage> {
protected:
    static constexpr int kEntries = 400;
    // Adding 1000 gives every key four digits, key1000 to key1399, so the table's byte order is
    // also the number order.
    static std::string Key(int i) { return "key" + std::to_string(1000 + i); }
    // Length and letter both depend on i, so text carried over under the wrong key is noticed. For
    // i = 5 it is 65 times 'f'.
    static std::string Text(int i) { return std::string(60 + i % 7, 'a' + i % 26); }
};

TEST_P(SqliteDamagedPageTest, EveryEntryStillReadableIsCarriedOver) {
    {
        auto store = SqliteKeyValueStore::Open(path);
        for (int i = 0; i < kEntries; ++i) {
            // The types take turns, so any run of three neighbouring entries holds an int, a float
            // and a text. Quarters are exact in binary, so floats can be compared for equality.
            if (i % 3 == 0) store->SetInt(Key(i), i - 200);
            if (i % 3 == 1) store->SetFloat(Key(i), i / 4.0f);
            if (i % 3 == 2) store->SetString(Key(i), Text(i));
        }
        store->SetString("long", std::string(20000, 'L'));  // spans overflow pages
    }
    int page = 0;
    int cellsOnPage = 0;
    {
        RawConnection raw(path);
        // The row is the page number, a space and the cell count: "7 31" means page 7 with 31
        // entries. If the query fails, for example because SQLite was built without dbstat, the
        // text is empty and the test stops at the next line.
        const std::string row = raw.Text(GetParam().page);
        ASSERT_FALSE(row.empty());
        page = std::stoi(row.substr(0, row.find(' ')));
        cellsOnPage = GetParam().entriesOnItAreLost ? std::stoi(row.substr(row.find(' ') + 1)) : 0;
        // Guards the test itself: if most entries sat on this one page, losing them would be
        // allowed and little would be proved.
        ASSERT_LT(cellsOnPage, kEntries / 3);  // one page of several
    }
    std::string bytes = ReadBytes(path);
    ASSERT_GE(bytes.size(), static_cast<std::size_t>(page) * 4096);
    // Pages are numbered from 1, so page 3 covers bytes 8192 to 12287. The whole page is
    // overwritten, leaving none of its cells readable.
    for (std::size_t i = (page - 1) * 4096u; i < page * 4096u; ++i)
        bytes[i] = static_cast<char>(0x5a ^ (i * 31));
    WriteBytes(path, bytes);

    auto store = SqliteKeyValueStore::Open(path);
    ASSERT_NE(dynamic_cast<SqliteKeyValueStore*>(store.get()), nullptr);
    EXPECT_EQ(CorruptCopies(folder).size(), 1u);
    EXPECT_GE(log.ErrorCount(), 1);
    // Closing and opening again proves that the entries were written to the new file and not just
    // held by the store that recovered them.
    store.reset();
    auto carried = SqliteKeyValueStore::Open(path);  // the new file holds them

    int found = 0;
    for (int i = 0; i < kEntries; ++i) {
        // Which entries are gone is not predicted, so a missing one is just left out of the count;
        // those present must be correct.
        if (!carried->HasKey(Key(i))) continue;
        ++found;
        SCOPED_TRACE(Key(i));
        if (i % 3 == 0) {
            EXPECT_EQ(carried->GetInt(Key(i)), i - 200);
        } else if (i % 3 == 1) {
            EXPECT_EQ(carried->GetFloat(Key(i)), i / 4.0f);
        } else {
            EXPECT_EQ(carried->GetString(Key(i)), Text(i));
        }
    }
    // Loss is limited to the damaged page. With 31 cells on it, 369 of the 400 entries must be
    // there, no fewer and no more.
    EXPECT_EQ(found, kEntries - cellsOnPage);
    // The long text may be lost with a damaged page, but if it is present it must be whole, not
    // cut off or filled with other bytes.
    if (carried->HasKey("long")) {
        EXPECT_EQ(carried->GetString("long"), std::string(20000, 'L'));
    }
}

// The leaf is the second one by page number. In a WITHOUT ROWID table an inner page holds entries
// as well as links, so losing the root costs its own cells and the way to the leaves, whose
// entries must still be found. The first-page case needs no lookup and gives its row as a
// constant.
INSTANTIATE_TEST_SUITE_P(
    Pages, SqliteDamagedPageTest,
    ::testing::Values(
        PageDamage{"LeafInTheMiddle",
                   "SELECT pageno || ' ' || ncell FROM dbstat WHERE name = 'kv' AND pagetype = "
                   "'leaf' ORDER BY pageno LIMIT 1 OFFSET 1",
                   true},
        PageDamage{"Root",
                   "SELECT pageno || ' ' || ncell FROM dbstat WHERE name = 'kv' AND path = '/'",
                   true},
        PageDamage{"FirstPage", "SELECT '1 0'", false}),
    [](const auto& info) { return std::string(info.param.name); });

// The page reader takes whatever bytes a damaged file holds: flipped bytes anywhere, cut short
// anywhere: it never reads out of bounds (the sanitizers watch) and keeps every size in range.
TEST_F(SqliteKeyValueStoreTest, PageReaderTakesAnyBytes) {
    {
        auto store = SqliteKeyValueStore::Open(path);
        for (int i = 0; i < 150; ++i) store->SetString("key" + std::to_string(i), "value");
        store->SetString("long", std::string(9000, 'L'));
    }
    const std::string clean = ReadBytes(path);
    // The 150 short entries and the long one: an intact file gives each entry once and nothing
    // besides.
    EXPECT_EQ(SaveFileSalvage::ReadPages(clean, {}).size(), 151u);
    // The fixed start value makes every run damage the same bytes, so a failing trial can be
    // repeated. The unsigned arithmetic wraps around by definition.
    uint32_t seed = 12345;
    const auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    for (int trial = 0; trial < 300; ++trial) {
        std::string bytes = clean;
        const int flips = 1 + static_cast<int>(next() % 40);
        // C++ evaluates the right side of an assignment first, so the new byte is drawn before its
        // position and the sequence is the same with every compiler.
        for (int k = 0; k < flips; ++k) bytes[next() % bytes.size()] = static_cast<char>(next());
        // Every fifth trial also cuts the file, to any length from zero to one byte less than the
        // whole, so pages can end in the middle.
        if (trial % 5 == 0) bytes.resize(next() % bytes.size());
        for (const auto& [key, value] : SaveFileSalvage::ReadPages(bytes, bytes.substr(0, 4096))) {
            if (const auto* text = std::get_if<std::string>(&value)) {
                // No stored text is longer than 9000 bytes; a larger one would mean that a damaged
                // length had been believed.
                EXPECT_LE(text->size(), 9000u);
            }
        }
    }
}

// Root may write files whatever their mode: then these cases cannot be set up.
bool CanStillWrite(const std::string& path) {
    // Opens without O_CREAT or O_TRUNC, so the probe neither makes a missing file nor changes an
    // existing one.
    const int fd = open(path.c_str(), O_WRONLY);
    if (fd < 0) return false;
    close(fd);
    return true;
}

TEST_F(SqliteKeyValueStoreTest, ReadOnlyFileIsKeptAndTheRunGoesOnInMemory) {
    WriteSave();
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    if (CanStillWrite(path)) GTEST_SKIP() << "this user can write read-only files";

    auto store = SqliteKeyValueStore::Open(path);
    EXPECT_TRUE(log.Contains(path));
    EXPECT_GE(log.ErrorCount(), 1);
    // The saved entries are still there to read although the file cannot be written, and the new
    // value replaces the old one for this run.
    EXPECT_EQ(store->GetInt("Coins"), 321);
    EXPECT_EQ(store->GetString("Name"), "007");
    store->SetInt("Coins", 5);
    EXPECT_EQ(store->GetInt("Coins"), 5);
    store.reset();

    // A file that cannot be written is not a damaged one, so it must stay in its place.
    EXPECT_TRUE(CorruptCopies(folder).empty());
    fs::permissions(path, fs::perms::owner_write, fs::perm_options::add);
    // Reads the old 321 and not 5: the change lived only as long as the store.
    EXPECT_EQ(SqliteKeyValueStore::Open(path)->GetInt("Coins"), 321);
}

TEST_F(SqliteKeyValueStoreTest, WriteProtectedFolderIsLeftAloneAndTheRunGoesOnInMemory) {
    const fs::path locked = folder.root / "locked";
    path = (locked / "save.db").string();
    WriteSave();  // closed cleanly: the journal files are gone and cannot be made again
    // Without write permission the folder's files can still be opened, but none can be created or
    // removed. The save itself remains writable, which makes this differ from the read-only file
    // above.
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    const std::string probe = (locked / "probe").string();
    // Creating a file is the right that was taken away, so the probe tries exactly that. A user
    // who bypasses permissions succeeds, and the case cannot be set up.
    if (const int fd = open(probe.c_str(), O_WRONLY | O_CREAT, 0644); fd >= 0) {
        close(fd);
        GTEST_SKIP() << "this user can write into write-protected folders";
    }

    auto store = SqliteKeyValueStore::Open(path);
    EXPECT_TRUE(log.Contains(path));
    EXPECT_EQ(store->GetInt("Coins"), 321);
    store->SetInt("Coins", 5);
    EXPECT_EQ(store->GetInt("Coins"), 5);
    store.reset();

    // With no save there and no way to make one, Open must still return a store that works for the
    // run.
    const std::string missing = (locked / "new.db").string();
    store = SqliteKeyValueStore::Open(missing);
    EXPECT_TRUE(log.Contains(missing));
    store->SetInt("Coins", 6);
    EXPECT_EQ(store->GetInt("Coins"), 6);
    EXPECT_FALSE(fs::exists(missing));

    // Given back before reopening, because a database in WAL mode needs to create its journal
    // files beside the save.
    fs::permissions(locked, fs::perms::owner_all);
    EXPECT_TRUE(CorruptCopies(folder).empty());
    EXPECT_EQ(SqliteKeyValueStore::Open(path)->GetInt("Coins"), 321);
}

TEST_F(SqliteKeyValueStoreTest, FileLockedAtStartIsReadAndWrittenOnceItFrees) {
    WriteSave();
    RawConnection other(path);
    // The transaction stays open with its update uncommitted. In WAL mode this blocks other
    // writers, while readers go on seeing the last committed state.
    ASSERT_EQ(other.Exec("BEGIN EXCLUSIVE; UPDATE kv SET value = 999 WHERE key = 'Coins'"),
              SQLITE_OK);

    auto store = SqliteKeyValueStore::Open(path);
    auto* sqlite = dynamic_cast<SqliteKeyValueStore*>(store.get());
    ASSERT_NE(sqlite, nullptr);
    EXPECT_EQ(store->GetInt("Coins"), 321);  // committed value, not the pending one
    EXPECT_EQ(store->GetString("Name"), "007");
    store->SetInt("Coins", 5);
    // The change waits in the store, and reads must show it ahead of the older value in the file.
    EXPECT_EQ(store->GetInt("Coins"), 5);
    EXPECT_FALSE(sqlite->Flush());
    // Opening, setting and flushing all met the lock, yet it is reported once, and as something
    // less than an error.
    EXPECT_EQ(log.Count("busy"), 1);
    EXPECT_EQ(log.ErrorCount(), 0);

    ASSERT_EQ(other.Exec("ROLLBACK"), SQLITE_OK);
    // Flush returns true once nothing is left waiting; before the rollback it returned false and
    // kept the change.
    EXPECT_TRUE(sqlite->Flush());
    EXPECT_EQ(sqlite->PendingCount(), 0u);
    EXPECT_EQ(other.Text("SELECT value FROM kv WHERE key = 'Coins'"), "5");
    store.reset();
    EXPECT_TRUE(CorruptCopies(folder).empty());
    EXPECT_EQ(SqliteKeyValueStore::Open(path)->GetInt("Coins"), 5);
}

// Another program holds the write lock for a while during the run: nothing acknowledged is lost,
// later changes win over earlier ones, and the log says so once.
TEST_F(SqliteKeyValueStoreTest, ChangesMadeWhileLockedAreKeptInOrderAndWrittenWhenItFrees) {
    WriteSave();
    auto store = SqliteKeyValueStore::Open(path);
    auto* sqlite = dynamic_cast<SqliteKeyValueStore*>(store.get());
    ASSERT_NE(sqlite, nullptr);
    // Written before the lock, so this entry is in the file and the erase below must hide it
    // there, not just drop waiting changes.
    store->SetInt("Kept", 1);
    RawConnection other(path);
    ASSERT_EQ(other.Exec("BEGIN EXCLUSIVE"), SQLITE_OK);

    for (int coins = 1; coins <= 300; ++coins) store->SetInt("Coins", coins);
    store->SetFloat("Kept", 2.5f);  // another type for the same key
    store->DeleteKey("Name");
    store->SetString("Late", "x");
    // Splits the waiting changes in two: Kept, Late and the first Coins values fall before it and
    // vanish, while LevelReached, Name and Coins are set after it and must survive. Replaying them
    // in another order would give a different result.
    store->DeleteAll();
    store->SetInt("LevelReached", 4);
    store->SetString("Name", "008");
    store->DeleteKey("Late");
    store->SetInt("Coins", 301);

    // Waiting for a lock is not a reason to give up the file.
    EXPECT_FALSE(sqlite->IsDetached());
    EXPECT_EQ(store->GetInt("Coins"), 301);
    EXPECT_EQ(store->GetString("Name"), "008");
    EXPECT_FALSE(store->HasKey("Kept"));  // erased after it was written
    EXPECT_FALSE(store->HasKey("Late"));
    EXPECT_EQ(store->GetInt("LevelReached"), 4);
    // The type rule also holds for changes still waiting: Coins is an int there, so the float
    // getter gives the default.
    EXPECT_EQ(store->GetFloat("Coins", -1.0f), -1.0f);
    EXPECT_FALSE(sqlite->Flush());
    EXPECT_EQ(other.Text("SELECT value FROM kv WHERE key = 'Coins'"), "321");  // not yet

    ASSERT_EQ(other.Exec("COMMIT"), SQLITE_OK);
    EXPECT_TRUE(sqlite->Flush());
    EXPECT_EQ(log.Count("busy"), 1);
    EXPECT_EQ(log.ErrorCount(), 0);

    // The lock comes back: a write still reaches the file once it frees, also on closing.
    ASSERT_EQ(other.Exec("BEGIN EXCLUSIVE"), SQLITE_OK);
    store->SetInt("Stars", 3);
    ASSERT_EQ(other.Exec("COMMIT"), SQLITE_OK);
    // No Flush was called since the lock was released, so closing has to write Stars.
    store.reset();
    // The second lock adds no new message; the count is still that of the first.
    EXPECT_EQ(log.Count("busy"), 1);
    EXPECT_EQ(log.ErrorCount(), 0);

    auto reopened = SqliteKeyValueStore::Open(path);
    EXPECT_EQ(reopened->GetInt("Coins"), 301);
    EXPECT_EQ(reopened->GetString("Name"), "008");
    EXPECT_EQ(reopened->GetInt("LevelReached"), 4);
    EXPECT_EQ(reopened->GetInt("Stars"), 3);
    EXPECT_FALSE(reopened->HasKey("Kept"));
    EXPECT_FALSE(reopened->HasKey("Late"));
}

// The other program keeps its lock past the game's end: the changes wait beside the save and
// the next start writes them before anything else.
TEST_F(SqliteKeyValueStoreTest, ChangesStillLockedAtClosingAreWrittenAtTheNextStart) {
    WriteSave();
    auto store = SqliteKeyValueStore::Open(path);
    RawConnection other(path);
    ASSERT_EQ(other.Exec("BEGIN EXCLUSIVE"), SQLITE_OK);
    store->SetInt("Coins", 50);
    store->DeleteKey("Name");
    store->SetFloat("StrongWallExtra", 0.5f);
    // Closing cannot write while the lock is held, so the changes go to a .pending file beside the
    // save. That is a planned way out and logs no error.
    store.reset();
    EXPECT_EQ(log.ErrorCount(), 0);
    EXPECT_TRUE(fs::exists(path + ".pending"));
    ASSERT_EQ(other.Exec("COMMIT"), SQLITE_OK);
    // Releasing the lock alone changes nothing; the kept changes wait for the next Open.
    EXPECT_EQ(other.Text("SELECT value FROM kv WHERE key = 'Coins'"), "321");

    auto next = SqliteKeyValueStore::Open(path);
    EXPECT_EQ(next->GetInt("Coins"), 50);
    // The kept changes include deletions, not just values.
    EXPECT_FALSE(next->HasKey("Name"));
    EXPECT_EQ(next->GetFloat("StrongWallExtra"), 0.5f);
    EXPECT_EQ(other.Text("SELECT value FROM kv WHERE key = 'Coins'"), "50");  // in the file
    // Once the changes are in the save the .pending file must go, or a later start would apply
    // them again and turn the 51 written below back into 50.
    EXPECT_FALSE(fs::exists(path + ".pending"));
    next->SetInt("Coins", 51);  // later writes win over the kept ones
    next.reset();
    EXPECT_EQ(SqliteKeyValueStore::Open(path)->GetInt("Coins"), 51);
    EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(SqliteKeyValueStoreTest, ASecondStoreOnTheSameFileIsRefused) {
    auto first = SqliteKeyValueStore::Open(path);
    ASSERT_NE(first, nullptr);
    first->SetInt("Coins", 12);

    // The answer here is null and not a store in memory, so callers must check for it. Two stores
    // on one file could each hold changes the other does not know.
    EXPECT_EQ(SqliteKeyValueStore::Open(path), nullptr);
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_TRUE(log.Contains("in use"));
    EXPECT_TRUE(log.Contains(path));
    EXPECT_EQ(first->GetInt("Coins"), 12);  // the first one is untouched
    first->SetInt("Coins", 13);

    first.reset();
    auto next = SqliteKeyValueStore::Open(path);  // free again once the first has closed
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->GetInt("Coins"), 13);
}

#if GTEST_HAS_DEATH_TEST
TEST_F(SqliteKeyValueStoreTest, ASecondProcessOnTheSameFileIsRefused) {
    auto first = SqliteKeyValueStore::Open(path);
    ASSERT_NE(first, nullptr);
    // The child reports by exit code: 3 if Open gave null, 0 if it gave a store. After the parent
    // has closed its own store, the same call must end with 0.
    EXPECT_EXIT(std::_Exit(SqliteKeyValueStore::Open(path) == nullptr ? 3 : 0),
                ::testing::ExitedWithCode(3), "");
    first.reset();
    EXPECT_EXIT(std::_Exit(SqliteKeyValueStore::Open(path) == nullptr ? 3 : 0),
                ::testing::ExitedWithCode(0), "");
}
#endif

TEST_F(SqliteKeyValueStoreTest, LockTakenForGoodMovesNothingIntoMemory) {
    WriteSave();
    auto store = SqliteKeyValueStore::Open(path);
    auto* sqlite = dynamic_cast<SqliteKeyValueStore*>(store.get());
    ASSERT_NE(sqlite, nullptr);
    RawConnection other(path);
    ASSERT_EQ(other.Exec("BEGIN EXCLUSIVE"), SQLITE_OK);

    store->SetInt("Coins", 50);
    EXPECT_FALSE(sqlite->IsDetached());
    EXPECT_EQ(store->GetInt("Coins"), 50);
    // Coins comes from the waiting change and Name from the file, so one store answers from both
    // places.
    EXPECT_EQ(store->GetString("Name"), "007");  // earlier entries still read from the file
    store->DeleteAll();
    EXPECT_FALSE(store->HasKey("Name"));
    // The waiting Coins change is dropped because the erase covers it, which also keeps the list
    // from growing with changes that no longer matter.
    EXPECT_EQ(sqlite->PendingCount(), 1u);  // one erase stands for everything before it
    ASSERT_EQ(other.Exec("COMMIT"), SQLITE_OK);
    store.reset();

    auto reopened = SqliteKeyValueStore::Open(path);
    // The erase waited through the lock and was written on closing, so both the old entries and
    // the 50 are gone.
    EXPECT_FALSE(reopened->HasKey("Coins"));
    EXPECT_FALSE(reopened->HasKey("Name"));
}

}  // namespace
}  // namespace parapet
