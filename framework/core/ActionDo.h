#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace Corvane {

/// What makes two callbacks "the same" for removal: the bound object and the code it runs. A callback
/// made from a lambda or functor has an identity of its own that its copies share.
struct CallbackIdentity {
    const void* target = nullptr;
    std::uintptr_t code = 0;

    bool operator==(const CallbackIdentity&) const = default;
};

/// A callable with a comparable identity, so that a listener can take back exactly what it registered
/// (std::function alone cannot be compared). Arguments are taken by value: they travel through the event
/// center as loosely typed values, and a shape is the exact list of those value types plus the result.
template <typename R, typename... Args> class Callback {
    static_assert(sizeof...(Args) <= 3, "callbacks take at most three arguments");
    static_assert((!std::is_reference_v<Args> && ...), "callback arguments are values");

public:
    /// An empty callback (the absent one).
    Callback() = default;
    /// The empty callback, so that nullptr can stand for "no callback".
    Callback(std::nullptr_t) {} // NOLINT(google-explicit-constructor)
    /// Wraps a free or static function; every wrap of the same function is the same callback.
    Callback(R (*function)(Args...)) // NOLINT(google-explicit-constructor)
        : mFunction(function), mIdentity{nullptr, reinterpret_cast<std::uintptr_t>(function)} {
        if (function == nullptr) {
            *this = Callback();
        }
    }
    /// Wraps a lambda or functor; this callback and its copies are one callback, other wraps are not.
    template <typename F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, Callback> && !std::is_pointer_v<std::decay_t<F>> &&
             std::is_invocable_r_v<R, F&, Args...>)
        Callback(F&& function) // NOLINT(google-explicit-constructor)
        : mFunction(std::forward<F>(function)), mIdentity{&sLambdaKind, NextLambdaId()} {}

    /// Binds a member function to an object; every bind of the same method to the same object is the same
    /// callback. The object must outlive its registrations.
    template <auto Method, typename C> static Callback Bind(C* target) {
        static_assert(std::is_member_function_pointer_v<decltype(Method)>);
        static_assert(std::is_invocable_v<decltype(Method), C*, Args...>);
        Callback callback;
        if (target == nullptr) {
            return callback;
        }
        callback.mFunction = [target](Args... args) -> R {
            if constexpr (std::is_void_v<R>) {
                std::invoke(Method, target, std::move(args)...);
            } else {
                return std::invoke(Method, target, std::move(args)...);
            }
        };
        callback.mIdentity = {target, reinterpret_cast<std::uintptr_t>(&MethodTag<Method>::sTag)};
        return callback;
    }

    /// Runs the callback; it must not be empty.
    R operator()(Args... args) const { return mFunction(std::move(args)...); }
    /// False for the empty callback.
    explicit operator bool() const { return static_cast<bool>(mFunction); }
    /// Same identity (see the constructors); two empty callbacks are equal.
    bool operator==(const Callback& other) const { return mIdentity == other.mIdentity; }
    /// What Remove compares.
    const CallbackIdentity& Identity() const { return mIdentity; }

private:
    template <auto Method> struct MethodTag { static inline const char sTag = 0; };
    static inline const char sLambdaKind = 0;

    static std::uintptr_t NextLambdaId() {
        static std::atomic<std::uintptr_t> sNext{1};
        return sNext.fetch_add(1, std::memory_order_relaxed);
    }

    std::function<R(Args...)> mFunction;
    CallbackIdentity mIdentity;
};

namespace detail {
template <typename Sequence, typename... Ts> struct FuncCallbackOf;

// The result comes last, as in the delegate names; the rest are the arguments.
template <std::size_t... I, typename... Ts> struct FuncCallbackOf<std::index_sequence<I...>, Ts...> {
    using Types = std::tuple<Ts...>;
    using type = Callback<std::tuple_element_t<sizeof...(Ts) - 1, Types>, std::tuple_element_t<I, Types>...>;
};
} // namespace detail

/// The callback shapes of the framework: EventCallback<> takes nothing, EventCallback<T1, T2> two
/// arguments; FuncCallback<TResult> returns a TResult, FuncCallback<T, TResult> takes one argument too.
class ActionDo {
public:
    template <typename... TArgs> using EventCallback = Callback<void, TArgs...>;

    template <typename... TArgsThenResult>
    using FuncCallback =
        typename detail::FuncCallbackOf<std::make_index_sequence<sizeof...(TArgsThenResult) - 1>,
                                        TArgsThenResult...>::type;
};

} // namespace Corvane
