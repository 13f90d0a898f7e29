#pragma once

#include <nlohmann/json.hpp>

namespace app {

/// Adds the table's state to a script's "dump" answer under "game": the balances and counters, the timed
/// modes, the sprays and spins still owed, the balls on the table, the wheel and the camera, and the
/// session's tally. Reads only; safe in any scene (the table's part is absent outside the game scene).
void AddGameFacts(nlohmann::json& out);

} // namespace app
