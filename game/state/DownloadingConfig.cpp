/*
 * Sets dataName and hands itself to ConfigData before Init() runs.
 */
#include "game/state/DownloadingConfig.h"

#include "game/state/ConfigData.h"

void DownloadingConfig::Start() {
    dataName = "config";
    ConfigData::Instance().SetConfigTable(this);
    Init();
}
