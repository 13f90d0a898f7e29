#pragma once

#include "framework/sdk/CorvanePlugin.h"

namespace Corvane {

/// The bridge of an iOS build: the base's neutral facts; the native side's messages are read but not
/// acted on (TMobileMono::OnReceiveIosData).
class IosPlugin : public CorvanePlugin {};

} // namespace Corvane
