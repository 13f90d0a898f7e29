/*
 * Counts table events in one process-wide tally, ignoring box indices out of range.
 */
#include "game/table/PlayLog.h"

PlayLog& PlayLog::Instance() {
    static PlayLog log;
    return log;
}

void PlayLog::RecordBoxHit(int index) {
    if (index >= 0 && index < static_cast<int>(mTally.boxHits.size())) {
        mTally.boxHits[static_cast<size_t>(index)]++;
    }
}

void PlayLog::RecordSpin(const std::vector<int>& hand) {
    mTally.spins++;
    std::string key;
    // The separator is skipped while the key is empty: 8, 8, 8 gives "8-8-8".
    for (int code : hand) {
        key += (key.empty() ? "" : "-") + std::to_string(code);
    }
    mTally.hands[key]++;
}
