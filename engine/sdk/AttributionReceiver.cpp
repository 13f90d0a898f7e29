/*
 * Runs a handler only when set, as calling an empty std::function throws.
 */
#include "engine/sdk/AttributionReceiver.h"

namespace engine {

void AttributionReceiver::Deliver(const Handler& handler, const std::string& data) {
    if (handler) {
        handler(data);
    }
}

} // namespace engine
