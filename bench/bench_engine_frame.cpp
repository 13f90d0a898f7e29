// One frame of a scene with 1,000 objects, each with one component doing trivial work in Update, so that
// the cost measured is the engine's own: the start pass, the update walk, the timer pass and the commit.
#include "engine/core/Component.h"
#include "engine/core/Engine.h"

#include <benchmark/benchmark.h>

namespace {

class Counter : public engine::ComponentOf<Counter> {
public:
    int ticks = 0;
    void Update() override { ++ticks; }
};

void BM_FrameWithThousandComponents(benchmark::State& state) {
    engine::Engine engine;
    for (int i = 0; i < 1000; ++i) {
        engine.CreateObject("obj" + std::to_string(i))->AddComponent<Counter>();
    }
    engine.RunFrame(1.0f / 60.0f);
    for (auto _ : state) {
        engine.RunFrame(1.0f / 60.0f);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_FrameWithThousandComponents);

} // namespace

BENCHMARK_MAIN();
