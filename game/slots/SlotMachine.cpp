/*
 * Scrolls a column of items down by a fixed step per frame and puts those that pass the bottom
 * back on top. Run and Stop set the state that Update acts on: it scrolls while Running, and in
 * Stop it aligns one item to y = 0 and passes it to RollEnd. The end of the shake leads to
 * SlotsAnimEnd, which makes the reel idle again and reports to the owner.
 */
#include "game/slots/SlotMachine.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/core/TLogger.h"
#include "game/slots/SlotAnimHelper.h"

#include <exception>
#include <string>

namespace Corvane::Kit {

void SlotMachine::Awake() {
    mAnimSpeed = {0.0f, mSpeed};
    mTotalShowLength = static_cast<int>(mShowSprites.size());
    // The picture count and the random range must be set before CreateDisplayRect, whose first
    // fill draws through GetSprite.
    mRandomObj.SetData(0, mTotalShowLength - 1);
    mState = SlotsState::Suspend;
    CreateDisplayRect();
}

void SlotMachine::CreateDisplayRect() {
    engine::SceneObject* parent = mItemParent.Get(Object());
    engine::SceneObject* item = mDefaultItem.Get(Object());
    if (parent == nullptr || item == nullptr) {
        TLogger::Warning("SlotMachine on \"" + Object().Name() + "\" has no item parent or item template");
        return;
    }
    const engine::Vector2 start = engine::RectTransform::Of(*item).AnchoredPosition();
    engine::Engine& engine = GetEngine();
    for (int i = 0; i < mItemCount; ++i) {
        engine::SceneObject* copy = engine.Instantiate(*item, parent);
        copy->SetName("SlotsItem" + std::to_string(i + 1));
        engine::RectTransform& rect = engine::RectTransform::Of(*copy);
        rect.SetAnchoredPosition(start + engine::Vector2(0.0f, static_cast<float>(i) * mItemDistance));
        mAllItems.emplace_back(&rect);
    }
    mEndY = -2.0f * mItemDistance;
    engine.Destroy(item);
    FillAllSprite();
}

void SlotMachine::FillAllSprite() {
    for (const engine::Handle<engine::RectTransform>& item : mAllItems) {
        if (item) {
            if (engine::Image* image = item->Object().GetComponent<engine::Image>()) {
                image->SetPicture(GetSprite());
            }
        }
    }
}

std::string SlotMachine::GetSprite() {
    if (mTotalShowLength == 0) {
        return {};
    }
    if (mIsRandom) {
        return mShowSprites[static_cast<size_t>(mRandomObj.CirclePick())];
    }
    const std::string& sprite = mShowSprites[static_cast<size_t>(mGenIndex)];
    mGenIndex = (mGenIndex + 1) % mTotalShowLength;
    return sprite;
}

void SlotMachine::Run() {
    if (mState != SlotsState::Suspend) {
        Complete(0, -1);
        return;
    }
    FillAllSprite();
    // Set before the answer, so that the callback may already call Stop.
    mState = SlotsState::Running;
    Complete(0, 0);
}

void SlotMachine::Stop(int pIndex) {
    if (mState != SlotsState::Running || pIndex < 0 || pIndex >= mTotalShowLength) {
        Complete(1, -1);
        return;
    }
    mResultSprite = mShowSprites[static_cast<size_t>(pIndex)];
    mState = SlotsState::Stop;
}

void SlotMachine::MoveItems(float distance) {
    mMaxY = 0.0f;
    for (const engine::Handle<engine::RectTransform>& item : mAllItems) {
        if (item) {
            const engine::Vector2 position = item->AnchoredPosition() - engine::Vector2(0.0f, distance);
            item->SetAnchoredPosition(position);
            mMaxY = std::max(mMaxY, position.y);
        }
    }
    // A second pass, because the top is known only after all items have moved. With five items 100
    // apart from y = 0 and a speed of 45, the first is at -225 after five frames, past mEndY of
    // -200; the top is 175, so it goes to 275 and the spacing holds.
    for (const engine::Handle<engine::RectTransform>& item : mAllItems) {
        if (item && item->AnchoredPosition().y <= mEndY) {
            item->SetAnchoredPosition({0.0f, mMaxY + mItemDistance});
        }
    }
}

void SlotMachine::Update() {
    if (mState == SlotsState::Running) {
        MoveItems(mAnimSpeed.y);
        return;
    }
    if (mState != SlotsState::Stop) {
        return;
    }
    // Set before RollEnd: with no items to shake, the callback runs inside that call, and a later
    // write would overwrite its Suspend.
    mState = SlotsState::StopAnim;
    // The lowest item at or above the line lands on it; of equals, the last.
    int stopIndex = 0;
    float distance = 0.0f;
    bool found = false;
    for (size_t i = 0; i < mAllItems.size(); ++i) {
        if (!mAllItems[i]) {
            continue;
        }
        const float y = mAllItems[i]->AnchoredPosition().y;
        if (y >= 0.0f && (!found || y <= distance)) {
            found = true;
            distance = y;
            stopIndex = static_cast<int>(i);
        }
    }
    // With items at 275, -125, -25, 75 and 175 the distance is 75, which brings the fourth item to
    // exactly 0. This comes before RollEnd because the shake takes the current positions as rest.
    MoveItems(distance);
    RollEnd(stopIndex, distance);
}

void SlotMachine::RollEnd(int pStopedIndex, float pMinY) {
    if (pStopedIndex >= 0 && pStopedIndex < static_cast<int>(mAllItems.size())) {
        if (const engine::Handle<engine::RectTransform>& item =
                mAllItems[static_cast<size_t>(pStopedIndex)]) {
            if (engine::Image* image = item->Object().GetComponent<engine::Image>()) {
                image->SetPicture(mResultSprite);
            }
        }
    }
    // The reel may be destroyed before the shake ends; the handle is then empty and the callback
    // does nothing.
    engine::Handle<SlotMachine> self(this);
    SlotAnimHelper::Shake(mAllItems, pStopedIndex, pMinY, [self] {
        if (self) {
            self->SlotsAnimEnd();
        }
    });
}

void SlotMachine::SlotsAnimEnd() {
    // Idle before reporting, so the callback can start the next Run straight away; in the other
    // order that Run would be refused.
    mState = SlotsState::Suspend;
    Complete(1, 0);
}

void SlotMachine::Complete(int pMode, int pCode) {
    if (!mCallback) {
        return;
    }
    try {
        mCallback(pMode, pCode);
    } catch (const std::exception& ex) {
        TLogger::LogEx(ex, "");
    }
}

} // namespace Corvane::Kit
