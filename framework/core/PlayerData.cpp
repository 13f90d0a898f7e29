/*
 * Writes the record as an empty object and, on reading, accepts any object, ignores its members
 * and resets the record to its defaults.
 */
#include "framework/core/PlayerData.h"

#include <nlohmann/json.hpp>

namespace Corvane {

void to_json(nlohmann::json& j, const PlayerData& /*data*/) {
    j = nlohmann::json::object();
}

void from_json(const nlohmann::json& j, PlayerData& data) {
    if (!j.is_object()) {
        throw nlohmann::json::type_error::create(
            302, "PlayerData is stored as a JSON object, not " + std::string(j.type_name()), &j);
    }
    data = PlayerData{};
}

} // namespace Corvane
