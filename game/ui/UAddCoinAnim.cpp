/*
 * Passes each label through three queues of handles: Play fills mLoading, Update moves one label
 * at a time to mRunning through TakeOne, and OnAnimOver gives a finished one to ReturnPool, which
 * parks it in mWait for GetText to reuse. Start has to run before Play, since new labels are
 * copied from the template it stores.
 */
#include "game/ui/UAddCoinAnim.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

constexpr float kRiseDelay = 0.2f;
constexpr float kRiseSeconds = 1.0f;
const Vector3 kRise{0.0f, 30.0f, 0.0f};

} // namespace

void UAddCoinAnim::Start() {
    SceneObject* label = Object().Child(0);
    if (label == nullptr) {
        Log::Warning("UAddCoinAnim on \"" + Object().Name() + "\" has no label child; amounts are not shown");
    } else {
        label->SetActive(false);
        mStartValue = label->GetTransform().LocalPosition();
        mLabel = label;
    }
    Object().SetActive(true);
}

void UAddCoinAnim::Update() {
    // The frame that starts a label ends with mGap at 1, so the eleventh frame after it is the
    // first to see 11 > 10. The count goes on while nothing waits, so a label queued after a quiet
    // spell starts at the next Update.
    if (!mLoading.empty() && mGap > kStartGap) {
        TakeOne();
        mGap = 0;
    }
    ++mGap;
}

void UAddCoinAnim::OnDisable() {
    // Each call pops one entry even when its label is gone, so the loop ends; labels still in
    // mLoading stay queued.
    while (!mRunning.empty()) {
        OnAnimOver();
    }
}

void UAddCoinAnim::Play(const std::string& msg) {
    SceneObject* t = GetText();
    if (t == nullptr) {
        return;
    }
    if (auto* text = t->GetComponent<Text>()) {
        text->SetText("+" + msg);
    }
    mLoading.emplace_back(t);
}

SceneObject* UAddCoinAnim::GetText() {
    while (!mWait.empty()) {
        SceneObject* idle = mWait.front().Get();
        mWait.pop_front();
        if (idle != nullptr) {
            return idle;
        }
    }
    if (!mLabel) {
        return nullptr;
    }
    SceneObject* copy = GetEngine().Instantiate(*mLabel, &Object());
    copy->GetTransform().SetLocalPosition(mStartValue);
    return copy;
}

void UAddCoinAnim::ReturnPool(SceneObject& t) {
    Tweens::KillAll(t);
    t.GetTransform().SetLocalPosition(mStartValue);
    t.SetActive(false);
    mWait.emplace_back(&t);
}

void UAddCoinAnim::TakeOne() {
    Handle<SceneObject> t = mLoading.front();
    mLoading.pop_front();
    if (!t) {
        return;
    }
    mRunning.push_back(t);
    t->SetActive(true);
    StartRoutine(StartAnim(t));
}

Routine UAddCoinAnim::StartAnim(Handle<SceneObject> t) {
    co_await Wait(kRiseDelay);
    if (t) {
        PlayTransAnim(*t);
        PlayGraphicAnim(*t);
    }
}

void UAddCoinAnim::PlayTransAnim(SceneObject& t) {
    Tweens::MoveLocal(t.GetTransform(), mStartValue + kRise, kRiseSeconds).OnComplete([this] {
        OnAnimOver();
    });
}

void UAddCoinAnim::PlayGraphicAnim(SceneObject& t) {
    auto* graphic = t.GetComponent<Graphic>();
    if (graphic == nullptr) {
        return;
    }
    // A reused label still has the alpha its last fade left. The fade starts from this 1, and with
    // InQuad it is still at 1 - 0.5 * 0.5 = 0.75 half a second in.
    graphic->SetAlpha(1.0f);
    Handle<Graphic> target = graphic;
    Tweens::To([target] { return target ? target->GetColor().a : 0.0f; },
               [target](float alpha) {
                   if (target) {
                       target->SetAlpha(alpha);
                   }
               },
               0.0f, kRiseSeconds)
        // Easing in keeps the amount readable for most of its rise before it fades.
        .SetEase(Ease::InQuad)
        .SetTarget(t);
}

void UAddCoinAnim::OnAnimOver() {
    if (mRunning.empty()) {
        return;
    }
    // The finished label is taken to be the front one: delay and rise time are the same for all,
    // so labels finish in the order they started.
    Handle<SceneObject> oldest = mRunning.front();
    mRunning.pop_front();
    if (oldest) {
        ReturnPool(*oldest);
    }
}
