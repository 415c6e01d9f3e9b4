// Preference store costs: a read answered from memory, and the commit at the end of a frame.
#include "engine/prefs/Preferences.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// A profile as the game leaves it: its three named keys, 64 ownership keys and a few of another kind.
void fillProfile(eng::PreferenceStore& store) {
    store.setInt("HasPlayedBefore", 0);
    store.setInt("CoinCount", 1234);
    store.setInt("Cannon Index", 7);
    for (int n = 0; n < 64; ++n) {
        store.setInt("Buyable_" + std::to_string(n), n % 3 == 0 ? 1 : 0);
    }
    for (int n = 0; n < 3; ++n) {
        store.setInt("Spare_" + std::to_string(n), n);
    }
}

void BM_GetIntAmongProfileKeys(benchmark::State& state) {
    eng::PreferenceStore store;
    fillProfile(store);
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.getInt("CoinCount"));
    }
}
BENCHMARK(BM_GetIntAmongProfileKeys);

// The way the game reads: through the process-wide store.
void BM_GetIntThroughPreferences(benchmark::State& state) {
    fillProfile(eng::preferences());
    for (auto _ : state) {
        benchmark::DoNotOptimize(eng::preferences().getInt("Buyable_42"));
    }
}
BENCHMARK(BM_GetIntThroughPreferences);

// A frame in which one value changed (a coin granted), committed to a file.
void BM_FrameCommitOneChangedValue(benchmark::State& state) {
    std::string folder = (std::filesystem::temp_directory_path() / "bench-prefs-XXXXXX").string();
    if (!mkdtemp(folder.data())) {
        state.SkipWithError("cannot make a temporary folder");
        return;
    }
    {
        eng::PreferenceStore store;
        std::string message;
        if (!store.open(folder + "/prefs.sqlite", &message)) {
            state.SkipWithError(message.c_str());
            return;
        }
        fillProfile(store);
        store.commit();
        int coins = 0;
        for (auto _ : state) {
            store.setInt("CoinCount", ++coins);
            store.commit();
        }
        if (!store.lastError().empty()) {
            state.SkipWithError(store.lastError().c_str());
        }
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_FrameCommitOneChangedValue);

// The common frame: values written again unchanged, nothing reaches the file.
void BM_FrameCommitUnchangedValue(benchmark::State& state) {
    eng::PreferenceStore store;
    store.openInMemory();
    fillProfile(store);
    store.commit();
    for (auto _ : state) {
        store.setInt("CoinCount", 1234);
        store.commit();
    }
}
BENCHMARK(BM_FrameCommitUnchangedValue);

}  // namespace

BENCHMARK_MAIN();
