// onFrame dispatch cost per component per frame, at 10,000 components.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"

using namespace eng;

namespace {

struct Spinner : Component {
    float angle = 0;
    void onFrame() override { angle += deltaTime(); }
};

void BM_FrameDispatch(benchmark::State& state) {
    resetAll();
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) activeScene().createObject("S").addComponent<Spinner>();
    engine().step(0.f);
    for (auto _ : state) engine().step(1.f / 60.f);
    state.counters["ns_per_component"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["ns_per_component"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameDispatch)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
