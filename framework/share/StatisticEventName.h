/*
 * Holds event names as compile-time text constants, grouped by topic. There is no state and no
 * code to run: a caller passes a constant as the event name, for instance as the first argument of
 * StatisticSpeaker::Report, which sends the text as it stands. Renaming a constant affects the
 * source alone, whereas changing its text makes a different event for whoever receives it. Several
 * texts are worded differently from their constants, so look the text up rather than deriving it
 * from the name.
 */
#pragma once

#include <string_view>

namespace Corvane::Share {

/// The framework's standard statistic event names (the texts sent as event names).
struct StatisticEventName {
    // Start-up and sessions
    static constexpr std::string_view kGameStart = "game_start";
    static constexpr std::string_view kGameResume = "game_resume";
    // The text has "from" in it, which the constant's name does not show.
    static constexpr std::string_view kOpenPush = "open_from_push";
    static constexpr std::string_view kGameBackendSwitch = "game_backend_switch";
    // Constant and text share little beyond "game" here; received events have to be looked up by
    // the text.
    static constexpr std::string_view kEnterGame = "into_game_successed";

    // Login and registration
    static constexpr std::string_view kLoginAutoStart = "login_auto_start";
    // The success texts in this header end in "successed"; code that matches events by text must
    // use exactly that spelling.
    static constexpr std::string_view kLoginAutoSuccess = "login_auto_successed";
    static constexpr std::string_view kLoginAutoFailed = "login_auto_failed";
    static constexpr std::string_view kLoginManualStart = "login_manual_start";
    static constexpr std::string_view kLoginManualSuccess = "login_manual_successed";
    static constexpr std::string_view kLoginManualFailed = "login_manual_failed";
    static constexpr std::string_view kRegisterAutoStart = "register_auto_start";
    static constexpr std::string_view kRegisterAutoSuccessed = "register_auto_successed";
    static constexpr std::string_view kRegisterAutoFailed = "register_auto_failed";
    static constexpr std::string_view kRegisterManualStart = "register_manual_start";
    static constexpr std::string_view kRegisterManualSuccessed = "register_manual_successed";
    static constexpr std::string_view kRegisterManualFailed = "register_manual_failed";

    // Rewarded videos
    static constexpr std::string_view kRewardedVideoStart = "rewarded_video_start";
    static constexpr std::string_view kRewardedVideoLoaded = "rewarded_video_loaded";
    static constexpr std::string_view kRewardedVideoFailed = "rewarded_video_failed";
    static constexpr std::string_view kRewardedVideoExpired = "rewarded_video_expired";
    static constexpr std::string_view kRewardedVideoShown = "rewarded_video_shown";
    static constexpr std::string_view kRewardedVideoClicked = "rewarded_video_clicked";
    // This text begins with the whole of "rewarded_video_failed", so a match by that prefix takes
    // in both events; compare full texts to tell them apart.
    static constexpr std::string_view kRewardedVideoFailedToPlay = "rewarded_video_failed_play";
    static constexpr std::string_view kRewardedVideoReceivedReward = "rewarded_video_received_reward";
    static constexpr std::string_view kRewardedVideoClosed = "rewarded_video_closed";
    static constexpr std::string_view kRewardedVideoLeavingApplication = "rewarded_video_leaving_application";

    // Interface and slots
    static constexpr std::string_view kDeemUIShow = "deem_ui_show";
    static constexpr std::string_view kDeemUIClick = "deem_ui_click";
    static constexpr std::string_view kSlotStar = "slot_start";
    static constexpr std::string_view kSlotEnd = "slot_end";

    // Configuration download
    static constexpr std::string_view kConfigGetStart = "config_get_start";
    static constexpr std::string_view kConfigGetSuccess = "config_get_successed";
    static constexpr std::string_view kConfigGetFailed = "config_get_failed";

    // SDK start-up
    static constexpr std::string_view kInitAppsflyer = "appsflyer_init";
    // In this group the constant puts Init first while the text puts it last.
    static constexpr std::string_view kInitFirebase = "firebase_init";
    static constexpr std::string_view kInitBugly = "bugly_init";
    static constexpr std::string_view kInitMopub = "mopub_init";
    static constexpr std::string_view kInitOneSingal = "onesignal_init";

    // Rating
    static constexpr std::string_view kFeedBack = "score_ui";
};

} // namespace Corvane::Share
