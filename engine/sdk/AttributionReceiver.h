#pragma once

#include "engine/core/Component.h"

#include <functional>
#include <string>

namespace engine {

/// The attribution service's callback receiver: a component on the object handed to Attribution::Init,
/// through which the service delivers its answers on the main thread. Whoever owns the object sets the
/// handlers; an unset handler drops its answer.
class AttributionReceiver : public ComponentOf<AttributionReceiver> {
public:
    using Handler = std::function<void(const std::string&)>;

    /// Conversion data of the install, as JSON text.
    Handler onConversionDataSuccess;
    /// Why the conversion data could not be had (plain text).
    Handler onConversionDataFail;
    /// Deep-link data of an app opening, as JSON text.
    Handler onAppOpenAttribution;
    /// Why the deep-link data could not be had (plain text).
    Handler onAppOpenAttributionFailure;

    /// Runs the handler with `data` if it is set.
    static void Deliver(const Handler& handler, const std::string& data);
};

} // namespace engine
