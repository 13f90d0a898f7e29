#pragma once

#include "framework/core/ClearState.h"

namespace Corvane {

/// A long-lived framework manager that ManagerRegister can ask to clear its data.
class IManager {
public:
    virtual ~IManager() = default;

    /// Managers are cleared in ascending priority.
    virtual int priority() const = 0;
    /// Drops the data the manager holds for this reason.
    virtual void ClearData(ClearState pState) = 0;
};

} // namespace Corvane
