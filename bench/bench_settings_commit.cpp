// The end-of-frame commit of the settings store for a typical save: the balances and counters written by
// the once-a-second save (ints and floats) and one ball string of about 3 KB.

#include "engine/store/SettingsStore.h"
#include "tests/support/TempDir.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

void BM_CommitTypicalSave(benchmark::State& state) {
    testsupport::TempDir dir;
    auto store = engine::SettingsStore::Open(dir.File("settings.db"));
    if (!store) {
        state.SkipWithError("cannot open the settings store");
        return;
    }
    std::vector<std::string> intKeys;
    std::vector<std::string> floatKeys;
    for (int i = 0; i < 10; ++i) {
        intKeys.push_back("intKey" + std::to_string(i));
        floatKeys.push_back("floatKey" + std::to_string(i));
    }
    std::string ballString;
    while (ballString.size() < 3072) {
        ballString += "1.443&-0.264&5.2,";
    }

    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (int i = 0; i < 10; ++i) {
            store->SetInt(intKeys[i], frame + i);
            store->SetFloat(floatKeys[i], static_cast<float>(frame) * 0.5f + static_cast<float>(i));
        }
        ballString.replace(0, 8, std::to_string(10000000 + frame % 10000000));
        store->SetString("smallBallString", ballString);
        if (!store->Commit()) {
            state.SkipWithError("commit failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CommitTypicalSave)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
