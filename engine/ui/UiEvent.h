#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace engine {

/// A list of call-backs that a widget raises (a button's click, a slider's value change). Listeners
/// added or removed while the event runs take effect from the next Invoke; a listener removed during
/// Invoke is not called.
template <class... Args> class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    UiEvent() = default;
    // Listeners are wired by code at run time and usually capture the component that added them. A
    // copied widget (Instantiate) calling into its original's targets would be a fault, so copies start
    // with no listeners, as their owners wire them again.
    UiEvent(const UiEvent& /*other*/) {}
    UiEvent& operator=(const UiEvent& /*other*/) {
        RemoveAllListeners();
        return *this;
    }

    /// Adds a call-back; returns an id for RemoveListener.
    int AddListener(Listener listener) {
        auto entry = std::make_shared<Entry>(Entry{++mLastId, std::move(listener), false});
        mEntries.push_back(entry);
        return entry->id;
    }
    void RemoveListener(int id) {
        std::erase_if(mEntries, [id](const std::shared_ptr<Entry>& e) {
            if (e->id == id) {
                e->removed = true;
                return true;
            }
            return false;
        });
    }
    void RemoveAllListeners() {
        for (auto& e : mEntries) {
            e->removed = true;
        }
        mEntries.clear();
    }
    size_t ListenerCount() const { return mEntries.size(); }

    /// Calls every listener in the order they were added.
    void Invoke(Args... args) const {
        const std::vector<std::shared_ptr<Entry>> snapshot = mEntries;
        for (const auto& e : snapshot) {
            if (!e->removed && e->listener) {
                e->listener(args...);
            }
        }
    }

private:
    struct Entry {
        int id;
        Listener listener;
        bool removed;
    };
    std::vector<std::shared_ptr<Entry>> mEntries;
    int mLastId = 0;
};

} // namespace engine
