// The test replaces OpenSSL's random source with a failing one through the older, deprecated interface,
// which is the only one that can do so without a provider module.
#define OPENSSL_SUPPRESS_DEPRECATED
#include "framework/share/WdApi.h"

#include "engine/core/Engine.h"
#include "framework/core/PersistHelper.h"
#include "framework/sdk/CorvaneAd.h"
#include "framework/sdk/CorvanePlugin.h"
#include "framework/sdk/CorvaneSDK.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>
#include <openssl/rand.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using Corvane::AdRuntime;
using Corvane::CorvaneAd;
using Corvane::CorvanePlugin;
using Corvane::CorvaneSDK;
using Corvane::PersistHelper;
using Corvane::Share::WdApi;

namespace {

// One form POST as the server saw it: field names in their order, and the values.
struct SeenForm {
    std::string path;
    std::vector<std::string> names;
    std::map<std::string, std::string> values;
};

class WdApiTest : public testing::Test {
protected:
    void SetUp() override {
        const auto record = [this](const httplib::Request& req, httplib::Response& res) {
            SeenForm seen{req.path, {}, {}};
            std::stringstream body(req.body);
            for (std::string pair; std::getline(body, pair, '&');) {
                seen.names.push_back(pair.substr(0, pair.find('=')));
            }
            for (const auto& [name, value] : req.params) {
                seen.values[name] = value;
            }
            std::lock_guard lock(mMutex);
            mSeen.push_back(std::move(seen));
            res.status = mStatus;
            res.set_content(mAnswer, "application/json");
        };
        for (const char* path : {"/api/login", "/api/configuration", "/api/ad_worth"}) {
            mServer.Server().Post(path, record);
        }
        ASSERT_TRUE(mServer.Start());
        mEngine = std::make_unique<engine::Engine>();

        WdApi::Sources sources;
        sources.bundleId = [] { return "com.Velmoor.Dev"; };
        sources.timeZone = [] { return "America/New_York"; };
        sources.versionCode = [] { return 7; };
        sources.advertisingId = [] { return "ad-1"; };
        sources.attributionId = [] { return "af-1"; };
        sources.impressionJson = [this] { return mImpressionJson; };
        sources.clearImpressionJson = [this] { mImpressionJson.clear(); };
        sources.isIronSource = [this] { return mIronSource; };
        sources.utcNow = [] { return 1700000000; };
        sources.nonce = [this] { return mNonce(); };
        WdApi::SetSources(std::move(sources));
        WdApi::Init(mServer.Base(), "appKey1", "Secret9");
        WdApi::sConfCallback = nullptr;
        WdApi::lastTime = -std::numeric_limits<float>::infinity();
        WdApi::lastType = 0;
    }

    void TearDown() override {
        mEngine.reset();
        mServer.Stop();
        WdApi::SetSources({});
        WdApi::sConfCallback = nullptr;
    }

    void Answer(int status, std::string text) {
        std::lock_guard lock(mMutex);
        mStatus = status;
        mAnswer = std::move(text);
    }
    std::vector<SeenForm> Seen() {
        std::lock_guard lock(mMutex);
        return mSeen;
    }
    size_t SeenCount() { return Seen().size(); }
    // Runs frames of 1/60 s, letting loopback answers arrive between them, until `done` holds.
    bool RunFramesUntil(const std::function<bool()>& done) {
        return testsupport::WaitUntil([&] {
            mEngine->RunFrame(1.0f / 60.0f);
            return done();
        });
    }

    testsupport::LoopbackServer mServer;
    std::unique_ptr<engine::Engine> mEngine;
    std::mutex mMutex;
    std::vector<SeenForm> mSeen;
    int mStatus = 200;
    std::string mAnswer = "{}";
    std::string mImpressionJson;
    bool mIronSource = false;
    std::function<std::string()> mNonce = [] { return "abc1234"; };
};

/// OpenSSL's random source fails while one lives.
class FailingRandomSource {
public:
    FailingRandomSource() { RAND_set_rand_method(&kMethod); }
    ~FailingRandomSource() { RAND_set_rand_method(RAND_OpenSSL()); }
    FailingRandomSource(const FailingRandomSource&) = delete;
    FailingRandomSource& operator=(const FailingRandomSource&) = delete;

private:
    static int Fail(unsigned char*, int) { return 0; }
    static inline RAND_METHOD kMethod = {nullptr, &Fail, nullptr, nullptr, &Fail, nullptr};
};

} // namespace

TEST_F(WdApiTest, LoginSendsTheSortedSignedFormAndNeverLogsTheSecret) {
    testsupport::LogCapture log;
    Answer(200, R"({"status":1,"token":"t"})");
    WdApi::Login();
    ASSERT_TRUE(RunFramesUntil([&] { return log.Contains("WdApi login answer"); }));

    const std::vector<SeenForm> seen = Seen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].path, "/api/login");
    EXPECT_EQ(seen[0].names, (std::vector<std::string>{"af_id", "bundle_id", "idfa", "nonce", "timestamp",
                                                       "timezone", "version", "app_key", "signature"}));
    // The signature is the upper-case MD5 of the lower-cased text
    // "af_id=af-1&bundle_id=com.Velmoor.Dev&idfa=ad-1&nonce=abc1234&timestamp=1700000000&
    //  timezone=America%2FNew_York&version=7&app_key=appKey1" followed by the secret "Secret9".
    EXPECT_EQ(seen[0].values, (std::map<std::string, std::string>{
                                  {"af_id", "af-1"},
                                  {"bundle_id", "com.Velmoor.Dev"},
                                  {"idfa", "ad-1"},
                                  {"nonce", "abc1234"},
                                  {"timestamp", "1700000000"},
                                  {"timezone", "America/New_York"},
                                  {"version", "7"},
                                  {"app_key", "appKey1"},
                                  {"signature", "55D83EFD0DCD1094D1F0A178FE3B8CDF"},
                              }));
    EXPECT_FALSE(log.Contains("Secret9"));

    WdApi::Init("wd.example.com", "k", "s");
    EXPECT_EQ(WdApi::kLogin, "https://wd.example.com/api/login");
    EXPECT_EQ(WdApi::kAd, "https://wd.example.com/api/ad_worth");
    EXPECT_EQ(WdApi::kConf, "https://wd.example.com/api/configuration");
}

TEST_F(WdApiTest, ConfigurationAnswersAreCheckedBeforeTheyAreStored) {
    const std::string good = R"({\"reward\":\"abcdef\",\"inter\":\"123456\"})";
    struct Case {
        const char* name;
        int status;
        std::string answer;
        std::string expected; // what the callback gets
        bool stored;
    };
    const std::vector<Case> cases = {
        {"usable units", 200, R"({"status":1,"data":{"ad_unit":")" + good + R"("}})",
         R"({"reward":"abcdef","inter":"123456"})", true},
        {"status as text", 200, R"({"status":"1","data":{"ad_unit":")" + good + R"("}})",
         R"({"reward":"abcdef","inter":"123456"})", true},
        {"short reward id", 200,
         R"({"status":1,"data":{"ad_unit":"{\"reward\":\"abc\",\"inter\":\"123456\"}"}})",
         R"({"reward":"abc","inter":"123456"})", false},
        {"units not JSON", 200, R"({"status":1,"data":{"ad_unit":"not json"}})", "not json", false},
        {"status 0", 200, R"({"status":0,"data":{"ad_unit":")" + good + R"("}})", "", false},
        {"no data", 200, R"({"status":1})", "", false},
        {"not JSON", 200, "<html>busy</html>", "", false},
        {"server error", 500, "", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PersistHelper::Delete(WdApi::kAdKeySetting);
        Answer(c.status, c.answer);
        testsupport::LogCapture log;
        std::optional<std::string> got;
        WdApi::GetConfig([&got](const std::string& text) { got = text; });
        ASSERT_TRUE(RunFramesUntil([&] { return got.has_value(); }));
        EXPECT_EQ(*got, c.expected);
        EXPECT_EQ(PersistHelper::GetString(WdApi::kAdKeySetting), c.stored ? c.expected : "");
        EXPECT_EQ(log.Warnings().empty(), c.stored); // every unusable answer says why
    }
    const std::vector<SeenForm> seen = Seen();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen[0].names, (std::vector<std::string>{"af_id", "bundle_id", "key", "nonce", "timestamp",
                                                       "app_key", "signature"}));
    EXPECT_EQ(seen[0].values.at("key"), "ad_unit");
}

TEST_F(WdApiTest, SecondConfigurationRequestWhilePendingIsIgnored) {
    Answer(200, R"({"status":1,"data":{"ad_unit":"x"}})");
    std::vector<std::string> first;
    int secondCalls = 0;
    WdApi::GetConfig([&first](const std::string& text) { first.push_back(text); });
    WdApi::GetConfig([&secondCalls](const std::string&) { ++secondCalls; });
    ASSERT_TRUE(RunFramesUntil([&] { return !first.empty(); }));
    mEngine->RunFrames(60);

    EXPECT_EQ(first, std::vector<std::string>{"x"});
    EXPECT_EQ(secondCalls, 0);
    EXPECT_EQ(SeenCount(), 1u);
}

TEST_F(WdApiTest, ImpressionsOfTheSameTypeWithinThreeSecondsAreReportedOnce) {
    mImpressionJson = R"({"revenue":"0.01"})";
    mIronSource = true;
    WdApi::SendImpression(1);
    EXPECT_EQ(mImpressionJson, R"({"revenue":"0.01"})") << "kept until the platform has it";
    mEngine->RunFrames(60); // one second of game time
    WdApi::SendImpression(1);
    WdApi::SendImpression(2);
    ASSERT_TRUE(RunFramesUntil([&] { return SeenCount() >= 2; }));
    mEngine->RunFrames(30);

    const std::vector<SeenForm> seen = Seen();
    ASSERT_EQ(seen.size(), 2u);
    std::multiset<std::string> types;
    for (const SeenForm& form : seen) {
        EXPECT_EQ(form.path, "/api/ad_worth");
        EXPECT_EQ(form.names,
                  (std::vector<std::string>{"af_id", "bundle_id", "impression_data", "mediation", "nonce",
                                            "timestamp", "type", "app_key", "signature"}));
        EXPECT_EQ(form.values.at("mediation"), "ironsource");
        types.insert(form.values.at("type"));
    }
    EXPECT_EQ(types, (std::multiset<std::string>{"1", "2"}));
    const auto first = seen[0].values.at("type") == "1" ? seen[0] : seen[1];
    EXPECT_EQ(first.values.at("impression_data"), R"({"revenue":"0.01"})");
    EXPECT_EQ(mImpressionJson, "") << "emptied once the platform took it";
}

// The system's own state, as the requests find it without overrides.
class WdApiStateTest : public WdApiTest {
protected:
    void SetUp() override {
        WdApiTest::SetUp();
        WdApi::SetSources({});
        mRuntimeBefore = CorvaneAd::adRuntime;
        CorvaneAd::mopubJson.clear();
    }
    void TearDown() override {
        CorvaneAd::adRuntime = mRuntimeBefore;
        CorvaneAd::mopubJson.clear();
        WdApiTest::TearDown();
    }
    AdRuntime mRuntimeBefore = AdRuntime::Editor;
};

TEST_F(WdApiStateTest, FactsComeFromTheBridgeTheAttributionSdkAndTheAdManager) {
    Answer(200, R"({"status":1})");
    testsupport::LogCapture log;
    WdApi::Login();
    ASSERT_TRUE(RunFramesUntil([&] { return log.Contains("WdApi login answer"); }));
    ASSERT_EQ(SeenCount(), 1u);
    CorvanePlugin& plugin = CorvanePlugin::current();
    const std::map<std::string, std::string> login = Seen()[0].values;
    EXPECT_EQ(login.at("bundle_id"), plugin.GetBundleId());
    EXPECT_EQ(login.at("timezone"), plugin.GetTimeZone());
    EXPECT_EQ(login.at("version"), std::to_string(plugin.GetVersionCode()));
    EXPECT_EQ(login.at("idfa"), plugin.GetIdfa());
    EXPECT_EQ(login.at("af_id"), CorvaneSDK::GetAppsflyerId());
    EXPECT_NE(login.at("version"), "0");
    EXPECT_NE(login.at("idfa"), "");

    struct Case {
        AdRuntime runtime;
        const char* mediation;
    };
    const Case cases[] = {
        {AdRuntime::IronSource, "ironsource"}, {AdRuntime::Max, "mopub"}, {AdRuntime::Editor, "mopub"}};
    int type = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mediation);
        CorvaneAd::adRuntime = c.runtime;
        CorvaneAd::mopubJson = "{\"type\":" + std::to_string(type) + "}";
        const std::string sent = CorvaneAd::mopubJson;
        const size_t before = SeenCount();
        WdApi::SendImpression(type++);
        ASSERT_TRUE(RunFramesUntil([&] { return CorvaneAd::mopubJson.empty(); }));
        ASSERT_EQ(SeenCount(), before + 1);
        const std::map<std::string, std::string> report = Seen().back().values;
        EXPECT_EQ(report.at("mediation"), c.mediation);
        EXPECT_EQ(report.at("impression_data"), sent);
    }
}

TEST_F(WdApiStateTest, AFailedImpressionReportKeepsItsDataForTheNext) {
    const std::string impression = R"({"revenue":"0.02"})";
    CorvaneAd::mopubJson = impression;
    testsupport::LogCapture log;
    Answer(500, "");
    WdApi::SendImpression(1);
    ASSERT_TRUE(RunFramesUntil([&] { return log.Contains("type 1 failed"); }));
    EXPECT_EQ(CorvaneAd::mopubJson, impression);

    Answer(200, "{}");
    WdApi::SendImpression(2);
    ASSERT_TRUE(RunFramesUntil([&] { return CorvaneAd::mopubJson.empty(); }));
    const std::vector<SeenForm> seen = Seen();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].values.at("impression_data"), impression);

    // An impression that replaced the reported one while its report was under way is not lost.
    CorvaneAd::mopubJson = impression;
    WdApi::SendImpression(3);
    CorvaneAd::mopubJson = R"({"revenue":"0.03"})";
    ASSERT_TRUE(RunFramesUntil([&] { return SeenCount() == 3; }));
    mEngine->RunFrames(30);
    EXPECT_EQ(CorvaneAd::mopubJson, R"({"revenue":"0.03"})");
}

TEST(WdApiNonceTest, NoncesAreSevenToFourteenCharactersOfTheNonceAlphabet) {
    std::set<size_t> lengths;
    for (int i = 0; i < 500; ++i) {
        const std::string nonce = WdApi::RandomNonce();
        lengths.insert(nonce.size());
        EXPECT_EQ(nonce.find_first_not_of("1234567890qwertyuioplkjhgfdsazxcvbn"), std::string::npos) << nonce;
    }
    EXPECT_EQ(lengths, (std::set<size_t>{7, 8, 9, 10, 11, 12, 13, 14}));
}

TEST(WdApiNonceTest, AFailingRandomSourceGivesNoNonceRatherThanAWeakOne) {
    testsupport::LogCapture log;
    {
        FailingRandomSource failing;
        EXPECT_EQ(WdApi::RandomNonce(), "");
    }
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_TRUE(log.Contains("WdApi: OpenSSL's random source failed; no nonce"));
    EXPECT_EQ(WdApi::RandomNonce().size() >= WdApi::kMinNonceLength, true);
}

TEST_F(WdApiTest, WithoutANonceNoRequestGoesOutAndNothingIsLeftPending) {
    mNonce = &WdApi::RandomNonce;
    mImpressionJson = R"({"revenue":"0.01"})";
    std::optional<std::string> config;
    {
        testsupport::LogCapture log;
        FailingRandomSource failing;
        WdApi::Login();
        WdApi::GetConfig([&config](const std::string& text) { config = text; });
        WdApi::SendImpression(1);
        const std::vector<std::string> errors = log.Errors();
        EXPECT_EQ(std::count_if(errors.begin(), errors.end(),
                                [](const std::string& line) {
                                    return line.find("WdApi: no nonce for the request; nothing is sent") !=
                                           std::string::npos;
                                }),
                  3);
    }
    mEngine->RunFrames(30);
    EXPECT_EQ(SeenCount(), 0u);
    EXPECT_FALSE(config.has_value());

    // Once the source works again, neither a pending configuration request nor the impression gap of the
    // report that never went out holds the next ones back.
    Answer(200, R"({"status":1,"data":{"ad_unit":"x"}})");
    WdApi::GetConfig([&config](const std::string& text) { config = text; });
    WdApi::SendImpression(1);
    ASSERT_TRUE(RunFramesUntil([&] { return config.has_value() && SeenCount() == 2; }));
    EXPECT_EQ(*config, "x");
    const std::vector<SeenForm> seen = Seen();
    for (const SeenForm& form : seen) {
        EXPECT_GE(form.values.at("nonce").size(), WdApi::kMinNonceLength) << form.path;
    }
}
