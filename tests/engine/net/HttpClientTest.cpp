/*
 * Runs the HTTP client against a real server on the loopback interface and checks what its
 * callbacks receive. The fixture registers the routes, starts the server and owns one client; a
 * test sends requests, then polls until the callbacks have filled its local variables. Callbacks
 * run on the test's own thread while the client is polled or pumped, but route handlers run on the
 * server's threads, so what /echo records is shared under a mutex. Two tests use a bare socket
 * instead, one for a refused connection and one to read the raw request text.
 */
#include "engine/net/HttpClient.h"

#include "engine/base/Log.h"
#include "tests/engine/render/TestPng.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using engine::HttpClient;
using engine::HttpError;
using engine::HttpFormField;
using engine::HttpRequest;
using engine::HttpResponse;

// What the server saw of the last POST.
struct Received {
    std::string method;
    std::string body;
    // A multimap keeps repeated headers, so a test can check that a header came exactly once.
    // Unlike the server library's own map it compares names byte for byte, so lookups need the
    // spelling the client sent.
    std::multimap<std::string, std::string> headers;
    std::map<std::string, std::string> params;
};

// A TCP socket bound to a free loopback port, not yet listening; returns -1 on failure.
int BindLoopbackSocket(int& port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    // Zeroed, so the port stays 0 and bind lets the kernel pick a free one; getsockname then reads
    // the choice back into the same struct.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        // The condition above also fails when socket() itself did, and then there is no descriptor
        // to close.
        if (fd >= 0) {
            close(fd);
        }
        return -1;
    }
    port = ntohs(address.sin_port);
    // The caller owns the descriptor and has to close it; the port stays reserved until then.
    return fd;
}

// Four RGBA pixels for a 2 by 2 image, with alpha 255, 255, 128 and 0. The last one is white at
// alpha 0, so a decoder that multiplied colour by alpha would turn it black and fail the
// comparison.
const std::vector<std::uint8_t> kPixels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 128, 255, 255, 255, 0};

class HttpClientTest : public testing::Test {
protected:
    void SetUp() override {
        httplib::Server& server = mLoopback.Server();
        server.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("X-Served-By", "loopback");
            res.set_content("hello", "text/plain");
        });
        server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("missing", "text/plain");
        });
        server.Get("/created", [](const httplib::Request&, httplib::Response& res) { res.status = 201; });
        // Keeps the handler waiting, so the time-out, cancel and teardown tests meet a request
        // that is still running.
        server.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            mLoopback.HoldUntilReleased();
            res.set_content("late", "text/plain");
        });
        // A body of the size in the path, announced by its length or sent in chunks of unknown total.
        server.Get(R"(/bytes/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(std::string(std::stoul(req.matches[1]), 'x'), "application/octet-stream");
        });
        server.Get(R"(/chunked/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            const size_t total = std::stoul(req.matches[1]);
            res.set_chunked_content_provider(
                "application/octet-stream", [total](size_t offset, httplib::DataSink& sink) {
                    // The server calls this again with the count of bytes sent so far. For a total
                    // of 102400 it writes 25 chunks of 4096 bytes, and the call at offset 102400
                    // ends the body.
                    if (offset >= total) {
                        sink.done();
                        return true;
                    }
                    const std::string chunk(std::min<size_t>(4096, total - offset), 'x');
                    // A failed write, as when the client has hung up, returns false and ends the
                    // transfer early.
                    return sink.write(chunk.data(), chunk.size());
                });
        });
        server.Post("/echo", [this](const httplib::Request& req, httplib::Response& res) {
            // The handler runs on a server thread while the test reads through LastPost and
            // PostCount, which take the same lock.
            std::lock_guard lock(mMutex);
            mReceived.method = req.method;
            mReceived.body = req.body;
            // Without this the headers of an earlier POST would pile up in the multimap, and a
            // count of 1 would become 2.
            mReceived.headers.clear();
            for (const auto& [name, value] : req.headers) {
                mReceived.headers.emplace(name, value);
            }
            mReceived.params.clear();
            for (const auto& [name, value] : req.params) {
                mReceived.params[name] = value;
            }
            ++mPostCount;
            res.set_content("echoed", "text/plain");
        });
        server.Get("/to-hello",
                   [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello"); });
        // Leads from http to another scheme, which the client has to refuse to follow.
        server.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("file:///etc/passwd");
        });
        // Points at itself, so only a limit in the client can end the chain.
        server.Get("/loop",
                   [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
        server.Get("/image.png", [](const httplib::Request&, httplib::Response& res) {
            const std::vector<std::uint8_t> png = testsupport::EncodePng(2, 2, PNG_FORMAT_RGBA, kPixels);
            res.set_content(std::string(png.begin(), png.end()), "image/png");
        });
        // Claims to be a PNG by its content type, so it is the decoder that has to reject the
        // bytes.
        server.Get("/not-a-png", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<html>not a picture</html>", "image/png");
        });

        // The routes are all registered by now, because the server's threads read them once it
        // runs. A failed start ends the test here, before its body.
        ASSERT_TRUE(mLoopback.Start());
    }

    void TearDown() override {
        // Closes the client's kept-alive connections first; the server would wait for them to go idle.
        mOwnedClient.reset();
        mLoopback.Stop();
    }

    std::string Url(const std::string& path) const { return mLoopback.Url(path); }

    // Returns a copy taken under the lock, so the caller can inspect it at leisure while the
    // server goes on.
    Received LastPost() {
        std::lock_guard lock(mMutex);
        return mReceived;
    }
    int PostCount() {
        std::lock_guard lock(mMutex);
        return mPostCount;
    }

    // Polls the way the frame loop does until `done` holds.
    bool PollUntil(const std::function<bool()>& done) {
        // Each round polls first and then asks `done`. Callbacks run inside Poll on this same
        // thread, so `done` can read the variables they fill without a lock. The result is false
        // if the wait gives up, hence the ASSERT_TRUE around most calls.
        return testsupport::WaitUntil([&] {
            mClient.Poll();
            return done();
        });
    }

    testsupport::LoopbackServer mLoopback;
    std::mutex mMutex;
    Received mReceived;
    int mPostCount = 0;
    // Held by pointer so that TearDown can destroy the client while the server is still up.
    std::unique_ptr<HttpClient> mOwnedClient = std::make_unique<HttpClient>();
    // Bound to the object made by the member above, so it has to stay declared after it. It must
    // not be used once TearDown has reset the pointer.
    HttpClient& mClient = *mOwnedClient;
};

TEST_F(HttpClientTest, GetReportsStatusBodyAndHeadersThroughTheFrameHook) {
    struct Case {
        std::string path;
        long status;
        std::string body;
        bool ok;
    };
    const std::vector<Case> cases = {
        {"/hello", 200, "hello", true},
        {"/missing", 404, "missing", false},
        {"/created", 201, "", true},
    };
    std::map<std::string, HttpResponse> answers;
    for (const Case& c : cases) {
        // All three requests are under way together and may finish in any order, so each answer is
        // filed under its path instead of its position.
        mClient.Send(HttpRequest::Get(
            Url(c.path), [&answers, path = c.path](const HttpResponse& r) { answers.emplace(path, r); }));
    }
    // Calls the hook through the base class, as an engine would drive a module, where the other
    // tests call Poll directly.
    engine::EngineModule& module = mClient;
    ASSERT_TRUE(testsupport::WaitUntil([&] {
        module.OnFrameBegin();
        return answers.size() == cases.size();
    }));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const HttpResponse& r = answers.at(c.path);
        // A 404 is still a complete HTTP exchange: the error stays None and only Ok() turns false.
        // Ok() accepts 201 as well as 200.
        EXPECT_EQ(r.error, HttpError::None);
        EXPECT_TRUE(r.errorText.empty());
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.Text(), c.body);
        EXPECT_EQ(r.Ok(), c.ok);
    }
    // Sent as X-Served-By and found in lower case: header lookup ignores case. An absent header
    // gives an empty optional, not an empty string.
    EXPECT_EQ(answers.at("/hello").Header("x-served-by"), "loopback");
    EXPECT_EQ(answers.at("/hello").Header("Content-Type"), "text/plain");
    EXPECT_FALSE(answers.at("/missing").Header("X-Served-By").has_value());
    EXPECT_EQ(mClient.PendingCount(), 0u);
}

TEST_F(HttpClientTest, NothingListeningIsAConnectionFailure) {
    // A bound socket that never listens: connections to its port are refused, and no other process can
    // take the port while the test runs.
    int port = 0;
    const int fd = BindLoopbackSocket(port);
    ASSERT_GE(fd, 0);
    const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/";

    // Capturing starts before the first request, so the warning count below covers all three
    // failures.
    testsupport::LogCapture log;
    std::vector<HttpResponse> answers;
    for (int i = 0; i < 3; ++i) {
        mClient.Send(HttpRequest::Get(url, [&](const HttpResponse& r) { answers.push_back(r); }));
        // Waits for each answer before sending again, which makes these three failures in a row,
        // not three at once. Round i = 0 waits for one answer, round 2 for three.
        ASSERT_TRUE(PollUntil([&] { return answers.size() == static_cast<size_t>(i + 1); }));
    }
    // Closed only after the last attempt, since closing gives up the port.
    close(fd);
    for (const HttpResponse& answer : answers) {
        EXPECT_EQ(answer.error, HttpError::ConnectionFailed);
        // No status line ever arrived, so the status keeps the value 0.
        EXPECT_EQ(answer.status, 0);
        EXPECT_FALSE(answer.errorText.empty());
        EXPECT_FALSE(answer.Ok());
    }
    EXPECT_EQ(log.Warnings().size(), 1u) << "a host that stays down is logged once, not at every retry";
}

TEST_F(HttpClientTest, SlowAnswerTimesOut) {
    HttpRequest request = HttpRequest::Get(Url("/slow"));
    // The handler behind /slow gives no answer within this time, so it is the client's own timer
    // that has to end the request.
    request.timeoutSeconds = 0.3;
    std::optional<HttpResponse> answer;
    request.callback = [&](const HttpResponse& r) { answer = r; };
    mClient.Send(std::move(request));
    ASSERT_TRUE(PollUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(answer->error, HttpError::Timeout);
    EXPECT_FALSE(answer->Ok());
}

TEST_F(HttpClientTest, BodyOverTheLimitFailsWithoutABody) {
    // 102400 bytes. A body of exactly this size passes and one of 102401 fails, so the limit is
    // inclusive. The long chunked body of 4096000 bytes announces no length, and the client has to
    // count what it receives.
    constexpr size_t kLimit = 100 * 1024;
    struct Case {
        std::string path;
        bool ok;
    };
    const std::vector<Case> cases = {
        {"/bytes/" + std::to_string(kLimit), true},
        {"/chunked/" + std::to_string(kLimit), true},
        {"/bytes/" + std::to_string(kLimit + 1), false},    // refused by its announced length
        {"/chunked/" + std::to_string(kLimit * 40), false}, // stopped as it passes the limit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        HttpRequest request = HttpRequest::Get(Url(c.path));
        request.maxBodyBytes = kLimit;
        // Declared inside the loop, so each case starts without an answer and cannot pass on the
        // previous one.
        std::optional<HttpResponse> answer;
        request.callback = [&](const HttpResponse& r) { answer = r; };
        mClient.Send(std::move(request));
        ASSERT_TRUE(PollUntil([&] { return answer.has_value(); }));
        EXPECT_EQ(answer->Ok(), c.ok);
        if (c.ok) {
            EXPECT_EQ(answer->body.size(), kLimit);
        } else {
            EXPECT_EQ(answer->error, HttpError::TooLarge);
            // The message has to name the limit that was exceeded, here "102400".
            EXPECT_NE(answer->errorText.find(std::to_string(kLimit)), std::string::npos) << answer->errorText;
            // What was received before the limit was hit is dropped, so a caller never sees a
            // truncated body.
            EXPECT_TRUE(answer->body.empty());
        }
    }
}

TEST_F(HttpClientTest, PostBodyAndHeadersArriveAsSent) {
    const std::string json = R"({"appId":"a-1","platform":"android","name":"\u00fc"})";
    HttpRequest request = HttpRequest::PostJson(Url("/echo"), json);
    request.headers = {{"requestId", "r-42"}};
    std::optional<HttpResponse> answer;
    request.callback = [&](const HttpResponse& r) { answer = r; };
    mClient.Send(std::move(request));
    ASSERT_TRUE(PollUntil([&] { return answer.has_value(); }));
    EXPECT_TRUE(answer->Ok());
    EXPECT_EQ(answer->Text(), "echoed");
    Received seen = LastPost();
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.body, json);
    // Exactly one: the type set by PostJson must not be joined by a second, default one.
    EXPECT_EQ(seen.headers.count("Content-Type"), 1u);
    EXPECT_EQ(seen.headers.find("Content-Type")->second, "application/json");
    EXPECT_EQ(seen.headers.find("requestId")->second, "r-42");

    // Raw bytes of every value, zeros included, with the default content type.
    std::vector<std::uint8_t> bytes(5000);
    for (size_t i = 0; i < bytes.size(); ++i) {
        // The cast keeps the value modulo 256, so i = 37 gives 259 and is stored as 3. As 7 shares
        // no factor with 256, each run of 256 entries holds every byte value once.
        bytes[i] = static_cast<std::uint8_t>(i * 7);
    }
    HttpRequest binary;
    binary.method = engine::HttpMethod::Post;
    binary.url = Url("/echo");
    binary.body = bytes;
    // Cleared, or the next PollUntil would return at once on the first request's answer.
    answer.reset();
    binary.callback = [&](const HttpResponse& r) { answer = r; };
    mClient.Send(std::move(binary));
    ASSERT_TRUE(PollUntil([&] { return answer.has_value(); }));
    EXPECT_TRUE(answer->Ok());
    seen = LastPost();
    // Built from a range and not from a C string, so zero bytes do not cut the expected text
    // short.
    EXPECT_EQ(seen.body, std::string(bytes.begin(), bytes.end()));
    EXPECT_EQ(seen.headers.find("Content-Type")->second, "application/octet-stream");
}

TEST_F(HttpClientTest, EmptyHeaderIsSentNotDropped) {
    // The loopback server library ignores empty header values, so this one reads the raw request.
    int port = 0;
    const int fd = BindLoopbackSocket(port);
    ASSERT_GE(fd, 0);
    // Listening starts before the thread does, so the client's connection is queued even if the
    // thread has not reached accept yet.
    ASSERT_EQ(listen(fd, 1), 0);
    std::string raw;
    // A server for a single connection. It appends to `raw`, which the test reads only after join,
    // so no lock is needed.
    std::thread peer([&] {
        const int connection = accept(fd, nullptr, nullptr);
        char buffer[4096];
        // One recv may deliver only part of the request, so reading goes on until the blank line
        // that ends the headers, or until the peer closes or fails.
        while (raw.find("\r\n\r\n") == std::string::npos) {
            const ssize_t got = recv(connection, buffer, sizeof buffer, 0);
            if (got <= 0) {
                break;
            }
            raw.append(buffer, static_cast<size_t>(got));
        }
        const std::string answer = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
        send(connection, answer.data(), answer.size(), 0);
        close(connection);
    });
    HttpRequest request = HttpRequest::Get("http://127.0.0.1:" + std::to_string(port) + "/");
    request.headers = {{"originalRequestId", ""}, {"requestId", "r-7"}};
    std::optional<HttpResponse> answer;
    request.callback = [&](const HttpResponse& r) { answer = r; };
    mClient.Send(std::move(request));
    // Kept in a variable and asserted only after the join: an ASSERT here would return past a
    // joinable thread, whose destructor ends the whole program.
    const bool answered = PollUntil([&] { return answer.has_value(); });
    peer.join();
    close(fd);
    ASSERT_TRUE(answered);
    EXPECT_TRUE(answer->Ok());
    // The header has to be there with nothing after its colon, not even a space.
    EXPECT_NE(raw.find("\r\noriginalRequestId:\r\n"), std::string::npos) << raw;
    EXPECT_NE(raw.find("\r\nrequestId: r-7\r\n"), std::string::npos) << raw;
}

TEST_F(HttpClientTest, FormFieldsAreUrlEncoded) {
    // The values cover a space, the two separators & and =, a two-byte UTF-8 character, the
    // characters + / % and an empty value.
    const std::vector<HttpFormField> fields = {
        {"bundle_id", "com.example.app"}, {"text", "a b&c=d"}, {"sign", "\xc3\xbc+/%"}, {"empty", ""}};
    std::optional<HttpResponse> answer;
    mClient.Send(HttpRequest::PostForm(Url("/echo"), fields, [&](const HttpResponse& r) { answer = r; }));
    ASSERT_TRUE(PollUntil([&] { return answer.has_value(); }));
    EXPECT_TRUE(answer->Ok());
    const Received seen = LastPost();
    // A space becomes %20, and a real plus becomes %2B because form decoders read a bare + as a
    // space. UTF-8 is escaped byte by byte, so C3 BC gives %C3%BC. Dots and underscores stay, and
    // an empty field keeps its name and equals sign.
    EXPECT_EQ(seen.body, "bundle_id=com.example.app&text=a%20b%26c%3Dd&sign=%C3%BC%2B%2F%25&empty=");
    EXPECT_EQ(seen.headers.find("Content-Type")->second, "application/x-www-form-urlencoded");
    // The server's own decoder has to give back the original values, which checks the encoding
    // independently of the literal above.
    for (const HttpFormField& field : fields) {
        EXPECT_EQ(seen.params.at(field.name), field.value) << field.name;
    }
}

TEST_F(HttpClientTest, HeaderWithLineBreakFailsWithoutSending) {
    HttpRequest request = HttpRequest::PostJson(Url("/echo"), "{}");
    // Sent as it stands, this value would end its line and add a second header to the request.
    request.headers = {{"requestId", "r-1\r\nX-Injected: yes"}};
    std::optional<HttpResponse> answer;
    request.callback = [&](const HttpResponse& r) { answer = r; };
    mClient.Send(std::move(request));
    EXPECT_FALSE(answer.has_value()) << "answers arrive in Poll, never inside Send";
    ASSERT_TRUE(PollUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(answer->error, HttpError::Other);
    // The counter starts at 0 for each test, so this shows that no POST reached /echo.
    EXPECT_EQ(PostCount(), 0);
}

TEST_F(HttpClientTest, RedirectsStayOnHttp) {
    struct Case {
        std::string url;
        bool ok;
    };
    // One ordinary redirect, then three that must fail: a redirect to a file, an endless redirect
    // and a file URL given directly.
    const std::vector<Case> cases = {
        {Url("/to-hello"), true},
        {Url("/to-file"), false},
        {Url("/loop"), false},
        {"file:///etc/passwd", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        std::optional<HttpResponse> answer;
        mClient.Send(HttpRequest::Get(c.url, [&](const HttpResponse& r) { answer = r; }));
        ASSERT_TRUE(PollUntil([&] { return answer.has_value(); }));
        EXPECT_EQ(answer->Ok(), c.ok);
        if (c.ok) {
            EXPECT_EQ(answer->status, 200);
            EXPECT_EQ(answer->Text(), "hello");
        } else {
            EXPECT_EQ(answer->error, HttpError::Other);
            // Guards against the local file's contents turning up in the body even though an error
            // is reported.
            EXPECT_EQ(answer->Text().find("root:"), std::string::npos);
        }
    }
}

TEST_F(HttpClientTest, CallbackMaySendTheNextRequest) {
    std::vector<std::string> order;
    // The inner Send runs while Poll is delivering an answer, so the client has to cope with its
    // requests growing at that moment. `order` outlives both callbacks because the test waits for
    // them.
    mClient.Send(HttpRequest::Get(Url("/hello"), [&](const HttpResponse& first) {
        order.push_back(first.Text());
        mClient.Send(HttpRequest::Get(Url("/missing"), [&](const HttpResponse& second) {
            order.push_back(std::to_string(second.status));
        }));
    }));
    ASSERT_TRUE(PollUntil([&] { return order.size() == 2; }));
    EXPECT_EQ(order, (std::vector<std::string>{"hello", "404"}));

    // Without a frame loop, pumping waits for follow-ups as well.
    order.clear();
    mClient.Send(HttpRequest::Get(Url("/created"), [&](const HttpResponse& first) {
        order.push_back(std::to_string(first.status));
        mClient.DownloadImage(Url("/image.png"),
                              [&](std::optional<engine::RgbaImage> image, const HttpResponse&) {
                                  order.push_back(image ? "image" : "none");
                              });
    }));
    // The download is queued only when the first answer is delivered. If pumping stopped after the
    // requests it began with, `order` would hold "201" alone.
    EXPECT_TRUE(mClient.PumpUntilIdle(10.0));
    EXPECT_EQ(order, (std::vector<std::string>{"201", "image"}));
}

TEST_F(HttpClientTest, CancelAnswersCancelledOnce) {
    int calls = 0;
    HttpError error = HttpError::None;
    const engine::HttpRequestId id = mClient.Send(HttpRequest::Get(Url("/slow"), [&](const HttpResponse& r) {
        ++calls;
        error = r.error;
    }));
    // Polls once, so that the cancel below meets a request the client has already worked on.
    mClient.Poll();
    // Cancel reports success at once but does not run the callback; that waits for the next poll
    // or pump, as any other answer does. A second Cancel finds nothing left to cancel.
    EXPECT_TRUE(mClient.Cancel(id));
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(mClient.Cancel(id));
    EXPECT_TRUE(mClient.PumpUntilIdle(10.0));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(error, HttpError::Cancelled);
    // An id that has been answered and one that was never given out both return false.
    EXPECT_FALSE(mClient.Cancel(id));
    EXPECT_FALSE(mClient.Cancel(id + 100));
}

TEST_F(HttpClientTest, PumpUntilIdleGivesUpAtItsTimeOut) {
    bool called = false;
    mClient.Send(HttpRequest::Get(Url("/slow"), [&](const HttpResponse&) { called = true; }));
    EXPECT_FALSE(mClient.PumpUntilIdle(0.2));
    EXPECT_FALSE(called);
    // Giving up leaves the request in place, neither cancelled nor answered. TearDown later
    // destroys the client after `called` has gone, which relies on the destructor dropping
    // callbacks, as the next test checks.
    EXPECT_EQ(mClient.PendingCount(), 1u);
}

TEST_F(HttpClientTest, DestroyedClientDropsCallbacksOfRunningRequests) {
    // Lives outside the inner block, so a callback run by the client's destructor would still be
    // counted.
    int calls = 0;
    {
        HttpClient client;
        client.Send(HttpRequest::Get(Url("/slow"), [&](const HttpResponse&) { ++calls; }));
        client.Poll();
        client.Send(HttpRequest::Get("", [&](const HttpResponse&) { ++calls; })); // answered, never polled
        // An answer that is ready but not yet delivered counts as pending, just as a running
        // request does.
        EXPECT_EQ(client.PendingCount(), 2u);
    }
    EXPECT_EQ(calls, 0);
}

TEST_F(HttpClientTest, DownloadImageDecodesPngOnly) {
    std::vector<std::string> warnings;
    const int listener = engine::Log::AddListener([&](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Warning) {
            warnings.emplace_back(line);
        }
    });
    struct Answer {
        std::optional<engine::RgbaImage> image;
        HttpResponse response;
    };
    std::map<std::string, Answer> answers;
    // Each callback captures its own copy of `path`, since the loop variable is gone by the time
    // the answers come.
    for (const std::string path : {"/image.png", "/not-a-png", "/missing"}) {
        mClient.DownloadImage(
            Url(path), [&answers, path](std::optional<engine::RgbaImage> image, const HttpResponse& r) {
                answers[path] = Answer{std::move(image), r};
            });
    }
    ASSERT_TRUE(PollUntil([&] { return answers.size() == 3; }));
    engine::Log::RemoveListener(listener);

    const Answer& png = answers.at("/image.png");
    ASSERT_TRUE(png.image.has_value());
    EXPECT_EQ(png.image->width, 2);
    EXPECT_EQ(png.image->height, 2);
    EXPECT_EQ(png.image->pixels, kPixels);

    EXPECT_FALSE(answers.at("/not-a-png").image.has_value());
    // The download itself succeeded and only decoding failed, so a caller has to check the image
    // and not just Ok().
    EXPECT_TRUE(answers.at("/not-a-png").response.Ok());
    EXPECT_FALSE(answers.at("/missing").image.has_value());
    EXPECT_EQ(answers.at("/missing").response.status, 404);
    // The warning belongs to /not-a-png; the 404 answer adds none.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(warnings[0].starts_with("PNG decode failed")) << warnings[0];
}

} // namespace
