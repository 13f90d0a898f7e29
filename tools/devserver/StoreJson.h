#pragma once

#include "tools/devserver/DevStore.h"

#include <nlohmann/json.hpp>

namespace devserver {

/// The store's records as the JSON of the /dev/ endpoints and the pages (names as in the game's payloads
/// where the game knows the field: "beginTime", "endTime", "targetValue", ...).
class StoreJson {
public:
    static nlohmann::json FromActivity(const Activity& activity);
    static nlohmann::json FromDraw(const Draw& draw);
    static nlohmann::json FromNotice(const Notice& notice);
    static nlohmann::json FromBinding(const Binding& binding);
    static nlohmann::json FromRedemption(const Redemption& redemption);
};

} // namespace devserver
