#pragma once

#include <cstdint>

/// Holder of the small enumerations that the table code passes around; never instantiated.
class Emun {
public:
    Emun() = delete;

    /// How a small ball enters play. The second member is spelled with the digit zero.
    enum class SmallBallDropType : int32_t { MANUAL = 0, AUT0 = 1 };
    /// How a big ball enters play; an automatic one starts at the spray point and may become a zodiac ball.
    enum class BigBallDropType : int32_t { MANUAL = 0, AUT0 = 1 };
    /// Kind of a prize handed to the popup manager; only INTEGRAL (lottery), DOLLAR and GC are credited.
    enum class AwardType : int32_t {
        INTEGRAL = 0,
        DOLLAR = 1,
        GC = 2,
        SMALLBALL = 3,
        BIGBALL = 4,
        ZODIAC = 5,
        JP = 6
    };
};
