// onFrame dispatch: the cost per component of one frame's walk, at 10,000 and 100,000 components
// (one small behaviour each, as a level's spinning coins and patrols are), and of a frame in which
// none of them moves anything (the walk and the gather of a still scene).
#include <benchmark/benchmark.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"

using namespace eng;

namespace {

struct Spinner : Component {
    float angle = 0;
    void onFrame() override { angle += deltaTime(); }
};

void perComponent(benchmark::State& state, int n) {
    state.counters["ns_per_component"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_FrameDispatch(benchmark::State& state) {
    resetAll();
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) activeScene().createObject("S").addComponent<Spinner>();
    engine().step(0.f);
    for (auto _ : state) engine().step(1.f / 60.f);
    perComponent(state, n);
}
BENCHMARK(BM_FrameDispatch)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

// n shapes on a grid under one parent, with a Spinner each when asked.
void buildField(int n, bool spinners) {
    resetAll();
    SceneObject& root = activeScene().createObject("Root");
    root.setPosition({1.f, 2.f, 3.f});
    for (int i = 0; i < n; ++i) {
        SceneObject& o = activeScene().createObject("S", &root);
        o.setLocalPosition({static_cast<float>(i % 100), 0.f, static_cast<float>(i / 100)});
        if (spinners) o.addComponent<Spinner>();
        o.addComponent<MeshRenderer>();
    }
}

// The same objects drawn by the null renderer, each a shape under a parent: the gather reads the
// world matrices, which stay cached while nothing moves.
void BM_FrameDispatchAndGather(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    buildField(n, true);
    engine().getOrAddSystem<RenderSystem>();
    engine().step(0.f);
    for (auto _ : state) engine().step(1.f / 60.f);
    perComponent(state, n);
}
BENCHMARK(BM_FrameDispatchAndGather)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

// For comparison, what the gather cost when every world matrix was multiplied out afresh each frame:
// the same scene, the chain of local matrices composed per shape.
Mat4 composedAfresh(const SceneObject& o) {
    auto local = [](const SceneObject& x) {
        return glm::scale(glm::translate(Mat4(1.f), x.localPosition()) * glm::toMat4(x.localRotation()), x.localScale());
    };
    Mat4 m = local(o);
    for (const SceneObject* p = o.parent(); p; p = p->parent()) m = local(*p) * m;
    return m;
}

// The shapes' world matrices gathered as the renderer gathers them, each by `worldOf`.
template <class WorldOf>
void gather(benchmark::State& state, WorldOf worldOf) {
    const int n = static_cast<int>(state.range(0));
    buildField(n, false);
    std::vector<Mat4> out;
    for (auto _ : state) {
        out.clear();
        for (MeshRenderer* mr : activeScene().findAll<MeshRenderer>()) out.push_back(worldOf(mr->object()));
        benchmark::DoNotOptimize(out.data());
    }
    perComponent(state, n);
}

void BM_GatherAfresh(benchmark::State& state) { gather(state, composedAfresh); }
BENCHMARK(BM_GatherAfresh)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

void BM_GatherCached(benchmark::State& state) {
    gather(state, [](const SceneObject& o) { return o.worldMatrix(); });
}
BENCHMARK(BM_GatherCached)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

}  // namespace

BENCHMARK_MAIN();
