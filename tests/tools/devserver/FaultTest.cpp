/*
 * Checks that the development server misbehaves on chosen paths when told to, and answers normally
 * again afterwards. A test sets a fault on a path prefix, on mServer or through the /dev/
 * endpoints, sends a request with the fixture's client and judges what arrives. A fault stays in
 * force until it is replaced or cleared, so that step comes before a healthy answer is expected.
 * Requests that the server holds open run in std::async tasks, which leaves the test thread free
 * to stop the server or start more clients.
 */
#include "tests/support/WaitUntil.h"
#include "tests/tools/devserver/DevServerFixture.h"

#include <chrono>
#include <future>
#include <vector>

namespace devservertest {
namespace {

using devserver::Fault;
using devserver::FaultKind;
using nlohmann::json;

// The account is empty, so the request is valid without a login.
std::string Marquee() {
    return std::string(kGame) + "marquee" + DevServerTest::Query("", "device-1");
}

TEST_F(DevServerTest, FaultsReplaceTheAnswersOfTheirPathsUntilCleared) {
    struct Case {
        FaultKind kind;
        int status;           // 0: no whole answer at all
        size_t bodyBytes = 0; // 0: any size, and not JSON
    };
    for (const Case& c :
         {Case{FaultKind::ServerError, 500}, Case{FaultKind::Garbage, 200}, Case{FaultKind::Drop, 0},
          Case{FaultKind::Reset, 0}, Case{FaultKind::Truncated, 200}, Case{FaultKind::Redirect, 302},
          Case{FaultKind::Huge, 200, devserver::FaultInjector::kHugeBodyBytes}}) {
        SCOPED_TRACE(devserver::FaultInjector::KindName(c.kind));
        mServer->SetFault(std::string(kGame) + "marquee", {c.kind, 0});
        const auto faulty = Client().Get(Marquee());
        if (c.status == 0) {
            EXPECT_FALSE(faulty) << "an answer came: " << (faulty ? faulty->body : "");
        } else {
            // Stops the test here, because the checks below dereference the result.
            ASSERT_TRUE(faulty);
            EXPECT_EQ(faulty->status, c.status);
            if (c.bodyBytes != 0) {
                EXPECT_EQ(faulty->body.size(), c.bodyBytes);
            } else {
                // With exceptions off, the parser returns a discarded value for a body that is cut
                // short or garbage.
                EXPECT_TRUE(json::parse(faulty->body, nullptr, false).is_discarded())
                    << "not JSON: " << faulty->body;
            }
        }
        // The client does not follow redirects unless told to, so the 302 and its Location are
        // still there to check.
        if (c.kind == FaultKind::Redirect) {
            EXPECT_TRUE(faulty->get_header_value("Location").starts_with("ftp://"))
                << faulty->get_header_value("Location");
        }
        // Other paths answer as usual.
        EXPECT_EQ(Login("device-1").empty(), false);

        mServer->SetFault(std::string(kGame) + "marquee", {FaultKind::None, 0});
        EXPECT_EQ(GetJson(Marquee()).value("code", 0), 200);
    }
    // Seven kinds with two requests each, one under the fault and one after it is set to None: 7 *
    // 2 = 14.
    EXPECT_GE(mServer->RequestCount(std::string(kGame) + "marquee"), 14) << "faulty requests are counted too";
}

TEST_F(DevServerTest, ASlowFaultAnswersAfterItsDelay) {
    // The delay is in seconds, so 0.3 is the 300 ms checked below.
    mServer->SetFault(kGame, {FaultKind::Slow, 0.3});
    const auto start = std::chrono::steady_clock::now();
    const json answer = GetJson(Marquee());
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
    EXPECT_EQ(answer.value("code", 0), 200) << "the real answer, late";
}

TEST_F(DevServerTest, StoppingCutsTheFaultsThatHoldAnAnswerShort) {
    for (FaultKind kind : {FaultKind::Slow, FaultKind::Stall, FaultKind::Trickle}) {
        SCOPED_TRACE(devserver::FaultInjector::KindName(kind));
        // The fixture's server already runs in the first round, so Start has to succeed then too;
        // later rounds restart the server that the round before stopped.
        ASSERT_TRUE(mServer->Start());
        mServer->SetFault(kGame, {kind, 600});
        const int before = mServer->RequestCount(std::string(kGame) + "marquee");
        // The client is made inside the task, after Start, because port 0 can give the server a
        // different port in each round.
        std::future<bool> answered = std::async(std::launch::async, [this] {
            httplib::Client client = Client();
            return static_cast<bool>(client.Get(Marquee()));
        });
        // Stop must come while the answer is being held; without this wait it could run before the
        // request has arrived.
        ASSERT_TRUE(testsupport::WaitUntil(
            [&] { return mServer->RequestCount(std::string(kGame) + "marquee") == before + 1; }));
        mServer->Stop();
        ASSERT_EQ(answered.wait_for(std::chrono::seconds(30)), std::future_status::ready);
        if (kind != FaultKind::Slow) {
            EXPECT_FALSE(answered.get()) << "no whole answer";
        }
    }
}

TEST_F(DevServerTest, AStallEndsWhenItsClientGivesUpSoMoreStallsThanServingThreadsStillLeaveItServing) {
    mServer->SetFault(kGame, {FaultKind::Stall, 0});
    // Twice the pool and one more: 8 serving threads would get 17 clients. Stalls that outlived
    // their clients would use up the pool.
    const int clients = 2 * static_cast<int>(CPPHTTPLIB_THREAD_POOL_COUNT) + 1;
    std::vector<std::future<bool>> stalled;
    for (int i = 0; i < clients; ++i) {
        stalled.push_back(std::async(std::launch::async, [this] {
            httplib::Client client = Client();
            client.set_read_timeout(std::chrono::milliseconds(300));
            return static_cast<bool>(client.Get(Marquee()));
        }));
    }
    for (std::future<bool>& answer : stalled) {
        EXPECT_FALSE(answer.get()) << "no answer";
    }
    mServer->ClearFaults();
    httplib::Client client = Client();
    client.set_read_timeout(std::chrono::seconds(30));
    const auto answer = client.Get(Marquee());
    ASSERT_TRUE(answer) << "every serving thread is still held by a stall whose client left";
    EXPECT_EQ(answer->status, 200);
}

TEST_F(DevServerTest, TheLongestPrefixWinsAndTheAdminEndpointsTakeNoFault) {
    mServer->SetFault("/", {FaultKind::ServerError, 0});
    mServer->SetFault(std::string(kGame) + "mar", {FaultKind::Garbage, 0});
    mServer->SetFault("/dev/", {FaultKind::Drop, 0});
    EXPECT_EQ(Client().Get("/config/config.txt")->status, 500);
    const auto garbage = Client().Get(Marquee());
    // The marquee path matches both "/" and the longer prefix ending in "mar"; a 200 instead of
    // the 500 shows that the longer one was used.
    ASSERT_TRUE(garbage);
    EXPECT_EQ(garbage->status, 200);
    EXPECT_EQ(GetJson("/dev/state").value("code", 0), 200);

    // Faults set over HTTP, and cleared.
    EXPECT_EQ(PostJson("/dev/fault", {{"path", "/config/"}, {"kind", "Drop"}}).value("code", 0), 200);
    EXPECT_FALSE(Client().Get("/config/config.txt"));
    EXPECT_EQ(PostJson("/dev/fault", {{"path", "/config/"}, {"kind", "Sideways"}}).value("code", 0), 400);
    EXPECT_EQ(PostJson("/dev/fault", {{"path", "/dev/state"}, {"kind", "Drop"}}).value("code", 0), 400);
    const json state = GetJson("/dev/state");
    // The three are "/", the "mar" prefix and "/config/". The fault set on "/dev/" is not listed,
    // and the two refused requests added nothing.
    EXPECT_EQ(state["data"]["faults"].size(), 3u) << state.dump();
    EXPECT_EQ(PostJson("/dev/faults/clear", json::object()).value("code", 0), 200);
    EXPECT_EQ(Client().Get("/config/config.txt")->status, 200);
    EXPECT_EQ(GetJson(Marquee()).value("code", 0), 200);
}

} // namespace
} // namespace devservertest
