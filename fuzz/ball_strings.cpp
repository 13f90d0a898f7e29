// The table's balls are kept in the store as "smallBallString" and "bigBallString" and put back on the
// shelf when the game scene starts. The input's first line is the end of the small balls' string, the rest
// the end of the big balls'. They are restored onto a fresh table from the shipped prefabs, saved as the game
// saves them, and restored again: what a save writes must bring back every ball it names. The balls lie
// where they were put between the restore and the save: no frame runs between them.
#include "engine/all/EngineTypes.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/store/SettingsStore.h"
#include "game/GameTypes.h"
#include "game/state/GameData.h"
#include "game/state/GameSaveData.h"
#include "game/table/InitPusherBoardData.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

engine::Engine* sEngine = nullptr;
// The board set-up of the table's root. Its Start (the starting layout, the nails, the chute) ran once;
// each input then calls its restore alone.
InitPusherBoardData* sBoard = nullptr;

// Takes everything but the board off the table.
void ClearTable() {
    std::vector<engine::SceneObject*> objects;
    for (const auto& root : sEngine->ActiveScene().Roots()) {
        if (root.get() != &sBoard->Object()) {
            objects.push_back(root.get());
        }
    }
    for (engine::SceneObject* object : objects) {
        sEngine->Destroy(object);
    }
    GameData::smallBallList.clear();
    GameData::bigBallList.clear();
}

// Restores the stored strings on an empty table; returns how many balls of each kind lie on it.
std::pair<std::size_t, std::size_t> Restore(const std::string& small, const std::string& big) {
    ClearTable();
    sEngine->Settings().SetString(GameSaveData::kSmallBallKey, small);
    sEngine->Settings().SetString(GameSaveData::kBigBallKey, big);
    sBoard->InitCheckerBoard();
    return {GameData::smallBallList.size(), GameData::bigBallList.size()};
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetStderr(false);
    sEngine = new engine::Engine(engine::EngineOptions{
        "", VELMOOR_SOURCE_ASSETS, 1, {engine::RegisterEngineTypes, RegisterGameTypes}});
    // The balls lie where they are put: no physics step runs in a frame.
    sEngine->GetClock().SetTimeScale(0.0f);
    sBoard = sEngine->CreateObject("Velmoor")->AddComponent<InitPusherBoardData>();
    sEngine->RunFrame(1.0f / 60.0f);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::size_t end = text.find('\n');
    // A ball that reads well leads each string: an unreadable one gets the starting layout, whose 67 balls
    // would otherwise make up most of the cost of most inputs (that fallback has its own tests).
    const std::string small = "0&0.5&3," + std::string(text.substr(0, end));
    const std::string big =
        "0.1&0.5&3.2&4," +
        std::string(end == std::string_view::npos ? std::string_view() : text.substr(end + 1));
    const auto restored = Restore(small, big);

    GameSaveData::Instance().SaveSmallBall();
    GameSaveData::Instance().SaveBigBall();
    const auto again = Restore(sEngine->Settings().GetString(GameSaveData::kSmallBallKey),
                               sEngine->Settings().GetString(GameSaveData::kBigBallKey));
    if (again != restored) {
        std::fprintf(stderr, "ball_strings: %zu small and %zu big balls were saved, %zu and %zu came back\n",
                     restored.first, restored.second, again.first, again.second);
        std::abort();
    }
    // Nothing of the input outlives it, the engine's lists of the balls' components included (a frame
    // empties them): libFuzzer looks for leaks after every input that allocates more than it frees, at the
    // cost of a scan of the whole heap.
    ClearTable();
    sEngine->RunFrame(1.0f / 60.0f);
    return 0;
}
