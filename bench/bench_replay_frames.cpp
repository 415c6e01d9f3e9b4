// Frame cost of every shipped replay, played headless as the tests play it: per replay the median
// frame, the worst frame and their ratio (goal: no frame beyond 4 × the median), the first frame of
// each scene against the median (goal: at most 2 ×) and the costliest frame that swapped scenes in
// (bench_scene_load measures the loads themselves). Frames are told apart as ordinary, first of a
// scene and swap; the median and the worst are of the ordinary ones.
//
//   ./bench_replay_frames [--runs=N] [--top=K] [--window] [NAME-PART ...]
//
// --top=K lists each replay's K costliest frames (frame number, milliseconds and the minor page
// faults the frame took in the first run: a frame that grows into fresh memory pays for them).
// --profile=F[,F...] counts only those frames under callgrind (`valgrind --tool=callgrind
// --collect-atstart=no ./bench_replay_frames --runs=1 --profile=2,1028 Level1-win`).
// Each run plays in a fresh child process, so fonts, sprites and sounds start uncached as for a
// player who has just opened the game; each frame's figure is the median of its N runs (3 by
// default), on the main thread's CPU clock, so other programs on the machine do not count. NAME-PART
// picks the replays whose file name contains it.
//
// --window plays them in a 1280×720 window with the OpenGL renderer instead (under Xvfb:
// xvfb-run -a -s "-screen 0 1280x720x24"; `taskset -c 0,1` stands in for a two-core phone) and
// prints the frame rate from the wall clock, swap and the wait for the rasteriser included.
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_TOGGLE_COLLECT
#endif

#include "engine/app/CommandLine.h"
#include "engine/app/Replay.h"
#include "engine/app/Runner.h"
#include "engine/core/Engine.h"
#include "engine/core/System.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

const fs::path kReplays = fs::path(GAME_ASSETS_DIR).parent_path() / "tests" / "replays";

// Counts the scenes started, so the frames that swap one in are known.
class SwapCounter final : public System {
public:
    int swaps = 0;
    void sceneStarted(Scene&) override { ++swaps; }
};

double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

double wallMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::vector<int> g_profiled;  // frames counted under callgrind, numbered from 1 as --top prints them

struct FrameRecord {
    double ms = 0;
    long faults = 0;
    bool swapped = false;  // this frame's step 9 swapped in a scene
};

// Plays one replay in this process; false with a message when it cannot start.
bool play(const fs::path& file, bool window, std::vector<FrameRecord>& out, std::string& error) {
    Replay replay;
    replay.locateControl = locateControl;
    if (!replay.load(file.string(), error)) return false;
    Options o;
    o.headless = true;  // silent audio and the local ads stand-in in both modes
    o.scene = replay.scene();
    o.assets = GAME_ASSETS_DIR;
    nlohmann::json j = nlohmann::json::parse(std::ifstream(file), nullptr, false, true);
    if (j.is_object()) o.ads = j.value("ads", "");
    Window win;
    if (window && !win.open(o.width, o.height, "bench_replay_frames", GlProfile::Core33, false, &error)) return false;
    if (window) win.setVsync(false);
    if (!startGame(o, error)) return false;
    if (window && !engine().getOrAddSystem<RenderSystem>().setBackend(std::make_unique<GlRenderer>(win))) {
        error = "the OpenGL renderer did not start";
        return false;
    }
    auto& swaps = engine().getOrAddSystem<SwapCounter>();
    int frames = replay.frames() > 0 ? replay.frames() : static_cast<int>(replay.lastFrame()) + 1;
    out.reserve(static_cast<size_t>(frames));
    for (int i = 0; i < frames && !engine().quitRequested(); ++i) {
        int before = swaps.swaps;
        rusage ru0{};
        getrusage(RUSAGE_THREAD, &ru0);
        double t0 = window ? wallMs() : threadCpuMs();
        if (window) {
            Input ignored;
            win.pollEvents(ignored);
        }
        const bool profiled = std::find(g_profiled.begin(), g_profiled.end(), i + 1) != g_profiled.end();
        if (profiled) CALLGRIND_TOGGLE_COLLECT;
        headlessFrame(o, &replay);
        if (profiled) CALLGRIND_TOGGLE_COLLECT;
        if (window) win.swap();
        double t1 = window ? wallMs() : threadCpuMs();
        rusage ru1{};
        getrusage(RUSAGE_THREAD, &ru1);
        out.push_back({t1 - t0, ru1.ru_minflt - ru0.ru_minflt, swaps.swaps != before});
    }
    if (window) {
        engine().getOrAddSystem<RenderSystem>().setBackend(std::make_unique<NullRenderer>());
        win.close();
    }
    return true;
}

// One run in a child process, its frames sent back through a pipe.
bool playInChild(const fs::path& file, bool window, std::vector<FrameRecord>& out, std::string& error) {
    int fds[2];
    if (pipe(fds) != 0) {
        error = "pipe failed";
        return false;
    }
    std::fflush(stdout);  // the child must not print the parent's pending lines again
    pid_t pid = fork();
    if (pid < 0) {
        error = "fork failed";
        return false;
    }
    if (pid == 0) {
        close(fds[0]);
        std::vector<FrameRecord> frames;
        std::string message;
        bool ok = play(file, window, frames, message);
        FILE* f = fdopen(fds[1], "wb");
        uint64_t n = ok ? frames.size() : 0;
        std::fwrite(&n, sizeof n, 1, f);
        if (n) std::fwrite(frames.data(), sizeof(FrameRecord), frames.size(), f);
        if (!ok) std::fprintf(stderr, "%s: %s\n", file.filename().c_str(), message.c_str());
        std::fclose(f);
        std::fflush(stderr);
        _exit(ok ? 0 : 1);
    }
    close(fds[1]);
    FILE* f = fdopen(fds[0], "rb");
    uint64_t n = 0;
    bool ok = std::fread(&n, sizeof n, 1, f) == 1 && n > 0;
    if (ok) {
        out.resize(n);
        ok = std::fread(out.data(), sizeof(FrameRecord), n, f) == n;
    }
    std::fclose(f);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!ok || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = "the run failed";
        return false;
    }
    return true;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : 0.5 * (v[v.size() / 2 - 1] + v[v.size() / 2]);
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 3;
    int top = 0;
    bool window = false;
    std::vector<std::string> picks;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a.rfind("--runs=", 0) == 0) runs = std::max(1, std::atoi(a.c_str() + 7));
        else if (a.rfind("--top=", 0) == 0) top = std::max(0, std::atoi(a.c_str() + 6));
        else if (a.rfind("--profile=", 0) == 0) {
            for (const char* p = a.c_str() + 10; *p;) {
                char* end = nullptr;
                g_profiled.push_back(static_cast<int>(std::strtol(p, &end, 10)));
                p = *end == ',' ? end + 1 : end + std::strlen(end);
            }
        }
        else if (a == "--window") window = true;
        else picks.push_back(a);
    }
    std::vector<fs::path> files;
    for (auto& e : fs::directory_iterator(kReplays)) {
        std::string name = e.path().filename().string();
        if (e.path().extension() != ".json") continue;
        bool wanted = picks.empty();
        for (auto& p : picks) wanted |= name.find(p) != std::string::npos;
        if (wanted) files.push_back(e.path());
    }
    std::sort(files.begin(), files.end());
    if (window)
        std::printf("%-28s %7s %9s %9s %9s %8s\n", "replay (window, wall clock)", "frames", "median", "worst", "mean fps", "med fps");
    else
        std::printf("%-28s %7s %9s %9s %7s %9s %7s %9s\n", "replay (headless, CPU)", "frames", "median", "worst", "ratio", "worst at",
                    "first", "swap");
    double worstRatio = 0, worstFirst = 0, worstMedian = 0, lowestFps = 1e9;
    std::string worstRatioAt, worstFirstAt, lowestFpsAt;
    int failures = 0;
    for (const fs::path& file : files) {
        std::vector<std::vector<FrameRecord>> all;
        std::string error;
        for (int r = 0; r < runs; ++r) {
            std::vector<FrameRecord> one;
            if (!playInChild(file, window, one, error)) break;
            all.push_back(std::move(one));
        }
        if (all.size() != static_cast<size_t>(runs)) {
            std::printf("%-28s %s\n", file.stem().c_str(), error.c_str());
            ++failures;
            continue;
        }
        size_t n = all[0].size();
        for (auto& one : all) n = std::min(n, one.size());
        // Per frame the median of its runs; which frames swap is the same in every run.
        std::vector<double> frame(n);
        for (size_t i = 0; i < n; ++i) {
            std::vector<double> v;
            for (auto& one : all) v.push_back(one[i].ms);
            frame[i] = median(v);
        }
        std::vector<double> ordinary;
        double worst = 0, first = 0, swap = 0;
        size_t worstAt = 0;
        for (size_t i = 0; i < n; ++i) {
            bool swapped = all[0][i].swapped;
            bool firstOfScene = i == 0 || all[0][i - 1].swapped;
            if (swapped) {
                swap = std::max(swap, frame[i]);
                continue;
            }
            if (firstOfScene) {
                first = std::max(first, frame[i]);
                continue;
            }
            ordinary.push_back(frame[i]);
            if (frame[i] > worst) {
                worst = frame[i];
                worstAt = i + 1;
            }
        }
        double med = median(ordinary);
        std::string name = file.stem().string();
        if (window) {
            // The first frames upload the scene's textures; the rate is that of the frames after them.
            double sum = 0;
            size_t counted = 0;
            for (size_t i = std::min<size_t>(10, n); i < n; ++i) sum += frame[i], ++counted;
            double meanFps = counted ? 1000.0 * static_cast<double>(counted) / sum : 0;
            double medFps = med > 0 ? 1000.0 / med : 0;
            std::printf("%-28s %7zu %7.2fms %7.2fms %9.1f %8.1f\n", name.c_str(), n, med, worst, meanFps, medFps);
            if (meanFps < lowestFps) lowestFps = meanFps, lowestFpsAt = name;
        } else {
            double ratio = med > 0 ? worst / med : 0;
            double firstRatio = med > 0 ? first / med : 0;
            std::printf("%-28s %7zu %7.3fms %7.3fms %6.2fx %9zu %6.2fx %7.3fms\n", name.c_str(), n, med, worst, ratio, worstAt, firstRatio,
                        swap);
            if (ratio > worstRatio) worstRatio = ratio, worstRatioAt = name;
            if (firstRatio > worstFirst) worstFirst = firstRatio, worstFirstAt = name;
            worstMedian = std::max(worstMedian, med);
        }
        if (top > 0) {
            std::vector<size_t> order(n);
            for (size_t i = 0; i < n; ++i) order[i] = i;
            std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return frame[a] > frame[b]; });
            std::printf("   costliest:");
            for (size_t k = 0; k < std::min<size_t>(static_cast<size_t>(top), n); ++k)
                std::printf(" #%zu %.3fms/%ldpf%s", order[k] + 1, frame[order[k]], all[0][order[k]].faults, all[0][order[k]].swapped ? " (swap)" : "");
            std::printf("\n");
        }
    }
    if (window)
        std::printf("lowest mean frame rate: %.1f fps (%s); goal >= 60\n", lowestFps, lowestFpsAt.c_str());
    else
        std::printf("worst frame / median: %.2fx (%s), goal <= 4; first frame / median: %.2fx (%s), goal <= 2; "
                    "highest median frame %.3f ms, goal <= 1\n",
                    worstRatio, worstRatioAt.c_str(), worstFirst, worstFirstAt.c_str(), worstMedian);
    return failures ? 1 : 0;
}
