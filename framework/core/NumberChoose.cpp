/*
 * Keeps the full range in one list and draws from a copy of it, removing each number as it is
 * drawn and copying the range again once the copy is empty.
 */
#include "framework/core/NumberChoose.h"

#include "engine/base/Random.h"

namespace Corvane {

void NumberChoose::SetData(int pStart, int pEnd) {
    mOriginData.Clear();
    // The counter is wider than int, so a range ending at INT_MAX still ends the loop.
    for (long long number = pStart; number <= pEnd; ++number) {
        mOriginData.Add(static_cast<int>(number));
    }
    ResetPickedData();
}

int NumberChoose::CirclePick() {
    if (mPickedData.Empty()) {
        ResetPickedData();
    }
    if (mPickedData.Empty()) {
        return -1;
    }
    const int index = engine::Random::Global().Range(0, static_cast<int>(mPickedData.Count()));
    const int number = mPickedData.Get(static_cast<std::size_t>(index));
    mPickedData.RemoveAt(static_cast<std::size_t>(index));
    return number;
}

void NumberChoose::ResetPickedData() {
    mPickedData = mOriginData;
}

} // namespace Corvane
