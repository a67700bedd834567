/// @file PrefsBench.cpp
/// Preference writes and reads per second on the file store, with the memory
/// store alongside for scale.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <array>
#include <filesystem>
#include <string>

#include "platform/engine/core/Log.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/SqlitePreferenceStore.h"

namespace {
namespace fs = std::filesystem;
using engine::PreferenceStore;

constexpr int kKeys = 64;

/// A file store in a scratch folder that is removed afterwards.
class ScratchStore {
public:
    ScratchStore() {
        engine::Log::SetConsole(false);
        std::string pattern = (fs::temp_directory_path() / "tc-prefs-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) folder_ = pattern;
        store_ = engine::SqlitePreferenceStore::Open(folder_ / "prefs.sqlite").store;
    }
    ~ScratchStore() {
        store_.reset();
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    ScratchStore(const ScratchStore&) = delete;
    ScratchStore& operator=(const ScratchStore&) = delete;

    PreferenceStore* get() const { return store_.get(); }

private:
    fs::path folder_;
    std::unique_ptr<engine::SqlitePreferenceStore> store_;
};

/// Keys shaped like the game's per-object keys.
const std::array<std::string, kKeys>& Keys() {
    static const auto keys = [] {
        std::array<std::string, kKeys> k;
        for (int i = 0; i < kKeys; ++i) {
            k[i] = "IslandObjUnlocked" + std::to_string(i % 4) + "Obj" + std::to_string(i);
        }
        return k;
    }();
    return keys;
}

void SetInts(benchmark::State& state, PreferenceStore& store) {
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.SetInt(Keys()[i % kKeys], i));
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}

void GetInts(benchmark::State& state, PreferenceStore& store) {
    for (int i = 0; i < kKeys; ++i) store.SetInt(Keys()[i], i);
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.GetInt(Keys()[i % kKeys]));
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_SqliteSetInt(benchmark::State& state) {
    ScratchStore store;
    SetInts(state, *store.get());
}
BENCHMARK(BM_SqliteSetInt)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

void BM_SqliteSetString(benchmark::State& state) {
    ScratchStore store;
    // The value changes every time: SQLite skips rewriting a row that is byte-for-byte the same.
    std::string value(32, 'x');
    int i = 0;
    for (auto _ : state) {
        value.replace(0, 10, std::to_string(1'000'000'000 + i));
        benchmark::DoNotOptimize(store.get()->SetString(Keys()[i++ % kKeys], value));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SqliteSetString)->UseRealTime();

// What Preferences.Save costs the game: one write followed by a flush.
void BM_SqliteSetIntThenSave(benchmark::State& state) {
    ScratchStore store;
    int i = 0;
    for (auto _ : state) {
        store.get()->SetInt("_clevel", i++);
        benchmark::DoNotOptimize(store.get()->Save());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SqliteSetIntThenSave)->UseRealTime();

// What a purchase's grant costs: one write that must outlive a power cut.
void BM_SqliteSetIntThenSaveDurably(benchmark::State& state) {
    ScratchStore store;
    int i = 0;
    for (auto _ : state) {
        store.get()->SetInt("_clevel", i++);
        benchmark::DoNotOptimize(store.get()->SaveDurably());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SqliteSetIntThenSaveDurably)->UseRealTime();

// A flag set again to the value it holds (the level does this every frame it is true).
void BM_SqliteSetIntUnchanged(benchmark::State& state) {
    ScratchStore store;
    for (int i = 0; i < kKeys; ++i) store.get()->SetInt(Keys()[i], 1);
    int i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(store.get()->SetInt(Keys()[i++ % kKeys], 1));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SqliteSetIntUnchanged)->UseRealTime();

void BM_SqliteGetInt(benchmark::State& state) {
    ScratchStore store;
    GetInts(state, *store.get());
}
BENCHMARK(BM_SqliteGetInt);

void BM_SqliteGetString(benchmark::State& state) {
    ScratchStore store;
    for (int i = 0; i < kKeys; ++i) store.get()->SetString(Keys()[i], std::string(32, 'x'));
    int i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(store.get()->GetString(Keys()[i++ % kKeys]));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SqliteGetString);

void BM_MemorySetInt(benchmark::State& state) {
    engine::MemoryPreferenceStore store;
    SetInts(state, store);
}
BENCHMARK(BM_MemorySetInt);

void BM_MemoryGetInt(benchmark::State& state) {
    engine::MemoryPreferenceStore store;
    GetInts(state, store);
}
BENCHMARK(BM_MemoryGetInt);

}  // namespace
