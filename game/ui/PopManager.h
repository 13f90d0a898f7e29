#pragma once

#include "engine/base/Handle.h"
#include "engine/core/Component.h"
#include "game/state/Emun.h"

#include <string_view>

namespace engine {
class Image;
class SceneObject;
class Text;
} // namespace engine

class ButtonBase;
class EffTipsAnim;
class FreeGift;
class GuideJackpot;
class GuidePartyTime;
class MakeFullEffTipsAnim;
class PopOpps;
class UAddCoinAnim;
class UDiamondFlyAnim;
class ZodiacCollect;
class ZodiacTipSpine;

/// The controller of the game screen's overlay, on the table's root object (Velmoor::popManager). At
/// its first frame it finds the overlay's objects by name, wires the buttons, attaches the logic of the
/// zodiac panel and of the balance buttons, and hides what starts hidden; then it opens popups on taps
/// and on calls from the game rules, runs the light and extra-ball count-downs and the fills of the
/// masked count-down displays, and shows and credits the three balances. Popups are independent panels:
/// there is no queue and two may be open at once. Main thread only.
class PopManager : public engine::ComponentOf<PopManager> {
public:
    /// Repeating-call names of the two count-downs this class ticks.
    static constexpr std::string_view kLightTick = "LightTimeDown";
    static constexpr std::string_view kSphereTick = "SphereTimeDown";
    /// The stored count of lit party-time lamps.
    static constexpr const char* kLightCountKey = "PartyTimeLightCount";
    /// The count of lit lamps while party time runs; a stored one is left over from an interrupted
    /// party time and reads as none lit.
    static constexpr int kPartyTimeLightCount = 9;

    /// Binds the overlay (see the class note), restores the light count, the balances and the offline
    /// credit.
    void Start() override;
    /// Runs down the fills of the boost, light and extra-ball masks while they are shown.
    void Update() override;

    /// Shows or hides a count-down display and writes `num` into its text; showing the light or the
    /// extra-ball display starts its once-per-second tick.
    void GameUIDownTime(engine::Handle<engine::SceneObject> display, engine::Handle<engine::Text> text,
                        bool isShow, float num);
    /// Starts the light count-down of GameConstData::LightTime seconds.
    void TiggerLight();
    /// Starts the extra-ball count-down of GameConstData::SphereTime seconds.
    void AddSphere();
    /// One second of the light count-down; hides the display once it has shown 0 for a second.
    void LightTimeDown();
    /// One second of the extra-ball count-down, like LightTimeDown.
    void SphereTimeDown();
    /// Stores GameData::PartyTimeLightCount and shows the light button (and its hand) from
    /// GameConstData::PartTimeLightBtnShow lamps on.
    void LightBtnState();
    /// Hides the light button and its hand (party time has started).
    void HideLight();
    /// Opens the extra-ball popup.
    void OnSphereClick();
    /// Opens the boost popup.
    void OnBoostClick();
    /// Opens the settings popup.
    void OnSettingClick();
    /// Opens the party-time light popup.
    void OnLightClick();
    /// Opens the second-party-time popup.
    void OnPartyTimeClick();
    /// Opens the second-spin popup.
    void OnSlotsAgain();
    /// Opens the offline-recovery popup.
    void PopOffline();
    /// Opens the redemption popup and reports "deem_ui_show".
    void OnCollectClick();
    /// Opens the zodiac panel and prepares its tiles.
    void OnZodiacClick();
    /// Writes the three balances into their buttons (dollars from cents with two decimals).
    void GameDataRecovery();
    /// Credits `awardnNum` (cents for DOLLAR) to the balance of `awardType` and animates its button; other
    /// award types are not balances and credit nothing.
    void CheckSlotsAwardState(Emun::AwardType awardType, int awardnNum);
    /// Shows a credit of `amount` (cents for DOLLAR) to the balance of `awardType`: a "+amount" label at
    /// its button and a burst of coins flying into it. Changes no balance; nothing for other award types
    /// or an amount below 1.
    void ShowCredit(Emun::AwardType awardType, int amount);

    engine::Handle<EffTipsAnim> pop_smallBall;
    engine::Handle<EffTipsAnim> pop_boost;
    engine::Handle<EffTipsAnim> pop_redeem;
    engine::Handle<MakeFullEffTipsAnim> pop_theZodiac;
    engine::Handle<EffTipsAnim> pop_light;
    engine::Handle<EffTipsAnim> pop_partyTime;
    engine::Handle<EffTipsAnim> pop_slotsAgain;
    engine::Handle<EffTipsAnim> pop_setting;
    engine::Handle<EffTipsAnim> pop_offline;
    engine::Handle<EffTipsAnim> pop_score;
    /// An extra GC display, kept hidden.
    engine::Handle<engine::SceneObject> ios_gc;
    engine::Handle<FreeGift> freeGift;
    engine::Handle<PopOpps> popOpps;
    engine::Handle<engine::SceneObject> boostTimeDown;
    engine::Handle<engine::Text> boostTimeDownText;
    engine::Handle<engine::Image> boostTimeImage;
    engine::Handle<engine::SceneObject> sphereTimeDown;
    engine::Handle<engine::Text> sphereTimeDownText;
    engine::Handle<engine::Image> sphereTimeImage;
    engine::Handle<ZodiacTipSpine> skeleton_zodiac;
    engine::Handle<engine::SceneObject> lightTimeDown;
    engine::Handle<engine::Text> lightTimeDownText;
    engine::Handle<engine::Image> lightTimeImage;
    engine::Handle<engine::SceneObject> jackpotTimeDown;
    engine::Handle<engine::Text> jackpotTimeDownText;
    engine::Handle<engine::SceneObject> btnGC;
    engine::Handle<engine::SceneObject> btnDollar;
    engine::Handle<engine::SceneObject> btnLottery;
    engine::Handle<engine::SceneObject> btnLight;
    engine::Handle<engine::SceneObject> skeleton_sphere_hand;
    engine::Handle<engine::SceneObject> skeleton_boost_hand;
    /// The drop hint.
    engine::Handle<engine::SceneObject> skeleton_hand;
    engine::Handle<engine::SceneObject> skeleton_light_hand;
    /// The first-run redemption guide.
    engine::Handle<engine::SceneObject> guideRedeem;
    engine::Handle<ButtonBase> btnGCButtonBase;
    engine::Handle<ButtonBase> btnDollarButtonBase;
    engine::Handle<ButtonBase> btnLotteryButtonBase;
    engine::Handle<ZodiacCollect> zodiacCollect;
    engine::Handle<GuidePartyTime> guidePartyTime;
    engine::Handle<GuideJackpot> guideJackpot;
    engine::Handle<engine::Text> gcText;
    engine::Handle<engine::Text> dollarText;
    engine::Handle<engine::Text> lotteryText;
    /// The "+amount" labels and coin bursts of the GC, dollar and lottery balances.
    engine::Handle<UAddCoinAnim> gcAddCoin;
    engine::Handle<UAddCoinAnim> dollarAddCoin;
    engine::Handle<UAddCoinAnim> lotteryAddCoin;
    engine::Handle<UDiamondFlyAnim> gcCoinFly;
    engine::Handle<UDiamondFlyAnim> dollarCoinFly;
    engine::Handle<UDiamondFlyAnim> lotteryCoinFly;
    /// Seconds left on the light count-down; drives its fill.
    float tiggerLightCount = 0.0f;
    /// The light count-down number shown, in seconds.
    int lightCount = 0;
    /// Seconds left on the extra-ball count-down; drives its fill.
    float tiggerSphereCount = 0.0f;
    /// The extra-ball count-down number shown, in seconds.
    int sphereCount = 0;

private:
    /// The overlay's object of this name, active or not (logged when missing).
    engine::SceneObject* FindOverlay(std::string_view name) const;
    /// Runs `handler` on taps on the button of the overlay object `name`.
    void Bind(std::string_view name, void (PopManager::*handler)());
    /// Opens `popup` (logged under `name` when it is missing).
    void Open(const engine::Handle<EffTipsAnim>& popup, std::string_view name);
    /// One second of a count-down: shows count - 1 and, once that falls below 0, stops the tick `tick`
    /// and hides the display.
    void TickDown(int& count, std::string_view tick, const engine::Handle<engine::SceneObject>& display,
                  const engine::Handle<engine::Text>& text);
};
