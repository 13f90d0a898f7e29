/*
 * Collects a star rating and acts on it. A star tap stores the score and relights the row through
 * ShowStar; the fifth star opens the store page and closes the popup at once, while a lower score
 * waits for btn_submit, which writes to the log and closes.
 */
#include "game/ui/PopScore.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/device/DeviceServices.h"
#include "engine/ui/Text.h"
#include "game/state/GameConstData.h"
#include "game/ui/UiBinding.h"

void PopScore::Awake() {
    EffTipsAnim::Awake();
    // The click handlers hold a handle and look the popup up on each tap, so a tap after it is
    // gone does nothing.
    engine::Handle<PopScore> self(this);
    UiBinding::OnChildClick(Object(), "btn_submit", [self] {
        if (PopScore* popup = self.Get()) {
            popup->OnSubmitClick();
        }
    });
    stardarkList.clear();
    for (int i = 0; i < kStarCount; ++i) {
        const std::string index = std::to_string(i);
        engine::SceneObject* lit = Object().FindChild("stardark" + index + "/stardark_light");
        if (lit != nullptr) {
            lit->SetActive(false);
        } else {
            engine::Log::Warning("popup \"" + Object().Name() + "\": no lit star \"stardark" + index +
                                 "/stardark_light\"");
        }
        // Added even when the star is missing, so that list position i keeps matching star i in
        // ShowStar.
        stardarkList.emplace_back(lit);
        UiBinding::OnChildClick(Object(), "btn_stardark" + index, [self, i] {
            if (PopScore* popup = self.Get()) {
                // Button names count from 0 and scores from 1: btn_stardark2 gives a score of 3.
                popup->OnStarClick(i + 1);
            }
        });
    }
    if (engine::SceneObject* comment = Object().FindChild("InputField/Text")) {
        inputFieldText = comment->GetComponent<engine::Text>();
    }
}

void PopScore::PlayInAnim() {
    EffTipsAnim::PlayInAnim();
    ShowStar(0);
}

void PopScore::ShowStar(int totalCount) {
    for (size_t i = 0; i < stardarkList.size(); ++i) {
        // With totalCount 3 the overlays 0, 1 and 2 are lit and 3 and 4 go dark; 0 clears the row.
        engine::SetActive(stardarkList[i], static_cast<int>(i) < totalCount);
    }
}

void PopScore::OnRateStore() {
    RateToGooglePlayStore(GameConstData::AppPackage, kMarketPackage);
}

void PopScore::RateToGooglePlayStore(const std::string& appPkg, const std::string& marketPkg) {
    // A desktop has no store application to hand "market://details?id=..." to; the store's own web page
    // of the game is the nearest place a rating can be given.
    static constexpr const char* kStorePage = "https://play.google.com/store/apps/details?id=";
    if (appPkg.empty()) {
        engine::Log::Warning("rating: no application package is configured; the store page cannot open");
        return;
    }
    // A static method has no object to ask for the engine, so it takes the current one, which may
    // be absent.
    engine::Engine* engine = engine::Engine::TryCurrent();
    if (engine == nullptr) {
        engine::Log::Warning("rating: no running engine; the store page cannot open");
        return;
    }
    engine::Log::Info("rating: store page of " + appPkg + " in the browser (" + marketPkg +
                      " is an Android application)");
    engine->Service<engine::DeviceServices>().Get().OpenUrl(kStorePage + appPkg);
}

void PopScore::OnStarClick(int k) {
    score = k;
    ShowStar(k);
    if (k == kStarCount) {
        OnRateStore();
        PlayOutAnim();
    }
}

void PopScore::OnSubmitClick() {
    // No star has been chosen yet, so the popup stays open.
    if (score == 0) {
        return;
    }
    if (score == kStarCount) {
        // The tap on the fifth star has already gone to the store, so this only logs.
        engine::Log::Info("跳转市场");
    } else {
        engine::Log::Info("评分:" + std::to_string(score));
        const bool hasComment = inputFieldText && !inputFieldText->GetText().empty();
        engine::Log::Info(hasComment ? "发送消息到后台" : "未填写评论");
    }
    PlayOutAnim();
}
