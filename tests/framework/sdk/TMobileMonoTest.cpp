/*
 * Checks how JSON messages from the native side turn into plugin commands. Tests hand a message to
 * the receiver through Deliver, and the fixture collects each dispatched command with its text in
 * mDispatched. A message can end in three ways: a real command, the command None, or no dispatch
 * at all.
 */
#include "framework/sdk/TMobileMono.h"

#include "engine/core/SceneObject.h"
#include "tests/framework/sdk/AndroidBridgeFixture.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using Corvane::CorvanePlugin;
using Corvane::PluginCmd;
using Corvane::TMobileMono;

namespace {

using TMobileMonoTest = testsupport::AndroidBridgeFixture;

TEST_F(TMobileMonoTest, MessagesAreDecodedOrDroppedWithALogLine) {
    struct Case {
        const char* message;
        std::optional<Dispatched> expected; // nothing: dropped
        const char* logged;                 // a fragment of the error line, or nullptr
    };
    // Broken JSON, a root that is not an object and an unreadable "cmd" are still dispatched, as
    // None. A missing "cmd", or command 2 without a usable "gaid", dispatches nothing. 99999999999
    // is a decimal integer but exceeds the 32-bit maximum of 2147483647, hence its separate "out
    // of range" text.
    const Case cases[] = {
        {R"({"cmd":2,"gaid":"abc"})", Dispatched{PluginCmd::Idfa, "abc"}, nullptr},
        {R"({"cmd":"2","gaid":"abc"})", Dispatched{PluginCmd::Idfa, "abc"}, nullptr},
        {R"({"cmd":9,"result":{"code":"c0de"}})", Dispatched{PluginCmd::WxLogin, ""}, nullptr},
        {"not json", Dispatched{PluginCmd::None, ""}, "TT____Parse OC/Android Data ERROR not json"},
        {"[2]", Dispatched{PluginCmd::None, ""}, nullptr},
        {R"({"cmd":"two"})", Dispatched{PluginCmd::None, ""}, "TT___Parse CMD Error not a decimal integer"},
        {R"({"cmd":2.5})", Dispatched{PluginCmd::None, ""}, "TT___Parse CMD Error"},
        {R"({"cmd":99999999999})", Dispatched{PluginCmd::None, ""}, "TT___Parse CMD Error out of range"},
        {R"({"gaid":"abc"})", std::nullopt, "without \"cmd\" dropped"},
        // Any "cmd" there is is read as text; what does not read as a number is None.
        {R"({"cmd":true})", Dispatched{PluginCmd::None, ""},
         "TT___Parse CMD Error not a decimal integer: \"true\""},
        {R"({"cmd":[2]})", Dispatched{PluginCmd::None, ""},
         "TT___Parse CMD Error not a decimal integer: \"[2]\""},
        {R"({"cmd":{"id":2}})", Dispatched{PluginCmd::None, ""}, "TT___Parse CMD Error"},
        {R"({"cmd":null})", Dispatched{PluginCmd::None, ""}, "TT___Parse CMD Error"},
        {R"({"cmd":2})", std::nullopt, "without a \"gaid\" text dropped"},
        {R"({"cmd":2,"gaid":7})", std::nullopt, "without a \"gaid\" text dropped"},
        {R"({"cmd":2,"gaid":""})", std::nullopt, "without a \"gaid\" text dropped"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Sets the plugin up again and empties the list for each case, so that a result left by
        // one message cannot satisfy the next.
        UseAndroidPlugin();
        mDispatched.clear();
        // One capture per case keeps an earlier case's error line from matching this fragment.
        testsupport::LogCapture log;
        Deliver(c.message);
        if (c.expected) {
            ASSERT_EQ(mDispatched.size(), 1u);
            EXPECT_EQ(mDispatched[0], *c.expected);
        } else {
            EXPECT_TRUE(mDispatched.empty());
        }
        if (c.logged != nullptr) {
            EXPECT_TRUE(log.Contains(c.logged));
        } else {
            // A null fragment also asserts silence: "[2]" becomes None without an error line.
            EXPECT_TRUE(log.Errors().empty());
        }
    }
}

TEST_F(TMobileMonoTest, AdvertisingIdAskedOnceArrivesAndIsThenServedWithoutNativeCall) {
    CorvanePlugin& plugin = CorvanePlugin::current();
    // The first call returns "" at once and sends the native request; the answer comes back as a
    // message while frames run.
    EXPECT_EQ(plugin.GetIdfa(), "");
    EXPECT_EQ(mStandIn->CountCalls("GetGAID"), 1u);
    mEngine.RunFor(0.5);
    ASSERT_EQ(mDispatched.size(), 1u);
    EXPECT_EQ(mDispatched[0], (Dispatched{PluginCmd::Idfa, "38400000-8cf0-11bd-b23e-10b96e40000d"}));
    EXPECT_EQ(plugin.GetIdfa(), "38400000-8cf0-11bd-b23e-10b96e40000d");
    // Still one native call, so the second GetIdfa was served from the id that had arrived.
    EXPECT_EQ(mStandIn->CountCalls("GetGAID"), 1u);
}

TEST_F(TMobileMonoTest, OneReceiverLivesAndIosMessagesAreNotSentOn) {
    TMobileMono* receiver = TMobileMono::current();
    ASSERT_NE(receiver, nullptr);
    EXPECT_EQ(receiver->Object().Name(), "TMobileHostObject");
    engine::SceneObject* second = mEngine.CreateObject("TMobileHostObject");
    second->AddComponent<TMobileMono>();
    // Runs a frame with both receivers created, so that the checks below see the settled state.
    mEngine.RunFrame(1.0f / 60.0f);
    EXPECT_EQ(TMobileMono::current(), receiver);
    EXPECT_EQ(mEngine.FindAny("TMobileHostObject"), &receiver->Object());
    Deliver(R"({"cmd":9})");
    // One message gives one dispatch, although two receivers were created.
    EXPECT_EQ(mDispatched.size(), 1u);

    testsupport::LogCapture log;
    receiver->OnReceiveIosData(R"({"cmd":2,"gaid":"abc"})");
    receiver->OnReceiveIosData("not json");
    // The count is still the one from Deliver. The iOS entry parses its text, as the error line
    // for "not json" shows, but dispatches nothing.
    EXPECT_EQ(mDispatched.size(), 1u);
    EXPECT_TRUE(log.Contains("TT____Parse OC/Android Data ERROR not json"));
}

} // namespace
