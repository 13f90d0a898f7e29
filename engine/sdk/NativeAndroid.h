#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

/// One argument of a call into the native side: text, a 32-bit or a 64-bit integer (Java's String, int
/// and long).
using NativeArg = std::variant<std::string, int32_t, int64_t>;

/// The bridge into the phone's native classes: static methods called by class and method name. The
/// native side answers on the calling thread; what it has to say later arrives as a message to a
/// receiver object (NativeAndroidServices::SendMessage). Main thread only.
class NativeAndroid {
public:
    virtual ~NativeAndroid() = default;

    /// Calls a static method that returns text.
    virtual std::string CallStaticString(std::string_view className, std::string_view method) = 0;
    /// Calls a static method that returns a 32-bit integer.
    virtual int32_t CallStaticInt(std::string_view className, std::string_view method) = 0;
    /// Calls a static method that returns nothing.
    virtual void CallStatic(std::string_view className, std::string_view method,
                            std::vector<NativeArg> args = {}) = 0;
};

} // namespace engine
