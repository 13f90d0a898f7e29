/*
 * Hands out identifier strings by delegating to the engine's UUID generator.
 */
#include "framework/core/RandomTool.h"

#include "engine/base/Uuid.h"

namespace Corvane {

std::string RandomTool::RandomGUID() {
    return engine::NewUuid();
}

} // namespace Corvane
