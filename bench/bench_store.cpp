// The store: building its 64 cards when the scene opens (target: at most 20 ms), with the cannon
// pictures already decoded (every visit after the first) and decoded afresh (the first visit);
// and a frame of the store while a finger drags the strip, against a frame of the main menu.
// Headless (null renderer): the UI, layout and the 2D list are built as in the game.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/data/SceneLibrary.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/DrawList.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "engine/ui/SpriteCache.h"
#include "engine/ui/UiSystem.h"

using namespace eng;

namespace {

std::shared_ptr<SceneLibrary> startEngine() {
    resetAll();
    setPreferences(nullptr);
    setScreenSize({1280.f, 720.f});
    auto library = std::make_shared<SceneLibrary>(GAME_ASSETS_DIR);
    engine().setSceneSource(library);
    engine().getOrAddSystem<UiSystem>();
    engine().getOrAddSystem<RenderSystem>();
    return library;
}

// The swap into a prepared store scene: its objects, then every onCreate, the store's cards among them.
void buildStore(benchmark::State& state, bool coldSprites) {
    auto library = startEngine();
    std::string error;
    for (auto _ : state) {
        state.PauseTiming();
        auto prepared = library->prepare("Store", error);
        if (!prepared) {
            state.SkipWithError(error.c_str());
            return;
        }
        engine().loadSceneNow(std::make_unique<CodeScene>("Empty", -1, nullptr));
        if (coldSprites) SpriteCache::get().clear();
        state.ResumeTiming();
        engine().loadSceneNow(std::move(prepared));
    }
}

void BM_StoreCards(benchmark::State& state) { buildStore(state, false); }
void BM_StoreCardsFirstVisit(benchmark::State& state) { buildStore(state, true); }

// One frame of a scene; in the store a finger drags the strip to and fro the whole time. With
// `gl` the frame is drawn for real in a hidden 1280 x 720 window (skipped without a display).
void frameOf(benchmark::State& state, const char* scene, bool drag, bool gl = false) {
    startEngine();
    Window window;
    if (gl) {
        if (!window.open(1280, 720, "bench", GlProfile::Core33, true)) {
            state.SkipWithError(("no window: " + window.lastError()).c_str());
            return;
        }
        engine().getOrAddSystem<RenderSystem>().setBackend(std::make_unique<GlRenderer>(window));
    }
    if (!engine().loadSceneNow(scene)) {
        state.SkipWithError(engine().lastLoadError.c_str());
        return;
    }
    engine().runFrames(5, 1.f / 60.f);
    Input& in = engine().input();
    if (drag) in.pushPointer({PointerEvent::Kind::Down, 1, {1100.f, 360.f}});
    int i = 0;
    for (auto _ : state) {
        if (drag) {
            float x = 1100.f - static_cast<float>(i % 120) * 8.f;
            in.pushPointer({PointerEvent::Kind::Move, 1, {i % 240 < 120 ? x : 140.f + static_cast<float>(i % 120) * 8.f, 360.f}});
        }
        engine().step(1.f / 60.f);
        if (gl) window.swap();  // waits for the frame to finish
        ++i;
    }
    if (gl) engine().getOrAddSystem<RenderSystem>().setBackend(nullptr);
}

void BM_StoreDragFrame(benchmark::State& state) { frameOf(state, "Store", true); }
void BM_MainMenuFrame(benchmark::State& state) { frameOf(state, "MainMenu", false); }
void BM_StoreDragFrameDrawn(benchmark::State& state) { frameOf(state, "Store", true, true); }
void BM_StoreIdleFrameDrawn(benchmark::State& state) { frameOf(state, "Store", false, true); }
void BM_MainMenuFrameDrawn(benchmark::State& state) { frameOf(state, "MainMenu", false, true); }

}  // namespace

BENCHMARK(BM_StoreCards)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreCardsFirstVisit)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_StoreDragFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MainMenuFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StoreDragFrameDrawn)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StoreIdleFrameDrawn)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MainMenuFrameDrawn)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
