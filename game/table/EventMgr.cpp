/*
 * Calls a bound method only while its target lives, compares handlers, and reads an event's first
 * argument as an int. Calls and liveness share one check, so a dead target is never entered.
 */
#include "game/table/EventMgr.h"

#include "engine/base/Log.h"

#include <string>

bool EventMgr::operator()(const Param& param) const {
    if (!IsAlive()) {
        return false;
    }
    mBinding->Call(param);
    return true;
}

bool EventMgr::IsAlive() const {
    // A default weak_ptr also reports expired, so mTracked is what keeps handlers of plain objects
    // alive.
    return mBinding != nullptr && !(mTracked && mToken.expired());
}

bool EventMgr::operator==(const EventMgr& other) const {
    // Two unbound handlers are equal; an unbound one never equals a bound one.
    if (mBinding == nullptr || other.mBinding == nullptr) {
        return mBinding == other.mBinding;
    }
    return mBinding->Same(*other.mBinding);
}

int EventMgr::FirstInt(const Param& param, int key) {
    if (!param.empty()) {
        const std::any& first = param.front();
        // any_cast matches the exact stored type, hence one attempt per type; an unsigned value
        // falls through to 0.
        if (const int* value = std::any_cast<int>(&first)) {
            return *value;
        }
        if (const long* value = std::any_cast<long>(&first)) {
            return static_cast<int>(*value);
        }
        if (const float* value = std::any_cast<float>(&first)) {
            return static_cast<int>(*value);
        }
        if (const double* value = std::any_cast<double>(&first)) {
            // Truncates toward zero, so 2.9 gives 2.
            return static_cast<int>(*value);
        }
    }
    engine::Log::Error("事件：" + std::to_string(key) +
                       " needs an integer as its first argument; counted as 0");
    return 0;
}
