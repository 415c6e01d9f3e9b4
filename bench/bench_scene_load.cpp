// Loading scenes. First the game's own levels as a player meets them: from the level selection to the
// level's first complete frame (the swap, every onCreate and onEnable, the first frame's physics
// steps, onFirstFrame, the UI with its text, the null renderer's gather), Level1 and Level9; the very
// first load of the process, with nothing cached yet, is printed before the benchmarks run, and so is
// a first visit to the store (its 64 cannon pictures read then) in a fresh start after it.
// Then a generated 1,000-object scene from its file: read and check (prepare), then build and swap.
// Target: at most 30 ms for BM_SceneLoad.
// The scene is generated into a temporary assets folder: 250 groups of a root and three arms, every
// object with two components, references between roots and down into children, a binding per root,
// and every fifth group's last arm an instance of a template with an override.
// g++ 12 at -O3 sees a false overlap in the list reader's `"/" + std::to_string(i)` (GCC bug 105329).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wrestrict"
#endif

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include <fmt/format.h>
#include <time.h>
#include <unistd.h>

#include "engine/app/CommandLine.h"
#include "engine/app/Runner.h"
#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "engine/data/SceneLibrary.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

struct BenchMover : Component {
    float speed = 1.f;
    bool loop = false;
    std::string label;
    Vec3 axis{0.f, 1.f, 0.f};
    std::vector<std::string> tags;
    int boosts = 0;
    void Boost(float) { ++boosts; }
    static void reflect(Reflector<BenchMover>& r) {
        r.field("speed", &BenchMover::speed)
            .field("loop", &BenchMover::loop)
            .field("label", &BenchMover::label)
            .field("axis", &BenchMover::axis)
            .field("tags", &BenchMover::tags)
            .op("Boost", &BenchMover::Boost);
    }
};

struct BenchLink : Component {
    Ref<SceneObject> target;
    Ref<BenchMover> mover;
    std::vector<Binding> onHit;
    static void reflect(Reflector<BenchLink>& r) {
        r.field("target", &BenchLink::target).field("mover", &BenchLink::mover).field("onHit", &BenchLink::onHit);
    }
};

ENG_COMPONENT(BenchMover, Component)
ENG_COMPONENT(BenchLink, Component)

constexpr int kGroups = 250;  // 4 objects each

std::string mover(int i, float speed) {
    return fmt::format(R"({{"type": "BenchMover", "speed": {}, "loop": {}, "label": "m{}", "axis": [0, {}, 1], "tags": ["Player", "Orb"]}})",
                       speed, i % 2 ? "true" : "false", i, i % 3);
}

std::string arm(int g, int k) {
    if (k == 2 && g % 5 == 0)
        return fmt::format(R"({{"instance": "Crate", "name": "Arm {}", "position": [{}, 0, 0], "set": {{"BenchMover": {{"speed": {}}}}}}})", k,
                           k, g);
    return fmt::format(R"({{"name": "Arm {}", "position": [{}, 1, 0], "rotation": [0, {}, 0], "components": [{}, {{"type": "BenchLink", "target": {{"ref": "Group {}"}}, "mover": {{"ref": "Group {}"}}}}]}})",
                       k, k, 30 * k, mover(g * 4 + k, 2.f), g, g);
}

std::string group(int g) {
    std::string arms;
    for (int k = 0; k < 3; ++k) arms += (k ? ", " : "") + arm(g, k);
    int other = (g + 1) % kGroups;
    return fmt::format(
        R"({{"name": "Group {}", "tag": "G", "position": [{}, 0, {}], "scale": [1, 2, 1], "components": [{}, {{"type": "BenchLink", "target": {{"ref": "Group {}/Arm 1"}}, "mover": {{"ref": "Group {}", "component": "BenchMover"}}, "onHit": [{{"ref": "Group {}", "component": "BenchMover", "op": "Boost", "arg": 1.5}}]}}], "children": [{}]}})",
        g, g, -g, mover(g * 4, 1.f), g, other, g, arms);
}

struct Assets {
    fs::path root;
    Assets() {
        root = fs::temp_directory_path() / ("bench-scene-load-" + std::to_string(::getpid()));
        fs::create_directories(root / "scenes");
        fs::create_directories(root / "templates");
        std::ofstream(root / "build.json") << R"({"scenes": ["Menu", "Big"]})";
        std::ofstream(root / "scenes/Menu.json") << R"({"objects": []})";
        std::ofstream(root / "templates/Crate.json") << "{\"name\": \"Crate\", \"components\": [" << mover(0, 3.f) << "]}";
        std::ofstream big(root / "scenes/Big.json");
        big << "{\"objects\": [\n";
        for (int g = 0; g < kGroups; ++g) big << (g ? ",\n" : "") << group(g);
        big << "\n]}\n";
    }
    ~Assets() { fs::remove_all(root); }
};

const Assets& assets() {
    static Assets a;
    return a;
}

void reportScene(benchmark::State& state) {
    state.counters["objects"] = static_cast<double>(activeScene().objects().size());
    state.counters["components"] = static_cast<double>(activeScene().componentCount());
    state.counters["file_kB"] = static_cast<double>(fs::file_size(assets().root / "scenes/Big.json")) / 1024.0;
}

// From an empty scene: read, check, build, swap and every onCreate/onEnable.
void BM_SceneLoad(benchmark::State& state) {
    resetAll();
    engine().setSceneSource(std::make_shared<SceneLibrary>(assets().root.string()));
    for (auto _ : state) {
        state.PauseTiming();
        engine().loadSceneNow("Menu");  // the previous copy goes outside the timing
        state.ResumeTiming();
        if (!engine().loadSceneNow("Big")) state.SkipWithError(engine().lastLoadError.c_str());
    }
    reportScene(state);
}
BENCHMARK(BM_SceneLoad)->Unit(benchmark::kMillisecond);

// Over a loaded copy of itself, as a level restart does: the old 1,000 objects are destroyed too.
void BM_SceneReload(benchmark::State& state) {
    resetAll();
    engine().setSceneSource(std::make_shared<SceneLibrary>(assets().root.string()));
    for (auto _ : state)
        if (!engine().loadSceneNow("Big")) state.SkipWithError(engine().lastLoadError.c_str());
    reportScene(state);
}
BENCHMARK(BM_SceneReload)->Unit(benchmark::kMillisecond);

void BM_ScenePrepare(benchmark::State& state) {
    resetAll();
    SceneLibrary library(assets().root.string());
    for (auto _ : state) {
        std::string error;
        auto prepared = library.prepare("Big", error);
        if (!prepared) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(prepared);
    }
}
BENCHMARK(BM_ScenePrepare)->Unit(benchmark::kMillisecond);

// ---- the shipped levels ----

constexpr float kFrame = 1.f / 60.f;

double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// The game as the headless runner starts it (real assets, physics, navigation, UI, silent audio, the
// null renderer), standing at the level selection.
bool startAtLevelSelect(std::string& error) {
    Options o;
    o.headless = true;
    o.scene = "LevelSelect";
    return startGame(o, error);
}

bool levelToFirstFrame(const std::string& level) {
    if (!engine().loadSceneNow(level)) return false;
    engine().step(kFrame);
    return true;
}

void BM_LevelToFirstFrame(benchmark::State& state, const char* level) {
    std::string error;
    if (!startAtLevelSelect(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        engine().loadSceneNow("LevelSelect");
        state.ResumeTiming();
        if (!levelToFirstFrame(level)) state.SkipWithError(engine().lastLoadError.c_str());
    }
    // An ordinary frame of the same level, for comparison.
    for (int i = 0; i < 30; ++i) engine().step(kFrame);
    double t0 = threadCpuMs();
    for (int i = 0; i < 60; ++i) engine().step(kFrame);
    state.counters["ordinary_frame_ms"] = (threadCpuMs() - t0) / 60.0;
    state.counters["objects"] = static_cast<double>(activeScene().objects().size());
}
BENCHMARK_CAPTURE(BM_LevelToFirstFrame, Level1, "Level1")->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(BM_LevelToFirstFrame, Level9, "Level9")->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// The first level load of the process: fonts, sprites and sounds all read for the first time.
void coldLoad(const char* level, const char* what) {
    std::string error;
    double s0 = threadCpuMs();
    if (!startAtLevelSelect(error)) {
        std::fprintf(stderr, "bench_scene_load: %s\n", error.c_str());
        return;
    }
    std::printf("start-up of the process to the level selection: %.2f ms CPU\n", threadCpuMs() - s0);
    auto w0 = std::chrono::steady_clock::now();
    double c0 = threadCpuMs();
    bool ok = engine().loadSceneNow(level);
    double loaded = threadCpuMs();
    if (ok) engine().step(kFrame);
    double c1 = threadCpuMs();
    double wall = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - w0).count();
    std::printf("%s: %s to its first frame %.2f ms CPU (load %.2f, first frame %.2f), %.2f ms wall%s\n",
                what, level, c1 - c0, loaded - c0, c1 - loaded, wall, ok ? "" : " (load failed)");
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    coldLoad("Level1", "first load of the process");
    coldLoad("Store", "first visit to the store, started afresh");
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
