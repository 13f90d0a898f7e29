#pragma once

#include "app/RunRecord.h"
#include "app/SessionReport.h"
#include "engine/base/Handle.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <random>
#include <set>
#include <string>
#include <string_view>

namespace engine {
class Engine;
class SceneObject;
} // namespace engine

namespace app {

/// Plays the game headless the way a person would, for studios that test and tune the table: taps the
/// table at a human rhythm while balls last, takes reward offers through the advert, closes guides,
/// claims complete zodiac signs, and lets the camera follow the wheel as the game moves it. Its rhythm has
/// a generator of its own, so one seed plays one game. Call Step before every frame. It can write down what
/// it does, and play back what it wrote down instead of deciding: the replay counts and reports the same.
class Autoplay {
public:
    /// Where the player taps, in the 720 x 1280 reference frame: the open table below the shelf's
    /// displays, clear of the interface's buttons.
    static constexpr float kTapX = 360.0f;
    static constexpr float kTapY = 560.0f;
    /// Game seconds between the balance samples of the report.
    static constexpr double kSampleSeconds = 10.0;
    /// Game seconds between asking for a boost, and for one more party-time lamp, through their buttons.
    static constexpr double kBoostAskSeconds = 180.0;
    static constexpr double kLightAskSeconds = 90.0;
    /// Extra seconds before the next tap after one that found no ball, with free-ball offers left and
    /// without.
    static constexpr double kEmptyWaitSeconds = 4.0;
    static constexpr double kNoOfferWaitSeconds = 30.0;
    /// Game seconds a taken offer may stay open (its advert playing) before the player declines it.
    static constexpr double kOfferPatienceSeconds = 40.0;
    /// A ball below this height has fallen out of the world.
    static constexpr float kLostBelowY = -10.0f;

    /// The engine must outlive the player.
    Autoplay(engine::Engine& engine, uint64_t seed);
    ~Autoplay();
    Autoplay(const Autoplay&) = delete;
    Autoplay& operator=(const Autoplay&) = delete;

    /// Appends every action from now on, with its frame, to `record`, which must outlive the player.
    void RecordInto(RunRecord& record);
    /// Takes the actions of `record` at their frames instead of deciding; `record` must outlive the player.
    void Follow(const RunRecord& record);
    /// Decides (or takes from the followed record) and queues this frame's touches; samples the balances
    /// when due.
    void Step();
    /// Followed actions that the game refused (a button not there to tap): the replay has left the recorded
    /// run.
    uint64_t RefusedActions() const { return mRefusedActions; }
    /// The report of the session so far, with the table's state as it is now.
    SessionReport Report() const;

private:
    bool OnTable() const;
    /// Starts play when the table is first up, then observes and samples it; false while off the table.
    bool Watch();
    /// The followed record's actions of this step.
    void PlayRecorded();
    /// The player's actions; each is written down when recording and counted in the report.
    void Press(float x, float y);
    void Release(float x, float y);
    /// Taps the button at `path`; `offer` names the popup whose reward offer it takes, `zodiac` the sign
    /// whose reward it claims (-1 for none). False, with nothing done, when the button cannot be tapped.
    bool Click(const std::string& path, const std::string& offer, int zodiac);
    /// Taps the table; answers the extra seconds a person waits before the next tap.
    double Tap();
    /// Seconds until the next tap: mostly a steady rhythm, sometimes a pause.
    double NextGap();
    /// Presses the advert, close and claim buttons of whatever is open; true if it pressed one.
    bool HandleOpenPanels();
    /// The scene object of the popup `name`, or nullptr when there is none.
    engine::SceneObject* FindPanel(std::string_view name);
    /// Taps the button at `path` below `parent` as a finger would (see Click); false if it cannot be tapped.
    bool ClickBelow(const engine::SceneObject& parent, const std::string& path, const std::string& offer = "",
                    int zodiac = -1);
    /// A complete zodiac sign whose prize is still unpaid and not given up on, if there is one.
    bool ClaimableSign(int& sign) const;
    /// Claims one complete sign in the open zodiac panel as a person does: taps its tile, then, at the next
    /// glance, the reward button. True if it pressed either.
    bool ClaimZodiacSigns(const engine::SceneObject& panel);
    /// Stops trying a sign the panel does not pay.
    void GiveUpSign(int sign);
    void OpenZodiacPanelWhenASignIsComplete();
    /// Taps the boost and light buttons when their time has come.
    void AskForOffers(double now);
    void Sample();
    /// The balances as they are now.
    SessionReport::Sample Now() const;
    void CheckLostBalls();
    /// Counts the adverts shown and their time on screen through the mediation SDK's call-backs.
    void ListenToAdverts();
    void AdvertShown(bool interstitial);
    void AdvertHidden();
    /// Adds this step's share of the time at 0 balls and the super-bonus payouts credited since the last.
    void Observe(double now);

    engine::Engine& mEngine;
    std::mt19937_64 mRhythm;
    SessionReport mReport;
    double mPlayStart = -1.0;
    double mNextTap = 0.0;
    double mNextSample = 0.0;
    double mNextPanelCheck = 0.0;
    double mNextLostCheck = 0.0;
    double mNextBoostAsk = 0.0;
    double mNextLightAsk = 0.0;
    bool mReleasePending = false;
    std::set<const void*> mLost;
    const std::chrono::steady_clock::time_point mWallStart = std::chrono::steady_clock::now();
    /// The mediation listener's id, or -1 before play starts.
    int mAdvertListener = -1;
    /// Game time the advert on screen came, or -1 when none is.
    double mAdvertSince = -1.0;
    double mLastObserved = -1.0;
    bool mHadNoBall = false;
    bool mWasPartyTime = false;
    size_t mPrizesSeen = 0;
    /// The sign whose tile was tapped in the open zodiac panel, its reward button not yet pressed; -1 for
    /// none.
    int mZodiacSelected = -1;
    /// Signs whose reward button was pressed once without paying: the panel refuses them (their stored
    /// states disagree), and a person stops trying.
    std::set<int> mZodiacGivenUp;
    /// Offers whose advert button was pressed, by popup name, with the game time of the press.
    std::map<std::string, double> mOfferTaken;
    /// The panels last found, by popup name: searching the whole scene for each is most of the player's
    /// own cost.
    std::map<std::string, engine::Handle<engine::SceneObject>, std::less<>> mPanelObjects;
    /// Steps taken so far; the current one while Step runs.
    uint64_t mStep = 0;
    RunRecord* mRecording = nullptr;
    const RunRecord* mFollowing = nullptr;
    size_t mNextAction = 0;
    uint64_t mRefusedActions = 0;
};

} // namespace app
