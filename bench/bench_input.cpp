// Pointer bookkeeping: a frame that brings N fingers down on one button, and the next frame that
// lifts them all (N clicks). Its cost should grow with N, not with N squared.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

using namespace eng;

namespace {

void clicksOnOneFrame(benchmark::State& state) {
    const int fingers = static_cast<int>(state.range(0));
    resetAll();
    setScreenSize({1280.f, 720.f});
    engine().getOrAddSystem<UiSystem>();
    SceneObject& canvas = activeScene().createObject("Canvas");
    canvas.addComponent<Canvas>();
    SceneObject& o = activeScene().createObject("Button", &canvas);
    o.addComponent<UiRect>()->setSizeDelta({200.f, 100.f});
    o.addComponent<Image>();
    Button* button = o.addComponent<Button>();
    int64_t clicks = 0;
    button->addListener([&] { ++clicks; });
    const Vec2 centre{640.f, 360.f};
    Input& input = engine().input();
    for (auto _ : state) {
        for (int id = 1; id <= fingers; ++id) input.pushPointer({PointerEvent::Kind::Down, id, centre});
        engine().step(1.f / 60.f);
        for (int id = 1; id <= fingers; ++id) input.pushPointer({PointerEvent::Kind::Up, id, centre});
        engine().step(1.f / 60.f);
        overlayList().clear();
    }
    state.counters["clicks"] = static_cast<double>(clicks);
    state.SetItemsProcessed(state.iterations() * fingers);
}
BENCHMARK(clicksOnOneFrame)->Arg(40000)->Arg(2700000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
