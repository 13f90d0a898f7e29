#include "game/table/EventManager.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <string>

namespace {

std::string Key(int key) {
    return std::to_string(key);
}

} // namespace

void EventManager::Register(int key, EventMgr eventMgr) {
    auto it = EventListerDict.find(key);
    if (it == EventListerDict.end()) {
        EventListerDict.emplace(key, std::move(eventMgr));
        return;
    }
    if (it->second.IsAlive()) {
        engine::Log::Error("Key:" + Key(key) + "已存在！");
        return;
    }
    // The dispatcher outlives scenes: a code still held by a manager of a scene that has ended goes to
    // the new scene's manager instead of refusing it and calling into the dead one.
    engine::Log::Info("Key:" + Key(key) + " was held by a handler whose object is gone; replaced");
    it->second = std::move(eventMgr);
}

void EventManager::UnRegister(int key) {
    if (EventListerDict.erase(key) > 0) {
        engine::Log::Info("移除事件：" + Key(key));
    } else {
        engine::Log::Error("Key:" + Key(key) + "不存在！");
    }
}

void EventManager::ClearAll() {
    EventListerDict.clear();
    engine::Log::Info("清空注册事件！");
}

bool EventManager::IsRegisterName(int key) {
    auto it = EventListerDict.find(key);
    if (it != EventListerDict.end() && it->second.IsAlive()) {
        engine::Log::Info("事件：" + Key(key) + "已注册！");
        return true;
    }
    engine::Log::Info("事件：" + Key(key) + "未注册！");
    return false;
}

bool EventManager::IsRegisterFunc(const EventMgr& eventMgr) {
    const bool found = std::any_of(EventListerDict.begin(), EventListerDict.end(), [&](const auto& entry) {
        return entry.second.IsAlive() && entry.second == eventMgr;
    });
    engine::Log::Info(found ? "事件已注册！" : "事件未注册！");
    return found;
}

void EventManager::Invoke(int key, const EventMgr::Param& param) {
    if (IsPause) {
        engine::Log::Error("所有事件已暂停！");
        return;
    }
    auto it = EventListerDict.find(key);
    if (it == EventListerDict.end() || !it->second.IsAlive()) {
        engine::Log::Error("事件：" + Key(key) + "未注册！");
        return;
    }
    // A copy, so that a handler that unregisters its own code does not pull itself from under the call.
    const EventMgr handler = it->second;
    handler(param);
}
