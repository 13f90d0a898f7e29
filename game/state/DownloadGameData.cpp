/*
 * Sets dataName and hands itself to SingleData before Init() runs.
 */
#include "game/state/DownloadGameData.h"

#include "game/state/SingleData.h"

void DownloadGameData::Start() {
    dataName = "slot";
    SingleData::Instance().SetSlotTable(this);
    Init();
}
