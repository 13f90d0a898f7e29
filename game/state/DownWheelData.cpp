/*
 * Sets dataName and hands itself to WheelData before Init() runs.
 */
#include "game/state/DownWheelData.h"

#include "game/state/WheelData.h"

void DownWheelData::Start() {
    dataName = "wheel";
    WheelData::Instance().SetWheelTable(this);
    Init();
}
