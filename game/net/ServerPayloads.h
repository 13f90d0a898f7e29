#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string>
#include <vector>

// The payloads (`data`) of the game server's answers, and the asset list of the activity page. Each
// FromJson reads one payload from its JSON value: members by name without regard to letter case, missing
// or null members keep their defaults, undeclared ones are ignored, and a member of the wrong type throws
// std::invalid_argument naming it.

/// The answer to "init".
struct InitLoginCallBack {
    std::string accountId;
};

/// One activity of the answer to "userActivities". Times are milliseconds since 1970 (UTC).
struct ActivityData {
    std::string activityId;
    std::string name;
    int64_t beginTime = 0;
    int64_t endTime = 0;
    /// The server's clock when it answered.
    int64_t currentTime = 0;
    /// The activity page.
    std::string url;
    int urlTarget = 0;
    /// Drops per draw.
    int targetValue = 0;
    /// Most draws of the activity.
    int targetRepeatTimes = 0;
    /// Draws already earned.
    int lotteries = 0;
    bool isCompleted = false;
    std::string tips;
};

/// The answer to "userLottery".
struct LotteryCallBack {
    std::string number;
    std::string tips;
};

/// A placeholder of a notice: its name (the avatar's file name), type and value (the avatar's address).
struct Placeholders {
    std::string name;
    int type = 0;
    std::string value;
};

/// One notice.
struct Marquees {
    std::string content;
    std::vector<Placeholders> placeholders;
};

/// The answer to "marquee".
struct MarqueeCallBack {
    std::vector<Marquees> marquees;
};

/// One entry of the asset list the activity page sends: code "02" dollars (cents), "04" lottery points,
/// "05" GC, and the amount to add.
struct WebViewAssets {
    std::string code;
    int value = 0;
};

void FromJson(const nlohmann::json& json, InitLoginCallBack& out);
void FromJson(const nlohmann::json& json, ActivityData& out);
void FromJson(const nlohmann::json& json, LotteryCallBack& out);
void FromJson(const nlohmann::json& json, Placeholders& out);
void FromJson(const nlohmann::json& json, Marquees& out);
void FromJson(const nlohmann::json& json, MarqueeCallBack& out);
void FromJson(const nlohmann::json& json, WebViewAssets& out);
/// A JSON array of payloads; anything else throws std::invalid_argument.
void FromJson(const nlohmann::json& json, std::vector<ActivityData>& out);
void FromJson(const nlohmann::json& json, std::vector<WebViewAssets>& out);
