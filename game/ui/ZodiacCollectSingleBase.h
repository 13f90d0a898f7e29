#pragma once

#include "engine/base/Handle.h"
#include "engine/core/Component.h"

#include <string>
#include <vector>

namespace engine {
class SceneObject;
}

/// One sign tile of the zodiac panel (the object named after the sign): three faces (incomplete,
/// complete, selected), a red "new" dot and the sign's star map with one star per point needed. A tap
/// selects the tile, shows its stars and fills the panel's prize area for the sign.
class ZodiacCollectSingleBase : public engine::ComponentOf<ZodiacCollectSingleBase> {
public:
    /// curState values.
    static constexpr int kIncomplete = 0;
    static constexpr int kComplete = 1;
    static constexpr int kSelected = 2;
    static constexpr int kPaid = 3;

    /// Takes its name, faces, dot and map, binds "btn/buttonClick", and adds a pulsing ZodiacPoint to
    /// each of the totalPonit stars "map/pic/pic/<b>" (hidden until collected).
    void Start() override;

    /// Reads the sign's points and prize state: shows the collected stars and sets curState to complete
    /// (or paid) when every point is in.
    void InitData();
    /// The tile tap: InitData, fills the prize area, shows only this tile's map as selected, plays "click".
    void OnClick();
    /// Shows the face of `type`: incomplete for 0, selected for 2, complete for 1 and 3, none otherwise.
    void SelectState(int type);
    /// Hides the three faces.
    void HideSelectState();
    /// Shows the red dot when the sign's prize state is 1.
    void CheckReceiveState();
    /// Shows the red dot exactly when `state` is 1.
    void CheckNewRed(int state);

    /// "btn/red": the "new" dot.
    engine::Handle<engine::SceneObject> red;
    /// "map": the sign's star map.
    engine::Handle<engine::SceneObject> map;
    /// "btn/btn0", "btn/btn1", "btn/btn2": the three faces.
    engine::Handle<engine::SceneObject> incompleteCollection;
    engine::Handle<engine::SceneObject> collected;
    engine::Handle<engine::SceneObject> select;
    /// The tile's own name: the sign's name.
    std::string tileName;
    /// The stars, in point order.
    std::vector<engine::Handle<engine::SceneObject>> zodiacPoint;
    /// kIncomplete, kComplete, kSelected or kPaid.
    int curState = kIncomplete;
    bool ifReceive = false;
    /// Points the sign needs.
    int totalPonit = 0;

private:
    /// This sign's index in GameConstData::ZodiacNameList, or -1.
    int SignIndex() const;
};
