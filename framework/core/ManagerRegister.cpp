/*
 * Keeps the managers in one shared list that Add sorts and SendClearMessage walks from the front.
 * Priorities are compared only during Add, so a manager whose priority changes later keeps its
 * place until another one is added.
 */
#include "framework/core/ManagerRegister.h"

#include "framework/core/TLogger.h"

#include <cxxabi.h>

#include <cassert>
#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

namespace Corvane {
namespace {
// The manager as the error line names it: its class.
std::string DescribeManager(const IManager& manager) {
    const char* mangled = typeid(manager).name();
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so it must go back through std::free rather
    // than delete.
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
    return status == 0 && demangled != nullptr ? demangled.get() : mangled;
}
} // namespace

ExList<IManager*>& ManagerRegister::AllManager() {
    static ExList<IManager*> sAllManager;
    return sAllManager;
}

void ManagerRegister::Add(IManager* pManager) {
    if (pManager == nullptr) {
        TLogger::Error("ManagerRegister: cannot add a null manager");
        // Stops a debug build; with NDEBUG defined the call just returns after logging.
        assert(false && "null manager registered");
        return;
    }
    ExList<IManager*>& sAllManager = AllManager();
    if (sAllManager.Contains(pManager)) {
        TLogger::Error("重复添加Manager " + DescribeManager(*pManager));
        return;
    }
    sAllManager.Add(pManager);
    // With priorities 1 and 9 registered, adding 5 gives 1, 5, 9.
    sAllManager.Sort([](const IManager* a, const IManager* b) { return a->priority() < b->priority(); });
}

void ManagerRegister::Remove(IManager* pManager) {
    AllManager().Remove(pManager);
}

void ManagerRegister::SendClearMessage(ClearState pState) {
    // A copy, so that a manager may register or leave while the others are being cleared.
    const ExList<IManager*> managers = AllManager();
    // A manager removed during this pass is still called from the copy, so it must stay alive
    // until the pass ends; one added now waits for the next message.
    for (IManager* manager : managers) {
        manager->ClearData(pState);
    }
}

} // namespace Corvane
