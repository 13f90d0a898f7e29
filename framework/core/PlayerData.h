#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string_view>

namespace Corvane {

/// The framework's player record, kept by an EncryptedJsonSaver<PlayerData> in the persistent data file
/// kFileName. It has no fields yet and is stored as the empty JSON object; nothing in this game opens it.
/// Fields added later go into to_json/from_json, with defaults for files that lack them.
struct PlayerData {
    static constexpr std::string_view kFileName = "we_d3_1";
};

void to_json(nlohmann::json& j, const PlayerData& data);
/// Throws nlohmann::json::exception when the stored JSON is not an object.
void from_json(const nlohmann::json& j, PlayerData& data);

} // namespace Corvane
