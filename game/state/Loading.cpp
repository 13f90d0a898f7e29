/*
 * Runs the start-up scene in two halves: Start launches the background scene load and the table
 * loaders, and Update then polls once per frame for the moment to switch scenes. The switch needs
 * both a counter that has reached its target and tables that DownData reports ready, so the scene
 * operation starts with activation held back and is released only from Update. Values read from
 * the settings store go straight into GameData's static fields, which outlast this scene.
 */
#include "game/state/Loading.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneLoadOperation.h"
#include "engine/core/SceneObject.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/sdk/CorvaneApplication.h"
#include "framework/share/StatisticSpeaker.h"
#include "game/sdk/SDKManager.h"
#include "game/state/DownData.h"
#include "game/state/DownWheelData.h"
#include "game/state/DownloadGameData.h"
#include "game/state/DownloadZodiacData.h"
#include "game/state/DownloadingConfig.h"
#include "game/state/GameData.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kWheelBoxes = 6;
constexpr int kWheelColours = 3;

} // namespace

void Loading::Start() {
    Corvane::CorvaneApplication::InitAsync(nullptr);
    SDKManager::Instance().InitAsync();

    engine::Engine& engine = GetEngine();
    if (engine::SceneObject* text = engine.Find("txt_loading")) {
        txt_loading = text->GetComponent<engine::Text>();
    }
    if (txt_loading.Get() == nullptr) {
        engine::Log::Warning("loading scene: no text \"txt_loading\"; the loading text stays still");
    }
    loading_particle = engine.Find("loading_particle");
    if (loading_particle.Get() == nullptr) {
        engine::Log::Warning("loading scene: no object \"loading_particle\"");
    }

    // Both loads are started before the cosmetic steps, so they already run while the bar fills;
    // Update needs `operation` to be set before it can let the game scene in.
    LoadScene();
    AddTableLoaders();

    img_tips = Object().FindChild("tips");
    // Runs even when "txt_loading" was not found: LoadingText then only advances its step.
    Repeat("LoadingText", 0.0, kTextStepSeconds, [this] { LoadingText(); });
    RestoreWheelColors();
    Corvane::Share::StatisticSpeaker::Report("game_start", "", "success");
    GameData::curMarqueeCount = engine.Settings().GetFloat("curMarqueeCount");
    if (engine::SceneObject* tips = img_tips.Get()) {
        tips->SetActive(true);
    }
}

void Loading::Update() {
    // One step per call, so the default target of 100 takes a hundred updates however quickly the
    // loads finish.
    if (curProgressValue < progressValue) {
        ++curProgressValue;
    }
    const float fill = static_cast<float>(curProgressValue) / 100.0f;
    if (engine::Image* bar = progressBar.Get(Object())) {
        bar->SetFillAmount(fill);
    }
    // The particle uses the same fraction as the bar: at step 50 the fill is 0.5 and x is 0.5 *
    // 520 - 264 = -4.
    if (engine::SceneObject* particle = loading_particle.Get()) {
        particle->GetTransform().SetLocalPosition(
            {fill * kParticleTravel + kParticleStartX, kParticleY, 0.0f});
    }
    if (curProgressValue < progressValue) {
        return;
    }
    loadingSceneSuccess = true;
    if (operation == nullptr) {
        return;
    }
    // The game scene reads the tables on its first frame, so a full bar waits for the slowest loader
    // (at most its fall-back time to the shipped copy).
    DownData::FinishParsing();
    // Asked again on every update once the bar is full, so tables that become ready late still
    // open the game scene.
    if (DownData::AllTablesReady()) {
        operation->SetAllowSceneActivation(true);
    } else if (!mWaitLogged) {
        mWaitLogged = true;
        engine::Log::Info("loading: the bar is full; the game scene waits for the configuration tables");
    }
}

void Loading::LoadScene() {
    operation = GetEngine().LoadSceneAsync(kGameScene);
    // Must directly follow the start of the load; otherwise the game scene could take over as soon
    // as it is loaded, before the bar and the tables are done.
    operation->SetAllowSceneActivation(false);
}

void Loading::AddTableLoaders() {
    engine::Engine& engine = GetEngine();
    engine::SceneObject* host = engine.CreateObject(kLoadersObject);
    // The host must survive the scene change, because the game scene still reads the loaders
    // through the static handles set below.
    engine.MarkPersistent(host);
    downloadGameData = host->AddComponent<DownloadGameData>();
    downloadZodiacData = host->AddComponent<DownloadZodiacData>();
    downloadingConfig = host->AddComponent<DownloadingConfig>();
    downWheelData = host->AddComponent<DownWheelData>();
}

void Loading::LoadingText() {
    static constexpr const char* kSteps[] = {"loading.", "loading..", "loading..."};
    if (engine::Text* text = txt_loading.Get()) {
        text->SetText(kSteps[txtloadingNum]);
    }
    // The modulus must equal the length of kSteps; the index runs 0, 1, 2, 0 and so stays inside
    // the array.
    txtloadingNum = (txtloadingNum + 1) % 3;
}

void Loading::RestoreWheelColors() {
    const std::string stored = GetEngine().Settings().GetString("wheelColoreList");
    if (stored.empty()) {
        return;
    }
    const std::string where = "stored \"wheelColoreList\" \"" + stored + "\": ";
    const std::vector<std::string_view> items = DownData::Split(stored, ',');
    // A box whose entry is missing or unreadable keeps the colour it has; the others are restored.
    GameData::wheelColorList.resize(kWheelBoxes, 0);
    // With "2,7,1" stored, box 0 takes 2, box 1 keeps its colour because 7 is out of range, box 2
    // takes 1, and boxes 3 to 5 are logged as having nothing.
    for (int box = 0; box < kWheelBoxes; ++box) {
        const std::optional<int> colour =
            box < static_cast<int>(items.size()) ? DownData::ParseInt(items[box]) : std::nullopt;
        if (colour && *colour >= 0 && *colour < kWheelColours) {
            GameData::wheelColorList[box] = *colour;
            continue;
        }
        const std::string entry =
            box < static_cast<int>(items.size()) ? "\"" + std::string(items[box]) + "\"" : "nothing";
        engine::Log::Warning(where + "box " + std::to_string(box) + " has " + entry +
                             ", not a wheel colour (0, 1 or 2); it keeps colour " +
                             std::to_string(GameData::wheelColorList[box]));
    }
    if (static_cast<int>(items.size()) > kWheelBoxes) {
        engine::Log::Warning(where + "the entries after the sixth are ignored");
    }
}
