// Start-up, the headless loop and the window loop.
#include "engine/app/Runner.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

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

void commitPreferences() {
    static std::string lastError;
    preferences().commit();
    const std::string& err = preferences().lastError();
    if (!err.empty() && err != lastError) engine().log().error(err);
    lastError = err;
    showSaveProblem();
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

int runWindow(const Options& o, Replay* replay) {
    Window window;
    std::string error;
    if (!window.open(o.width, o.height, "Orb Runner", o.gles ? GlProfile::Es30 : GlProfile::Core33, false, &error))
        return fail("cannot open the window: " + error);
    if (o.fullscreen) window.toggleFullscreen();
    auto& render = engine().getOrAddSystem<RenderSystem>();
    if (!render.setBackend(std::make_unique<GlRenderer>(window))) return fail("cannot start the OpenGL renderer");
    Replay recorder;
    if (!o.record.empty()) {
        Input& in = engine().input();
        in.keyTap = [&recorder](Key k, bool down) { recorder.recordKey(engine().time().frame + 1, k, down); };
        in.pointerTap = [&recorder](const PointerEvent& e) { recorder.recordPointer(engine().time().frame + 1, e); };
    }
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    bool focused = true;
    int rendered = 0;
    int status = 0;
    for (;;) try {
        uint64_t frame = engine().time().frame + 1;
        window.pollEvents(engine().input());
        if (window.quitRequested() || engine().quitRequested()) break;
        if (window.takeFullscreenToggle()) window.toggleFullscreen();
        if (window.focusLost()) {
            focused = false;
            // A level being played opens its pause menu, so coming back finds it paused.
            engine().getOrAddSystem<UiSystem>().applicationFocusLost();
        }
        if (window.focusGained()) focused = true;
        auto now = Clock::now();
        float real = std::chrono::duration<float>(now - last).count();
        last = now;
        auto& ads = rewardedVideo();
        ads.update(real);
        auto& audio = engine().getOrAddSystem<AudioSystem>();
        if (ads.isShowing()) {
            // The game is suspended behind the video, as a phone suspends an app.
            audio.setSuspended(true);
            for (auto& p : engine().input().takePending())
                if (p.kind == PointerEvent::Kind::Down) ads.handlePointer(p.position);
            ads.drawOverlay(overlayList(), screenSize());
            render.render();
        } else if (!focused) {
            audio.setSuspended(true);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            last = Clock::now();  // the pause does not count as game time
            continue;
        } else {
            audio.setSuspended(false);
            if (replay) replay->apply(frame);
            // A screenshot run steps fixed frames, so it shows what the same replay shows headless.
            if (!o.screenshot.empty()) {
                rewardedVideo().update(o.dt);
                engine().step(o.dt);
            } else {
                engine().frame(real);
            }
            commitPreferences();
        }
        ++rendered;
        if (!o.screenshot.empty() && rendered >= std::max(1, o.frames)) {
            if (!window.saveScreenshot(o.screenshot)) return fail("cannot save the screenshot " + o.screenshot);
            break;
        }
        window.swap();
        if (o.screenshot.empty() && o.frames > 0 && rendered >= o.frames) break;
    } catch (const std::exception& e) {
        if (!engine().strictErrors()) throw;
        status = stoppedByError(e);
        break;
    }
    if (!o.record.empty() && !recorder.save(o.record, error)) engine().log().error(error);
    // The renderer frees its GPU objects while the window's context still exists.
    render.setBackend(std::make_unique<NullRenderer>());
    return status;
}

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

    int status = o.headless ? runHeadless(o, replay.get()) : runWindow(o, replay.get());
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

}  // namespace eng
