/*
 * Connects the game screen's overlay to the game: it looks up buttons, popups, masks and labels by
 * name, opens popups on taps, runs the light and sphere count-downs and credits awards. Start must
 * run first, as the other methods work on the handles it takes; a part that was not found is
 * skipped or logged. Each count-down keeps two values: a whole number that a repeating call lowers
 * for the label, and a float that Update lowers each frame for the mask's fill. Awards go through
 * CheckSlotsAwardState, which starts the visuals and then raises the totals in GameData.
 */
#include "game/ui/PopManager.h"

#include "engine/base/Log.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/share/StatisticSpeaker.h"
#include "game/state/GameConstData.h"
#include "game/state/GameData.h"
#include "game/state/GameSaveData.h"
#include "game/table/BoostManager.h"
#include "game/ui/ButtonBase.h"
#include "game/ui/EffTipsAnim.h"
#include "game/ui/FreeGift.h"
#include "game/ui/GuideJackpot.h"
#include "game/ui/GuidePartyTime.h"
#include "game/ui/MakeFullEffTipsAnim.h"
#include "game/ui/NumberText.h"
#include "game/ui/PopOpps.h"
#include "game/ui/UAddCoinAnim.h"
#include "game/ui/UDiamondFlyAnim.h"
#include "game/ui/UiBinding.h"
#include "game/ui/ZodiacCollect.h"
#include "game/ui/ZodiacTipSpine.h"

#include <algorithm>
#include <string>

namespace {

using engine::Handle;
using engine::SceneObject;

/// A fill fraction of `left` seconds out of `total`; 0 when the total is not a positive time.
float Fraction(float left, float total) {
    // 15 s left of 60 gives 0.25. The clamp matters at the end of a count-down, where the frame
    // time can push the remaining seconds slightly below 0.
    return total > 0.0f ? std::clamp(left / total, 0.0f, 1.0f) : 0.0f;
}

// Accepts null and then gives an empty handle, so a failed FindOverlay can be passed straight in.
template <class T> Handle<T> Part(SceneObject* object) {
    return object != nullptr ? object->GetComponent<T>() : nullptr;
}

} // namespace

// Searches the scene of this object first and falls back to the global search. A miss is logged
// and returned as null, so callers have to check the result.
SceneObject* PopManager::FindOverlay(std::string_view name) const {
    SceneObject* found = nullptr;
    if (engine::Scene* scene = Object().GetScene()) {
        // The overlay hides some of its parts as it starts, so inactive objects count too.
        found = scene->Find(name, true);
    }
    if (found == nullptr) {
        found = SceneObject::Find(name);
    }
    if (found == nullptr) {
        engine::Log::Warning("game screen: no object \"" + std::string(name) + "\"");
    }
    return found;
}

void PopManager::Bind(std::string_view name, void (PopManager::*handler)()) {
    UiBinding::OnClick(FindOverlay(name), "game screen", name, UiBinding::Call(*this, handler));
}

void PopManager::Start() {
    btnGC = FindOverlay("btn_gc");
    btnDollar = FindOverlay("btn_money");
    btnLottery = FindOverlay("btn_lottery");
    btnLight = FindOverlay("btn_light");
    ios_gc = FindOverlay("ios_gc");
    popOpps = Part<PopOpps>(FindOverlay("pop_opps"));

    Bind("btn_boost", &PopManager::OnBoostClick);
    Bind("btn_sphere", &PopManager::OnSphereClick);
    Bind("btn_setting", &PopManager::OnSettingClick);
    Bind("btn_zodiac", &PopManager::OnZodiacClick);
    Bind("btn_light", &PopManager::OnLightClick);

    // The component is added when the scene object lacks it, so that OnZodiacClick has something
    // to fill the panel with.
    if (SceneObject* zodiac = FindOverlay("zodiac")) {
        zodiacCollect = zodiac->GetComponent<ZodiacCollect>();
        if (!zodiacCollect) {
            zodiacCollect = zodiac->AddComponent<ZodiacCollect>();
        }
    }

    // All three balance buttons share one handler and open the same redemption popup.
    Bind("btn_money", &PopManager::OnCollectClick);
    Bind("btn_gc", &PopManager::OnCollectClick);
    Bind("btn_lottery", &PopManager::OnCollectClick);

    pop_score = Part<EffTipsAnim>(FindOverlay("pop_score"));
    pop_smallBall = Part<EffTipsAnim>(FindOverlay("pop_smallBall"));
    pop_boost = Part<EffTipsAnim>(FindOverlay("pop_boost"));
    pop_redeem = Part<EffTipsAnim>(FindOverlay("pop_redeem"));
    pop_theZodiac = Part<MakeFullEffTipsAnim>(FindOverlay("zodiac"));
    pop_light = Part<EffTipsAnim>(FindOverlay("pop_light"));
    pop_slotsAgain = Part<EffTipsAnim>(FindOverlay("pop_slotAgain"));
    pop_partyTime = Part<EffTipsAnim>(FindOverlay("pop_partyTime"));
    pop_setting = Part<EffTipsAnim>(FindOverlay("pop_setting"));
    pop_offline = Part<EffTipsAnim>(FindOverlay("pop_offline"));
    if (pop_setting) {
        pop_setting->Object().SetActive(false);
    }

    guidePartyTime = Part<GuidePartyTime>(FindOverlay("guide_partyTime"));
    freeGift = Part<FreeGift>(FindOverlay("guide_give"));
    guideJackpot = Part<GuideJackpot>(FindOverlay("guide_jackpot"));
    // Both guides are closed through their own Show, with initiative false, so they don't start
    // out marked as help opened from the settings.
    if (guidePartyTime) {
        guidePartyTime->Show(false, false);
    }
    if (guideJackpot) {
        guideJackpot->Show(false, false);
    }
    if (freeGift) {
        freeGift->Show(false, 0, true);
    }

    boostTimeDown = FindOverlay("btn_boost_mask");
    boostTimeDownText = Part<engine::Text>(FindOverlay("boost_text_num"));
    sphereTimeDown = FindOverlay("btn_sphere_mask");
    sphereTimeDownText = Part<engine::Text>(FindOverlay("sphere_text_num"));
    lightTimeDown = FindOverlay("btn_light_mask");
    lightTimeDownText = Part<engine::Text>(FindOverlay("light_text_num"));
    jackpotTimeDown = FindOverlay("jackpotPanel");
    jackpotTimeDownText = Part<engine::Text>(FindOverlay("text_jackpotTime"));
    skeleton_zodiac = Part<ZodiacTipSpine>(FindOverlay("skeleton_zodiac"));
    guideRedeem = FindOverlay("guide_redeem");
    skeleton_light_hand = FindOverlay("skeleton_light_hand");
    skeleton_sphere_hand = FindOverlay("skeleton_sphere_hand");
    skeleton_boost_hand = FindOverlay("skeleton_boost_hand");
    engine::SetActive(skeleton_sphere_hand, false);
    engine::SetActive(skeleton_boost_hand, false);
    // Only a starting state: LightBtnState further down shows this hand again when enough lamps
    // are lit, so this line has to stay before that call.
    engine::SetActive(skeleton_light_hand, false);
    engine::SetActive(guideRedeem, false);

    // The fill images sit on the mask objects themselves, so these lines need the lookups above to
    // have run.
    boostTimeImage = Part<engine::Image>(boostTimeDown.Get());
    lightTimeImage = Part<engine::Image>(lightTimeDown.Get());
    sphereTimeImage = Part<engine::Image>(sphereTimeDown.Get());
    auto balanceText = [](const Handle<SceneObject>& button) -> Handle<engine::Text> {
        return button ? Part<engine::Text>(button->FindChild("Text")) : nullptr;
    };
    gcText = balanceText(btnGC);
    dollarText = balanceText(btnDollar);
    lotteryText = balanceText(btnLottery);

    // With isShow false this hides each display and sets its label to "0" without starting a tick.
    GameUIDownTime(lightTimeDown, lightTimeDownText, false, 0.0f);
    GameUIDownTime(sphereTimeDown, sphereTimeDownText, false, 0.0f);
    GameUIDownTime(boostTimeDown, boostTimeDownText, false, 0.0f);
    GameUIDownTime(jackpotTimeDown, jackpotTimeDownText, false, 0.0f);

    // ButtonBase is added here rather than looked up, so each run of Start would add another one
    // to the buttons.
    auto attachButtonBase = [](const Handle<SceneObject>& button) -> Handle<ButtonBase> {
        return button ? button->AddComponent<ButtonBase>() : nullptr;
    };
    btnGCButtonBase = attachButtonBase(btnGC);
    btnDollarButtonBase = attachButtonBase(btnDollar);
    btnLotteryButtonBase = attachButtonBase(btnLottery);

    gcAddCoin = Part<UAddCoinAnim>(FindOverlay("addCoin_gc"));
    dollarAddCoin = Part<UAddCoinAnim>(FindOverlay("addCoin_money"));
    lotteryAddCoin = Part<UAddCoinAnim>(FindOverlay("addCoin_lottery"));
    gcCoinFly = Part<UDiamondFlyAnim>(FindOverlay("coinFly_gc"));
    dollarCoinFly = Part<UDiamondFlyAnim>(FindOverlay("coinFly_money"));
    lotteryCoinFly = Part<UDiamondFlyAnim>(FindOverlay("coinFly_lottery"));

    skeleton_hand = FindOverlay("skeleton_hand");
    engine::SetActive(skeleton_hand, false);

    // The lamp count is read through the save layer, which resets every count outside 0..8 (9 is left
    // over from a party time cut short) and stores the reset, as the lamps' own restore does.
    GameData::PartyTimeLightCount = GameSaveData::Instance().ReadPartyTimeLightCount();
    engine::SetActive(ios_gc, false);
    // Needs the count loaded just above: it writes GameData's value back to the settings, and run
    // earlier it would overwrite the stored count with one not yet read.
    LightBtnState();

    // Kept at the end, when the handles have been taken and the displays have their starting
    // state.
    GameSaveData::Instance().ReadGameSoreData();
    GameSaveData::Instance().CheckOffineState();
}

// Moves only the mask fills. The seconds in the light and sphere labels, and the end of those
// count-downs, come from TickDown.
void PopManager::Update() {
    const float dt = GetEngine().GetClock().DeltaTime();
    if (boostTimeDown && boostTimeDown->ActiveSelf()) {
        BoostManager& boost = BoostManager::Instance();
        // The remaining boost time belongs to BoostManager, but it is lowered here, and only while
        // the boost mask is active.
        boost.curMaskTime -= dt;
        if (boostTimeImage) {
            boostTimeImage->SetFillAmount(Fraction(boost.curMaskTime, GameConstData::BoostTime));
        }
    }
    // The mask's active flag serves as the "running" flag: once TickDown hides the mask, the float
    // is no longer lowered, and TiggerLight sets it afresh.
    if (lightTimeDown && lightTimeDown->ActiveSelf()) {
        tiggerLightCount -= dt;
        if (lightTimeImage) {
            lightTimeImage->SetFillAmount(Fraction(tiggerLightCount, GameConstData::LightTime));
        }
    }
    if (sphereTimeDown && sphereTimeDown->ActiveSelf()) {
        tiggerSphereCount -= dt;
        if (sphereTimeImage) {
            sphereTimeImage->SetFillAmount(Fraction(tiggerSphereCount, GameConstData::SphereTime));
        }
    }
}

// Switches a count-down's display and, when showing, starts the tick that belongs to it. The tick
// is chosen by the name of the label's object, so renaming "light_text_num" or "sphere_text_num"
// in the scene would leave that count-down without one. The boost and jackpot labels start no tick
// here. Without a label the display is still switched, but the method ends before any tick starts.
void PopManager::GameUIDownTime(Handle<SceneObject> display, Handle<engine::Text> text, bool isShow,
                                float num) {
    engine::SetActive(display, isShow);
    engine::Text* label = text.Get();
    if (label == nullptr) {
        return;
    }
    // For a light or sphere count-down this number is brief: the first tick replaces it with the
    // seconds left.
    label->SetText(NumberText::General(num));
    if (!isShow) {
        return;
    }
    // A count-down started again while it runs restarts its tick: two ticks would count twice a second.
    if (label->Object().Name() == "light_text_num") {
        CancelRepeat(kLightTick);
        Repeat(std::string(kLightTick), 0.0, 1.0, [this] { LightTimeDown(); });
    } else if (label->Object().Name() == "sphere_text_num") {
        CancelRepeat(kSphereTick);
        Repeat(std::string(kSphereTick), 0.0, 1.0, [this] { SphereTimeDown(); });
    }
}

// Sets both counters before showing the display, because the tick started there works on
// lightCount. The cast drops any fraction of a second for the label, while the fill keeps the
// exact time. Calling it during a count-down starts again from the full time.
void PopManager::TiggerLight() {
    lightCount = static_cast<int>(GameConstData::LightTime);
    tiggerLightCount = GameConstData::LightTime;
    GameUIDownTime(lightTimeDown, lightTimeDownText, true, 0.0f);
}

// The sphere's counterpart of TiggerLight, with the same order: counters first, then the display
// and its tick.
void PopManager::AddSphere() {
    sphereCount = static_cast<int>(GameConstData::SphereTime);
    tiggerSphereCount = GameConstData::SphereTime;
    GameUIDownTime(sphereTimeDown, sphereTimeDownText, true, 0.0f);
}

// One second of a count-down. From 3, the ticks show 2, 1 and 0; the fourth brings the count to -1
// and ends it, so "0" stays readable for one tick before the mask goes.
void PopManager::TickDown(int& count, std::string_view tick, const Handle<SceneObject>& display,
                          const Handle<engine::Text>& text) {
    --count;
    if (engine::Text* label = text.Get()) {
        // The last tick has a count of -1, which the label must not show.
        label->SetText(std::to_string(std::max(count, 0)));
    }
    if (count < 0) {
        count = 0;
        // GameUIDownTime does not cancel a tick when hiding, so it is cancelled here; otherwise it
        // would go on firing behind the hidden mask.
        CancelRepeat(tick);
        GameUIDownTime(display, text, false, 0.0f);
    }
}

void PopManager::LightTimeDown() {
    TickDown(lightCount, kLightTick, lightTimeDown, lightTimeDownText);
}

void PopManager::SphereTimeDown() {
    TickDown(sphereCount, kSphereTick, sphereTimeDown, sphereTimeDownText);
}

// Stores the lamp count and derives the button's and hand's visibility from it, so call it after
// each change to PartyTimeLightCount. The button appears once the count reaches
// PartTimeLightBtnShow, that value included.
void PopManager::LightBtnState() {
    GetEngine().Settings().SetInt(kLightCountKey, GameData::PartyTimeLightCount);
    const bool shown = GameData::PartyTimeLightCount >= GameConstData::PartTimeLightBtnShow;
    engine::SetActive(btnLight, shown);
    engine::SetActive(skeleton_light_hand, shown);
}

// Leaves the lamp count alone, so a later LightBtnState shows the button again if the count is
// still high enough.
void PopManager::HideLight() {
    engine::SetActive(btnLight, false);
    engine::SetActive(skeleton_light_hand, false);
}

// The name serves only the log line; a missing popup makes the tap do nothing else.
void PopManager::Open(const Handle<EffTipsAnim>& popup, std::string_view name) {
    if (EffTipsAnim* p = popup.Get()) {
        p->PlayInAnim();
    } else {
        engine::Log::Warning("game screen: no popup \"" + std::string(name) + "\" to open");
    }
}

void PopManager::OnSphereClick() {
    Open(pop_smallBall, "pop_smallBall");
}

void PopManager::OnBoostClick() {
    Open(pop_boost, "pop_boost");
}

void PopManager::OnSettingClick() {
    Open(pop_setting, "pop_setting");
}

void PopManager::OnLightClick() {
    Open(pop_light, "pop_light");
}

void PopManager::OnPartyTimeClick() {
    Open(pop_partyTime, "pop_partyTime");
}

void PopManager::OnSlotsAgain() {
    Open(pop_slotsAgain, "pop_slotAgain");
}

void PopManager::PopOffline() {
    Open(pop_offline, "pop_offline");
}

void PopManager::OnCollectClick() {
    Open(pop_redeem, "pop_redeem");
    Corvane::Share::StatisticSpeaker::Report("deem_ui_show", "", "success");
}

// The panel and the collection are checked separately, so either works without the other. The
// scale-in is started first, then IntoPanel is called.
void PopManager::OnZodiacClick() {
    if (MakeFullEffTipsAnim* panel = pop_theZodiac.Get()) {
        panel->PlayInAnim();
    } else {
        engine::Log::Warning("game screen: no zodiac panel to open");
    }
    if (ZodiacCollect* collect = zodiacCollect.Get()) {
        collect->IntoPanel();
    }
}

// Writes the totals straight into the labels, with no animation. Dollars are held in cents: 1234
// shows as "12.34".
void PopManager::GameDataRecovery() {
    if (gcText) {
        gcText->SetText(std::to_string(GameData::GCAmount));
    }
    if (dollarText) {
        dollarText->SetText(NumberText::TwoDecimals(GameData::DollarAmount / 100.0));
    }
    if (lotteryText) {
        lotteryText->SetText(std::to_string(GameData::LotteryAmount));
    }
}

// Shows the award, then books it. The button's animation gets the amount won, not the new total,
// and is started before GameData changes. Missing visual parts don't stop the booking. Award types
// other than these three change no total here.
void PopManager::CheckSlotsAwardState(Emun::AwardType awardType, int awardnNum) {
    ShowCredit(awardType, awardnNum);

    switch (awardType) {
    case Emun::AwardType::GC:
        if (btnGCButtonBase) {
            btnGCButtonBase->StartAwardAnimation(static_cast<float>(awardnNum), 2);
        }
        // The sum goes through AddCapped with this currency's own limit instead of a plain
        // addition; the other two totals do the same.
        GameData::GCAmount =
            GameSaveData::AddCapped(GameData::GCAmount, awardnNum, GameSaveData::kMaxGCAmount, "GCAmount");
        break;
    case Emun::AwardType::DOLLAR:
        // Cents to dollars without dropping the cents an integer division would lose.
        if (btnDollarButtonBase) {
            btnDollarButtonBase->StartAwardAnimation(static_cast<float>(awardnNum / 100.0),
                                                     ButtonBase::kDollarType);
        }
        GameData::DollarAmount = GameSaveData::AddCapped(GameData::DollarAmount, awardnNum,
                                                         GameSaveData::kMaxDollarAmount, "DollarAmount");
        // The logged total is in cents.
        engine::Log::Info("当前美币积分:" + std::to_string(GameData::DollarAmount));
        // Requested after the total was raised, so GameData already includes this award.
        GameSaveData::Instance().RequestDollarCollect();
        break;
    case Emun::AwardType::INTEGRAL:
        if (btnLotteryButtonBase) {
            btnLotteryButtonBase->StartAwardAnimation(static_cast<float>(awardnNum), 0);
        }
        GameData::LotteryAmount = GameSaveData::AddCapped(GameData::LotteryAmount, awardnNum,
                                                          GameSaveData::kMaxLotteryAmount, "LotteryAmount");
        break;
    default:
        break;
    }
}

// Picks the label, flying coins and target button of one currency, then plays whichever of them
// exist. An amount below 1 shows nothing, though the caller still goes on to its own booking step.
void PopManager::ShowCredit(Emun::AwardType awardType, int amount) {
    if (amount < 1) {
        return;
    }
    UAddCoinAnim* label = nullptr;
    UDiamondFlyAnim* coins = nullptr;
    SceneObject* button = nullptr;
    std::string shown = std::to_string(amount);
    switch (awardType) {
    case Emun::AwardType::GC:
        label = gcAddCoin.Get();
        coins = gcCoinFly.Get();
        button = btnGC.Get();
        break;
    case Emun::AwardType::DOLLAR:
        label = dollarAddCoin.Get();
        coins = dollarCoinFly.Get();
        button = btnDollar.Get();
        // The amount arrives in cents, so 250 is shown as "2.50"; the other currencies show the
        // plain whole number.
        shown = NumberText::TwoDecimals(amount / 100.0);
        break;
    case Emun::AwardType::INTEGRAL:
        label = lotteryAddCoin.Get();
        coins = lotteryCoinFly.Get();
        button = btnLottery.Get();
        break;
    default:
        return;
    }
    if (label != nullptr) {
        label->Play(shown);
    }
    // The coins fly to the button and so need it, while the label above can play without it.
    if (coins != nullptr && button != nullptr) {
        coins->PlayAnim(nullptr, button->GetTransform());
    }
}
