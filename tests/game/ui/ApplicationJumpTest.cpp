/*
 * These tests cover what the game hands to its redemption page: a packed balance sheet, the choice
 * of page address and the query for one balance. The sheet is JSON in Base64 with two pieces of
 * the text swapped. Its test unpacks it by swapping again and then decoding, which relies on the
 * swap undoing itself, as the first test shows. The tests write to static game state, so values
 * they change by hand are saved first and put back at the end.
 */
#include "game/ui/ApplicationJump.h"

#include "framework/core/AlgorTool.h"
#include "framework/sdk/CorvaneSDK.h"
#include "game/state/ConfigData.h"
#include "game/state/GameConstData.h"
#include "game/state/GameData.h"
#include "game/ui/Redeem.h"
#include "tests/game/state/GameStateGuard.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <openssl/evp.h>

#include <string>
#include <vector>

namespace {

// EVP_DecodeBlock turns every 4 characters into 3 bytes and counts padding as zero bytes, so
// trailing zeros are cut off afterwards; JSON text never ends in one. The buffer, as long as the
// input, is always large enough. Malformed input returns -1, which fails the test and yields an
// empty string.
std::string DecodeBase64(const std::string& text) {
    std::string out(text.size(), '\0');
    const int length =
        EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                        reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    EXPECT_GE(length, 0);
    out.resize(static_cast<size_t>(std::max(length, 0)));
    while (!out.empty() && out.back() == '\0') {
        out.pop_back(); // padding
    }
    return out;
}

} // namespace

TEST(ApplicationJumpTest, SwapPiecesSwapsEveryOccurrenceAndUndoesItself) {
    //                         0    5    10   15   20   25   30   35   40
    const std::string text = "xxxxxAAAAAyyyyyBBBBBzzzzzAAAAAwwwwwBBBBBvv";
    // The A blocks at 5 and 25 trade places with the B blocks at 15 and 35. The swap has to treat
    // both pieces at once: replacing A by B and then B by A would leave only A blocks.
    const std::string swapped = ApplicationJump::SwapPieces(text);
    EXPECT_EQ(swapped, "xxxxxBBBBByyyyyAAAAAzzzzzBBBBBwwwwwAAAAAvv");
    EXPECT_EQ(ApplicationJump::SwapPieces(swapped), text);
    EXPECT_EQ(ApplicationJump::SwapPieces("short"), "short") << "too short to hold both pieces";
}

TEST(ApplicationJumpTest, DataPacksTheBalanceSheetThePageCanUnpack) {
    GameStateGuard guard;
    const std::string deviceId = GameData::deviceId;
    const int lottery = GameData::LotteryAmount;
    const int gc = GameData::GCAmount;
    GameData::deviceId = "device-42";
    GameData::LotteryAmount = 1234;
    GameData::DollarAmount = 4321;
    GameData::GCAmount = 7;
    ConfigData& config = ConfigData::Instance();
    const std::vector<int> count = config.redeemCount;
    const std::vector<int> cash = config.redeemCash;
    // Every figure is different, so a target or award paired with the wrong balance would show in
    // the JSON. Code 0 takes the first entry of both lists: 1234 lottery against 20000 for an
    // award of 20.
    config.redeemCount = {20000, 5000, 10000};
    config.redeemCash = {20, 50, 10};

    const std::string packed = ApplicationJump::Instance().Data();
    // ordered_json keeps the keys in the order they were read, so comparing the dump also checks
    // their order.
    const nlohmann::ordered_json json =
        nlohmann::ordered_json::parse(DecodeBase64(ApplicationJump::SwapPieces(packed)));
    EXPECT_EQ(json.dump(), R"({"deviceId":"device-42","platform":"android","appName":")" +
                               GameConstData::GameName +
                               R"(","assets":[{"code":0,"value":1234,"targetValue":20000,"award":20},)"
                               R"({"code":1,"value":4321,"targetValue":5000,"award":50},)"
                               R"({"code":2,"value":7,"targetValue":10000,"award":10}]})");

    config.redeemCount = count;
    config.redeemCash = cash;
    GameData::deviceId = deviceId;
    GameData::LotteryAmount = lottery;
    GameData::GCAmount = gc;
}

TEST(ApplicationJumpTest, ThePlatformRuleChoosesTheRedemptionPage) {
    GameStateGuard guard;
    const bool organic = Corvane::CorvaneSDK::isOrganic;
    const std::string exchange = GameConstData::ExchangelUrl;
    // The two addresses differ, so the result tells which page was chosen.
    GameConstData::ExchangelUrl = "http://pages/cash.html?";
    GameData::PlatformSwitchUrl = "http://pages/index.html?a=";
    struct Case {
        int rule;
        bool organic;
        bool platformPage;
    };
    // Rule 0 keeps the exchange page for both kinds of user, 1 sends only organic users to the
    // platform page and 2 only the others. Rules above 2 and below 0 are tried with one kind of
    // user each; 5 and -1 stay on the exchange page.
    const Case cases[] = {{0, true, false}, {0, false, false}, {1, true, true}, {1, false, false},
                          {2, true, false}, {2, false, true},  {3, true, true}, {4, false, true},
                          {5, true, false}, {-1, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rule " << c.rule << (c.organic ? " organic" : " non-organic"));
        GameData::platformSwitch = c.rule;
        Corvane::CorvaneSDK::isOrganic = c.organic;
        ApplicationJump::Instance().SetApplicationJumpUrl();
        EXPECT_EQ(GameData::applicationJumpUrl,
                  c.platformPage ? GameData::PlatformSwitchUrl : GameConstData::ExchangelUrl);
    }
    Corvane::CorvaneSDK::isOrganic = organic;
    GameConstData::ExchangelUrl = exchange;
    GameData::applicationJumpUrl.clear();
}

TEST(RedeemTest, TheRedemptionQueryCarriesOneBalanceAndItsTarget) {
    struct Case {
        int value, total, cash, type;
        const char* query;
    };
    // Type 1 is held in cents and written with two decimals: 1234 becomes 12.34, and 25000 stops
    // at 199.99. Its total drops the odd cents, so 5050 gives 50.00 and 99 gives 0.00. Types 0 and
    // 2 are plain numbers with no such cap, as 75000 shows.
    const Case cases[] = {
        {25000, 5050, 50, 1,
         "value=199.99&total=50.00&dollar=50&type=1"}, // capped; whole dollars of the target
        {1234, 5000, 50, 1, "value=12.34&total=50.00&dollar=50&type=1"},
        {0, 99, 1, 1, "value=0.00&total=0.00&dollar=1&type=1"},
        {120, 20000, 20, 0, "value=120&total=20000&dollar=20&type=0"},
        {75000, 10000, 10, 2, "value=75000&total=10000&dollar=10&type=2"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Redeem::RateExchangeQuery(c.value, c.total, c.cash, c.type), c.query);
    }
}
