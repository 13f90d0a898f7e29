/*
 * Supplies fixed text and number tables for statistics, with no state that changes at run time.
 * The names are compile-time constants, while the lists are vectors built once at program start
 * and shared by the whole program. Each list is in ascending order without duplicates. Their steps
 * are irregular, so a milestone has to be looked up in its list and cannot be computed from an
 * interval.
 */
#pragma once

#include <string_view>
#include <vector>

/// Statistic event names and milestone lists. A name ending in "_" is a prefix to which the reporter
/// appends a milestone number or a suffix name.
class EventConst {
public:
    // Everything here is static and reached through the class name, so creating an object is ruled
    // out.
    EventConst() = delete;

    // A view has no operator+ with a string literal to build on; copy it into a std::string before
    // appending a number.
    static constexpr std::string_view DropBall = "drop_ball_";
    static constexpr std::string_view OwnBall = "own_ball_";
    static constexpr std::string_view SlotStart = "slot_start_";
    static constexpr std::string_view WheelWin = "wheel_win_";
    static constexpr std::string_view ZodiacCollect = "zodiac_collect_";
    static constexpr std::string_view ZodiacReward = "zodiac_reward_";
    static constexpr std::string_view DollarCollect = "dollar_collect_";
    // Differs from PartyTime below in spelling as well as meaning: "partytime_start_" has no
    // underscore inside "partytime", "party_time_" does.
    static constexpr std::string_view PartyTimeStart = "partytime_start_";
    static constexpr std::string_view ZodiacUIOpen = "zodiac_ui_open";
    static constexpr std::string_view RecoverBall = "recover_ball_";
    static constexpr std::string_view Boost = "boost_";
    static constexpr std::string_view Light = "light_";
    static constexpr std::string_view SlotsAgain = "slot_again_";
    static constexpr std::string_view PartyTime = "party_time_";
    static constexpr std::string_view Open = "open";
    static constexpr std::string_view AbnormalClose = "abnormalClose";
    static constexpr std::string_view Close = "close";
    static constexpr std::string_view Play = "play";
    static constexpr std::string_view PlovanaClick = "plovana_click";
    // The three insert names have no trailing underscore, so they are complete as they stand.
    static constexpr std::string_view InsertPlay = "insert_play";
    static constexpr std::string_view InsertNotLoaded = "insert_not_loaded";
    static constexpr std::string_view InsertNotPlay = "insert_not_play";
    static constexpr std::string_view MarketingActivity = "marketing_activity_click";

    /// Balls dropped since installation.
    static inline const std::vector<int> DropBallList{1,  2,  3,  4,  5,  6,   7,   8,   9,   10,  19,
                                                      20, 37, 38, 40, 41, 42,  43,  50,  57,  58,  77,
                                                      78, 80, 81, 82, 83, 107, 108, 120, 160, 170, 200};
    // With the prefix own_ball_, the entry 40 gives "own_ball_40".
    static inline const std::vector<int> OwnBallList{40, 80, 120};
    /// Slot spins of the day.
    static inline const std::vector<int> SlotStartList{10, 20, 30, 50, 100};
    /// Wheel prizes won.
    static inline const std::vector<int> WheelWinList{1, 5, 10, 50};
    /// Party times started.
    static inline const std::vector<int> PartyTimeStartList{1, 3, 5};
    // Pairs by name with the prefix zodiac_collect_, so the entry 15 gives "zodiac_collect_15".
    static inline const std::vector<int> ZodiacCollectList{4, 8, 15, 30, 50};
    static inline const std::vector<int> ZodiacRewardList{1, 2, 3, 4};
    /// Dollar balance in cents.
    static inline const std::vector<int> DollarCollectList{2000,  3000,  3500,  4500,  5000,  6000,
                                                           6500,  7000,  10000, 12000, 15000, 18000,
                                                           19000, 19500, 20000, 20100};
};
