/*
 * Writes one log line on start and does nothing else.
 */
#include "game/ui/NoticeManager.h"

#include "engine/base/Log.h"

void NoticeManager::Start() {
    engine::Log::Info("NoticeManager.Start: the notice marquee is not built yet");
}
