#include "game/table/BoxTable.h"

#include "engine/core/Resources.h"
#include "engine/ui/Text.h"
#include "game/table/EffectManager.h"
#include "game/table/EventKey.h"
#include "game/table/EventMgr.h"
#include "game/table/GameTest.h"
#include "game/table/PlayLog.h"
#include "tests/game/table/BallTableFixture.h"
#include "tests/support/BoxTables.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

using Kind = BoxTable::Kind;

/// A resources root in `dir` whose box table has the text `text`.
engine::Resources RootWithBoxes(const testsupport::TempDir& dir, const std::string& text) {
    std::filesystem::create_directories(dir.Path() / "data");
    std::ofstream(dir.Path() / "data" / "boxes.json") << text;
    return engine::Resources(dir.Str());
}

/// The shipped table with `from` replaced by `to` once (the text must hold `from`).
std::string ShippedWith(const std::string& from, const std::string& to) {
    std::string text = testsupport::ShippedBoxTableText();
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

std::vector<std::string> Tags(const BoxTable& table) {
    std::vector<std::string> tags;
    for (const BoxTable::Box& box : table.Boxes()) {
        tags.push_back(box.tag);
    }
    return tags;
}

} // namespace

// The shelf as it ships, left to right: small sprays of three balls in boxes 1, 3, 5 and 7, a big ball in 2
// and 6, a slot spin in the middle; each box lights its own lamp and feeds its own counter. The table built
// into the program is this file as it was at build time.
TEST(BoxTableTest, TheShippedTableHoldsTheSevenBoxesAndIsBuiltIn) {
    struct Expected {
        const char* tag;
        Kind kind;
        int amount;
        const char* plate;
    };
    const Expected expected[] = {
        {"box1", Kind::SmallSpray, 3, "boxSmallBalls"}, {"box2", Kind::BigSpray, 1, "boxBigBall"},
        {"box3", Kind::SmallSpray, 3, "boxSmallBalls"}, {"box4", Kind::Slots, 1, "boxSlots"},
        {"box5", Kind::SmallSpray, 3, "boxSmallBalls"}, {"box6", Kind::BigSpray, 1, "boxBigBall"},
        {"box7", Kind::SmallSpray, 3, "boxSmallBalls"},
    };
    testsupport::LogCapture log;
    const BoxTable shipped = BoxTable::Load(engine::Resources(VELMOOR_SOURCE_ASSETS));
    EXPECT_TRUE(log.Warnings().empty());
    ASSERT_EQ(shipped.Count(), std::size(expected));
    for (size_t i = 0; i < shipped.Count(); ++i) {
        const BoxTable::Box& box = shipped.Boxes()[i];
        SCOPED_TRACE(box.tag);
        EXPECT_EQ(box.tag, expected[i].tag);
        EXPECT_EQ(box.kind, expected[i].kind);
        EXPECT_EQ(box.amount, expected[i].amount);
        EXPECT_EQ(box.plate, expected[i].plate);
        EXPECT_EQ(box.light, static_cast<int>(i));
        EXPECT_EQ(box.counter, static_cast<int>(i));
        EXPECT_EQ(shipped.Find(box.tag), &box);
    }
    EXPECT_EQ(shipped.Find("box8"), nullptr);
    EXPECT_EQ(shipped.Find(""), nullptr);

    const BoxTable builtIn;
    ASSERT_EQ(Tags(builtIn), Tags(shipped));
    for (size_t i = 0; i < builtIn.Count(); ++i) {
        const BoxTable::Box& a = builtIn.Boxes()[i];
        const BoxTable::Box& b = shipped.Boxes()[i];
        EXPECT_TRUE(a.kind == b.kind && a.amount == b.amount && a.light == b.light &&
                    a.counter == b.counter && a.plate == b.plate && a.colour == b.colour &&
                    a.glow == b.glow && a.chartColour == b.chartColour)
            << a.tag;
    }
}

// A damaged table is refused whole, with the reason, and the built-in boxes stand in: they are the boxes
// the shipped scene draws, so every box still works and no half-read table disagrees with the scene.
TEST(BoxTableTest, ADamagedTableIsRefusedWithItsReasonAndTheShippedBoxesStandIn) {
    struct Case {
        std::string text;
        const char* reason;
    };
    const Case cases[] = {
        {"", "not JSON"},
        {"{\"boxes\": [", "not JSON"},
        {"[]", "must list"},
        {"{\"boxes\": []}", "must list"},
        {"{\"boxes\": {}}", "must list"},
        {"{\"boxes\": [1]}", "box 1: not an object"},
        {ShippedWith("\"tag\": \"box1\", ", ""), "box 1: no \"tag\""},
        {ShippedWith("\"tag\": \"box1\"", "\"tag\": \"\""), "\"tag\" is empty"},
        {ShippedWith("\"tag\": \"box2\"", "\"tag\": \"box1\""), "box 2: its tag, light, counter"},
        {ShippedWith("\"kind\": \"slots\"", "\"kind\": \"jackpot\""), "box 4: unknown kind \"jackpot\""},
        {ShippedWith("\"amount\": 3", "\"amount\": 0"), "\"amount\" is not a whole number in 1"},
        {ShippedWith("\"amount\": 3", "\"amount\": 21"), "\"amount\""},
        {ShippedWith("\"amount\": 3", "\"amount\": \"3\""), "\"amount\""},
        {ShippedWith("\"amount\": 3", "\"amount\": 2.5"), "\"amount\""},
        {ShippedWith("\"amount\": 3", "\"amount\": 99999999999999999999"), "\"amount\""},
        {ShippedWith("\"light\": 0", "\"light\": 7"), "box 1: \"light\""},
        {ShippedWith("\"light\": 0", "\"light\": -1"), "box 1: \"light\""},
        {ShippedWith("\"light\": 1", "\"light\": 0"), "box 2: its tag, light, counter"},
        {ShippedWith("\"counter\": 1", "\"counter\": 0"), "box 2: its tag, light, counter"},
        {ShippedWith("\"chartColour\": \"#f28e2b\"", "\"chartColour\": \"#4e79a7\""), "box 2: its tag"},
        {ShippedWith("\"plate\": \"boxSmallBalls\"", "\"plate\": \"../../etc/x\""),
         "\"plate\" is not a picture"},
        {ShippedWith("[1.0, 0.45, 0.3, 0.45]", "[1.0, 0.45, 0.3]"), "\"colour\" is not four numbers"},
        {ShippedWith("[1.0, 0.45, 0.3, 0.45]", "[1.5, 0.45, 0.3, 0.45]"), "in 0 … 1"},
        {ShippedWith("\"glow\": \"#30100A\"", "\"glow\": \"red\""), "\"#RRGGBB\""},
    };
    const BoxTable builtIn;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string problem;
        EXPECT_FALSE(BoxTable::Parse(c.text, problem).has_value());
        EXPECT_NE(problem.find(c.reason), std::string::npos) << problem;

        testsupport::TempDir dir;
        testsupport::LogCapture log;
        const BoxTable loaded = BoxTable::Load(RootWithBoxes(dir, c.text));
        EXPECT_EQ(Tags(loaded), Tags(builtIn));
        ASSERT_EQ(log.Warnings().size(), 1u);
        EXPECT_NE(log.Warnings()[0].find("data/boxes.json"), std::string::npos) << log.Warnings()[0];
        EXPECT_NE(log.Warnings()[0].find(problem), std::string::npos) << log.Warnings()[0];
    }

    testsupport::TempDir empty;
    testsupport::LogCapture log;
    EXPECT_EQ(Tags(BoxTable::Load(engine::Resources(empty.Str()))), Tags(builtIn));
    EXPECT_TRUE(log.Contains("is missing"));
}

// An eleventh box has no channel wide enough for a ball; ten are the most.
TEST(BoxTableTest, ATableHoldsOneToTenBoxes) {
    nlohmann::json doc = nlohmann::json::parse(testsupport::BoxTableWithEighthBox());
    std::string problem;
    for (int count = 8; count <= 11; ++count) {
        SCOPED_TRACE(count);
        nlohmann::json table = doc;
        auto& boxes = table["boxes"];
        while (static_cast<int>(boxes.size()) < count) {
            nlohmann::json box = boxes.back();
            const int n = static_cast<int>(boxes.size());
            box["tag"] = "box" + std::to_string(n + 1);
            box["light"] = n;
            box["counter"] = n;
            box["chartColour"] = std::string(n < 10 ? "#00000" : "#0000") + std::to_string(n);
            boxes.push_back(box);
        }
        problem.clear();
        const std::optional<BoxTable> parsed = BoxTable::Parse(table.dump(), problem);
        EXPECT_EQ(parsed.has_value(), count <= 10) << problem;
        EXPECT_EQ(problem.find("must list 1 … 10 boxes") != std::string::npos, count > 10) << problem;
    }
}

namespace {

/// A table of eight boxes in play: the effects with one light and the hit counters with one text per box.
class EighthBoxTest : public BallTableFixture {
protected:
    EighthBoxTest() {
        std::string problem;
        std::optional<BoxTable> eight = BoxTable::Parse(testsupport::BoxTableWithEighthBox(), problem);
        EXPECT_TRUE(eight.has_value()) << problem;
        Velmoor::boxTable = eight.value_or(BoxTable());
        Velmoor::eventManager.Register(EventKey::SlotsTrigger, EventMgr(this, &EighthBoxTest::OnSpin));
        Velmoor::eventManager.Register(EventKey::AutoSpraySmallBall, EventMgr(this, &EighthBoxTest::OnSpray));
        for (int i = 0; i < 8; ++i) {
            mEngine->CreateObject("EF_dengpai" + std::to_string(i));
            mEngine->CreateObject("award" + std::to_string(i))->AddComponent<engine::Text>();
        }
        engine::SceneObject* root = mEngine->CreateObject("Velmoor");
        Velmoor::effectManager = root->AddComponent<EffectManager>();
        Velmoor::gameTest = root->AddComponent<GameTest>();
        mBall = mEngine->CreateObject("smallball")->AddComponent<SmallBall>();
        mEngine->RunFrame(1.0f / 60.0f);
        PlayLog::Instance().Reset();
    }
    ~EighthBoxTest() override {
        Velmoor::boxTable = BoxTable();
        Velmoor::gameTest.Reset();
        PlayLog::Instance().Reset();
    }
    void OnSpin(const EventMgr::Param&) { ++mSpins; }
    void OnSpray(const EventMgr::Param&) { ++mSprays; }
    std::string Text(const std::string& name) const {
        return mEngine->FindAny(name)->GetComponent<engine::Text>()->GetText();
    }

    SmallBall* mBall = nullptr;
    int mSpins = 0;
    int mSprays = 0;
};

} // namespace

// The eighth box does what its row says, lights its own lamp, and its counters count it; nothing in the
// engine or the framework knows how many boxes there are.
TEST_F(EighthBoxTest, AnEighthBoxRaisesItsEventLightsItsLampAndIsCounted) {
    ASSERT_EQ(Velmoor::effectManager->lightCollideList.size(), 8u);
    mBall->CollisionState(Volume("box8"));
    mBall->CollisionState(Volume("box8"));
    mBall->CollisionState(Volume("box1"));
    EXPECT_EQ(mSpins, 4);
    EXPECT_EQ(mSprays, 1);
    EXPECT_TRUE(mEngine->FindAny("EF_dengpai7")->ActiveSelf());
    EXPECT_EQ(Text("award7"), "2");
    EXPECT_EQ(Text("award0"), "1");
    EXPECT_EQ(PlayLog::Instance().Counts().boxHits, (std::vector<int>{1, 0, 0, 0, 0, 0, 0, 2}));
}

// Counters past the most a table may hold are ignored, so a stray index cannot grow the tally without end.
TEST(PlayLogTest, BoxHitsGrowToTheHighestCounterHitAndIgnoreOthers) {
    PlayLog::Instance().Reset();
    for (int index : {-1, 2, static_cast<int>(BoxTable::kMaxBoxes), 1 << 30, 2, 0}) {
        PlayLog::Instance().RecordBoxHit(index);
    }
    EXPECT_EQ(PlayLog::Instance().Counts().boxHits, (std::vector<int>{1, 0, 2}));
    PlayLog::Instance().Reset();
}
