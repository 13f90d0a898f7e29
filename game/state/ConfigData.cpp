#include "game/state/ConfigData.h"

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Engine.h"
#include "engine/render/Materials.h"
#include "game/state/DownData.h"
#include "game/state/GameConstData.h"
#include "game/state/GameData.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <optional>
#include <string_view>

namespace {

// A bound that cannot be read must never be selected: no balance, drop or close count is negative.
constexpr int kUnreadableBound = -1;
// Slot prizes, redemption kinds and wheel dollar levels the other parts index without checking.
constexpr int kSlotDollarPrizes = 2;
constexpr int kWheelDollarLevels = 6;
constexpr int kRedeemKinds = 3;
constexpr int kScriptedHandCodes = 3;

// The cell as an integer from a loaded table, else the fallback (the missing table is logged once by the
// caller).
int ReadInt(const DownData* table, int id, const std::string& column, int fallback) {
    return table != nullptr ? table->GetIntByIdAndName(id, column, fallback) : fallback;
}

std::string ReadText(const DownData* table, int id, const std::string& column) {
    return table != nullptr ? table->GetDataByIdAndName(id, column) : std::string();
}

int ReadCount(const DownData* table, const std::string& column) {
    return table != nullptr ? table->GetCountByName(column, table->DataRowCount()) : 0;
}

// The "config" table when it holds at least one row, else nullptr with a warning.
const DownData* LoadedTable(const DownData* table, std::string_view what) {
    if (table == nullptr || table->DataRowCount() < 1) {
        engine::Log::Warning("configuration: the \"config\" table is not loaded; " + std::string(what) +
                             " keep their fallbacks");
        return nullptr;
    }
    return table;
}

} // namespace

ConfigData& ConfigData::Instance() {
    static ConfigData sInstance;
    return sInstance;
}

void ConfigData::SetConfigTable(engine::Handle<DownData> configTable) {
    mConfigTable = configTable;
}

DownData* ConfigData::ConfigTable() const {
    return mConfigTable.Get();
}

void ConfigData::LoadingResourceConfig() {
    const DownData* table = LoadedTable(ConfigTable(), "the configuration settings");

    zodiacMaterials.clear();
    engine::Engine* engine = engine::Engine::TryCurrent();
    if (engine == nullptr) {
        engine::Log::Info("configuration: no engine runs; the zodiac ball materials are not loaded");
    }
    for (const std::string& name : GameConstData::ZodiacNameList) {
        zodiacMaterials.push_back(
            engine != nullptr ? engine->Service<engine::Materials>().Load("material/ball_" + name) : nullptr);
    }

    // A second start of the game scene must not append the prizes again.
    GameData::slotsDollarAward.clear();
    for (int id = 0; id < kSlotDollarPrizes; ++id) {
        GameData::slotsDollarAward.push_back(ReadInt(table, id, "slotReward", 0));
    }

    std::vector<int>& wheelDollars = GameConstData::wheelDollarConstDictionary;
    wheelDollars.resize(kWheelDollarLevels, 0);
    for (int i = 0; i < kWheelDollarLevels; ++i) {
        wheelDollars[i] = ReadInt(table, i, "wheelReward", wheelDollars[i]);
    }

    dollarCountList.clear();
    slotDollarNoRewardList.clear();
    wheelDollarNoRewardList.clear();
    const int dollarBounds = ReadCount(table, "dollarCountId");
    for (int id = 0; id < dollarBounds; ++id) {
        dollarCountList.push_back(ReadInt(table, id, "dollarCount", kUnreadableBound));
        slotDollarNoRewardList.push_back(ReadInt(table, id, "slotDollarNoReward", 0));
        wheelDollarNoRewardList.push_back(ReadInt(table, id, "wheelDollarNoReward", 0));
    }

    startGiveDollar = ReadInt(table, 0, "startDollar", 0);

    startDropBallList.clear();
    dollarValueList.clear();
    const int topUps = ReadCount(table, "dollarValueCount");
    for (int id = 0; id < topUps; ++id) {
        startDropBallList.push_back(ReadInt(table, id, "startDropBall", kUnreadableBound));
        dollarValueList.push_back(ReadInt(table, id, "dollarValue", 0));
    }

    closeCount.clear();
    insertAdRate.clear();
    const int adBounds = ReadCount(table, "insertAdCount");
    for (int id = 0; id < adBounds; ++id) {
        closeCount.push_back(ReadInt(table, id, "closeCount", kUnreadableBound));
        insertAdRate.push_back(ReadInt(table, id, "insertAdRate", 0));
    }

    // The address is opened in the player's browser: only a web address replaces the deployment default.
    const std::string platformUrl = ReadText(table, 0, "platformUrl");
    if (platformUrl.starts_with("https://") || platformUrl.starts_with("http://")) {
        GameData::PlatformSwitchUrl = platformUrl;
    } else if (table != nullptr) {
        engine::Log::Warning("table \"config\" row 0 column \"platformUrl\": \"" + platformUrl +
                             "\" is not an http or https address; keeping \"" + GameData::PlatformSwitchUrl +
                             "\"");
    }

    const std::string platformSource = ReadText(table, 0, "platformSource");
    for (std::string_view item : DownData::SplitAtSlash(platformSource)) {
        if (item == "all") {
            GameData::platformSwitch = 3;
        } else if (item == "none") {
            GameData::platformSwitch = 0;
        } else if (item == "non_organic") {
            GameData::platformSwitch = 2;
        } else if (item == "User_invite") {
            GameData::platformSwitch = 4;
        } else if (item == "organic") {
            GameData::platformSwitch = 1;
            break;
        } else if (table != nullptr) {
            engine::Log::Warning("table \"config\" row 0 column \"platformSource\": unknown item \"" +
                                 std::string(item) + "\" is ignored");
        }
    }

    slotResult.clear();
    const int scripted = ReadCount(table, "slotCount");
    for (int id = 0; id < scripted; ++id) {
        const std::string cell = ReadText(table, id, "slotResult");
        std::vector<int> hand;
        for (std::string_view item : DownData::SplitAtSlash(cell)) {
            if (std::optional<int> code = DownData::ParseInt(item)) {
                hand.push_back(*code);
            } else {
                hand.clear();
                break;
            }
        }
        if (hand.size() != kScriptedHandCodes) {
            // Later scripted hands keep their spin numbers only if none before them is skipped.
            engine::Log::Warning("table \"config\" row " + std::to_string(id) + " column \"slotResult\": \"" +
                                 cell +
                                 "\" is not three codes separated by \"/\"; the scripted spins end after " +
                                 std::to_string(slotResult.size()));
            break;
        }
        slotResult.push_back(std::move(hand));
    }

    fingerShow = ReadInt(table, 0, "fingerShow", 0);
    fingerTime = ReadInt(table, 0, "fingerTime", 0);
}

void ConfigData::RedeemData() {
    if (!redeemType.empty()) {
        return;
    }
    const DownData* table = LoadedTable(ConfigTable(), "the redemption settings");
    for (int id = 0; id < kRedeemKinds; ++id) {
        redeemType.push_back(ReadInt(table, id, "redeemType", 0));
        redeemCount.push_back(ReadInt(table, id, "redeemCount", 0));
        redeemCash.push_back(ReadInt(table, id, "redeemCash", 0));
    }
}

bool ConfigData::GetPlayFull() {
    if (closeCount.empty() || insertAdRate.size() < closeCount.size()) {
        engine::Log::Warning("configuration: no interstitial chances are loaded; no interstitial advert");
        return false;
    }
    size_t bound = 0;
    for (size_t i = 0; i < closeCount.size(); ++i) {
        if (closeCount[i] >= GameData::noThanksTime) {
            bound = i;
            break;
        }
    }
    const int r = engine::Random::Global().Range(0, 100);
    return insertAdRate[bound] >= r;
}

int ConfigData::CheckAddDollarState(int dropBall, int curDollar) const {
    for (size_t i = 0; i < startDropBallList.size() && i < dollarValueList.size(); ++i) {
        if (startDropBallList[i] == dropBall) {
            const int64_t due = int64_t{dollarValueList[i]} - curDollar;
            return static_cast<int>(std::clamp<int64_t>(due, INT_MIN, INT_MAX));
        }
    }
    return 0;
}
