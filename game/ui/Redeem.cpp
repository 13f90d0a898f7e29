/*
 * Fills the redemption popup once, in Awake, and turns taps into a web address. Awake takes
 * targets and cash values from ConfigData, writes them into the labels and binds one handler per
 * balance; a tap then runs through OnRateExchange, which appends the text of RateExchangeQuery to
 * the jump address and opens it. Types 0, 1 and 2 stand for lottery, dollars and GC throughout.
 * Dollar amounts stay in cents and become decimals only as text. Nothing here lowers a balance.
 */
#include "game/ui/Redeem.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/device/DeviceServices.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Text.h"
#include "game/state/ConfigData.h"
#include "game/state/GameData.h"
#include "game/table/Velmoor.h"
#include "game/ui/FreeGift.h"
#include "game/ui/NumberText.h"
#include "game/ui/PopManager.h"
#include "game/ui/UiBinding.h"

#include <algorithm>
#include <functional>

namespace {

/// The most a dollar redemption passes on, in cents.
constexpr int kMaxDollarValue = 19999;

// A missing child and a child without a Text end in the same log line, and the caller goes on with
// its other labels.
void SetLabel(engine::SceneObject& root, std::string_view path, std::string text) {
    engine::SceneObject* label = root.FindChild(path);
    engine::Text* component = label != nullptr ? label->GetComponent<engine::Text>() : nullptr;
    if (component == nullptr) {
        engine::Log::Error("Redeem: no text at \"" + std::string(path) + "\"");
        return;
    }
    component->SetText(std::move(text));
}

} // namespace

void Redeem::Awake() {
    EffTipsAnim::Awake();
    ConfigData& config = ConfigData::Instance();
    config.RedeemData();

    engine::SceneObject& root = Object();
    SetLabel(root, "btn_redeemLottery/count", std::to_string(config.RedeemCount(0)));
    SetLabel(root, "btn_redeemDollar/count", NumberText::TwoDecimals(config.RedeemCount(1) / 100.0));
    SetLabel(root, "btn_redeemPaypal/count", std::to_string(config.RedeemCount(2)));
    SetLabel(root, "btn_redeemLottery/cashCount", "$" + std::to_string(config.RedeemCash(0)));
    SetLabel(root, "btn_redeemDollar/cashCount", "$" + std::to_string(config.RedeemCash(1)));
    SetLabel(root, "btn_redeemPaypal/cashCount", "$" + std::to_string(config.RedeemCash(2)));

    // The balances are read at the tap, the targets now: the configuration is read once.
    engine::Handle<Redeem> self(this);
    const auto exchange = [self, &config](const int& balance, int type) -> std::function<void()> {
        // The balance is captured by reference, so whatever is passed in must outlive the buttons;
        // a temporary would dangle. Target and cash are copied. The handle makes a tap do nothing
        // once the popup is gone.
        return [self, &balance, type, total = config.RedeemCount(type), cash = config.RedeemCash(type)] {
            if (Redeem* redeem = self.Get()) {
                redeem->OnRateExchange(balance, total, cash, type);
            }
        };
    };
    UiBinding::OnChildClick(root, "btn_redeem_lottery", exchange(GameData::LotteryAmount, 0));
    UiBinding::OnChildClick(root, "btn_redeem_dollar", exchange(GameData::DollarAmount, 1));
    UiBinding::OnChildClick(root, "btn_redeem_paypal", exchange(GameData::GCAmount, 2));
    UiBinding::OnChildClick(root, "btn_redeem_zodiac", UiBinding::Call(*this, &Redeem::OnZodiacClick));
}

void Redeem::OnZodiacClick() {
    // Closing goes through PlayOutAnim, so the welcome gift may be offered here as well, before
    // the zodiac panel opens.
    PlayOutAnim();
    if (PopManager* pop = Velmoor::popManager.Get()) {
        pop->OnZodiacClick();
    }
}

void Redeem::PlayOutAnim() {
    EffTipsAnim::PlayOutAnim();
    if (GetEngine().Settings().GetInt(FreeGift::kFirstGiveKey) != 0) {
        return;
    }
    PopManager* pop = Velmoor::popManager.Get();
    if (pop != nullptr && pop->freeGift) {
        pop->freeGift->Show(true, ConfigData::Instance().startGiveDollar, true);
    }
}

void Redeem::OnRateExchange(int curValue, int totalValue, int exchangeNum, int type) {
    const std::string url =
        GameData::applicationJumpUrl + RateExchangeQuery(curValue, totalValue, exchangeNum, type);
    GetEngine().Service<engine::DeviceServices>().Get().OpenUrl(url);
}

std::string Redeem::RateExchangeQuery(int curValue, int totalValue, int exchangeNum, int type) {
    std::string value;
    std::string total;
    if (type == 1) {
        // Only the balance is capped: 25050 cents go out as 199.99, 1234 as 12.34.
        value = NumberText::TwoDecimals(std::min(curValue, kMaxDollarValue) / 100.0);
        // The integer division drops the cents first: a target of 1050 becomes 10 and is sent as
        // 10.00.
        total = NumberText::TwoDecimals(static_cast<double>(totalValue / 100));
    } else {
        value = std::to_string(curValue);
        total = std::to_string(totalValue);
    }
    // There is no leading "?", so the jump address must already end where parameters can begin.
    return "value=" + value + "&total=" + total + "&dollar=" + std::to_string(exchangeNum) +
           "&type=" + std::to_string(type);
}
