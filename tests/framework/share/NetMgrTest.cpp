#include "framework/share/NetMgr.h"

#include "engine/core/Engine.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

using Corvane::Share::NetMgr;
using Corvane::Share::NetObject;

namespace {

using Bytes = std::optional<std::vector<std::uint8_t>>;

// What the server saw of one request.
struct Seen {
    std::string path;
    std::string method;
    std::string body;
    std::string contentType;
    // Optional, so that a header that was not sent can be told from one sent empty.
    std::optional<std::string> originalRequestId;
    // Holds query parameters and form fields alike, since httplib puts both into req.params. For a
    // repeated name the last value stays.
    std::map<std::string, std::string> params;
};

// Owns the server, its record of requests and the engine. Routes are registered before the server
// starts, and the engine is created once the server is up.
class NetMgrTest : public testing::Test {
protected:
    void SetUp() override {
        httplib::Server& server = mServer.Server();
        // Records a request and returns how many have come in for its path so far, this one
        // included. The handlers capture it by value, because they outlive SetUp.
        const auto note = [this](const httplib::Request& req) {
            Seen seen{req.path, req.method, req.body, req.get_header_value("Content-Type"), std::nullopt, {}};
            // get_header_value gives "" for an absent header, so presence has to be asked for
            // separately.
            if (req.has_header("originalRequestId")) {
                seen.originalRequestId = req.get_header_value("originalRequestId");
            }
            for (const auto& [name, value] : req.params) {
                seen.params[name] = value;
            }
            // Adding and counting happen under one lock; otherwise two requests arriving together
            // could both get the same number.
            std::lock_guard lock(mMutex);
            mSeen.push_back(std::move(seen));
            return static_cast<int>(
                std::count_if(mSeen.begin(), mSeen.end(), [&](const Seen& s) { return s.path == req.path; }));
        };
        server.Get("/fail", [note](const httplib::Request& req, httplib::Response& res) {
            note(req);
            res.status = 500;
            res.set_content("server error", "text/plain");
        });
        // Fails the first call, answers the second.
        server.Post("/flaky", [note](const httplib::Request& req, httplib::Response& res) {
            // The count includes the current request, so 1 means the first attempt.
            if (note(req) == 1) {
                res.status = 503;
                return;
            }
            res.set_content("second time lucky", "text/plain");
        });
        const auto echo = [note](const httplib::Request& req, httplib::Response& res) {
            note(req);
            res.set_content(req.method + ":" + req.body, "text/plain");
        };
        server.Get("/echo", echo);
        server.Post("/echo", echo);
        server.Get("/slow", [this, note](const httplib::Request& req, httplib::Response& res) {
            note(req);
            // Keeps the answer back long enough for a request with a timeOut of 1 to give up
            // first.
            mServer.HoldUntilReleased(std::chrono::seconds(3));
            res.set_content("too late", "text/plain");
        });
        ASSERT_TRUE(mServer.Start());
        mEngine = std::make_unique<engine::Engine>();
    }

    void TearDown() override {
        // The engine goes before the server, which closes the client side first; a connection kept
        // alive could otherwise hold up the stop.
        mEngine.reset();
        mServer.Stop();
    }

    // Returns copies made under the lock, so the caller can read them while server threads add
    // more.
    std::vector<Seen> SeenAt(const std::string& path) {
        std::lock_guard lock(mMutex);
        std::vector<Seen> found;
        for (const Seen& seen : mSeen) {
            if (seen.path == path) {
                found.push_back(seen);
            }
        }
        return found;
    }

    // Runs frames of 1/60 s, letting loopback answers arrive between them, until `done` holds.
    bool RunFramesUntil(const std::function<bool()>& done) {
        // Each check runs a frame before it looks at `done`, so one frame is run even when the
        // condition already holds.
        return testsupport::WaitUntil([&] {
            mEngine->RunFrame(1.0f / 60.0f);
            return done();
        });
    }
    // Runs frames until the answers have arrived, then 60 more to show that nothing else comes.
    void RunUntilAnswered(const std::vector<std::string>& texts, size_t count) {
        // `texts` is the caller's own vector, seen growing through the reference. A failed ASSERT
        // leaves just this helper, and the test goes on to its own checks.
        ASSERT_TRUE(RunFramesUntil([&] { return texts.size() >= count; }));
        mEngine->RunFrames(60);
    }

    // Stopped in TearDown, while mMutex and mSeen, which the handlers use, still exist.
    testsupport::LoopbackServer mServer;
    std::unique_ptr<engine::Engine> mEngine;
    std::mutex mMutex;
    std::vector<Seen> mSeen;
};

} // namespace

TEST_F(NetMgrTest, FailingRequestIsTriedThreeTimesThenAnsweredEmptyOnce) {
    testsupport::LogCapture log;
    // The pool is static and may already have objects in use, so the test compares with this count
    // instead of with 0.
    const int activeBefore = NetMgr::sNetPool.countActive();
    std::vector<std::string> texts;
    std::vector<Bytes> datas;
    NetObject* obj = NetMgr::PrepareNet(
        mServer.Url("/fail"), [&](const std::string& t) { texts.push_back(t); }, std::nullopt, std::nullopt);
    // The object now has both callbacks, and each is expected to answer once: "" for the text and
    // no value for the bytes.
    obj->dataCallback = [&](const Bytes& b) { datas.push_back(b); };
    NetMgr::Send(obj);

    RunUntilAnswered(texts, 1);
    EXPECT_EQ(texts, std::vector<std::string>{""});
    ASSERT_EQ(datas.size(), 1u);
    EXPECT_FALSE(datas[0].has_value());
    // Three attempts reached the server, yet the callbacks ran once; failures in between are not
    // reported to them.
    EXPECT_EQ(SeenAt("/fail").size(), 3u);
    EXPECT_EQ(NetMgr::Instance()->PendingCount(), 0u);
    EXPECT_EQ(NetMgr::sNetPool.countActive(), activeBefore); // the object went back to the pool
    EXPECT_TRUE(log.Contains("failed (HTTP 500), attempt 3 of 3"));
}

TEST_F(NetMgrTest, RetryAfterAFailureAnswersOnlyTheSuccessfulBodyAndResendsTheRequestId) {
    std::vector<std::string> texts;
    // "/flaky" is registered for POST alone, so reaching it also shows that giving a body makes
    // the request a POST.
    NetMgr::GetText(
        mServer.Url("/flaky"), [&](const std::string& t) { texts.push_back(t); },
        NetMgr::Headers{{"requestId", "req-42"}}, std::string(R"({"n":1})"));

    RunUntilAnswered(texts, 1);
    EXPECT_EQ(texts, std::vector<std::string>{"second time lucky"});
    const std::vector<Seen> seen = SeenAt("/flaky");
    ASSERT_EQ(seen.size(), 2u);
    // The first attempt carries an empty earlier id; the retry names the id of the attempt it repeats.
    EXPECT_EQ(seen[0].originalRequestId.value_or(""), "");
    // The retry carries the caller's "requestId" value under the other header name, so a server
    // can recognise the repeat.
    EXPECT_EQ(seen[1].originalRequestId, std::optional<std::string>("req-42"));
    for (const Seen& s : seen) {
        EXPECT_EQ(s.body, R"({"n":1})");
        EXPECT_EQ(s.contentType, "application/json");
    }
}

TEST_F(NetMgrTest, TimedOutAttemptsCountAsFailures) {
    std::vector<std::string> texts;
    NetObject* obj = NetMgr::PrepareNet(
        mServer.Url("/slow"), [&](const std::string& t) { texts.push_back(t); }, std::nullopt, std::nullopt);
    // Below the default of 3, to keep three failing attempts short.
    obj->timeOut = 1;
    NetMgr::Send(obj);

    RunUntilAnswered(texts, 1);
    EXPECT_EQ(texts, std::vector<std::string>{""});
    EXPECT_EQ(SeenAt("/slow").size(), 3u);
}

TEST_F(NetMgrTest, RequestsStartOnePerFrameInOrderWithTheirBodies) {
    std::vector<std::string> texts;
    const auto collect = [&](const std::string& t) { texts.push_back(t); };
    NetMgr::GetText(mServer.Url("/echo?q=1"), collect);
    NetMgr::GetText2(mServer.Url("/echo"), {{"name", "Aries & Leo"}, {"sign", "=?/"}}, collect);
    ASSERT_EQ(NetMgr::Instance()->WaitingCount(), 2u);
    mEngine->RunFrame(1.0f / 60.0f);
    EXPECT_EQ(NetMgr::Instance()->WaitingCount(), 1u);
    mEngine->RunFrame(1.0f / 60.0f);
    EXPECT_EQ(NetMgr::Instance()->WaitingCount(), 0u);

    RunUntilAnswered(texts, 2);
    ASSERT_EQ(texts.size(), 2u);
    std::vector<Seen> seen = SeenAt("/echo");
    ASSERT_EQ(seen.size(), 2u);
    // The two transfers run side by side, so the server may take the second one first.
    if (seen[0].method != "GET")
        std::swap(seen[0], seen[1]);
    EXPECT_EQ(seen[0].method, "GET");
    EXPECT_EQ(seen[0].params, (std::map<std::string, std::string>{{"q", "1"}}));
    EXPECT_FALSE(seen[0].originalRequestId.has_value()); // no headers given, none added
    EXPECT_EQ(seen[1].method, "POST");
    EXPECT_EQ(seen[1].contentType, "application/x-www-form-urlencoded");
    EXPECT_EQ(seen[1].params, (std::map<std::string, std::string>{{"name", "Aries & Leo"}, {"sign", "=?/"}}));
}

TEST_F(NetMgrTest, FailingCallbackIsLoggedAndTheQueueGoesOn) {
    testsupport::LogCapture log;
    Bytes bytes;
    // The exception must not escape from the frame that runs the callback; it ends as a log line.
    NetMgr::GetText(mServer.Url("/echo"),
                    [](const std::string&) { throw std::runtime_error("callback broke"); });
    NetMgr::GetData(mServer.Url("/echo"), [&](const Bytes& b) { bytes = b; });

    // The transfers run side by side, so either may be answered first: wait for both answers.
    ASSERT_TRUE(RunFramesUntil([&] { return bytes.has_value() && log.Contains("callback broke"); }));
    // The echo handler answers with method, colon and body, and a GET has no body.
    const std::string body = "GET:";
    EXPECT_EQ(*bytes, std::vector<std::uint8_t>(body.begin(), body.end()));
    // The request whose callback threw has been taken off the pending list as well.
    EXPECT_EQ(NetMgr::Instance()->PendingCount(), 0u);
}

TEST_F(NetMgrTest, PooledObjectsStartFresh) {
    NetObject* obj = NetMgr::GetNet(mServer.Url("/echo"), std::nullopt, NetMgr::Form{{"a", "1"}});
    // Changes fields away from their defaults, so that anything left over would show in the next
    // object.
    obj->timeOut = 120;
    obj->totalCount = 1;
    obj->mHeaderDic["requestId"] = "x";
    NetMgr::sNetPool.Release(obj);

    NetObject* next = NetMgr::GetNet(mServer.Url("/echo"), std::nullopt, std::nullopt);
    // From Release on the object belongs to the pool. GetNet hands out the same address, so the
    // checks below look at reset fields and not at a new object.
    EXPECT_EQ(next, obj); // the same object, reused
    EXPECT_EQ(next->timeOut, 3);
    EXPECT_EQ(next->totalCount, 3);
    EXPECT_EQ(next->gap, 5);
    EXPECT_TRUE(next->mHeaderDic.empty());
    EXPECT_FALSE(next->formData.has_value());
    // The first use carried a form; without one the method is GET.
    EXPECT_EQ(next->request->message.method, engine::HttpMethod::Get);
    // This object was never sent, so the test gives it back itself; a sent one returns to the pool
    // after its answer.
    NetMgr::sNetPool.Release(next);
}
