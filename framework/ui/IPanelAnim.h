#pragma once

#include <functional>

namespace Corvane {

/// The popup animation a panel plays on its child "MainUI"; the game's popup base implements it.
class IPanelAnim {
public:
    virtual ~IPanelAnim() = default;
    /// Stores the call-backs run when the in- and the out-animation complete (either may be empty).
    virtual void Init(std::function<void()> pInCall, std::function<void()> pOutCall) = 0;
    virtual void PlayInAnim() = 0;
    virtual void PlayOutAnim() = 0;
};

} // namespace Corvane
