#pragma once

#include "framework/core/ExList.h"

namespace Corvane {

/// Draws the numbers of a range in random order without repetition, and starts over once all have been
/// drawn. Draws come from engine::Random::Global(), so a seeded run repeats. Main thread only.
class NumberChoose {
public:
    /// Makes pStart … pEnd (inclusive) the numbers to draw and refills the draw; empty when pStart > pEnd.
    void SetData(int pStart, int pEnd);
    /// A number not drawn since the last refill, refilling first when all were drawn; -1 when the range is
    /// empty.
    int CirclePick();
    /// Puts every number of the range back into the draw.
    void ResetPickedData();

private:
    ExList<int> mOriginData;
    ExList<int> mPickedData;
};

} // namespace Corvane
