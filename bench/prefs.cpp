// One busy frame of the preference store: 1,000 writes, then the end-of-frame commit.
#include "engine/core/Log.h"
#include "engine/store/MemoryPreferenceStore.h"
#include "engine/store/SqlitePreferenceStore.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The keys are built once, before timing starts, and WriteFrame sets each of them through the
// abstract store. Both benchmarks then commit, so their loops differ only in the store behind the
// interface.
std::vector<std::string> MakeKeys() {
    std::vector<std::string> keys;
    for (int i = 0; i < 1000; ++i)
        keys.push_back("Mission_" + std::to_string(i) + "_Progress");
    return keys;
}

// The index picks the type, so a key keeps its type from frame to frame. In frame 3, key 0 gets
// the int 3, key 1 the float 1.5 and key 2 the string "value3".
void WriteFrame(engine::PreferenceStore& store, const std::vector<std::string>& keys, int frame) {
    for (std::size_t i = 0; i < keys.size(); ++i) {
        switch (i % 3) {
        case 0:
            store.SetInt(keys[i], frame + static_cast<int>(i));
            break;
        case 1:
            store.SetFloat(keys[i], static_cast<float>(frame) * 0.5f);
            break;
        default:
            store.SetString(keys[i], "value" + std::to_string(frame));
            break;
        }
    }
}

void BM_SqliteThousandWritesAndCommit(benchmark::State& state) {
    std::string folder = (std::filesystem::temp_directory_path() / "hr-bench-XXXXXX").string();
    // mkdtemp replaces the trailing X's in place, so the string must be writable and afterwards
    // holds the real folder name.
    if (mkdtemp(folder.data()) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    {
        // The inner scope destroys the store before its folder is deleted.
        engine::SqlitePreferenceStore store(folder + "/" + engine::SqlitePreferenceStore::FileName);
        const auto keys = MakeKeys();
        int frame = 0;
        for (auto _ : state) {
            // Counting up gives every key a value different from the last frame's.
            WriteFrame(store, keys, ++frame);
            store.Commit();
        }
        // One item is one write, with the commit's time included in the rate.
        state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(keys.size()));
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SqliteThousandWritesAndCommit)->Unit(benchmark::kMillisecond);

// The same frame without a file, to show what the cache alone costs.
void BM_MemoryThousandWrites(benchmark::State& state) {
    engine::MemoryPreferenceStore store;
    const auto keys = MakeKeys();
    int frame = 0;
    for (auto _ : state) {
        WriteFrame(store, keys, ++frame);
        store.Commit();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(keys.size()));
}
BENCHMARK(BM_MemoryThousandWrites)->Unit(benchmark::kMicrosecond);

} // namespace
