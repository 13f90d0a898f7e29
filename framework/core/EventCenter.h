#pragma once

#include "framework/core/ActionDo.h"
#include "framework/core/GameElement.h"

#include <any>
#include <array>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Corvane {

/// The loosely typed arguments of one dispatch; each element must hold exactly the value type of the
/// matching callback argument (a std::string, not a const char*).
using EventArgs = std::vector<std::any>;

/// One table of integer-keyed events. Each id holds an ordered list of callbacks of one shape; dispatching
/// runs them synchronously in registration order. Main thread only.
class EventCenter {
public:
    /// The table of an element, created empty on first request. Holders keep a table alive after
    /// ClearData, but it is no longer the element's table.
    static std::shared_ptr<EventCenter> Get(GameElement pElement);
    /// Clears every table and forgets them, so the next Get makes new ones.
    static void ClearData();

    /// Appends a callback to the id's list. A callback whose shape differs from the callbacks already
    /// listed is ignored, as is an empty one; the same callback added twice runs twice.
    template <typename R, typename... Args> void Add(int pId, const Callback<R, Args...>& pCallback) {
        Entry entry{pCallback.Identity(), [pCallback](const EventArgs& args) -> std::any {
                        return Invoke(pCallback, args, std::index_sequence_for<Args...>{});
                    }};
        AddEntry(pId, ShapeOf<R, Args...>(), pCallback ? &entry : nullptr);
    }
    /// Removes the last occurrence of the callback when the id's list has its shape; the id stays known.
    template <typename R, typename... Args> void Remove(int pId, const Callback<R, Args...>& pCallback) {
        RemoveEntry(pId, ShapeOf<R, Args...>(), pCallback.Identity());
    }
    /// Forgets the id and all its callbacks.
    void Delete(int pId);
    /// Runs the id's callbacks with these arguments; nothing when the id has none. Arguments that do not
    /// fit the callbacks' shape are a programming error: nothing runs.
    void Dispatch(int pId, const EventArgs& pArgs = {});
    /// Like Dispatch, and returns the result of the last callback run: nothing when no callback ran or the
    /// callbacks return nothing. Callbacks returning another type than T are a programming error.
    template <typename T> std::optional<T> Dispatch(int pId, const EventArgs& pArgs = {}) {
        std::any result = Run(pId, pArgs, &typeid(T));
        if (!result.has_value()) {
            return std::nullopt;
        }
        return std::any_cast<T>(std::move(result));
    }
    /// Forgets every id of this table.
    void Clear();

private:
    static constexpr std::size_t kMaxArguments = 3;

    struct Shape {
        const std::type_info* signature;
        const std::type_info* result;
        std::size_t arity;
        std::array<const std::type_info*, kMaxArguments> arguments;
    };
    struct Entry {
        CallbackIdentity identity;
        std::function<std::any(const EventArgs&)> invoke;
    };
    // Lists are immutable once shared, so a dispatch runs the callbacks registered when it started
    // even if one of them adds or removes callbacks of the same id.
    struct CallbackList {
        const Shape* shape = nullptr;
        std::shared_ptr<const std::vector<Entry>> entries;
    };

    template <typename R, typename... Args> static const Shape& ShapeOf() {
        static const Shape sShape{&typeid(R(Args...)), &typeid(R), sizeof...(Args), {&typeid(Args)...}};
        return sShape;
    }
    template <typename R, typename... Args, std::size_t... I>
    static std::any Invoke(const Callback<R, Args...>& callback, const EventArgs& args,
                           std::index_sequence<I...>) {
        if constexpr (std::is_void_v<R>) {
            callback(std::any_cast<const Args&>(args[I])...);
            return {};
        } else {
            return callback(std::any_cast<const Args&>(args[I])...);
        }
    }

    void AddEntry(int pId, const Shape& shape, const Entry* entry);
    void RemoveEntry(int pId, const Shape& shape, const CallbackIdentity& identity);
    std::any Run(int pId, const EventArgs& pArgs, const std::type_info* wantedResult);

    // Reached through a function so that tables may be used from static initialisers.
    static std::map<GameElement, std::shared_ptr<EventCenter>>& Tables();

    std::unordered_map<int, CallbackList> mEventPool;
};

} // namespace Corvane
