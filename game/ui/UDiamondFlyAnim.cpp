/*
 * Plays a burst in which each coin gets two overlapping moves, one to a random point and one to
 * the target. PlayAnim stores the two ends and raises the playing flag, Play starts the moves and
 * records each flight with its coin, and Complete removes the ended flights. Complete is reached
 * both from a flight's own callback and from LateUpdate, so it has to bear being called at any
 * moment of a play.
 */
#include "game/ui/UDiamondFlyAnim.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {

/// How long before its scatter move ends a coin sets off for the target.
constexpr float kFlightOverlap = 0.3f;
constexpr float kPulseScale = 1.2f;
constexpr float kPulseSeconds = 0.02f;

} // namespace

void UDiamondFlyAnim::Start() {
    mRectTrans = &RectTransform::Of(Object());
    m_AllTrans.clear();
    for (const auto& child : Object().Children()) {
        child->SetActive(false);
        m_AllTrans.emplace_back(&RectTransform::Of(*child));
    }
    mCount = static_cast<int>(m_AllTrans.size());
    if (!m_AllTrans.empty()) {
        // The last child's depth is taken for all coins, and the scatter points are placed at it.
        mZIndex = m_AllTrans.back()->Object().GetTransform().Position().z;
    }
}

void UDiamondFlyAnim::LateUpdate() {
    if (mIsPlaying) {
        Complete();
    }
}

void UDiamondFlyAnim::PlayAnim(Transform* pFrom, Transform& pTo) {
    if (mIsPlaying) {
        return;
    }
    mIsPlaying = true;
    mFrom = pFrom != nullptr ? &pFrom->Object() : &Object();
    mTo = &pTo.Object();
    Play();
}

void UDiamondFlyAnim::Play() {
    if (!mFrom || !mTo) {
        mIsPlaying = false;
        return;
    }
    // The widget must be moved first: the coins are reset to its place, and RandomLocalPos
    // scatters around its position.
    ResetPos(mFrom->GetTransform().Position());
    Random& random = GetEngine().GetRandom();
    // The target's position is read once per play, so the coins do not follow a target that moves
    // meanwhile.
    const Vector3 target = mTo->GetTransform().Position();
    for (const Handle<RectTransform>& coin : m_AllTrans) {
        if (!coin) {
            continue;
        }
        const float d1 = random.Range(0.5f, 1.0f);
        const float d2 = random.Range(0.4f, 0.6f);
        const float s = random.Range(1.0f, 1.5f);
        Transform& transform = coin->Object().GetTransform();
        const Vector3 scatter = RandomLocalPos();
        Tweens::Move(transform, scatter, d1).SetEase(Ease::OutCirc);
        Tween flight = Tweens::Move(transform, target, d2)
                           .SetEase(Ease::InCirc)
                           .SetDelay(d1 - kFlightOverlap)
                           .OnComplete([this] { Complete(); });
        transform.SetLocalScale(Vector3(s, s, s));
        mCoinTweener.emplace_back(flight, coin);
    }
    if (mCoinTweener.empty()) {
        // Without a live coin no flight would ever call back, so the play is ended here and onOver
        // still runs.
        Complete();
    }
}

Vector3 UDiamondFlyAnim::RandomLocalPos() {
    Random& random = GetEngine().GetRandom();
    const Vector3 center = GetTransform().Position();
    const float x = random.Range(-iRadius, iRadius);
    const float y = random.Range(-iRadius, iRadius);
    return Vector3(center.x + x, center.y + y, mZIndex);
}

void UDiamondFlyAnim::ResetPos(Vector3 position) {
    mCoinTweener.clear();
    GetTransform().SetPosition(position);
    for (const Handle<RectTransform>& coin : m_AllTrans) {
        if (!coin) {
            continue;
        }
        coin->SetAnchoredPosition(Vector2(0.0f, 0.0f));
        coin->Object().SetActive(true);
        coin->Object().GetTransform().SetLocalScale(Vector3::One());
    }
}

void UDiamondFlyAnim::Complete() {
    mTemp.clear();
    for (auto& running : mCoinTweener) {
        // Flights still active are gathered in mTemp and become the new list. An ended flight
        // leaves the list either way, but pulses the target only if its coin still exists.
        if (running.first.IsActive()) {
            mTemp.push_back(running);
            continue;
        }
        if (running.second) {
            running.second->Object().SetActive(false);
            PlayDest();
        }
    }
    mCoinTweener.swap(mTemp);
    if (mCoinTweener.empty() && mIsPlaying) {
        // The flag falls before the callback, so onOver may start the next play at once, and a
        // later call finds nothing to report twice.
        mIsPlaying = false;
        if (onOver) {
            onOver();
        }
    }
}

void UDiamondFlyAnim::PlayDest() {
    if (!mTo) {
        return;
    }
    Transform& to = mTo->GetTransform();
    Sequence pulse = Sequence::Create();
    pulse.Append(Tweens::Scale(to, kPulseScale, kPulseSeconds));
    // The pulse ends at scale 1 whatever the scale was before, so the target is expected to rest
    // at 1.
    pulse.Append(Tweens::Scale(to, 1.0f, kPulseSeconds));
}
