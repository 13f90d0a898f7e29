/*
 * Answers each activity-button request with a log line and changes no state, so the calls need no
 * particular order.
 */
#include "game/ui/ActivityManager.h"

#include "engine/base/Log.h"

#include <string>

void ActivityManager::SetActivityState(bool isShow) {
    engine::Log::Info(std::string("ActivityManager.SetActivityState(") + (isShow ? "true" : "false") +
                      "): the activity button is not built yet");
}

void ActivityManager::UpdateProessData() {
    engine::Log::Info("ActivityManager.UpdateProessData: the activity button is not built yet");
}
