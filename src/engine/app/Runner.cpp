// Start-up, the headless loop and the window loop.
#include "engine/app/Runner.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <fmt/format.h>

#include "engine/ads/AdsMode.h"
#include "engine/ads/RewardedVideo.h"
#include "engine/app/CommandLine.h"
#include "engine/app/Replay.h"
#include "engine/app/StateDump.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/data/SceneLibrary.h"
#include "engine/math/Random.h"
#include "engine/nav/NavBackend.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "engine/ui/Notice.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

namespace eng {

namespace {

int fail(const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    return 2;
}

constexpr int kStrictErrorStatus = 3;

// --strict: the engine logged the error with the object, component and moment, and passed it on.
int stoppedByError(const std::exception& e) {
    std::fprintf(stderr, "stopped at the first error thrown by game code (--strict): %s\n", e.what());
    return kStrictErrorStatus;
}

// Why the profile could not be used at start (the game then plays in memory for the whole run).
std::string g_openProblem;

// Says on screen, once, while progress is not reaching the profile, and takes it away once a save
// succeeds. The log line comes once per distinct failure.
void showSaveProblem() {
    const std::string& problem = g_openProblem.empty() ? preferences().saveProblem() : g_openProblem;
    showNotice(problem.empty() ? std::string() : "Progress cannot be saved: " + problem);
}

// Opens the profile; a damaged file was set aside with a message, which the log keeps. A headless
// run without --prefs (tests, tools, replays) keeps its profile in memory, so it never changes the
// player's own; the window game uses the user's data directory.
void openPreferences(const Options& o) {
    auto store = std::make_unique<PreferenceStore>();
    std::string path = !o.prefs.empty()                          ? o.prefs
                       : (o.headless || !o.screenshot.empty()) ? std::string()
                                                               : defaultPreferencesPath();
    std::string message;
    g_openProblem.clear();
    if (!path.empty() && !store->open(path, &message)) g_openProblem = store->saveProblem();
    if (!store->isOpen()) store->openInMemory();
    if (!message.empty()) engine().log().error(message);
    setPreferences(std::move(store));
    showSaveProblem();
}

// True when this commit wrote something.
bool commitPreferences() {
    static std::string lastError;
    const bool pending = preferences().hasPendingChanges();
    preferences().commit();
    const std::string& err = preferences().lastError();
    if (!err.empty() && err != lastError) engine().log().error(err);
    lastError = err;
    showSaveProblem();
    return pending && !preferences().hasPendingChanges();
}

// In the browser the profile's folder lives in memory and is copied to IndexedDB by the page
// (web/pre.js) when told: after a frame that saved something, and when the page is hidden.
void profileSaved() {
#ifdef __EMSCRIPTEN__
    EM_ASM({ if (Module.orbSaveProfile) Module.orbSaveProfile(); });
#endif
}

void addServices(bool headless) {
    Engine& e = engine();
    e.getOrAddSystem<PhysicsWorld>();
    e.getOrAddSystem<NavigationSystem>();
    e.getOrAddSystem<UiSystem>();
    e.getOrAddSystem<RenderSystem>();
    if (headless) AudioSystem::useSilent();
    e.getOrAddSystem<AudioSystem>();
}

int runHeadless(const Options& o, Replay* replay) {
    int frames = o.frames >= 0 ? o.frames : 600;
    if (replay && o.frames < 0)
        frames = replay->frames() > 0 ? replay->frames() : static_cast<int>(replay->lastFrame()) + 1;
    try {
        for (int i = 0; i < frames && !engine().quitRequested(); ++i) headlessFrame(o, replay);
    } catch (const std::exception& e) {
        if (!engine().strictErrors()) throw;
        return stoppedByError(e);
    }
    return 0;
}

// The window game between frames: everything one frame needs from the last, so that either a plain
// loop (`while (step())`) or the browser, one animation frame at a time, can drive it. It keeps its
// own copy of the options: in the browser the caller's stack frame is gone once the loop starts.
class WindowLoop {
public:
    WindowLoop(const Options& o, Replay* replay) : m_o(o), m_replay(replay) {}

    // False, with the exit status set, when there is no window or no renderer.
    bool open() {
        std::string error;
        if (!m_window.open(m_o.width, m_o.height, "Orb Runner", m_o.gles ? GlProfile::Es30 : GlProfile::Core33,
                           false, &error)) {
            m_status = fail("cannot open the window: " + error);
            return false;
        }
        if (m_o.fullscreen) m_window.toggleFullscreen();
        m_render = &engine().getOrAddSystem<RenderSystem>();
        if (!m_render->setBackend(std::make_unique<GlRenderer>(m_window))) {
            m_render = nullptr;
            m_status = fail("cannot start the OpenGL renderer");
            return false;
        }
        if (!m_o.record.empty()) {
            Input& in = engine().input();
            in.keyTap = [this](Key k, bool down) { m_recorder.recordKey(engine().time().frame + 1, k, down); };
            in.pointerTap = [this](const PointerEvent& e) { m_recorder.recordPointer(engine().time().frame + 1, e); };
        }
        m_last = Clock::now();
        return true;
    }

    // One frame; false when the game is over (quit, the frames asked for, a screenshot taken, --strict).
    bool step() try {
        uint64_t frame = engine().time().frame + 1;
        m_window.pollEvents(engine().input());
        if (m_window.quitRequested() || engine().quitRequested()) return false;
        if (m_window.takeFullscreenToggle()) m_window.toggleFullscreen();
        if (m_window.focusLost()) {
            m_focused = false;
            // A level being played opens its pause menu, so coming back finds it paused.
            engine().getOrAddSystem<UiSystem>().applicationFocusLost();
        }
        if (m_window.focusGained()) m_focused = true;
        auto now = Clock::now();
        float real = std::chrono::duration<float>(now - m_last).count();
        m_last = now;
        auto& ads = rewardedVideo();
        ads.update(real);
        auto& audio = engine().getOrAddSystem<AudioSystem>();
        if (ads.isShowing()) {
            // The game is suspended behind the video, as a phone suspends an app.
            audio.setSuspended(true);
            for (auto& p : engine().input().takePending())
                if (p.kind == PointerEvent::Kind::Down) ads.handlePointer(p.position);
            ads.drawOverlay(overlayList(), screenSize());
            m_render->render();
        } else if (!m_focused) {
            audio.setSuspended(true);
#ifndef __EMSCRIPTEN__
            // The browser stops calling while the page is hidden; a window only sleeps.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
#endif
            m_last = Clock::now();  // the pause does not count as game time
            return true;
        } else {
            audio.setSuspended(false);
            if (m_replay) m_replay->apply(frame);
            // A screenshot run steps fixed frames, so it shows what the same replay shows headless.
            if (!m_o.screenshot.empty()) {
                rewardedVideo().update(m_o.dt);
                engine().step(m_o.dt);
            } else {
                engine().frame(real);
            }
            if (commitPreferences()) profileSaved();
        }
        ++m_rendered;
        if (!m_o.screenshot.empty() && m_rendered >= std::max(1, m_o.frames)) {
            if (!m_window.saveScreenshot(m_o.screenshot)) m_status = fail("cannot save the screenshot " + m_o.screenshot);
            return false;
        }
        m_window.swap();
        return !(m_o.screenshot.empty() && m_o.frames > 0 && m_rendered >= m_o.frames);
    } catch (const std::exception& e) {
        if (!engine().strictErrors()) throw;
        m_status = stoppedByError(e);
        return false;
    }

    // After the last frame: saves the recording and frees the GPU objects; returns the exit status.
    int close() {
        std::string error;
        if (!m_o.record.empty() && !m_recorder.save(m_o.record, error)) engine().log().error(error);
        // The renderer frees its GPU objects while the window's context still exists.
        if (m_render) m_render->setBackend(std::make_unique<NullRenderer>());
        return m_status;
    }

private:
    using Clock = std::chrono::steady_clock;
    Options m_o;
    Replay* m_replay;
    Window m_window;
    RenderSystem* m_render = nullptr;
    Replay m_recorder;
    Clock::time_point m_last;
    bool m_focused = true;
    int m_rendered = 0;
    int m_status = 0;
};

int runWindow(const Options& o, Replay* replay) {
    WindowLoop loop(o, replay);
    if (loop.open())
        while (loop.step()) {
        }
    return loop.close();
}

// After the last frame: the replay's and the loader's errors, the dump, the final commit.
int finishRun(const Options& o, Replay* replay, int status) {
    if (replay && !replay->runError().empty()) {
        std::fprintf(stderr, "%s\n", replay->runError().c_str());
        if (status == 0) status = 2;
    }
    if (status == 0 && !engine().lastLoadError.empty() && o.headless) {
        std::fprintf(stderr, "%s\n", engine().lastLoadError.c_str());
        status = 2;
    }
    if (!o.dump.empty()) {
        std::string error;
        if (!writeStateDump(o.dump, error)) status = fail(error);
    }
    commitPreferences();
    preferences().close();
    // The log is gone with the game: a final write that failed is said here or never.
    if (!preferences().lastError().empty()) std::fprintf(stderr, "error: %s\n", preferences().lastError().c_str());
    return status;
}

#ifdef __EMSCRIPTEN__
// The browser calls one frame per animation frame, after this returns: the loop, its options and
// the replay live on the heap until the game ends, and the exit status goes out through exit().
struct BrowserRun {
    Options o;
    std::unique_ptr<Replay> replay;
    std::unique_ptr<WindowLoop> loop;

    static void end(BrowserRun* run) {
        emscripten_cancel_main_loop();
        const int status = finishRun(run->o, run->replay.get(), run->loop->close());
        delete run;
        emscripten_force_exit(status);
    }
    static void frame(void* arg) {
        auto* run = static_cast<BrowserRun*>(arg);
        if (!run->loop->step()) end(run);
    }
};

int runInBrowser(const Options& o, std::unique_ptr<Replay> replay) {
    auto* run = new BrowserRun{o, std::move(replay), nullptr};
    run->loop = std::make_unique<WindowLoop>(run->o, run->replay.get());
    if (!run->loop->open()) {
        BrowserRun::end(run);
        return 2;
    }
    emscripten_set_main_loop_arg(BrowserRun::frame, run, 0, true);
    return 0;  // not reached: with the loop set, the browser owns the program
}
#endif

}  // namespace

bool locateControl(const std::string& name, Vec2& centre) {
    SceneObject* o = findObject(name);
    if (!o) return false;
    PixelRect r = screenRectOf(*o);
    centre = {r.x + r.w * 0.5f, r.y + r.h * 0.5f};
    return true;
}

void headlessFrame(const Options& o, Replay* replay) {
    uint64_t frame = engine().time().frame + 1;
    if (replay) replay->apply(frame);
    rewardedVideo().update(o.dt);
    engine().step(o.dt);
    commitPreferences();
}

bool startGame(const Options& o, std::string& error) {
    // Found first, so the sprite and sound caches the reset restores point at the same folder.
    std::string assets;
    if (!AssetLibrary::locateGameRoot(o.assets, assets, error)) return false;
    AssetLibrary::setGameRoot(assets);
    resetAll();
    engine().setStrictErrors(o.strict);
    if (o.seed) seedRandom(*o.seed);
    engine().log().setEcho(o.verbose);
    engine().log().debug("assets: " + assets);
    openPreferences(o);

    auto library = std::make_shared<SceneLibrary>(assets);
    if (!library->ok()) {
        error = library->error();
        return false;
    }
    engine().setSceneSource(library);
    // Without --nav: the environment's GAME_NAV, else Detour where it is built in.
    setNavBackendKind(o.nav.empty() ? std::nullopt : parseNavBackendKind(o.nav));
    addServices(o.headless);

    rewardedVideo().setHeadless(o.headless);
    if (!o.ads.empty()) {
        AdsMode mode;
        float seconds = 0;
        if (!parseAdsMode(o.ads, mode, seconds)) {
            error = "--ads expects ready, never or a number of seconds, got \"" + o.ads + "\"";
            return false;
        }
        rewardedVideo().setMode(mode, seconds);
    }
    std::string start = o.scene.empty() ? library->nameAt(0) : o.scene;
    if (!engine().loadSceneNow(start)) {
        error = engine().lastLoadError;
        return false;
    }
    return true;
}

int runGame(int argc, char** argv) {
    Options o;
    std::string message;
    if (!parseCommandLine(argc, argv, o, message)) {
        if (!o.helpShown) return fail(message);
        std::printf("%s", message.c_str());
        return 0;
    }
    if (!o.screenshot.empty()) o.headless = false;

    std::unique_ptr<Replay> replay;
    if (!o.replay.empty()) {
        replay = std::make_unique<Replay>();
        replay->locateControl = locateControl;
        if (!replay->load(o.replay, message)) return fail(message);
        if (o.scene.empty()) o.scene = replay->scene();  // a recording starts where it was made
    }
    try {
        if (!startGame(o, message)) return fail(message);
    } catch (const std::exception& e) {
        if (!o.strict) throw;
        return stoppedByError(e);
    }
    if (o.headless) std::printf("Running headless from the scene %s.\n", activeScene().name().c_str());

#ifdef __EMSCRIPTEN__
    if (!o.headless) return runInBrowser(o, std::move(replay));
#endif
    int status = o.headless ? runHeadless(o, replay.get()) : runWindow(o, replay.get());
    return finishRun(o, replay.get(), status);
}

}  // namespace eng
