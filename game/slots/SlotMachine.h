#pragma once

#include "engine/base/Handle.h"
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/math/Vector2.h"
#include "framework/core/NumberChoose.h"
#include "game/slots/SlotsState.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class RectTransform;
class SceneObject;
} // namespace engine

namespace Corvane::Kit {

/// A two-dimensional reel: a column of picture items that scrolls down while it runs, stops with a
/// requested picture at y = 0 and bounces before it reports the stop. The configuration fields are set
/// before the object first becomes active (its Awake makes the items). The owner hears of every request
/// through the call-back: mode 0 answers Run, mode 1 answers Stop; code 0 is done, -1 refused.
class SlotMachine : public engine::ComponentOf<SlotMachine> {
public:
    /// Takes the configuration and makes the items from mDefaultItem.
    void Awake() override;
    /// Moves the items while running and lands a requested stop.
    void Update() override;

    /// Makes mItemCount copies of mDefaultItem under mItemParent, then destroys the template.
    void CreateDisplayRect();
    /// Gives every item a picture from GetSprite.
    void FillAllSprite();
    /// The next picture: at random without repetition, or in order; "" without pictures.
    std::string GetSprite();
    /// Starts the reel when idle (answers (0, 0)); otherwise answers (0, -1).
    void Run();
    /// Stops on picture `pIndex` of mShowSprites when running (answered (1, 0) once settled); otherwise
    /// answers (1, -1) and changes nothing.
    void Stop(int pIndex);
    /// The owner's notification (mode, code); replaces the one before.
    void SetCallback(std::function<void(int, int)> pCallback) { mCallback = std::move(pCallback); }
    /// Shows the result on the stopped item and starts the settle animation.
    void RollEnd(int pStopedIndex, float pMinY);
    /// The settle animation ended: answers (1, 0) and goes idle.
    void SlotsAnimEnd();
    /// Calls the call-back; a failure inside it is logged and does not reach the reel.
    void Complete(int pMode, int pCode);

    SlotsState State() const { return mState; }
    /// The items in creation order (expired handles once destroyed).
    const std::vector<engine::Handle<engine::RectTransform>>& Items() const { return mAllItems; }

    // Configuration.
    int mItemCount = 0;
    /// Vertical distance between two items, in the parent's units.
    float mItemDistance = 0.0f;
    /// Distance the items move down per frame while running.
    float mSpeed = 45.0f;
    bool mIsRandom = false;
    /// Picture resource names the reel can show; a stop names one by its index.
    std::vector<std::string> mShowSprites;
    engine::ObjectRef<engine::SceneObject> mItemParent;
    /// The item template (an object with an Image); destroyed once the items are made.
    engine::ObjectRef<engine::SceneObject> mDefaultItem;

private:
    /// Moves every item down by `distance`, wrapping those at or below mEndY to the top of the column.
    void MoveItems(float distance);

    NumberChoose mRandomObj;
    std::vector<engine::Handle<engine::RectTransform>> mAllItems;
    int mTotalShowLength = 0;
    int mGenIndex = 0;
    std::string mResultSprite;
    std::function<void(int, int)> mCallback;
    SlotsState mState = SlotsState::Suspend;
    /// Per-frame motion while running: (0, mSpeed).
    engine::Vector2 mAnimSpeed;
    float mEndY = 0.0f;
    float mMaxY = 0.0f;
};

} // namespace Corvane::Kit
