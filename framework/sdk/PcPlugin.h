#pragma once

#include "framework/sdk/CorvanePlugin.h"

namespace Corvane {

/// The bridge of the desktop build: device and advertising ids made from the engine's device id, known
/// at once.
class PcPlugin : public CorvanePlugin {
public:
    /// "debug_idfa_" followed by the engine's device id.
    std::string GetIdfa() override;

protected:
    /// "editor_udid_" followed by the engine's device id.
    std::string GetUUID() override;
};

} // namespace Corvane
