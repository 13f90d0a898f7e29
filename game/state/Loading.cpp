/*
 * Brings together a bar that advances by a fixed step per frame and tables that arrive at their
 * own pace. Start launches the background load and the loaders and restores stored values; after
 * that Update polls, so no loader has to report back here. The bar counts frames, not real load
 * progress, and the load operation stays blocked until Update releases it. A missing text, bar
 * image or particle costs only its display, since each is tested before use.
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

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kWheelBoxes = 6;
constexpr int kWheelColours = 3;

// The first six colours of a stored list, or nothing when it does not have six readable ones.
std::optional<std::array<int, kWheelBoxes>> ParseWheelColors(std::string_view stored) {
    std::array<int, kWheelBoxes> colours{};
    size_t begin = 0;
    for (int box = 0; box < kWheelBoxes; ++box) {
        // Each entry leaves begin one past its comma or one past the end of the text, so a missing
        // entry shows up here: "0,1,2,0,1" has length 9, its fifth entry leaves begin at 10, and
        // the sixth pass returns nothing. Text after a sixth entry is not looked at.
        if (begin > stored.size()) {
            return std::nullopt;
        }
        const size_t end = std::min(stored.find(',', begin), stored.size());
        const std::optional<int> colour = DownData::ParseInt(stored.substr(begin, end - begin));
        if (!colour || *colour < 0 || *colour >= kWheelColours) {
            return std::nullopt;
        }
        colours[box] = *colour;
        begin = end + 1;
    }
    return colours;
}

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

    LoadScene();
    AddTableLoaders();

    img_tips = Object().FindChild("tips");
    Repeat("LoadingText", 0.0, kTextStepSeconds, [this] { LoadingText(); });
    RestoreWheelColors();
    Corvane::Share::StatisticSpeaker::Report("game_start", "", "success");
    GameData::curMarqueeCount = engine.Settings().GetFloat("curMarqueeCount");
    if (engine::SceneObject* tips = img_tips.Get()) {
        tips->SetActive(true);
    }
}

void Loading::Update() {
    // One step per call, so going from 0 to 100 takes 100 frames, about 1.7 seconds at 60 frames
    // per second.
    if (curProgressValue < progressValue) {
        ++curProgressValue;
    }
    // The divisor is fixed, so the bar fills completely only with progressValue at 100. At 50 the
    // particle's x is 0.5 * 520 - 264 = -4.
    const float fill = static_cast<float>(curProgressValue) / 100.0f;
    if (engine::Image* bar = progressBar.Get(Object())) {
        bar->SetFillAmount(fill);
    }
    if (engine::SceneObject* particle = loading_particle.Get()) {
        particle->GetTransform().SetLocalPosition(
            {fill * kParticleTravel + kParticleStartX, kParticleY, 0.0f});
    }
    // Tested again after the step, so the frame that reaches the target goes straight on to the
    // table check.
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
    if (DownData::AllTablesReady()) {
        operation->SetAllowSceneActivation(true);
    } else if (!mWaitLogged) {
        mWaitLogged = true;
        engine::Log::Info("loading: the bar is full; the game scene waits for the configuration tables");
    }
}

void Loading::LoadScene() {
    operation = GetEngine().LoadSceneAsync(kGameScene);
    // Without this the game scene could take over as soon as it is loaded, ahead of the bar and
    // the tables.
    operation->SetAllowSceneActivation(false);
}

void Loading::AddTableLoaders() {
    engine::Engine& engine = GetEngine();
    engine::SceneObject* host = engine.CreateObject(kLoadersObject);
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
    // Advances even when the text is missing. The 3 must match the number of entries in kSteps,
    // which this value indexes.
    txtloadingNum = (txtloadingNum + 1) % 3;
}

void Loading::RestoreWheelColors() {
    const std::string stored = GetEngine().Settings().GetString("wheelColoreList");
    if (stored.empty()) {
        return;
    }
    const std::optional<std::array<int, kWheelBoxes>> colours = ParseWheelColors(stored);
    if (!colours) {
        engine::Log::Warning("stored \"wheelColoreList\" \"" + stored +
                             "\" is not six wheel colours (0, 1 or 2); the wheel keeps its colours");
        return;
    }
    // Assigned only after all six entries have parsed, so a damaged text cannot leave a mix of
    // stored and default colours.
    GameData::wheelColorList.assign(colours->begin(), colours->end());
}
