#pragma once

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/device/DeviceServices.h"
#include "engine/device/RecordingDevice.h"
#include "engine/render/MeshRenderer.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/state/GameConstData.h"
#include "game/state/GameData.h"
#include "game/table/AudioManager.h"
#include "game/table/AudioResource.h"
#include "game/table/BallTriggerAwardManager.h"
#include "game/table/BoostManager.h"
#include "game/table/EffectManager.h"
#include "game/table/EventManager.h"
#include "game/table/JackpotManager.h"
#include "game/table/ModelNumberBase.h"
#include "game/table/ModelNumberManager.h"
#include "game/table/NumTwinkle.h"
#include "game/table/Velmoor.h"
#include "game/ui/EffTipsAnim.h"
#include "game/ui/GuideJackpot.h"
#include "game/ui/GuidePartyTime.h"
#include "game/ui/PopManager.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

/// Keeps the static state the timed modes, the number displays and the slot prizes write, and puts it back
/// when it goes.
struct ModeStateGuard {
    ModeStateGuard() = default;
    ModeStateGuard(const ModeStateGuard&) = delete;
    ModeStateGuard& operator=(const ModeStateGuard&) = delete;
    ~ModeStateGuard() {
        GameData::PartyTimeLightCount = lamps;
        GameData::PartyTimeTigger = partyTime;
        GameData::PartyTimerStart = partyTimeStart;
        GameData::PartytimeAgain = partyTimeAgain;
        GameData::JackpotTigger = jackpot;
        GameData::JackpotStart = jackpotStart;
        GameData::BoostTigger = boost;
        GameData::BoostStart = boostStart;
        GameData::SlotsAgain = slotsAgain;
        GameData::shakeState = shake;
        GameData::SurlusNormalBall = balls;
        GameData::SurlusPartyTime = partySeconds;
        GameData::SuperBouns = superBonus;
        GameData::slotsDollarAward = dollarPrizes;
        GameData::audoZodiacBallList = zodiacOwed;
        GameData::partytimeStartTotalCount = partyTimeCount;
        JackpotManager::Instance().curTime = jackpotSeconds;
        BoostManager::Instance() = boostManager;
        Velmoor::eventManager.ClearAll();
        Velmoor::ballTriggerAwardManager.reset();
        Velmoor::modelNumberManager.Reset();
        Velmoor::effectManager.Reset();
        Velmoor::popManager.Reset();
    }

    const int lamps = GameData::PartyTimeLightCount;
    const bool partyTime = GameData::PartyTimeTigger;
    const bool partyTimeStart = GameData::PartyTimerStart;
    const bool partyTimeAgain = GameData::PartytimeAgain;
    const bool jackpot = GameData::JackpotTigger;
    const bool jackpotStart = GameData::JackpotStart;
    const bool boost = GameData::BoostTigger;
    const bool boostStart = GameData::BoostStart;
    const bool slotsAgain = GameData::SlotsAgain;
    const bool shake = GameData::shakeState;
    const int balls = GameData::SurlusNormalBall;
    const int partySeconds = GameData::SurlusPartyTime;
    const int superBonus = GameData::SuperBouns;
    const std::vector<int> dollarPrizes = GameData::slotsDollarAward;
    const std::vector<int> zodiacOwed = GameData::audoZodiacBallList;
    const int partyTimeCount = GameData::partytimeStartTotalCount;
    const int jackpotSeconds = JackpotManager::Instance().curTime;
    const BoostManager boostManager = BoostManager::Instance();
};

/// A small table scene on a settings store in a temporary folder: the number displays with their places,
/// the light chase, the nine party-time lamps, the boost pieces, the overlay parts the modes use (the
/// boost and jackpot count-downs, the light button, the second-spin and second-party-time popups closed at
/// scale 0, the two guides hidden), and on the root object the real popup manager, number display
/// manager, effect manager and audio manager, reached through the table hub as in the game. The
/// award-trigger manager listens to the game events; the device records what it is asked.
class TableModesFixture : public ::testing::Test {
protected:
    TableModesFixture() {
        // Every test starts on a table with no mode running, as a fresh process does (the guard puts back
        // what an earlier test left).
        GameData::PartyTimeLightCount = 0;
        GameData::PartyTimeTigger = false;
        GameData::PartyTimerStart = false;
        GameData::PartytimeAgain = false;
        GameData::JackpotTigger = false;
        GameData::JackpotStart = false;
        GameData::BoostTigger = false;
        GameData::BoostStart = false;
        GameData::SurlusPartyTime = 0;
        JackpotManager::Instance().curTime = 0;
        BoostManager::Instance().curTime = 0.0f;
        BoostManager::Instance().curMaskTime = 0.0f;
        AudioResource::Instance().audioResource.assign(GameConstData::audioResource.begin(),
                                                       GameConstData::audioResource.end());
        engine::EngineOptions options;
        options.dataDir = mData.Str();
        mEngine = std::make_unique<engine::Engine>(options);
        auto device = std::make_unique<engine::RecordingDevice>(*mEngine);
        mDevice = device.get();
        mEngine->Service<engine::DeviceServices>().Set(std::move(device));

        AddDisplay("number_sphere", 4);
        AddDisplay("number_partTime", 2);
        AddDisplay("number_superBouns", 5);
        AddDisplay("number_superBounsRight", 5);
        engine::SceneObject* comma = mEngine->CreateObject("comma");
        for (int i = 0; i < 4; ++i) {
            mEngine->CreateObject("number_comma" + std::to_string(i), comma);
        }
        comma->AddComponent<NumTwinkle>();
        for (int i = 0; i < EffectManager::kPartTimeLampCount; ++i) {
            mEngine->CreateObject("nomalLight" + std::to_string(i));
            mLitLamps.push_back(mEngine->CreateObject("lightUp" + std::to_string(i)));
        }
        mLeft = mEngine->CreateObject("boostLeft");
        mRight = mEngine->CreateObject("boostRight");
        mCollider = mEngine->CreateObject("boostCollider");

        AddCountDown("btn_boost_mask", "boost_text_num");
        AddCountDown("jackpotPanel", "text_jackpotTime");
        mEngine->CreateObject("btn_light")->SetActive(false);
        for (const char* name : {"pop_slotAgain", "pop_partyTime"}) {
            engine::SceneObject* popup = mEngine->CreateObject(name);
            popup->GetTransform().SetLocalScale({0.0f, 0.0f, 0.0f});
            popup->AddComponent<EffTipsAnim>();
        }
        AddGuide<GuidePartyTime>("guide_partyTime", "btn_guide_partyTimeClose");
        AddGuide<GuideJackpot>("guide_jackpot", "btn_guide_jackpotClose");

        mRoot = mEngine->CreateObject("Velmoor");
        mRoot->AddComponent<AudioManager>();
        Velmoor::popManager = mRoot->AddComponent<PopManager>();
        Velmoor::modelNumberManager = mRoot->AddComponent<ModelNumberManager>();
        Velmoor::effectManager = mRoot->AddComponent<EffectManager>();
        Velmoor::ballTriggerAwardManager = std::make_unique<BallTriggerAwardManager>();
        Velmoor::ballTriggerAwardManager->Init();
        mEngine->RunFrame(kFrame);
    }
    ~TableModesFixture() override { AudioResource::Instance().audioResource = mSavedNames; }

    /// A digit display with `places` places, each a child with a renderer.
    void AddDisplay(const std::string& name, int places) {
        engine::SceneObject* display = mEngine->CreateObject(name);
        for (int i = 0; i < places; ++i) {
            mEngine->CreateObject(name + "_" + std::to_string(i), display)
                ->AddComponent<engine::MeshRenderer>();
        }
    }
    /// A guide with its close button.
    template <class Guide> void AddGuide(const std::string& name, const std::string& closeButton) {
        engine::SceneObject* guide = mEngine->CreateObject(name);
        mEngine->CreateObject(closeButton, guide)->AddComponent<engine::Button>();
        guide->AddComponent<Guide>();
    }
    /// Taps the close button of a guide.
    void CloseGuide(const char* closeButton) {
        mEngine->FindAny(closeButton)->GetComponent<engine::Button>()->OnClick().Invoke();
    }
    /// A count-down display with its number text.
    void AddCountDown(const std::string& display, const std::string& text) {
        mEngine->CreateObject(text, mEngine->CreateObject(display))->AddComponent<engine::Text>();
    }
    bool Shown(const char* name) const { return mEngine->FindAny(name)->ActiveSelf(); }
    std::string TextOf(const char* name) const {
        return mEngine->FindAny(name)->GetComponent<engine::Text>()->GetText();
    }
    /// True when the popup has been opened: it has grown from its closed scale 0.
    bool Opened(const char* name) const {
        return mEngine->FindAny(name)->GetTransform().LocalScale().x > 0.3f;
    }
    /// How many places of a display are lit: the number of digits it shows.
    int ShownDigits(const char* name) const {
        int shown = 0;
        for (const auto& child : mEngine->FindAny(name)->Children()) {
            shown += child->ActiveSelf() ? 1 : 0;
        }
        return shown;
    }
    /// How many party-time lamps show their lit face.
    int LitLamps() const {
        int lit = 0;
        for (const engine::SceneObject* lamp : mLitLamps) {
            lit += lamp->ActiveSelf() ? 1 : 0;
        }
        return lit;
    }
    engine::SettingsStore& Store() { return mEngine->Settings(); }
    ModelNumberManager& Numbers() { return *Velmoor::modelNumberManager; }
    /// Runs frames until `seconds` of game time have passed.
    void RunFor(double seconds) { mEngine->RunFor(seconds, kFrame); }

    static constexpr float kFrame = 1.0f / 60.0f;
    ModeStateGuard mGuard;
    const std::vector<std::string> mSavedNames = AudioResource::Instance().audioResource;
    testsupport::TempDir mData;
    std::unique_ptr<engine::Engine> mEngine;
    engine::RecordingDevice* mDevice = nullptr;
    engine::SceneObject* mRoot = nullptr;
    engine::SceneObject* mLeft = nullptr;
    engine::SceneObject* mRight = nullptr;
    engine::SceneObject* mCollider = nullptr;
    std::vector<engine::SceneObject*> mLitLamps;
};
