#include "app/Autoplay.h"

#include "app/UiReach.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/sdk/Mediation.h"
#include "engine/sdk/MediationService.h"
#include "engine/ui/EventSystem.h"
#include "game/state/GameConstData.h"
#include "game/state/GameData.h"
#include "game/state/ZodiacData.h"
#include "game/table/BigBall.h"
#include "game/table/SmallBall.h"
#include "game/table/Velmoor.h"
#include "game/ui/ZodiacCollectSingleBase.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace app {
namespace {

/// A panel the player answers: the button a person presses first, and the one pressed when the first
/// cannot be (an offer with no advert left, a popup whose button is hidden).
struct Panel {
    const char* object;
    const char* button;
    const char* fallback;
    /// True for a reward offer taken through an advert; false for a panel that is only closed.
    bool offer;
    /// True for a panel shown by switching its object on; false for a popup that scales in.
    bool switched;
};

// Every offer is taken: a person who plays for a report wants every reward the game hands out. Pages
// that lead out of the game (redemption, rating) are closed.
const Panel kPanels[] = {
    {"pop_smallBall", "adBtn/Show/button", "noThanks", true, false},
    {"pop_boost", "adBtn/Show/button", "noThanks", true, false},
    {"pop_light", "adBtn/Show/button", "noThanks", true, false},
    {"pop_slotAgain", "adBtn/Show/button", "noThanks", true, false},
    {"pop_partyTime", "adBtn/Show/button", "noThanks", true, false},
    {"pop_offline", "btn_confirm", "noThanks", false, false},
    {"pop_opps", "btn_close", "noThanks", false, false},
    {"pop_redeem", "noThanks", "noThanks", false, false},
    {"pop_score", "noThanks", "noThanks", false, false},
    {"pop_setting", "noThanks", "noThanks", false, false},
    {"zodiac", "noThanks", "noThanks", false, false},
    {"guide_give", "btn_guide_give", "btn_guide_give", false, true},
    {"guide_jackpot", "btn_guide_jackpotClose", "btn_guide_jackpotClose", false, true},
    {"guide_partyTime", "btn_guide_partyTimeClose", "btn_guide_partyTimeClose", false, true},
    {"guide_redeem", "btn_guid_redeem", "btn_guid_redeem", false, true},
    // In a window the mediation stand-in's advert stays on screen until its close button is pressed.
    {"MediationAdvert", "close", "close", false, true},
};

/// The object at `path` below `parent`, or below the first of its descendants (breadth first) that has
/// one: panels keep their buttons inside cards and frames.
const engine::SceneObject* FindBelow(const engine::SceneObject& parent, const std::string& path) {
    std::vector<const engine::SceneObject*> queue{&parent};
    for (size_t i = 0; i < queue.size(); ++i) {
        if (const engine::SceneObject* found = queue[i]->FindChild(path)) {
            return found;
        }
        for (size_t c = 0; c < queue[i]->ChildCount(); ++c) {
            queue.push_back(queue[i]->Child(c));
        }
    }
    return nullptr;
}

/// Whether a popup is open: popups are never hidden when closed, they sit at scale 0.
bool IsOpen(const engine::SceneObject& object, bool switched) {
    if (!object.ActiveInHierarchy()) {
        return false;
    }
    return switched || object.GetTransform().LocalScale().x > 0.5f;
}

} // namespace

Autoplay::Autoplay(engine::Engine& engine, uint64_t seed) : mEngine(engine), mRhythm(seed) {
    mReport.seed = seed;
}

Autoplay::~Autoplay() {
    if (mAdvertListener >= 0) {
        mEngine.Service<engine::MediationService>().Get().RemoveListener(mAdvertListener);
    }
}

void Autoplay::ListenToAdverts() {
    engine::MediationListener listener;
    listener.interstitialDisplayed = [this](const std::string&) { AdvertShown(true); };
    listener.rewardedDisplayed = [this](const std::string&) { AdvertShown(false); };
    listener.interstitialHidden = [this](const std::string&) { AdvertHidden(); };
    listener.rewardedHidden = [this](const std::string&) { AdvertHidden(); };
    mAdvertListener = mEngine.Service<engine::MediationService>().Get().AddListener(std::move(listener));
}

void Autoplay::AdvertShown(bool interstitial) {
    (interstitial ? mReport.interstitialsShown : mReport.rewardedShown)++;
    mAdvertSince = mEngine.GetClock().GameTime();
}

void Autoplay::AdvertHidden() {
    if (mAdvertSince >= 0.0) {
        mReport.advertSeconds += mEngine.GetClock().GameTime() - mAdvertSince;
        mAdvertSince = -1.0;
    }
}

void Autoplay::Observe(double now) {
    if (mLastObserved >= 0.0 && mHadNoBall) {
        mReport.zeroBallSeconds += now - mLastObserved;
    }
    mLastObserved = now;
    mHadNoBall = GameData::SurlusNormalBall <= 0;
    // In party time the yellow wheel box pays out the super bonus; the prize may have come in the frame
    // party time started or ended.
    const std::vector<PlayLog::Prize>& prizes = PlayLog::Instance().Counts().prizes;
    const bool party = mWasPartyTime || GameData::PartyTimeTigger;
    for (; mPrizesSeen < prizes.size(); ++mPrizesSeen) {
        const PlayLog::Prize& prize = prizes[mPrizesSeen];
        if (party && prize.source == PlayLog::PrizeSource::Wheel && prize.colour == 0) {
            mReport.superBonusPayouts++;
            mReport.superBonusPaid += prize.amount;
        }
    }
    mWasPartyTime = GameData::PartyTimeTigger;
}

bool Autoplay::OnTable() const {
    return GameData::FormalStart && mEngine.ActiveScene().Name() == "Velmoor";
}

void Autoplay::RecordInto(RunRecord& record) {
    mRecording = &record;
}

void Autoplay::Follow(const RunRecord& record) {
    mFollowing = &record;
    mNextAction = 0;
}

bool Autoplay::Watch() {
    if (!OnTable()) {
        return false;
    }
    const double now = mEngine.GetClock().GameTime();
    if (mPlayStart < 0.0) {
        mPlayStart = now;
        mNextTap = now;
        mNextSample = now;
        mNextPanelCheck = now;
        mNextLostCheck = now;
        mNextBoostAsk = now + kBoostAskSeconds;
        mNextLightAsk = now + kLightAskSeconds;
        mPrizesSeen = PlayLog::Instance().Counts().prizes.size();
        ListenToAdverts();
    }
    Observe(now);
    if (now + 1e-9 >= mNextSample) {
        Sample();
        mNextSample += kSampleSeconds;
    }
    if (now + 1e-9 >= mNextLostCheck) {
        CheckLostBalls();
        mNextLostCheck += 1.0;
    }
    return true;
}

void Autoplay::Step() {
    // Watching only reads the table, and touches are only queued until the frame runs, so a replay that
    // watches first and then acts sees and does what the recorded run did.
    if (mFollowing != nullptr) {
        Watch();
        PlayRecorded();
        ++mStep;
        return;
    }
    if (mReleasePending) {
        Release(kTapX, kTapY);
        mReleasePending = false;
    }
    if (Watch()) {
        const double now = mEngine.GetClock().GameTime();
        // A person reads a popup before answering it, and does not tap the table behind it meanwhile.
        if (now + 1e-9 >= mNextPanelCheck) {
            mNextPanelCheck = now + 0.5;
            if (HandleOpenPanels()) {
                mNextTap = std::max(mNextTap, now + 1.0);
                ++mStep;
                return;
            }
            OpenZodiacPanelWhenASignIsComplete();
            AskForOffers(now);
        }
        if (now + 1e-9 >= mNextTap && !mReleasePending) {
            mNextTap = now + Tap() + NextGap();
        }
    }
    ++mStep;
}

void Autoplay::PlayRecorded() {
    const std::vector<RunRecord::Action>& actions = mFollowing->actions;
    for (; mNextAction < actions.size() && actions[mNextAction].frame <= mStep; ++mNextAction) {
        const RunRecord::Action& action = actions[mNextAction];
        switch (action.kind) {
        case RunRecord::Action::Kind::Press:
            Press(action.x, action.y);
            break;
        case RunRecord::Action::Kind::Release:
            Release(action.x, action.y);
            break;
        case RunRecord::Action::Kind::Click:
            if (!Click(action.path, action.offer, action.zodiac) && mRefusedActions++ == 0) {
                engine::Log::Warning("replay: frame " + std::to_string(mStep) + ": the recorded tap on \"" +
                                     action.path + "\" is refused; the run no longer follows the recording");
            }
            break;
        }
    }
}

void Autoplay::Press(float x, float y) {
    if (mRecording != nullptr) {
        mRecording->actions.push_back({mStep, RunRecord::Action::Kind::Press, x, y, {}, {}, -1});
    }
    mEngine.QueueInput(engine::InputEventType::Press, {x, y});
    // Out of balls: the tap opens the free-balls offer instead of dropping one.
    if (GameData::SurlusNormalBall <= 0 && !GameData::JackpotTigger) {
        mReport.emptyTaps++;
    }
}

void Autoplay::Release(float x, float y) {
    if (mRecording != nullptr) {
        mRecording->actions.push_back({mStep, RunRecord::Action::Kind::Release, x, y, {}, {}, -1});
    }
    mEngine.QueueInput(engine::InputEventType::Release, {x, y});
}

bool Autoplay::Click(const std::string& path, const std::string& offer, int zodiac) {
    if (!mEngine.Service<engine::EventSystem>().ClickByPath(path).empty()) {
        return false;
    }
    if (mRecording != nullptr) {
        mRecording->actions.push_back(
            {mStep, RunRecord::Action::Kind::Click, 0.0f, 0.0f, path, offer, zodiac});
    }
    if (!offer.empty()) {
        auto it = std::find_if(mReport.offersTaken.begin(), mReport.offersTaken.end(),
                               [&](const auto& entry) { return entry.first == offer; });
        if (it == mReport.offersTaken.end()) {
            mReport.offersTaken.emplace_back(offer, 1);
        } else {
            it->second++;
        }
    }
    if (zodiac >= 0) {
        // The reward is paid as the button is pressed, or not at all.
        const auto sign = static_cast<size_t>(zodiac);
        if (sign < GameData::zodiacCollectAwardList.size() &&
            GameData::zodiacCollectAwardList[sign] == ZodiacCollectSingleBase::kPaid) {
            mReport.zodiacClaims++;
        } else {
            GiveUpSign(zodiac);
        }
    }
    return true;
}

double Autoplay::Tap() {
    const bool drops = GameData::SurlusNormalBall > 0 || GameData::JackpotTigger;
    Press(kTapX, kTapY);
    mReleasePending = true;
    if (drops) {
        return 0.0;
    }
    // The empty tap opened the free-balls offer, which the panel check then takes. With no free uses left
    // today a person waits for the balls that come back over time.
    return GameData::surplusAddBallCount > 0 ? kEmptyWaitSeconds : kNoOfferWaitSeconds;
}

double Autoplay::NextGap() {
    // The top 53 bits as a double in [0, 1): the same on every standard library, which
    // std::uniform_real_distribution is not.
    const auto unit = [this] { return static_cast<double>(mRhythm() >> 11) * 0x1.0p-53; };
    const double kind = unit();
    if (kind < 0.75) {
        return 0.45 + 0.5 * unit();
    }
    if (kind < 0.96) {
        return 1.0 + 1.5 * unit();
    }
    return 3.0 + 5.0 * unit();
}

engine::SceneObject* Autoplay::FindPanel(std::string_view name) {
    engine::Handle<engine::SceneObject>& known = mPanelObjects[std::string(name)];
    if (known && known->Name() == name) {
        return known.Get();
    }
    known = mEngine.FindAny(name);
    return known.Get();
}

bool Autoplay::HandleOpenPanels() {
    for (const Panel& panel : kPanels) {
        engine::SceneObject* object = FindPanel(panel.object);
        if (object == nullptr || !IsOpen(*object, panel.switched)) {
            mOfferTaken.erase(panel.object);
            if (panel.object == std::string_view("zodiac")) {
                mZodiacSelected = -1;
            }
            continue;
        }
        if (panel.object == std::string_view("zodiac") && ClaimZodiacSigns(*object)) {
            return true;
        }
        // An offer already taken is left alone while its advert plays; one still open long after is
        // declined.
        const double now = mEngine.GetClock().GameTime();
        const auto waiting = mOfferTaken.find(panel.object);
        if (panel.offer && waiting != mOfferTaken.end() && now < waiting->second + kOfferPatienceSeconds) {
            continue;
        }
        const bool mayPress = !panel.offer || waiting == mOfferTaken.end();
        const bool pressed = mayPress && ClickBelow(*object, panel.button, panel.offer ? panel.object : "");
        if (!pressed && !ClickBelow(*object, panel.fallback)) {
            continue;
        }
        if (panel.offer) {
            if (pressed) {
                mOfferTaken[panel.object] = now;
            } else {
                mOfferTaken.erase(panel.object);
            }
        }
        return true;
    }
    return false;
}

bool Autoplay::ClickBelow(const engine::SceneObject& parent, const std::string& path,
                          const std::string& offer, int zodiac) {
    const engine::SceneObject* button = FindBelow(parent, path);
    return button != nullptr && Click(UiReach::PathOf(*button), offer, zodiac);
}

void Autoplay::GiveUpSign(int sign) {
    if (mZodiacGivenUp.insert(sign).second &&
        static_cast<size_t>(sign) < GameConstData::ZodiacNameList.size()) {
        engine::Log::Info("autoplay: the zodiac panel does not pay the complete sign \"" +
                          GameConstData::ZodiacNameList[static_cast<size_t>(sign)] + "\"; no more tries");
    }
}

bool Autoplay::ClaimableSign(int& sign) const {
    for (size_t s = 0;
         s < GameData::zodiacCollectList.size() && s < GameData::zodiacCollectAwardList.size() &&
         s < GameConstData::ZodiacNameList.size();
         ++s) {
        const auto& full = ZodiacData::Instance().zodaicPointDictionary;
        const auto it = full.find(GameConstData::ZodiacNameList[s]);
        if (it != full.end() && it->second > 0 && GameData::zodiacCollectList[s] >= it->second &&
            GameData::zodiacCollectAwardList[s] != ZodiacCollectSingleBase::kPaid &&
            mZodiacGivenUp.count(static_cast<int>(s)) == 0) {
            sign = static_cast<int>(s);
            return true;
        }
    }
    return false;
}

bool Autoplay::ClaimZodiacSigns(const engine::SceneObject& panel) {
    if (mZodiacSelected >= 0) {
        const int sign = mZodiacSelected;
        mZodiacSelected = -1;
        if (!ClickBelow(panel, "btn_reward/rewardClick", "", sign)) {
            GiveUpSign(sign);
        }
        return true;
    }
    int sign = 0;
    if (!ClaimableSign(sign)) {
        return false;
    }
    if (!ClickBelow(panel, GameConstData::ZodiacNameList[static_cast<size_t>(sign)] + "/btn/buttonClick")) {
        mZodiacGivenUp.insert(sign);
        engine::Log::Info("autoplay: the tile of the complete zodiac sign \"" +
                          GameConstData::ZodiacNameList[static_cast<size_t>(sign)] + "\" cannot be tapped");
        return false;
    }
    mZodiacSelected = sign;
    return true;
}

void Autoplay::AskForOffers(double now) {
    // The boost and light buttons offer their rewards for an advert at any time; a person who likes them
    // asks now and then, not on every glance.
    const auto ask = [this](const char* name) {
        engine::SceneObject* button = mEngine.FindAny(name);
        return button != nullptr && button->ActiveInHierarchy() &&
               ClickBelow(*button->Parent(), button->Name());
    };
    if (now + 1e-9 >= mNextBoostAsk) {
        mNextBoostAsk = now + kBoostAskSeconds;
        if (!GameData::BoostTigger) {
            ask("btn_boost");
        }
    }
    if (now + 1e-9 >= mNextLightAsk) {
        mNextLightAsk = now + kLightAskSeconds;
        if (!GameData::PartyTimeTigger) {
            ask("btn_light");
        }
    }
}

void Autoplay::OpenZodiacPanelWhenASignIsComplete() {
    int sign = 0;
    if (ClaimableSign(sign)) {
        if (engine::SceneObject* button = mEngine.FindAny("btn_zodiac")) {
            ClickBelow(*button->Parent(), button->Name());
        }
    }
}

void Autoplay::Sample() {
    mReport.samples.push_back(Now());
}

SessionReport::Sample Autoplay::Now() const {
    SessionReport::Sample s;
    s.seconds = mEngine.GetClock().GameTime() - mPlayStart;
    s.balls = GameData::SurlusNormalBall;
    s.dollars = GameData::DollarAmount;
    s.gc = GameData::GCAmount;
    s.lottery = GameData::LotteryAmount;
    s.superBonus = GameData::SuperBouns;
    s.boxHits = PlayLog::Instance().Counts().boxHits;
    return s;
}

void Autoplay::CheckLostBalls() {
    const auto check = [this](const auto& list) {
        for (const auto& ball : list) {
            if (ball && ball->Object().GetTransform().Position().y < kLostBelowY &&
                mLost.insert(ball.Get()).second) {
                mReport.ballsLost++;
            }
        }
    };
    check(GameData::smallBallList);
    check(GameData::bigBallList);
}

SessionReport Autoplay::Report() const {
    SessionReport report = mReport;
    report.tally = PlayLog::Instance().Counts();
    report.boxes = Velmoor::boxTable;
    report.seconds = mPlayStart < 0.0 ? 0.0 : mEngine.GetClock().GameTime() - mPlayStart;
    if (mAdvertSince >= 0.0) {
        report.advertSeconds += mEngine.GetClock().GameTime() - mAdvertSince;
    }
    report.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - mWallStart).count();
    report.smallBallsOnTable = static_cast<int>(GameData::smallBallList.size());
    report.bigBallsOnTable = static_cast<int>(GameData::bigBallList.size());
    if (mPlayStart >= 0.0 &&
        (report.samples.empty() || report.samples.back().seconds + 1e-6 < report.seconds)) {
        report.samples.push_back(Now());
    }
    return report;
}

} // namespace app
