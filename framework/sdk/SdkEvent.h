#pragma once

#include "framework/core/ActionDo.h"
#include "framework/core/TLogger.h"

#include <algorithm>
#include <cstddef>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

namespace Corvane {

/// An event of the SDK layer: listeners added and taken back by callback identity (ActionDo), raised in
/// the order added. The same callback added twice runs twice; Remove takes back its last addition. A
/// listener that throws is logged (TLogger::LogEx) and the others still run. Main thread only.
template <typename... Args> class SdkEvent {
public:
    using Listener = ActionDo::EventCallback<Args...>;

    /// Appends a listener; an empty one is ignored.
    void Add(Listener pListener) {
        if (pListener) {
            mListeners.push_back(std::move(pListener));
        }
    }
    /// Takes back the last addition of this listener; nothing when it is not listening.
    void Remove(const Listener& pListener) {
        auto it = std::find(mListeners.rbegin(), mListeners.rend(), pListener);
        if (it != mListeners.rend()) {
            mListeners.erase(std::next(it).base());
        }
    }
    /// Runs the listeners added before this call; pWhere names the raiser in the log line of a failure.
    void Invoke(std::string_view pWhere, Args... pArgs) const {
        const std::vector<Listener> listeners = mListeners;
        for (const Listener& listener : listeners) {
            try {
                listener(pArgs...);
            } catch (const std::exception& ex) {
                TLogger::LogEx(ex, std::string(pWhere) + ": a listener failed");
            }
        }
    }
    std::size_t Count() const { return mListeners.size(); }

private:
    std::vector<Listener> mListeners;
};

} // namespace Corvane
