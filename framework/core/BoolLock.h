#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace Corvane {

/// Named run-once guards: the first caller of a name proceeds, every later one is told to stop. The
/// names stay taken for the life of the process. Main thread only.
class BoolLock {
public:
    /// False for the first call with pName (which takes the name), true for every later one.
    static bool Enter(std::string_view pName);
    /// Whether pName has been taken.
    static bool Contains(std::string_view pName);

private:
    static inline std::map<std::string, bool, std::less<>> sLockDic;
};

} // namespace Corvane
