/*
 * Turns each store record into a flat JSON object by copying fields out, with no state, checks or
 * way back from JSON. Times stay the raw numbers the record holds.
 */
#include "tools/devserver/StoreJson.h"

namespace devserver {

nlohmann::json StoreJson::FromActivity(const Activity& activity) {
    // The JSON library makes an object of a brace list only when each element is a pair starting
    // with a string; one element of another shape would turn the result into an array.
    return {{"activityId", activity.activityId},
            {"name", activity.name},
            {"beginTime", activity.beginMs},
            {"endTime", activity.endMs},
            {"targetValue", activity.targetValue},
            {"targetRepeatTimes", activity.targetRepeatTimes},
            {"tips", activity.tips},
            {"urlPath", activity.urlPath}};
}

nlohmann::json StoreJson::FromDraw(const Draw& draw) {
    // Two keys differ from their fields: prizeCode goes out as "code", prizeValue as "value".
    return {{"activityId", draw.activityId},
            {"number", draw.number},
            {"code", draw.prizeCode},
            {"value", draw.prizeValue},
            {"claimed", draw.claimed}};
}

nlohmann::json StoreJson::FromNotice(const Notice& notice) {
    return {{"id", notice.id}, {"content", notice.content}, {"avatar", notice.avatar}};
}

nlohmann::json StoreJson::FromBinding(const Binding& binding) {
    return {{"type", binding.type},
            {"appId", binding.appId},
            {"userId", binding.userId},
            {"boundDevice", binding.boundDevice}};
}

nlohmann::json StoreJson::FromRedemption(const Redemption& redemption) {
    return {{"id", redemption.id},       {"type", redemption.type},     {"value", redemption.value},
            {"total", redemption.total}, {"dollar", redemption.dollar}, {"createdMs", redemption.createdMs}};
}

} // namespace devserver
