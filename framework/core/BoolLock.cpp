/*
 * Keeps a process-wide table of names, so that code asking with the same name twice is let through
 * only once.
 */
#include "framework/core/BoolLock.h"

namespace Corvane {

bool BoolLock::Enter(std::string_view pName) {
    if (auto it = sLockDic.find(pName); it != sLockDic.end()) {
        return it->second;
    }
    sLockDic.emplace(std::string(pName), true);
    return false;
}

bool BoolLock::Contains(std::string_view pName) {
    auto it = sLockDic.find(pName);
    return it != sLockDic.end() && it->second;
}

} // namespace Corvane
