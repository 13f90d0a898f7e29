/*
 * Adds box hits and slot spins to one tally held in memory and created on first use.
 */
#include "game/table/PlayLog.h"

PlayLog& PlayLog::Instance() {
    static PlayLog log;
    return log;
}

void PlayLog::RecordBoxHit(int index) {
    if (index < 0 || index >= static_cast<int>(BoxTable::kMaxBoxes)) {
        return;
    }
    const auto i = static_cast<size_t>(index);
    // Counter 4 on an empty list grows it to five entries, the new ones 0.
    if (mTally.boxHits.size() <= i) {
        mTally.boxHits.resize(i + 1);
    }
    mTally.boxHits[i]++;
}

void PlayLog::RecordSpin(const std::vector<int>& hand) {
    mTally.spins++;
    std::string key;
    for (int code : hand) {
        key += (key.empty() ? "" : "-") + std::to_string(code);
    }
    mTally.hands[key]++;
}
