/*
 * Checks how the board set-up fills the table with small balls, big balls and nails, either from
 * two stored strings or from a fixed starting layout. StartTable writes the strings, adds the
 * set-up component and runs one frame with time stopped; the tests then read the ball lists in
 * GameData and the scene roots. A stored ball is a group of fields joined by "&", and groups are
 * separated by commas. The later tests feed damaged, far-off and oversized strings and check both
 * the balls that survive and the log lines.
 */
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/store/SettingsStore.h"
#include "game/state/ConfigData.h"
#include "game/state/GameData.h"
#include "game/table/BigBall.h"
#include "game/table/InitPusherBoardData.h"
#include "game/table/SmallBall.h"
#include "tests/game/table/BallTableFixture.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

class InitCheckerBoardTest : public BallTableFixture {
protected:
    /// Stores the two ball strings and runs the scene's first frame with the board set-up on its root.
    void StartTable(const std::string& small, const std::string& big) {
        // Both strings must be stored before the frame below, in which the set-up reads them.
        mEngine->Settings().SetString("smallBallString", small);
        mEngine->Settings().SetString("bigBallString", big);
        mEngine->CreateObject("Velmoor")->AddComponent<InitPusherBoardData>();
        // The balls lie still while positions are read: no physics step in the set-up frame.
        mEngine->GetClock().SetTimeScale(0.0f);
        mEngine->RunFrame(1.0f / 60.0f);
    }

    static engine::Vector3 PositionOf(const engine::Handle<SmallBall>& ball) {
        return ball->Object().GetTransform().Position();
    }
};

// Compares each axis with a small tolerance, since positions are computed from float steps or
// parsed from text and need not match to the last bit.
void ExpectNear(const engine::Vector3& actual, const engine::Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST_F(InitCheckerBoardTest, FirstStartLaysOutSixtyOneSmallBallsInSixRowsAndSixPlainBigBalls) {
    StartTable("", "");

    ASSERT_EQ(GameData::smallBallList.size(), 61u);
    ExpectNear(PositionOf(GameData::smallBallList.front()), {1.443f, 0.5f, 5.2f});
    ExpectNear(PositionOf(GameData::smallBallList.back()), {-0.662f, 0.5f, 3.88f});
    // Rows by their z: 12, 11, 11, 10, 9 and 8 balls, each row starting 0.043 further right.
    const int rows[] = {12, 11, 11, 10, 9, 8};
    // The index runs on across the rows, so this also fixes the order of the list. The last ball
    // is row 5, ball 7: x = 1.443 - 0.215 - 1.89 = -0.662 and z = 5.2 - 1.32 = 3.88, as checked
    // above.
    size_t index = 0;
    for (int r = 0; r < 6; ++r) {
        for (int k = 0; k < rows[r]; ++k, ++index) {
            SCOPED_TRACE("row " + std::to_string(r) + " ball " + std::to_string(k));
            ExpectNear(PositionOf(GameData::smallBallList[index]),
                       {1.443f - 0.043f * r - 0.27f * k, 0.5f, 5.2f - 0.264f * r});
            const engine::Vector3 tilt =
                GameData::smallBallList[index]->Object().GetTransform().EulerAngles();
            EXPECT_NEAR(tilt.x, 90.0f, 1e-2f);
        }
    }
    ASSERT_EQ(GameData::bigBallList.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        const BigBall& ball = *GameData::bigBallList[i];
        ExpectNear(ball.Object().GetTransform().Position(), {1.056f - 0.45f * i, 0.5f, 3.3f});
        EXPECT_EQ(ball.ballType, -1);
        // The tilt has no fixed value, only a rule: a whole number of degrees from 0 to 44. The
        // margins absorb the rounding of the angle conversion.
        const float tilt = ball.Object().GetTransform().EulerAngles().x;
        EXPECT_GE(tilt, -0.01f);
        EXPECT_LT(tilt, 44.01f);
        EXPECT_NEAR(tilt, std::round(tilt), 1e-2f);
    }

    // The 38 nails: five rows of 8, 7, 8, 7, 8.
    std::vector<engine::Vector3> nails;
    for (const auto& root : mEngine->ActiveScene().Roots()) {
        if (root->Name() == "nail") {
            nails.push_back(root->GetTransform().Position());
        }
    }
    ASSERT_EQ(nails.size(), 38u);
    ExpectNear(nails.front(), {1.45f, 4.0f, 2.7f});
    // Nail 8 opens the second row, after the eight of the first: 0.25 to the side and 0.4 lower.
    // Four such drops take the last row from 4.0 to 2.4.
    ExpectNear(nails[8], {1.2f, 3.6f, 2.7f});
    ExpectNear(nails.back(), {1.45f - 0.43f * 7, 2.4f, 2.7f});
}

TEST_F(InitCheckerBoardTest, StoredBallsComeBackWhereTheyLayWithTheirZodiacSigns) {
    GiveSignMaterials();
    // A small ball is x&y&z. A big ball has a fourth field, its sign: 4 selects
    // zodiacMaterials[4], and -1 means a plain ball.
    StartTable("1&0.5&2,1.5&0.5&2.25,0&0.5&3", "0.1&0.5&3.2&4,-0.35&0.5&3.3&-1");

    ASSERT_EQ(GameData::smallBallList.size(), 3u);
    ExpectNear(PositionOf(GameData::smallBallList[0]), {1.0f, 0.5f, 2.0f});
    ExpectNear(PositionOf(GameData::smallBallList[1]), {1.5f, 0.5f, 2.25f});
    ExpectNear(PositionOf(GameData::smallBallList[2]), {0.0f, 0.5f, 3.0f});
    EXPECT_EQ(GameData::smallBallString, "1&0.5&2,1.5&0.5&2.25,0&0.5&3");

    ASSERT_EQ(GameData::bigBallList.size(), 2u);
    const BigBall& leo = *GameData::bigBallList[0];
    ExpectNear(leo.Object().GetTransform().Position(), {0.1f, 0.5f, 3.2f});
    EXPECT_EQ(leo.ballType, 4);
    EXPECT_EQ(leo.Object().GetComponent<engine::MeshRenderer>()->GetMaterial(),
              ConfigData::Instance().zodiacMaterials[4]);
    const BigBall& plain = *GameData::bigBallList[1];
    EXPECT_EQ(plain.ballType, -1);
    EXPECT_NE(plain.Object().GetComponent<engine::MeshRenderer>()->GetMaterial(),
              ConfigData::Instance().zodiacMaterials[4]);
}

TEST_F(InitCheckerBoardTest, DamagedStoredEntriesAreSkippedWithALogLineAndTheOthersKept) {
    GiveSignMaterials();
    struct Case {
        const char* entry;
        bool big;
    };
    // Small entries fail through a wrong number of fields, text that is not a number, or a value
    // that is not finite. Big entries also fail when the sign is missing, fractional, a word or
    // outside the range, such as 12 or -2. An empty entry between two commas counts as damaged
    // too.
    const Case damaged[] = {
        {"1&0.5", false},          {"1&0.5&2&7", false},
        {"x&0.5&2", false},        {"1&0.5&", false},
        {"nan&0.5&2", false},      {"1&inf&2", false},
        {"1.5.2&0.5&2", false},    {"", false},
        {"0.1&0.5&3.2", true},     {"0.1&0.5&3.2&12", true},
        {"0.1&0.5&3.2&-2", true},  {"0.1&0.5&3.2&four", true},
        {"0.1&0.5&3.2&4.5", true}, {"0.1&nan&3.2&1", true},
    };
    // A good ball stands at each end of both strings, so the test notices if one damaged entry
    // stops the reading or shifts the fields of the next.
    std::string small = "1&0.5&2";
    std::string big = "0.1&0.5&3.2&4";
    for (const Case& c : damaged) {
        (c.big ? big : small) += std::string(",") + c.entry;
    }
    small += ",0&0.5&3";
    big += ",-0.35&0.5&3.3&-1";

    testsupport::LogCapture log;
    StartTable(small, big);

    ASSERT_EQ(GameData::smallBallList.size(), 2u);
    ExpectNear(PositionOf(GameData::smallBallList[1]), {0.0f, 0.5f, 3.0f});
    ASSERT_EQ(GameData::bigBallList.size(), 2u);
    EXPECT_EQ(GameData::bigBallList[0]->ballType, 4);
    EXPECT_EQ(GameData::bigBallList[1]->ballType, -1);
    for (const Case& c : damaged) {
        SCOPED_TRACE(c.entry);
        EXPECT_TRUE(log.Contains(std::string("skipped the stored ball \"") + c.entry + "\""));
    }
}

TEST_F(InitCheckerBoardTest, AHugeOrFarAwayStoreRestoresAtMostTheCapOnTheTableInAFewLogLines) {
    // These two parse as finite numbers but lie far off the table, so they must be refused for
    // their position and not for their form.
    std::string small = "1e30&0.5&3,0.5&-40&3";
    for (int i = 0; i < 3000; ++i) {
        // Bad and good entries alternate, so about a thousand bad ones are met before the
        // thousandth good ball. Both limits, on balls and on log lines, are reached in one run.
        small += ",x&y&z," + std::to_string(0.001 * i) + "&0.5&3";
    }
    std::string big = "0.1&0.5&1e30&-1";
    for (int i = 0; i < 300; ++i) {
        big += "," + std::to_string(0.001 * i) + "&0.5&3.3&-1";
    }
    testsupport::LogCapture log;
    StartTable(small, big);
    EXPECT_EQ(GameData::smallBallList.size(), InitPusherBoardData::kMaxRestoredSmallBalls);
    EXPECT_EQ(GameData::bigBallList.size(), InitPusherBoardData::kMaxRestoredBigBalls);
    EXPECT_TRUE(log.Contains("skipped the stored ball \"1e30&0.5&3\" (not on the table)"));
    EXPECT_TRUE(log.Contains("skipped the stored ball \"0.1&0.5&1e30&-1\" (not on the table)"));
    EXPECT_TRUE(log.Contains("smallBallString: more than 1000 stored balls; the rest are not restored"));
    EXPECT_TRUE(log.Contains("bigBallString: more than 100 stored balls; the rest are not restored"));
    // Only the first few skipped entries get a line of their own; the other 993 share this one.
    EXPECT_TRUE(log.Contains("smallBallString: skipped 993 more stored balls"));
    // Bounds the total over both strings, so a damaged store of thousands of entries cannot flood
    // the log.
    EXPECT_LT(log.Count(engine::LogLevel::Warning, "stored ball"), 30);
}

TEST_F(InitCheckerBoardTest, AStoreWithNoReadableBallGetsTheStartingLayout) {
    testsupport::LogCapture log;
    // The second string has the right four fields but an impossible sign, 99. Each list falls back
    // to its own layout when none of its entries can be used.
    StartTable("garbage", "1&2&3&99");
    EXPECT_EQ(GameData::smallBallList.size(), 61u);
    EXPECT_EQ(GameData::bigBallList.size(), 6u);
    EXPECT_TRUE(log.Contains("smallBallString: no stored ball could be read"));
    EXPECT_TRUE(log.Contains("bigBallString: no stored ball could be read"));
}

} // namespace
