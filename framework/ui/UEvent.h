#pragma once

#include "framework/core/ActionDo.h"
#include "framework/core/EventCenter.h"
#include "framework/core/GameElement.h"

#include <map>
#include <optional>
#include <typeindex>

namespace Corvane {

/// A view's events on the framework's event centre (the Module table). Each view type gets its own block
/// of ten ids, base 2000 + a running count, and its events 0 to 8 map to base + event. Main thread only.
class UEvent {
public:
    /// The highest event number a view may use.
    static constexpr int kMaxEvent = 8;

    /// The centre id of event pEvent of the owning type; the type's block is made on first use.
    int GenEventId(int pEvent);
    /// Registers the callback under the owner's event pEventId; ids above kMaxEvent are refused with the
    /// error "UI Event Id Must Less Then 10".
    template <typename... Args> void Add(int pEventId, const Callback<void, Args...>& pCallback) {
        if (!Accepts(pEventId)) {
            return;
        }
        EventCenter::Get(GameElement::Module)->Add(GenEventId(pEventId), pCallback);
    }
    /// Removes every registration of the owner's events.
    void Remove();
    /// The owner becomes the type of pView (its dynamic type).
    template <typename T> void SetOwer(const T& pView) { mOwer = std::type_index(typeid(pView)); }
    /// The owning type, nothing before SetOwer.
    const std::optional<std::type_index>& Ower() const { return mOwer; }

    /// Forgets every type's block (a new program run starts the count again).
    static void ClearData();

private:
    static bool Accepts(int pEventId);

    static inline std::map<std::type_index, int> sEventId;
    static inline int sCurCount = 0;
    std::optional<std::type_index> mOwer;
};

} // namespace Corvane
