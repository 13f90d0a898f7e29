#pragma once

#include <algorithm>
#include <cmath>

namespace engine {

/// Scalar helpers shared by the math types, tweens and game code.
struct Mathf {
    static constexpr float kPi = 3.14159265358979323846f;
    static constexpr float kDeg2Rad = kPi / 180.0f;
    static constexpr float kRad2Deg = 180.0f / kPi;
    static constexpr float kEpsilon = 1e-6f;

    static float Clamp(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }
    static int Clamp(int v, int lo, int hi) { return std::min(std::max(v, lo), hi); }
    static float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
    /// Linear interpolation, t clamped to [0, 1].
    static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    /// True when a and b differ by less than a small relative tolerance.
    static bool Approximately(float a, float b) {
        return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f);
    }
    /// Wraps an angle in degrees into [-180, 180).
    static float WrapAngle(float degrees) {
        float a = std::fmod(degrees + 180.0f, 360.0f);
        if (a < 0.0f) {
            a += 360.0f;
        }
        return a - 180.0f;
    }
    /// Shortest signed difference from angle a to angle b, in degrees, in (-180, 180]: a half turn is +180
    /// whichever way it is asked.
    static float DeltaAngle(float a, float b) {
        float d = std::fmod(b - a, 360.0f);
        if (d < 0.0f) {
            d += 360.0f; // may round up to 360 for a tiny negative difference, which the next line folds
        }
        return d > 180.0f ? d - 360.0f : d;
    }
};

} // namespace engine
