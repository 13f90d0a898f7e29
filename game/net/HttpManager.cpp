/*
 * Stands in for the game-server client: each request method writes one information line to the log
 * and returns, so callers get neither an answer nor an error to wait for.
 */
#include "game/net/HttpManager.h"

#include "engine/base/Log.h"

#include <string>

HttpManager& HttpManager::Instance() {
    static HttpManager instance;
    return instance;
}

void HttpManager::InitDataAsync() {
    engine::Log::Info("HttpManager.InitDataAsync: the game server client is not built yet");
}

void HttpManager::InitMarqueeDataAsync() {
    engine::Log::Info("HttpManager.InitMarqueeDataAsync: the game server client is not built yet");
}

void HttpManager::InitActivityDataAsync() {
    engine::Log::Info("HttpManager.InitActivityDataAsync: the game server client is not built yet");
}

void HttpManager::InitSimpleBind(std::string_view type, std::string_view appId, std::string_view userId) {
    // The views are copied into strings because they cannot be joined to a std::string with +.
    engine::Log::Info("HttpManager.InitSimpleBind(" + std::string(type) + ", " + std::string(appId) + ", " +
                      std::string(userId) + "): the game server client is not built yet");
}
