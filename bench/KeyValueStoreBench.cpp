/*
 * Times integer writes and reads on the SQLite store, and the same read on the in-memory store for
 * comparison. Each run fills its own store before the loop, so setup is not timed.
 */
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/platform/KeyValueStore.h"
#include "engine/platform/MemoryKeyValueStore.h"
#include "engine/platform/SqliteKeyValueStore.h"

namespace parapet {
namespace {

// A save file in a folder of its own, removed afterwards.
class BenchSaveFile {
public:
    // The process id in the folder name keeps bench processes running at once from sharing a save.
    BenchSaveFile()
        : folder(std::filesystem::temp_directory_path() /
                 ("parapet-kv-bench-" + std::to_string(getpid()))),
          store(SqliteKeyValueStore::Open((folder / "save.db").string())) {}
    ~BenchSaveFile() {
        // Left to the member destructors, the store would outlive its file.
        store.reset();
        // With an error code, a failed removal does not throw out of the destructor.
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    }
    BenchSaveFile(const BenchSaveFile&) = delete;
    BenchSaveFile& operator=(const BenchSaveFile&) = delete;

    KeyValueStore& Store() { return *store; }

private:
    // Must stay declared before store: members initialise in this order, and the store's path is
    // built from folder.
    std::filesystem::path folder;
    std::unique_ptr<KeyValueStore> store;
};

// One committed write (WAL, synchronous=NORMAL) per call, as every coin reward does.
void BM_SqliteSetInt(benchmark::State& state) {
    BenchSaveFile file;
    int coins = 0;
    // Writes 1, 2, 3 and so on, so no call repeats the value already stored.
    for (auto _ : state) file.Store().SetInt("Coins", ++coins);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SqliteSetInt);

void BM_SqliteGetInt(benchmark::State& state) {
    BenchSaveFile file;
    file.Store().SetInt("Coins", 200);
    for (auto _ : state) benchmark::DoNotOptimize(file.Store().GetInt("Coins"));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SqliteGetInt);

void BM_MemoryGetInt(benchmark::State& state) {
    MemoryKeyValueStore store;
    store.SetInt("Coins", 200);
    for (auto _ : state) benchmark::DoNotOptimize(store.GetInt("Coins"));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MemoryGetInt);

}  // namespace
}  // namespace parapet
