/*
 * Sets dataName and hands itself to ZodiacData before Init() runs.
 */
#include "game/state/DownloadZodiacData.h"

#include "game/state/ZodiacData.h"

void DownloadZodiacData::Start() {
    dataName = "zodiac";
    ZodiacData::Instance().SetZodiacTable(this);
    Init();
}
