#pragma once

#include "framework/core/ClearState.h"
#include "framework/core/ExList.h"
#include "framework/core/IManager.h"

namespace Corvane {

/// The registry of long-lived managers, kept in ascending priority. It does not own them: a manager must
/// stay alive while registered (the framework's managers live for the process). Main thread only.
class ManagerRegister {
public:
    /// Registers a manager; a manager already registered is refused with an error line.
    static void Add(IManager* pManager);
    /// Takes a manager out of the registry (for managers that end before the process does).
    static void Remove(IManager* pManager);
    /// Calls ClearData(pState) on every registered manager in ascending priority.
    static void SendClearMessage(ClearState pState);
    /// The registered managers in ascending priority.
    static const ExList<IManager*>& GetAll() { return AllManager(); }

private:
    // Reached through a function so that managers may register from static initialisers.
    static ExList<IManager*>& AllManager();
};

} // namespace Corvane
