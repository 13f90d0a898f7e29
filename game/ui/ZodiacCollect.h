#pragma once

#include "engine/base/Handle.h"
#include "engine/core/Component.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class SceneObject;
class Text;
} // namespace engine

class ZodiacCollectSingleBase;

/// The zodiac collection panel ("zodiac", attached by the popup manager): twelve sign tiles, and a prize
/// area that shows the grand prize or the tapped sign's prize with a claim button. A sign whose points
/// are complete pays its prize once; the prize states are stored under "zodiacCollectAwardList" and
/// "zodiacCollectAwardDictionary". At its first frame it restores the stored points and prize states;
/// damaged stored lists are logged and leave the lists as they were.
class ZodiacCollect : public engine::ComponentOf<ZodiacCollect> {
public:
    /// The tileName of the grand-prize view.
    static constexpr std::string_view kPublic = "public";
    static constexpr const char* kCollectListKey = "zodiacCollectList";
    static constexpr const char* kAwardListKey = "zodiacCollectAwardList";
    static constexpr const char* kAwardDictionaryKey = "zodiacCollectAwardDictionary";

    /// Reads the points each sign needs, attaches the tiles, takes the prize area, restores the stored
    /// lists and shows the grand prize.
    void Start() override;

    /// Prepares the panel as it opens: stops the zodiac button's animation, reports "zodiac_ui_open",
    /// shows every tile's face and "new" dot and the grand prize.
    void IntoPanel();
    /// Fills the prize area for the sign `tileName` (or kPublic): `awardName` is the amount as text (cents
    /// for awardType 1), `awardType` the prize type 0-3, `type` the tile state (0 incomplete, 1 complete,
    /// 3 paid; other values leave the claim button's faces hidden).
    void SetCurrent(int type, const std::string& awardName, int awardType, const std::string& tileName);
    /// Shows each tile's red dot for an unpaid complete prize or for points new since the panel closed.
    void CheckRed();
    /// Shows (isShow) or hides the grand-prize view, hides every tile's map and shows its state's face.
    void AllMapState(bool isShow);
    /// Restores the points and prize states from the stored comma-separated lists of twelve integers,
    /// and the total points (GameData::zodiacBallCount) from them.
    void SplitZodiacCollectList();

    /// Each tile's "map", in sign order.
    std::vector<engine::Handle<engine::SceneObject>> mapTransform;
    /// The twelve tiles, in sign order.
    std::vector<engine::Handle<ZodiacCollectSingleBase>> zodaicSingleList;
    /// "public": the grand-prize view.
    engine::Handle<engine::SceneObject> publicView;
    /// "btn_reward/img_grey" and "btn_reward/img_award": the claim button's two faces.
    engine::Handle<engine::SceneObject> img_grey;
    engine::Handle<engine::SceneObject> img_award;
    /// "btn_reward/txt_collect": the claim button's label.
    engine::Handle<engine::Text> txt_collect;
    /// The display state of the grand prize; never assigned, so it can never be claimed.
    int hallAwardType = 0;
    /// "grid/txt_collectAward": the prize amount.
    engine::Handle<engine::Text> txt_collectAward;
    /// True while the prize area offers a claim.
    bool ifReceive = false;
    int receiveType = 0;
    int receiveCount = 0;
    /// Index of the sign shown, -1 for the grand prize.
    int receiveIndex = -1;
    /// Name of the sign shown, or "public".
    std::string zodiacName;
    /// "grid/awardType0" .. "grid/awardType3": the prize-type icons.
    std::vector<engine::Handle<engine::SceneObject>> iconList;

private:
    /// The claim button "btn_reward/rewardClick": pays the shown sign's prize once and stores the states.
    void OnRewardClick();
    /// Sets the claim label's text and colour.
    void SetLabel(const char* text, bool active);
};
