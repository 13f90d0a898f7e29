#pragma once

#include "engine/sdk/EventValues.h"

#include <string>
#include <string_view>

namespace engine {

class SceneObject;

/// An install-attribution and event-tracking service. Main thread only; answers arrive on the main thread
/// through the AttributionReceiver of the callback object, in a later frame.
class Attribution {
public:
    virtual ~Attribution() = default;

    /// Sets the developer key, the app id ("" on Android) and the object whose AttributionReceiver gets
    /// the answers (the object may be destroyed later; its answers are dropped then).
    virtual void Init(std::string_view devKey, std::string_view appId, SceneObject* callbackObject) = 0;
    /// Starts the service: the install id exists from now on and the conversion data of the install
    /// arrive after a while. Needs Init with a developer key first.
    virtual void Start() = 0;
    /// The id under which this user's events are reported.
    virtual void SetCustomerUserId(std::string_view id) = 0;
    /// Reports one event with its string values; the values are taken at the call.
    virtual void SendEvent(std::string_view name, const EventValues& values) = 0;
    /// The install id, or "" before the service has started.
    virtual std::string GetInstallId() const = 0;
};

} // namespace engine
