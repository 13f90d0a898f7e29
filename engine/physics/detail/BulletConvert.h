#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

namespace engine {

// The engine's vectors and quaternions use the same component order and the same rotation algebra as
// Bullet's (v' = q v q*), so values cross over unchanged; the left-handed reading of the world is a matter
// of how it is drawn, not of the numbers.

inline btVector3 ToBullet(const Vector3& v) {
    return {v.x, v.y, v.z};
}
inline Vector3 FromBullet(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBullet(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quaternion FromBullet(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}

/// The Bullet transform of a pose whose origin sits `offset` (in the rotated frame) away from `position`.
inline btTransform ToBulletPose(const Vector3& position, const Quaternion& rotation, const Vector3& offset) {
    btQuaternion q = ToBullet(rotation);
    btVector3 origin = ToBullet(position);
    if (offset.x != 0.0f || offset.y != 0.0f || offset.z != 0.0f) {
        origin += quatRotate(q, ToBullet(offset));
    }
    return btTransform(q, origin);
}

} // namespace engine
