// The pages' own logic (unpacking the switch payload, the messages to the game, the redemption decision)
// run under Node.js, which loads the page scripts as modules. Without Node.js these tests are skipped.

#include "framework/core/AlgorTool.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempDir.h"
#include "tools/devserver/DevServer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

namespace devservertest {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// The pages the server serves by default.
std::string PagesDir() {
    // A server is built here but not started; it only supplies its default options. The slash is
    // added so that a script's file name can be joined straight on.
    return devserver::DevServer(devserver::DevServerOptions{}).Options().pagesDir + "/";
}

// Runs the named functions of a page script on the arguments given and returns their results, in order.
// An argument {"$params": "a=1&b=2"} becomes URLSearchParams.
class PageScript {
public:
    explicit PageScript(std::string script) : mScript(PagesDir() + std::move(script)) {}

    // The shell's exit status is the answer: 0 when node was found and ran. Its output is thrown
    // away, so a machine without it adds no noise to the test log.
    static bool NodeAvailable() {
        return testsupport::RunCommand("node --version >/dev/null 2>&1").status == 0;
    }

    // Each call is an array of a function name followed by its arguments. The calls and a small
    // harness go into files in the temporary folder, and Node.js gets the page script as argv[2]
    // and the calls as argv[3]. The harness prints one JSON array with one answer per call, in the
    // same order, which is why callers can index the results by call. A function that returns
    // undefined gives null.
    json Run(const json& calls) const {
        const std::string input = mDir.File("calls.json");
        const std::string harness = mDir.File("harness.js");
        std::ofstream(input) << calls.dump();
        std::ofstream(harness)
            << "const page = require(process.argv[2]);\n"
               "const calls = JSON.parse(require('fs').readFileSync(process.argv[3], 'utf8'));\n"
               "const arg = (a) => (a && typeof a === 'object' && '$params' in a) ? new "
               "URLSearchParams(a.$params) : a;\n"
               "console.log(JSON.stringify(calls.map((c) => page[c[0]](...c.slice(1).map(arg)) ?? null)));\n";
        // Error output is merged in so that an exception thrown in the page script appears in the
        // failure message. It also means that anything else printed on the way would spoil the
        // JSON read below.
        const testsupport::CommandResult result =
            testsupport::RunCommand("node '" + harness + "' '" + mScript + "' '" + input + "' 2>&1");
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and this method
        // returns one.
        EXPECT_EQ(result.status, 0) << result.output;
        // With exceptions switched off, text that is not JSON gives a discarded value, so the test
        // fails with the output shown instead of throwing.
        const json answers = json::parse(result.output, nullptr, false);
        EXPECT_FALSE(answers.is_discarded()) << result.output;
        return answers;
    }

private:
    std::string mScript;
    testsupport::TempDir mDir;
};

// The game's packing: Base64 of the JSON, then every occurrence of the piece at index 5 swapped with
// every occurrence of the piece at index 15.
std::string Pack(const ordered_json& payload) {
    // The Base64 text must have at least 20 characters for both pieces to be five long; below 15
    // the second substr throws.
    std::string text = Corvane::AlgorTool::EncodeBase64(payload.dump());
    const std::string a = text.substr(5, 5);
    const std::string b = text.substr(15, 5);
    // Replaces from left to right and goes on after the match, so text just put in is not searched
    // again. At the last piece next is npos, and substr cuts the huge length down to what remains.
    auto replaceAll = [&](const std::string& from, const std::string& to) {
        std::string out;
        for (size_t at = 0;;) {
            const size_t next = text.find(from, at);
            out += text.substr(at, next - at);
            if (next == std::string::npos) {
                break;
            }
            out += to;
            at = next + from.size();
        }
        text = out;
    };
    // The swap needs a placeholder: replacing a by b directly would make the two indistinguishable
    // for the second step. A dollar sign is not in the Base64 alphabet, so the placeholder cannot
    // match real text. For example 01234AAAAA56789BBBBB becomes 01234$$$$$$$$56789BBBBB, then
    // 01234$$$$$$$$56789AAAAA, then 01234BBBBB56789AAAAA.
    replaceAll(a, "$$$$$$$$");
    replaceAll(b, a);
    replaceAll("$$$$$$$$", b);
    return text;
}

// ordered_json keeps the keys in the order written, so the dump begins with deviceId. The piece at
// index 15 then covers the first two characters of the id, and different ids give different swaps.
ordered_json Payload(const std::string& deviceId, const std::string& appName, int dollars) {
    ordered_json assets = ordered_json::array();
    // Each row is value, targetValue and award for the code equal to its index; the amount passed
    // in becomes the value of code 1.
    const int values[3][3] = {{45210, 100000, 10}, {dollars, 15000, 150}, {880, 5000, 50}};
    for (int code = 0; code < 3; ++code) {
        assets.push_back({{"code", code},
                          {"value", values[code][0]},
                          {"targetValue", values[code][1]},
                          {"award", values[code][2]}});
    }
    return {{"deviceId", deviceId}, {"platform", "android"}, {"appName", appName}, {"assets", assets}};
}

class PageScriptTest : public ::testing::Test {
protected:
    // A skip raised in SetUp keeps the test body from running, so the tests themselves need not
    // ask for Node.js.
    void SetUp() override {
        if (!PageScript::NodeAvailable()) {
            GTEST_SKIP() << "Node.js is not installed";
        }
    }
};

TEST_F(PageScriptTest, TheSwitchPageUnpacksWhatTheGamePacks) {
    const std::vector<ordered_json> payloads = {
        Payload("6f1c2a9e-33b0-4d7a-9c11-0e5b2f7d8a41", "Velmoor", 1999),
        Payload("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "Velmoor", 0),
        Payload("", "Velmoor \xE2\x9C\xA6 Zodiac", 19999),
        Payload("device-1", "V", 5),
    };
    json calls = json::array();
    for (const ordered_json& payload : payloads) {
        const std::string packed = Pack(payload);
        // If packing changed nothing, plain Base64 decoding would pass and the test would prove
        // nothing about the swap.
        ASSERT_NE(packed, Corvane::AlgorTool::EncodeBase64(payload.dump())) << "the pieces were swapped";
        calls.push_back({"unpackPayload", packed});
    }
    const json results = PageScript("switch.js").Run(calls);
    ASSERT_EQ(results.size(), payloads.size());
    for (size_t i = 0; i < payloads.size(); ++i) {
        // The payload is parsed again into plain json, whose comparison does not depend on key
        // order. The name with the star checks that the page decodes the bytes as UTF-8.
        EXPECT_EQ(results[i]["payload"], json::parse(payloads[i].dump())) << results[i].dump();
    }
}

TEST_F(PageScriptTest, TheSwitchPageRefusesWhatDoesNotUnpack) {
    const std::string packed = Pack(Payload("device-1", "Velmoor", 100));
    ordered_json noAssets = Payload("device-1", "Velmoor", 100);
    noAssets.erase("assets");
    ordered_json textAmount = Payload("device-1", "Velmoor", 100);
    textAmount["assets"][1]["value"] = "100";
    // json::array is needed because a braced list of pairs that begin with a string would
    // otherwise become an object. Cutting seven characters leaves a length of 4n+1, which no
    // Base64 text has. The array of seven numbers dumps to 15 bytes, thus exactly 20 characters,
    // the least that Pack can swap in full.
    const json results =
        PageScript("switch.js")
            .Run(json::array({{"unpackPayload", ""},
                              {"unpackPayload", "abc"},
                              {"unpackPayload", packed.substr(0, packed.size() - 7)},
                              {"unpackPayload", "<script>alert(1)</script>AAAAAAAAAAAA"},
                              {"unpackPayload", Pack(ordered_json::array({1, 2, 3, 4, 5, 6, 7}))},
                              {"unpackPayload", Pack(noAssets)},
                              {"unpackPayload", Pack(textAmount)},
                              {"packedFrom", "?a=AB+C%2Fd==&x=1"},
                              {"packedFrom", "?x=1&a=AB CD"},
                              {"packedFrom", "?x=1"}}));
    ASSERT_EQ(results.size(), 10u);
    // The first seven answers come from unpackPayload; the last three come from packedFrom and are
    // checked one by one.
    for (size_t i = 0; i < 7; ++i) {
        EXPECT_TRUE(results[i].contains("error")) << i << ": " << results[i].dump();
        EXPECT_FALSE(results[i].contains("payload")) << i;
    }
    EXPECT_EQ(results[7], "AB+C/d==") << "Base64's + and / come through";
    EXPECT_EQ(results[8], "AB+CD") << "a + turned into a space on the way is mended";
    EXPECT_TRUE(results[9].is_null());
}

TEST_F(PageScriptTest, TheActivityPageWritesMessagesInTheGamesFormat) {
    const json results =
        PageScript("activity.js")
            .Run(json::array(
                {{"buildMessage", "updateAssets", {{"values", R"([{"code":"02","value":100}])"}}},
                 {"buildMessage", "webClose", json::object()},
                 {"buildMessage", "openUrl", {{"url", "http://127.0.0.1:8765/rules.html?a=1&b=2"}}},
                 {"prizeText", "02", 150},
                 {"prizeText", "04", 500},
                 {"prizeText", "05", 50}}));
    ASSERT_EQ(results.size(), 6u);
    EXPECT_EQ(results[0],
              "velmoor://updateAssets?values=%5B%7B%22code%22%3A%2202%22%2C%22value%22%3A100%7D%5D");
    EXPECT_EQ(results[1], "velmoor://webClose?");
    // The address's own ? and & are escaped, so b=2 stays part of url and does not become a second
    // parameter of the message.
    EXPECT_EQ(results[2], "velmoor://openUrl?url=http%3A%2F%2F127.0.0.1%3A8765%2Frules.html%3Fa%3D1%26b%3D2");
    // The amount for code 02 is in hundredths: 150 is shown as $1.50, while the next two codes
    // show the number as it is.
    EXPECT_EQ(results[3], "$1.50");
    EXPECT_EQ(results[4], "500 lottery points");
    EXPECT_EQ(results[5], "50 GC");
}

TEST_F(PageScriptTest, TheRedemptionPageEnablesRedeemOnlyAtTheTarget) {
    struct Case {
        const char* query;
        bool valid;
        bool redeemable;
    };
    // The rows sit on the edges: a value equal to the target may be redeemed, one below it may
    // not, and type 1 compares decimals. A target of 0 can be read but not redeemed, although 10
    // is above it. An unknown type, markup, a minus sign, an exponent or a missing value is an
    // error.
    const std::vector<Case> cases = {
        {"value=120000&total=100000&dollar=10&type=0", true, true},
        {"value=100000&total=100000&dollar=10&type=0", true, true},
        {"value=99999&total=100000&dollar=10&type=0", true, false},
        {"value=199.99&total=50.00&dollar=50&type=1", true, true},
        {"value=49.99&total=50.00&dollar=50&type=1", true, false},
        {"value=10&total=0&dollar=1&type=2", true, false},
        {"value=10&total=5&dollar=1&type=3", false, false},
        {"value=<b>10</b>&total=5&dollar=1&type=0", false, false},
        {"value=-10&total=5&dollar=1&type=0", false, false},
        {"total=5&dollar=1&type=0", false, false},
        {"value=1e9&total=5&dollar=1&type=0", false, false},
    };
    // canRedeem decides on what readRedemption read.
    json pairs = json::array();
    for (const Case& c : cases) {
        pairs.push_back({"readRedemption", {{"$params", c.query}}});
    }
    const json read = PageScript("cash.js").Run(pairs);
    ASSERT_EQ(read.size(), cases.size());
    json decisions = json::array();
    for (const json& redemption : read) {
        decisions.push_back({"canRedeem", redemption});
    }
    // Entries that failed to read are passed on too, so canRedeem must answer false for an error
    // object.
    const json redeemable = PageScript("cash.js").Run(decisions);
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(!read[i].contains("error"), cases[i].valid) << cases[i].query;
        EXPECT_EQ(redeemable[i], cases[i].redeemable) << cases[i].query;
    }
}

} // namespace
} // namespace devservertest
