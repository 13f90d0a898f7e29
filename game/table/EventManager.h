#pragma once

#include "game/table/IEventMgr.h"

#include <map>

/// The table's game event dispatcher (Velmoor::eventManager): lives for the whole process, so handlers
/// registered by one scene's managers outlive that scene. A handler whose target has been destroyed counts
/// as absent: a new scene's manager may take its code, and events for it are dropped with a log line.
/// Handler failures propagate to the code that raised the event. Main thread only.
class EventManager : public IEventMgr {
public:
    EventManager() = default;

    /// Stores the handler; a code with a live handler keeps it and logs "Key:<key>已存在！" as an error.
    void Register(int key, EventMgr eventMgr) override;
    /// Removes the handler, logging "移除事件：<key>"; an unknown code logs "Key:<key>不存在！" as an error.
    void UnRegister(int key) override;
    /// Removes every handler, logging "清空注册事件！".
    void ClearAll() override;
    /// Logs "事件：<key>已注册！" or "事件：<key>未注册！" and answers accordingly.
    bool IsRegisterName(int key) override;
    /// Logs "事件已注册！" or "事件未注册！" and answers accordingly.
    bool IsRegisterFunc(const EventMgr& eventMgr) override;
    /// While paused logs "所有事件已暂停！" and delivers nothing; a code without a live handler logs
    /// "事件：<key>未注册！" as an error.
    void Invoke(int key, const EventMgr::Param& param) override;

    /// Code to its handler.
    std::map<int, EventMgr> EventListerDict;
    /// When true, Invoke delivers nothing.
    bool IsPause = false;
};
