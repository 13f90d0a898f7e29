#include "engine/math/Quaternion.h"

#include "engine/math/Mathf.h"

#include <cmath>

namespace engine {

Quaternion Quaternion::AngleAxis(float degrees, const Vector3& axis) {
    Vector3 n = axis.Normalized();
    float half = degrees * Mathf::kDeg2Rad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    return AngleAxis(yDeg, Vector3::Up()) * AngleAxis(xDeg, Vector3::Right()) *
           AngleAxis(zDeg, Vector3::Forward());
}

Quaternion Quaternion::Normalized() const {
    float len = std::sqrt(x * x + y * y + z * z + w * w);
    if (len < 1e-9f) {
        return Identity();
    }
    return {x / len, y / len, z / len, w / len};
}

Quaternion Quaternion::operator*(const Quaternion& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
            w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vector3 Quaternion::operator*(const Vector3& v) const {
    // v' = v + 2w(q x v) + 2 q x (q x v)
    Vector3 q{x, y, z};
    Vector3 t = Vector3::Cross(q, v) * 2.0f;
    return v + t * w + Vector3::Cross(q, t);
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& bIn, float t) {
    t = Mathf::Clamp01(t);
    Quaternion b = bIn;
    float cosTheta = Dot(a, b);
    if (cosTheta < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        cosTheta = -cosTheta;
    }
    if (cosTheta > 0.9995f) {
        Quaternion r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                     a.w + (b.w - a.w) * t};
        return r.Normalized();
    }
    float theta = std::acos(cosTheta);
    float sinTheta = std::sin(theta);
    float wa = std::sin((1.0f - t) * theta) / sinTheta;
    float wb = std::sin(t * theta) / sinTheta;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    // acos of the dot product loses small angles: a float dot just under 1 (a rotation with itself) reads
    // as several hundredths of a degree, and one a thousandth of a degree away reads as 1. Half the angle
    // between the unit quaternions is atan2(|a - b|, |a + b|), which keeps its precision down to 0.
    const Quaternion p = a.Normalized();
    Quaternion q = b.Normalized();
    if (Dot(p, q) < 0.0f) {
        q = Quaternion(-q.x, -q.y, -q.z, -q.w); // the same rotation, on p's side
    }
    const auto length = [](double x, double y, double z, double w) {
        return std::sqrt(x * x + y * y + z * z + w * w);
    };
    const double apart = length(double(p.x) - q.x, double(p.y) - q.y, double(p.z) - q.z, double(p.w) - q.w);
    const double together =
        length(double(p.x) + q.x, double(p.y) + q.y, double(p.z) + q.z, double(p.w) + q.w);
    return static_cast<float>(4.0 * std::atan2(apart, together) * (180.0 / 3.14159265358979323846));
}

Vector3 Quaternion::EulerAngles() const {
    // For q = Ry * Rx * Rz the rotation matrix gives m12 = -sin(x); the other angles follow from the
    // third row/second column. Near the poles (x = +-90) z is folded into y.
    Quaternion q = Normalized();
    float sinX = 2.0f * (q.w * q.x - q.y * q.z);
    float ax;
    float ay;
    float az;
    if (std::fabs(sinX) >= 0.99999f) {
        ax = std::copysign(90.0f, sinX);
        ay = std::atan2(2.0f * (q.w * q.y - q.x * q.z), 1.0f - 2.0f * (q.y * q.y + q.z * q.z)) *
             Mathf::kRad2Deg;
        az = 0.0f;
    } else {
        ax = std::asin(sinX) * Mathf::kRad2Deg;
        ay = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y)) *
             Mathf::kRad2Deg;
        az = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z)) *
             Mathf::kRad2Deg;
    }
    auto wrap360 = [](float a) {
        float r = std::fmod(a, 360.0f);
        if (r < 0.0f) {
            r += 360.0f;
        }
        if (r >= 359.9995f) {
            r = 0.0f;
        }
        return r;
    };
    return {wrap360(ax), wrap360(ay), wrap360(az)};
}

} // namespace engine
