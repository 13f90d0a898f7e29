/*
 * Works out how far one sign has come from the player's points and its stored prize state, and
 * shows that as a face, a red dot and visible stars. Start has to run first: it finds the child
 * objects and sets the number of points needed, which InitData compares against. A tap runs
 * InitData to refresh curState, passes the result to the panel's prize area, and then marks this
 * tile as selected.
 */
#include "game/ui/ZodiacCollectSingleBase.h"

#include "engine/base/Log.h"
#include "engine/core/SceneObject.h"
#include "game/state/GameConstData.h"
#include "game/state/GameData.h"
#include "game/state/ZodiacData.h"
#include "game/table/AudioManager.h"
#include "game/table/Velmoor.h"
#include "game/ui/PopManager.h"
#include "game/ui/UiBinding.h"
#include "game/ui/ZodiacCollect.h"
#include "game/ui/ZodiacPoint.h"

#include <algorithm>
#include <string>

namespace {

// Looks the key up without inserting it, as operator[] would, so reading an unknown sign leaves
// the shared maps unchanged.
template <class Map> int ValueOr(const Map& map, const std::string& key, int fallback) {
    const auto it = map.find(key);
    return it != map.end() ? it->second : fallback;
}

} // namespace

void ZodiacCollectSingleBase::Start() {
    tileName = Object().Name();
    red = Object().FindChild("btn/red");
    engine::SetActive(red, false);
    UiBinding::OnChildClick(Object(), "btn/buttonClick",
                            UiBinding::Call(*this, &ZodiacCollectSingleBase::OnClick));
    incompleteCollection = Object().FindChild("btn/btn0");
    collected = Object().FindChild("btn/btn1");
    select = Object().FindChild("btn/btn2");
    map = Object().FindChild("map");
    SelectState(curState);
    totalPonit = ValueOr(ZodiacData::Instance().zodaicPointDictionary, tileName, 0);
    zodiacPoint.clear();
    for (int b = 0; b < totalPonit; ++b) {
        engine::SceneObject* star = Object().FindChild("map/pic/pic/" + std::to_string(b));
        if (star == nullptr) {
            engine::Log::Warning("zodiac tile \"" + tileName + "\" has no star " + std::to_string(b) +
                                 " of " + std::to_string(totalPonit) + "; its points are counted without it");
            // A missing star leaves no gap in zodiacPoint: with 5 points needed and star 2 missing
            // the list holds 4 entries, but totalPonit stays 5, so the sign still completes at 5
            // points.
            continue;
        }
        star->SetActive(false);
        if (star->GetComponent<ZodiacPoint>() == nullptr) {
            star->AddComponent<ZodiacPoint>();
        }
        zodiacPoint.emplace_back(star);
    }
}

void ZodiacCollectSingleBase::InitData() {
    const int points = ValueOr(GameData::zodiacCollectDictionary, tileName, 0);
    // For a sign that needs 5 points, a stored 7 shows 5 stars and counts as complete, and a
    // stored -1 shows none.
    const int shown = std::clamp(points, 0, totalPonit);
    if (shown == totalPonit) {
        curState = kComplete;
        const int prize = ValueOr(GameData::zodiacCollectAwardDictionary, tileName, 0);
        if (prize == kPaid) {
            curState = kPaid;
            ifReceive = true;
        } else if (prize == 1) {
            engine::SetActive(red, true);
        }
    }
    for (int i = 0; i < static_cast<int>(zodiacPoint.size()); ++i) {
        engine::SetActive(zodiacPoint[i], i < shown);
    }
}

void ZodiacCollectSingleBase::OnClick() {
    InitData();
    ZodiacData& data = ZodiacData::Instance();
    const auto& awards = data.GetAwardList();
    const auto award = awards.find(tileName);
    PopManager* pop = Velmoor::popManager.Get();
    ZodiacCollect* panel = pop != nullptr ? pop->zodiacCollect.Get() : nullptr;
    if (panel != nullptr) {
        panel->SetCurrent(curState, award != awards.end() ? award->second : "0",
                          ValueOr(data.arawdTypeDictionary, tileName, 0), tileName);
        panel->AllMapState(false);
    }
    // Must follow AllMapState, which hides every tile's map and puts back the state faces, this
    // tile's included. SelectState changes only the face, so curState keeps the real progress
    // while the tile looks selected.
    engine::SetActive(map, true);
    SelectState(kSelected);
    if (AudioManager::Instance != nullptr) {
        AudioManager::Instance->Play("click", false);
    }
}

void ZodiacCollectSingleBase::SelectState(int type) {
    HideSelectState();
    switch (type) {
    case kIncomplete:
        engine::SetActive(incompleteCollection, true);
        break;
    case kSelected:
        engine::SetActive(select, true);
        break;
    case kComplete:
    case kPaid:
        engine::SetActive(collected, true);
        break;
    default:
        break;
    }
}

void ZodiacCollectSingleBase::HideSelectState() {
    engine::SetActive(incompleteCollection, false);
    engine::SetActive(collected, false);
    engine::SetActive(select, false);
}

void ZodiacCollectSingleBase::CheckReceiveState() {
    const int index = SignIndex();
    // SignIndex gives -1 for an unknown name and the list may be shorter than the names, so both
    // ends are checked before indexing.
    if (index >= 0 && index < static_cast<int>(GameData::zodiacCollectAwardList.size()) &&
        GameData::zodiacCollectAwardList[index] == 1) {
        engine::SetActive(red, true);
    }
}

void ZodiacCollectSingleBase::CheckNewRed(int state) {
    // Unlike CheckReceiveState, which can only show the dot, this also hides it, so calling it
    // last with 0 would remove a prize dot.
    engine::SetActive(red, state == 1);
}

int ZodiacCollectSingleBase::SignIndex() const {
    const auto& names = GameConstData::ZodiacNameList;
    const auto it = std::find(names.begin(), names.end(), tileName);
    return it != names.end() ? static_cast<int>(it - names.begin()) : -1;
}
