#pragma once

// The asset generators compare what they write with the shipped files byte for byte, so they cannot use
// the C library's sine, whose last bits differ between versions: this one is plain arithmetic that every
// build computes alike (with fused multiply-adds off).

namespace toolmath {

inline constexpr double kTwoPi = 6.283185307179586;

/// The largest whole number not above x.
inline double Floor(double x) {
    const auto i = static_cast<long long>(x);
    return static_cast<double>(x < static_cast<double>(i) ? i - 1 : i);
}

/// sin(2·pi·turns): folded onto a quarter wave, then a Taylor series to x^11.
inline double Sine(double turns) {
    double x = turns - Floor(turns);
    if (x >= 0.5) {
        x -= 1.0;
    }
    if (x > 0.25) {
        x = 0.5 - x;
    } else if (x < -0.25) {
        x = -0.5 - x;
    }
    const double y = kTwoPi * x;
    const double y2 = y * y;
    return y *
           (1.0 - y2 / 6.0 * (1.0 - y2 / 20.0 * (1.0 - y2 / 42.0 * (1.0 - y2 / 72.0 * (1.0 - y2 / 110.0)))));
}

} // namespace toolmath
