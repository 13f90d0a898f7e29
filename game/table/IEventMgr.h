#pragma once

#include "game/table/EventMgr.h"

/// The game event dispatcher's contract: integer event codes, at most one handler per code.
class IEventMgr {
public:
    virtual ~IEventMgr() = default;

    /// Stores `eventMgr` for `key` unless the key already has a live handler (then the first one stays).
    virtual void Register(int key, EventMgr eventMgr) = 0;
    /// Removes the handler of `key`.
    virtual void UnRegister(int key) = 0;
    /// Removes every handler.
    virtual void ClearAll() = 0;
    /// Whether `key` has a handler; changes nothing.
    virtual bool IsRegisterName(int key) = 0;
    /// Whether `eventMgr` is registered under any code; changes nothing.
    virtual bool IsRegisterFunc(const EventMgr& eventMgr) = 0;
    /// Calls the handler of `key` with `param` synchronously, before returning.
    virtual void Invoke(int key, const EventMgr::Param& param) = 0;
};
