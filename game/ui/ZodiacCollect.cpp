/*
 * Drives the panel that shows one prize at a time and lets the player claim it. Start loads the
 * points each sign needs, finds the tiles and widgets and shows the grand prize; IntoPanel returns
 * to that view. SetCurrent fills the prize area and records what is on show (name, index, type,
 * count and whether it can be claimed), and OnRewardClick works from that record alone. A claim is
 * written to the shared award data and to the settings. The tile lists and the award list are
 * addressed by a sign's position in ZodiacNameList.
 */
#include "game/ui/ZodiacCollect.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Color.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Text.h"
#include "framework/share/StatisticSpeaker.h"
#include "game/state/DownData.h"
#include "game/state/Emun.h"
#include "game/state/GameConstData.h"
#include "game/state/GameData.h"
#include "game/state/GameSaveData.h"
#include "game/state/ZodiacData.h"
#include "game/table/EventConst.h"
#include "game/table/Velmoor.h"
#include "game/ui/NumberText.h"
#include "game/ui/PopManager.h"
#include "game/ui/UiBinding.h"
#include "game/ui/ZodiacCollectSingleBase.h"
#include "game/ui/ZodiacTipSpine.h"

#include <algorithm>
#include <string>

namespace {

/// The claim label's two colours.
constexpr engine::Color kGrey{0.43f, 0.42f, 0.42f};
constexpr engine::Color kDarkRed{0.53f, 0.0f, 0.0f};
/// A sign needs at least one point: with none its prize would be claimable before any was won.
constexpr int kFewestPoints = 1;

/// The grand prize's text and type; the fallbacks keep the panel usable with an unreadable table.
std::string TotalAward() {
    const auto& awards = ZodiacData::Instance().GetAwardList();
    const auto it = awards.find("total");
    return it != awards.end() ? it->second : GameConstData::ZodiacAllCollect;
}
int TotalAwardType() {
    const auto& types = ZodiacData::Instance().arawdTypeDictionary;
    const auto it = types.find("total");
    return it != types.end() ? it->second : static_cast<int>(Emun::AwardType::DOLLAR);
}

} // namespace

void ZodiacCollect::Start() {
    ZodiacData& data = ZodiacData::Instance();
    const auto& names = GameConstData::ZodiacNameList;
    DownData* table = data.ZodiacTable();
    for (size_t id = 0; id < names.size(); ++id) {
        int points = table != nullptr
                         ? table->GetIntByIdAndName(static_cast<int>(id), "zodiacStarCount", kFewestPoints)
                         : kFewestPoints;
        // A missing table or value already yields the minimum through the fallback, so this
        // catches a number the table does hold: a 0 is logged and raised to 1.
        if (points < kFewestPoints) {
            engine::Log::Warning("zodiac table: sign \"" + names[id] + "\" needs " + std::to_string(points) +
                                 " points; using " + std::to_string(kFewestPoints));
            points = kFewestPoints;
        }
        data.zodaicPointDictionary[names[id]] = points;
    }
    if (table == nullptr) {
        engine::Log::Warning("zodiac panel: no zodiac table; every sign needs " +
                             std::to_string(kFewestPoints) + " point");
    }

    mapTransform.clear();
    zodaicSingleList.clear();
    for (const std::string& name : names) {
        engine::SceneObject* tile = Object().FindDescendant(name);
        if (tile == nullptr) {
            engine::Log::Warning("zodiac panel: no tile \"" + name + "\"");
            // Empty handles stand in for a missing tile so that both lists keep the order of
            // ZodiacNameList. Skipping the entry would shift the later tiles, and CheckRed would
            // give them another sign's red mark.
            zodaicSingleList.emplace_back();
            mapTransform.emplace_back();
            continue;
        }
        auto* single = tile->GetComponent<ZodiacCollectSingleBase>();
        if (single == nullptr) {
            // A tile that lacks the component is given one, so the scene only has to supply the
            // named object.
            single = tile->AddComponent<ZodiacCollectSingleBase>();
        }
        engine::SceneObject* tileMap = tile->FindChild("map");
        engine::SetActive(tileMap, false);
        mapTransform.emplace_back(tileMap);
        zodaicSingleList.emplace_back(single);
    }

    iconList.clear();
    // The position in iconList is the number in the icon's name. SetCurrent relies on this when it
    // uses an award type, or 3 for the grand prize, as the index.
    for (int i = 0; i < 4; ++i) {
        iconList.emplace_back(Object().FindChild("grid/awardType" + std::to_string(i)));
    }
    publicView = Object().FindChild("public");
    UiBinding::OnChildClick(Object(), "btn_reward/rewardClick",
                            UiBinding::Call(*this, &ZodiacCollect::OnRewardClick));
    img_grey = Object().FindChild("btn_reward/img_grey");
    img_award = Object().FindChild("btn_reward/img_award");
    if (engine::SceneObject* go = Object().FindChild("btn_reward/txt_collect")) {
        txt_collect = go->GetComponent<engine::Text>();
    }
    if (engine::SceneObject* go = Object().FindChild("grid/txt_collectAward")) {
        txt_collectAward = go->GetComponent<engine::Text>();
    }
    SplitZodiacCollectList();
    SetCurrent(hallAwardType, TotalAward(), TotalAwardType(), std::string(kPublic));
}

void ZodiacCollect::IntoPanel() {
    if (PopManager* pop = Velmoor::popManager.Get()) {
        if (ZodiacTipSpine* spine = pop->skeleton_zodiac.Get()) {
            spine->Stop();
        }
    }
    Corvane::Share::StatisticSpeaker::Report(EventConst::ZodiacUIOpen, "", "success");
    AllMapState(false);
    // This has to follow AllMapState(false), which hides publicView along with the tiles' maps.
    engine::SetActive(publicView, true);
    for (const auto& tileMap : mapTransform) {
        engine::SetActive(tileMap, false);
    }
    CheckRed();
    SetCurrent(hallAwardType, TotalAward(), TotalAwardType(), std::string(kPublic));
}

// `type` decides only the claim button's state, while `awardType` selects the icon, the text
// format and what is paid. `awardName` is the amount as text, and `tileName` is a sign's name or
// kPublic.
void ZodiacCollect::SetCurrent(int type, const std::string& awardName, int awardType,
                               const std::string& tileName) {
    const auto& names = GameConstData::ZodiacNameList;
    zodiacName = tileName;
    const auto it = std::find(names.begin(), names.end(), tileName);
    // A name outside the list gives -1, which OnRewardClick refuses to pay.
    receiveIndex = it != names.end() ? static_cast<int>(it - names.begin()) : -1;
    receiveType = awardType;
    const std::optional<int> parsed = DownData::ParseInt(awardName);
    // Text that is not a number counts as 0, so the area can still be filled and the warning tells
    // which prize is affected.
    const int count = parsed.value_or(0);
    if (!parsed) {
        engine::Log::Warning("zodiac panel: the prize of \"" + tileName + "\" is \"" + awardName +
                             "\", not a number; it pays nothing");
    }
    receiveCount = count;

    for (const auto& icon : iconList) {
        engine::SetActive(icon, false);
    }
    // The grand prize uses the fourth icon whatever its award type. For a sign, a type without an
    // icon leaves all of them hidden, since they were switched off just above.
    const int iconIndex = tileName == kPublic ? 3 : awardType;
    if (iconIndex >= 0 && iconIndex < static_cast<int>(iconList.size())) {
        engine::SetActive(iconList[iconIndex], true);
    }
    if (engine::Text* text = txt_collectAward.Get()) {
        if (awardType == static_cast<int>(Emun::AwardType::DOLLAR)) {
            // Dollar prizes are held in hundredths: "250" is parsed to 250 and shown as 2.5 with
            // two decimals, while receiveCount stays 250. Other prizes show their text unchanged.
            text->SetText(NumberText::TwoDecimals(count / 100.0));
        } else {
            text->SetText(awardName);
        }
    }

    // Both button faces are switched off first, so each case only has to light its own.
    engine::SetActive(img_grey, false);
    engine::SetActive(img_award, false);
    switch (type) {
    case ZodiacCollectSingleBase::kIncomplete:
        SetLabel("collect", false);
        engine::SetActive(img_grey, true);
        ifReceive = false;
        break;
    // This is the one state that opens the claim; the incomplete and paid cases both close it.
    case ZodiacCollectSingleBase::kComplete:
        SetLabel("collect", true);
        engine::SetActive(img_award, true);
        ifReceive = true;
        break;
    case ZodiacCollectSingleBase::kPaid:
        SetLabel("reward", false);
        engine::SetActive(img_grey, true);
        ifReceive = false;
        break;
    default:
        break;
    }
}

void ZodiacCollect::CheckRed() {
    for (size_t i = 0; i < zodaicSingleList.size(); ++i) {
        if (ZodiacCollectSingleBase* tile = zodaicSingleList[i].Get()) {
            tile->CheckReceiveState();
            // The red marks are matched to tiles by position, and a list shorter than the tiles
            // counts as 0 for the rest.
            tile->CheckNewRed(i < GameData::redTipsList.size() ? GameData::redTipsList[i] : 0);
        }
    }
}

// `isShow` affects publicView alone. The tiles' maps are hidden for either value, and each tile is
// given its current state again.
void ZodiacCollect::AllMapState(bool isShow) {
    engine::SetActive(publicView, isShow);
    for (const auto& tile : zodaicSingleList) {
        if (ZodiacCollectSingleBase* single = tile.Get()) {
            engine::SetActive(single->map, false);
            single->SelectState(single->curState);
        }
    }
}

void ZodiacCollect::SplitZodiacCollectList() {
    GameSaveData::Instance().RestoreZodiacCollect();
}

// Pays the prize on show at most once. The tap must pass ifReceive, then the index must belong to
// a sign, and then that sign's entry must not be paid yet; a refusal at the last two also closes
// the claim.
void ZodiacCollect::OnRewardClick() {
    if (!ifReceive) {
        return;
    }
    auto& awards = GameData::zodiacCollectAwardList;
    const bool isSign = receiveIndex >= 0 && receiveIndex < static_cast<int>(awards.size());
    // A paid sign never pays again, whatever the prize area was last filled with.
    if (!isSign || awards[receiveIndex] == ZodiacCollectSingleBase::kPaid) {
        ifReceive = false;
        return;
    }
    if (receiveType >= 0 && receiveType <= 2) {
        if (PopManager* pop = Velmoor::popManager.Get()) {
            // The count goes out as stored, so a dollar prize is passed in hundredths.
            pop->CheckSlotsAwardState(static_cast<Emun::AwardType>(receiveType), receiveCount);
        }
    }
    // Closing the claim here makes a second tap return at the first check, without waiting for
    // SetCurrent to refill the area.
    ifReceive = false;
    // The entry must be marked before StoredList runs, or the saved text would still show the sign
    // as unpaid.
    awards[receiveIndex] = ZodiacCollectSingleBase::kPaid;
    SetLabel("reward", true);
    engine::SetActive(img_award, true);
    GameData::zodiacCollectAwardDictionary[zodiacName] = ZodiacCollectSingleBase::kPaid;
    const std::string stored = GameSaveData::StoredList(awards);
    engine::SettingsStore& settings = GetEngine().Settings();
    settings.SetString(kAwardListKey, stored);
    // Both keys receive the same text, built from the list and not from the dictionary, so they
    // have to be written together to stay equal.
    settings.SetString(kAwardDictionaryKey, stored);
}

void ZodiacCollect::SetLabel(const char* text, bool active) {
    if (engine::Text* label = txt_collect.Get()) {
        label->SetText(text);
        label->SetColor(active ? kDarkRed : kGrey);
    }
}
