/*
 * Builds property tweens and hands them to the engine's TweenRunner. Each factory packs its target
 * and the access to the animated value into a node; Spawn sets the duration, binds the node to an
 * object if there is one, registers it and returns a handle. Start values are read in Startup, not
 * at creation, and Apply then computes each shown value afresh from them, so steps never add up
 * rounding errors. Punches and shakes fix their way points at creation and only play them back as
 * offsets from the start value. Transform access captures the transform by reference, which is why
 * those tweens are bound to its object.
 */
#include "engine/tween/Tweens.h"

#include "engine/base/Random.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/tween/TweenNode.h"
#include "engine/tween/TweenRunner.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace engine {

namespace {

// ---- Value arithmetic -------------------------------------------------------------------------------------

template <class T> T Plus(const T& a, const T& b) {
    return a + b;
}
template <class T> T Minus(const T& a, const T& b) {
    return a - b;
}
template <class T> T Along(const T& from, const T& change, float k) {
    return from + change * k;
}
// The Color overloads are preferred to the templates above, so a ValueTween of colors works
// channel by channel, alpha included, without clamping when an ease overshoots.
Color Plus(const Color& a, const Color& b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}
Color Minus(const Color& a, const Color& b) {
    return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a};
}
Color Along(const Color& from, const Color& change, float k) {
    return {from.r + change.r * k, from.g + change.g * k, from.b + change.b * k, from.a + change.a * k};
}

// Returns a reference into `v`, so assigning to the result changes the vector; an index other than
// 0 or 1 means z.
float& Axis(Vector3& v, int axis) {
    return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}

// ---- Nodes
// --------------------------------------------------------------------------------------------------

/// A value tweened from its start to a target through a getter and a setter.
template <class T> class ValueTween final : public PropertyTween {
public:
    ValueTween(std::function<T()> getter, std::function<void(T)> setter, T to)
        : mGetter(std::move(getter)), mSetter(std::move(setter)), mTo(to) {}

private:
    // Settles the end and the change once. Starting at 2 with a target of 3, an absolute tween
    // ends at 3 (change 1) and a relative one at 5 (change 3).
    void Startup() override {
        mFrom = mGetter();
        mEnd = Config().relative ? Plus(mFrom, mTo) : mTo;
        mChange = Minus(mEnd, mFrom);
    }
    void Apply(float increments, float t) override {
        // The share of the change to show, counted over incremental loops: with start 2 and change
        // 3, halfway (eased) through the third loop k is 2 + 0.5 and the value is 9.5.
        const float k = increments + Eased(t);
        // Start plus change can miss the end by a rounding error, so the end itself is written
        // when k is exactly 1.
        mSetter(k == 1.0f ? mEnd : Along(mFrom, mChange, k));
    }

    std::function<T()> mGetter;
    std::function<void(T)> mSetter;
    T mTo;
    T mFrom{};
    T mEnd{};
    T mChange{};
};

/// A rotation of a transform, the shortest way, through Euler angles, or about its own axes.
class RotateTween final : public PropertyTween {
public:
    RotateTween(Transform& transform, bool local, Vector3 eulerTo, RotateMode mode)
        : mTransform(&transform), mLocal(local), mTo(eulerTo), mMode(mode) {}

private:
    Quaternion Read() const { return mLocal ? mTransform->LocalRotation() : mTransform->Rotation(); }
    void Write(const Quaternion& q) const {
        if (mLocal) {
            mTransform->SetLocalRotation(q);
        } else {
            mTransform->SetRotation(q);
        }
    }

    // Reads the starting rotation and prepares what the chosen mode needs in Apply; mEnd is set in
    // every mode, because Apply writes it directly at k == 1.
    void Startup() override {
        mStart = Read();
        mStartEuler = mStart.EulerAngles();
        const Vector3 endEuler = Config().relative ? mStartEuler + mTo : mTo;
        switch (mMode) {
        case RotateMode::Fast: {
            mEnd = Quaternion::Euler(endEuler);
            // The turn from start to end as an angle about an axis, so that eases may overshoot it.
            Quaternion turn = mEnd * mStart.Inverse();
            // A quaternion and its negation are the same rotation; the one with w >= 0 turns by at
            // most 180 degrees. A turn of 270 degrees has w = cos(135) = -0.707, and negated it
            // becomes 90 degrees about the opposite axis.
            if (turn.w < 0.0f) {
                turn = {-turn.x, -turn.y, -turn.z, -turn.w};
            }
            const Vector3 axis{turn.x, turn.y, turn.z};
            const float sinHalf = axis.Length();
            // The vector part's length is the sine of half the angle and w its cosine, so 0.707
            // and 0.707 give 2 * 45 = 90 degrees.
            mAngle = 2.0f * std::atan2(sinHalf, turn.w) * Mathf::kRad2Deg;
            // With almost no turn there is no axis to normalize; a fixed one avoids dividing by
            // zero, and the angle is close to 0 anyway.
            mAxis = sinHalf > 1e-7f ? axis / sinHalf : Vector3::Up();
            break;
        }
        case RotateMode::FastBeyond360:
            // The difference is taken per Euler angle and not wrapped, so going from 0 to 720
            // keeps its two full turns, which the quaternion in mEnd alone could not express.
            mChange = endEuler - mStartEuler;
            mEnd = Quaternion::Euler(endEuler);
            break;
        case RotateMode::LocalAxisAdd:
            // The angles are always added to the start rotation here; the relative setting has no
            // effect in this mode.
            mEnd = mStart * Quaternion::Euler(mTo);
            break;
        }
    }

    void Apply(float increments, float t) override {
        const float k = increments + Eased(t);
        // Also true at the first moment of the second incremental loop (1 + 0), so that loop
        // starts exactly where the first one ended.
        if (k == 1.0f) {
            Write(mEnd);
            return;
        }
        switch (mMode) {
        case RotateMode::Fast:
            // The turn was computed as end * inverse(start), so it has to stand to the left of
            // mStart; swapping the factors would turn about the object's own axes and miss the
            // end.
            Write(Quaternion::AngleAxis(mAngle * k, mAxis) * mStart);
            break;
        case RotateMode::FastBeyond360:
            Write(Quaternion::Euler(mStartEuler + mChange * k));
            break;
        case RotateMode::LocalAxisAdd:
            // The angles are scaled before they become a quaternion, so a full 360 about one axis
            // is really played although mEnd then equals the start rotation.
            Write(mStart * Quaternion::Euler(mTo * k));
            break;
        }
    }

    // Not owned. The factories bind the node to the transform's object, so the tween is dropped
    // when that object is destroyed.
    Transform* mTransform;
    bool mLocal;
    Vector3 mTo;
    RotateMode mMode;
    Quaternion mStart;
    Quaternion mEnd;
    Vector3 mStartEuler;
    Vector3 mChange;
    Vector3 mAxis;
    float mAngle = 0.0f;
};

/// Punches and shakes: offsets from the start value through fixed way points, each leg of equal length with
/// the tween's ease, the last way point being no offset at all.
class PathTween final : public PropertyTween {
public:
    /// Applies an offset to the start value.
    using Applier = std::function<void(const Vector3&)>;
    /// Reads the start value and returns how to apply offsets to it.
    using Begin = std::function<Applier()>;

    PathTween(Begin begin, std::vector<Vector3> points)
        : mBegin(std::move(begin)), mPoints(std::move(points)) {}

private:
    // The start value is captured inside the applier that mBegin returns, so mBegin must run here,
    // after any delay, and not at creation.
    void Startup() override { mApply = mBegin(); }
    // Finds the leg that `t` falls in and eases within it. The loop count is ignored, so
    // incremental loops replay the same path around the same start value. mPoints must not be
    // empty; PointCount guarantees at least two.
    void Apply(float /*increments*/, float t) override {
        if (t >= 1.0f) {
            mApply(mPoints.back());
            return;
        }
        const size_t n = mPoints.size();
        const float scaled = t * static_cast<float>(n);
        // With 4 points and t = 0.6, scaled is 2.4: leg 2 runs from point 1 to point 2 and is 0.4
        // through before easing. The first leg starts from no offset. The cap at n - 1 covers a
        // `t` just below 1 whose product rounds up to n.
        const size_t leg = std::min(static_cast<size_t>(scaled), n - 1);
        const Vector3 from = leg == 0 ? Vector3::Zero() : mPoints[leg - 1];
        mApply(from + (mPoints[leg] - from) * Eased(scaled - static_cast<float>(leg)));
    }

    Begin mBegin;
    std::vector<Vector3> mPoints;
    Applier mApply;
};

// ---- Building
// -----------------------------------------------------------------------------------------------

float Seconds(float seconds) {
    // Negative lengths become 0, and so does NaN, since it fails the comparison.
    return seconds > 0.0f ? seconds : 0.0f;
}

// Finishes the node's setup before the runner gets it. The returned handle holds only a weak
// reference, so the runner's pointer is what keeps the tween alive. `bound` may be nullptr for
// values that belong to no known object.
Tween Spawn(std::shared_ptr<PropertyTween> node, float seconds, SceneObject* bound) {
    node->Config().duration = Seconds(seconds);
    if (bound != nullptr) {
        node->Bind(*bound);
    }
    Engine::Current().Service<TweenRunner>().Add(node);
    return Tween(node);
}

template <class T>
Tween ValueTo(std::function<T()> getter, std::function<void(T)> setter, T to, float seconds,
              SceneObject* bound) {
    // Checked at creation because an empty std::function would otherwise throw only later, when
    // the node starts. The caller gets an inactive handle, on which chained settings do nothing.
    if (!getter || !setter) {
        TweenMisuse("a tween needs both a getter and a setter");
        return {};
    }
    return Spawn(std::make_shared<ValueTween<T>>(std::move(getter), std::move(setter), to), seconds, bound);
}

/// Access to one vector of a transform.
struct VectorAccess {
    std::function<Vector3()> get;
    std::function<void(Vector3)> set;
};

// These accessors hold a reference to the transform, so whatever uses them must not outlive it.
VectorAccess WorldPosition(Transform& t) {
    return {[&t] { return t.Position(); }, [&t](Vector3 v) { t.SetPosition(v); }};
}
VectorAccess LocalPosition(Transform& t) {
    return {[&t] { return t.LocalPosition(); }, [&t](Vector3 v) { t.SetLocalPosition(v); }};
}
VectorAccess LocalScale(Transform& t) {
    return {[&t] { return t.LocalScale(); }, [&t](Vector3 v) { t.SetLocalScale(v); }};
}

Tween VectorTo(Transform& t, VectorAccess access, Vector3 to, float seconds) {
    return ValueTo<Vector3>(std::move(access.get), std::move(access.set), to, seconds, &t.Object());
}

Tween AxisTo(Transform& t, VectorAccess access, int axis, float to, float seconds) {
    auto get = [get = access.get, axis] {
        Vector3 v = get();
        return Axis(v, axis);
    };
    // Reads the whole vector again at every step and replaces one component, so tweens on
    // different axes of the same transform, such as MoveX and MoveY, can run together without
    // undoing each other.
    auto set = [access, axis](float value) {
        Vector3 v = access.get();
        Axis(v, axis) = value;
        access.set(v);
    };
    return ValueTo<float>(get, set, to, seconds, &t.Object());
}

/// Number of way points of a punch or shake: about `vibrato` per second, at least two.
size_t PointCount(int vibrato, float seconds) {
    // Clamped as a float, so a negative or huge product is in range before the cast, which then
    // drops the fraction: 10 per second over 0.5 s gives 5 points, over 0.1 s the minimum of 2.
    // The minimum also keeps the n - 1 divisors below from being zero.
    return static_cast<size_t>(std::clamp(static_cast<float>(vibrato) * seconds, 2.0f, 1000.0f));
}

std::vector<Vector3> PunchPoints(Vector3 strength, float seconds, int vibrato, float elasticity) {
    const size_t n = PointCount(vibrato, seconds);
    const float back = Mathf::Clamp01(elasticity);
    std::vector<Vector3> points(n);
    // Stops one short: the last point keeps its initial value, the zero offset that brings the
    // value back to its start.
    for (size_t i = 0; i + 1 < n; ++i) {
        const float fade = 1.0f - static_cast<float>(i) / static_cast<float>(n - 1);
        points[i] = strength * (i % 2 == 0 ? fade : -back * fade);
    }
    return points;
}

// Draws its way points from the global random generator once, at creation, so each loop of a shake
// repeats the same movement.
std::vector<Vector3> ShakePoints(Vector3 strength, float seconds, int vibrato, float randomness,
                                 bool fadeOut) {
    Random& random = Random::Global();
    // Directions only span the axes that shake, so a shake about one axis always swings by its full strength.
    auto onShakingAxes = [&](Vector3 v) {
        for (int a = 0; a < 3; ++a) {
            if (Axis(strength, a) == 0.0f) {
                Axis(v, a) = 0.0f;
            }
        }
        return v;
    };
    auto randomDirection = [&] {
        for (int attempt = 0; attempt < 8; ++attempt) {
            const Vector3 v = onShakingAxes(
                {random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f)});
            // Very short vectors are drawn again rather than normalized. After eight misses the
            // diagonal of the shaking axes is used, which bounds the loop.
            if (v.Length() > 0.1f) {
                return v.Normalized();
            }
        }
        return onShakingAxes(Vector3::One()).Normalized();
    };

    const size_t n = PointCount(vibrato, seconds);
    // Maps 0..180 to 0..1: at 0 each swing exactly reverses the last one, at 90 reversal and a
    // random direction weigh the same, at 180 the direction is wholly random.
    const float mix = Mathf::Clamp(randomness, 0.0f, 180.0f) / 180.0f;
    std::vector<Vector3> points(n);
    Vector3 direction = randomDirection();
    for (size_t i = 0; i + 1 < n; ++i) {
        if (i > 0) {
            const Vector3 blended = -direction * (1.0f - mix) + randomDirection() * mix;
            // The two parts can cancel out, for example at mix 0.5 when the random direction
            // equals the current one; plain reversal is used then.
            direction = blended.Length() > 1e-3f ? blended.Normalized() : -direction;
        }
        const float fade = fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(n - 1) : 1.0f;
        // Strength is applied per axis after the direction is chosen, so axes may shake by
        // different amounts. With fadeOut and 5 points the factors are 1, 0.75, 0.5 and 0.25
        // before the final zero.
        points[i] = Vector3::Scale(direction, strength) * fade;
    }
    return points;
}

Tween PathTo(PathTween::Begin begin, std::vector<Vector3> points, float seconds, SceneObject* bound) {
    return Spawn(std::make_shared<PathTween>(std::move(begin), std::move(points)), seconds, bound);
}

/// Offsets added to a vector value.
PathTween::Begin OffsetsOf(std::function<Vector3()> getter, std::function<void(Vector3)> setter) {
    // Works in two stages: the outer function runs at the tween's startup and reads the start
    // value, the inner one sets start plus offset at each step. Offsets are thus never added to an
    // already shifted value, but changes made to the value by others meanwhile are overwritten.
    return [getter = std::move(getter), setter = std::move(setter)]() -> PathTween::Applier {
        const Vector3 start = getter();
        return [setter, start](const Vector3& offset) { setter(start + offset); };
    };
}

/// Euler offsets turning a local rotation about its own axes.
PathTween::Begin RotationOffsetsOf(Transform& t) {
    return [&t]() -> PathTween::Applier {
        const Quaternion start = t.LocalRotation();
        // Multiplying on the right turns about the object's own axes; a zero offset gives the
        // start rotation back.
        return [&t, start](const Vector3& offset) { t.SetLocalRotation(start * Quaternion::Euler(offset)); };
    };
}

Tween PunchOf(PathTween::Begin begin, Vector3 strength, float seconds, int vibrato, float elasticity,
              SceneObject* bound) {
    // Clamped before the points are made, since their number depends on the length.
    seconds = Seconds(seconds);
    return PathTo(std::move(begin), PunchPoints(strength, seconds, vibrato, elasticity), seconds, bound);
}

Tween ShakeOf(PathTween::Begin begin, float seconds, Vector3 strength, int vibrato, float randomness,
              bool fadeOut, SceneObject* bound) {
    seconds = Seconds(seconds);
    return PathTo(std::move(begin), ShakePoints(strength, seconds, vibrato, randomness, fadeOut), seconds,
                  bound);
}

} // namespace

namespace Tweens {

Tween Move(Transform& transform, Vector3 to, float seconds) {
    return VectorTo(transform, WorldPosition(transform), to, seconds);
}
Tween MoveX(Transform& transform, float to, float seconds) {
    return AxisTo(transform, WorldPosition(transform), 0, to, seconds);
}
Tween MoveY(Transform& transform, float to, float seconds) {
    return AxisTo(transform, WorldPosition(transform), 1, to, seconds);
}
Tween MoveZ(Transform& transform, float to, float seconds) {
    return AxisTo(transform, WorldPosition(transform), 2, to, seconds);
}
Tween MoveLocal(Transform& transform, Vector3 to, float seconds) {
    return VectorTo(transform, LocalPosition(transform), to, seconds);
}
Tween MoveLocalX(Transform& transform, float to, float seconds) {
    return AxisTo(transform, LocalPosition(transform), 0, to, seconds);
}
Tween MoveLocalY(Transform& transform, float to, float seconds) {
    return AxisTo(transform, LocalPosition(transform), 1, to, seconds);
}
Tween MoveLocalZ(Transform& transform, float to, float seconds) {
    return AxisTo(transform, LocalPosition(transform), 2, to, seconds);
}

// Tweens the world rotation; RotateLocal differs only in the flag that makes the node read and
// write the local one.
Tween Rotate(Transform& transform, Vector3 eulerTo, float seconds, RotateMode mode) {
    return Spawn(std::make_shared<RotateTween>(transform, false, eulerTo, mode), seconds,
                 &transform.Object());
}
Tween RotateLocal(Transform& transform, Vector3 eulerTo, float seconds, RotateMode mode) {
    return Spawn(std::make_shared<RotateTween>(transform, true, eulerTo, mode), seconds, &transform.Object());
}

Tween Scale(Transform& transform, Vector3 to, float seconds) {
    return VectorTo(transform, LocalScale(transform), to, seconds);
}
Tween Scale(Transform& transform, float to, float seconds) {
    return VectorTo(transform, LocalScale(transform), {to, to, to}, seconds);
}
Tween ScaleX(Transform& transform, float to, float seconds) {
    return AxisTo(transform, LocalScale(transform), 0, to, seconds);
}
Tween ScaleY(Transform& transform, float to, float seconds) {
    return AxisTo(transform, LocalScale(transform), 1, to, seconds);
}
Tween ScaleZ(Transform& transform, float to, float seconds) {
    return AxisTo(transform, LocalScale(transform), 2, to, seconds);
}

// Punches and shakes of a transform work on local values, so the object still follows its parent
// while they play.
Tween PunchPosition(Transform& transform, Vector3 strength, float seconds, int vibrato, float elasticity) {
    VectorAccess access = LocalPosition(transform);
    return PunchOf(OffsetsOf(std::move(access.get), std::move(access.set)), strength, seconds, vibrato,
                   elasticity, &transform.Object());
}
Tween PunchScale(Transform& transform, Vector3 strength, float seconds, int vibrato, float elasticity) {
    VectorAccess access = LocalScale(transform);
    return PunchOf(OffsetsOf(std::move(access.get), std::move(access.set)), strength, seconds, vibrato,
                   elasticity, &transform.Object());
}
Tween PunchRotation(Transform& transform, Vector3 strength, float seconds, int vibrato, float elasticity) {
    return PunchOf(RotationOffsetsOf(transform), strength, seconds, vibrato, elasticity, &transform.Object());
}
Tween ShakePosition(Transform& transform, float seconds, Vector3 strength, int vibrato, float randomness,
                    bool fadeOut) {
    VectorAccess access = LocalPosition(transform);
    return ShakeOf(OffsetsOf(std::move(access.get), std::move(access.set)), seconds, strength, vibrato,
                   randomness, fadeOut, &transform.Object());
}
Tween ShakeRotation(Transform& transform, float seconds, Vector3 strength, int vibrato, float randomness,
                    bool fadeOut) {
    return ShakeOf(RotationOffsetsOf(transform), seconds, strength, vibrato, randomness, fadeOut,
                   &transform.Object());
}

Tween Punch(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 strength,
            float seconds, int vibrato, float elasticity) {
    // Has to be checked here: OffsetsOf wraps both functions in a lambda that is never empty, so
    // nothing later would notice an empty one.
    if (!getter || !setter) {
        TweenMisuse("a tween needs both a getter and a setter");
        return {};
    }
    return PunchOf(OffsetsOf(std::move(getter), std::move(setter)), strength, seconds, vibrato, elasticity,
                   nullptr);
}
Tween Shake(std::function<Vector3()> getter, std::function<void(Vector3)> setter, float seconds,
            Vector3 strength, int vibrato, float randomness, bool fadeOut) {
    if (!getter || !setter) {
        TweenMisuse("a tween needs both a getter and a setter");
        return {};
    }
    return ShakeOf(OffsetsOf(std::move(getter), std::move(setter)), seconds, strength, vibrato, randomness,
                   fadeOut, nullptr);
}

// The To overloads bind to no object. When the getter or setter touches something that can be
// destroyed, the caller has to tie the tween to its owner with SetTarget.
Tween To(std::function<float()> getter, std::function<void(float)> setter, float to, float seconds) {
    return ValueTo(std::move(getter), std::move(setter), to, seconds, nullptr);
}
Tween To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 to, float seconds) {
    return ValueTo(std::move(getter), std::move(setter), to, seconds, nullptr);
}
Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 to, float seconds) {
    return ValueTo(std::move(getter), std::move(setter), to, seconds, nullptr);
}
Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color to, float seconds) {
    return ValueTo(std::move(getter), std::move(setter), to, seconds, nullptr);
}

int KillAll(SceneObject& object, bool complete) {
    return Engine::Current().Service<TweenRunner>().KillAll(object, complete);
}

} // namespace Tweens

} // namespace engine
