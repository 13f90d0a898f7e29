#include "framework/share/MarketData.h"

#include "engine/core/DeploymentSettings.h"
#include "engine/core/Engine.h"
#include "engine/device/DeviceServices.h"
#include "engine/device/RecordingDevice.h"
#include "framework/core/AlgorTool.h"
#include "framework/share/PlovanaMarket.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <openssl/evp.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

using Corvane::Share::MarketData;
using Corvane::Share::MarketParam;
using Corvane::Share::PlayerAsset;
using Corvane::Share::PlayerAssetCode;
using Corvane::Share::PlovanaMarket;

namespace {

// Turns each percent sign and the two hex digits after it into one byte, so "%2B" becomes "+". A
// percent sign with fewer than two characters behind it is copied as it is, and std::stoi throws
// when no hex digit follows.
std::string Unescape(const std::string& text) {
    std::string plain;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            plain += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            plain += text[i];
        }
    }
    return plain;
}

// Exchanges two pieces wherever they occur, by way of a marker. Without it, the second replacement
// would also hit the pieces just written by the first. With a = "AB" and b = "CD", "ABxCD" becomes
// "########xCD", then "########xAB", then "CDxAB". The marker cannot clash with the data, because
// "#" is not in the Base64 alphabet.
void SwapAll(std::string& text, const std::string& a, const std::string& b) {
    const auto replace = [&text](const std::string& from, const std::string& to) {
        // Searching goes on behind the inserted text, so a replacement is not itself searched
        // again.
        for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
            text.replace(at, from.size(), to);
        }
    };
    replace(a, "########");
    replace(b, a);
    replace("########", b);
}

// Returns the decoded bytes, or "" when the text is not valid Base64. EVP_DecodeBlock writes three
// bytes for every four characters and counts padding as zero bytes, so those have to be cut off.
// "TQ==" reports length 3, has padding 2, and leaves the single byte "M".
std::string DecodeBase64(const std::string& text) {
    // The text's own length is more than enough room, since the decoded form takes three quarters
    // of it.
    std::string bytes(text.size(), '\0');
    const int length =
        EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
                        reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    const size_t padding = text.ends_with("==") ? 2 : (text.ends_with("=") ? 1 : 0);
    if (length < 0 || static_cast<size_t>(length) < padding) {
        return "";
    }
    bytes.resize(static_cast<size_t>(length) - padding);
    return bytes;
}

// Reads a packed text back the way the platform does: undo the escaping and the swap, then Base64.
nlohmann::ordered_json Unpack(const std::string& packed) {
    // The escaping has to go first, because the positions below count characters of the plain
    // Base64 text.
    std::string text = Unescape(packed);
    // The pieces stand at indexes 5 to 9 and 15 to 19. Packing has exchanged them, and exchanging
    // the same pair again restores the text. A text shorter than 15 characters makes the second
    // substr throw.
    const std::string a = text.substr(5, 5);
    const std::string b = text.substr(15, 5);
    SwapAll(text, a, b);
    // With exceptions turned off, a failed parse gives a discarded value, so callers check
    // is_object() before reading fields.
    return nlohmann::ordered_json::parse(DecodeBase64(text), nullptr, false);
}

// The keys of a JSON object in their order.
std::vector<std::string> KeysOf(const nlohmann::ordered_json& object) {
    std::vector<std::string> keys;
    for (const auto& item : object.items()) {
        keys.push_back(item.key());
    }
    return keys;
}

class MarketTest : public testing::Test {
protected:
    void SetUp() override {
        mEngine = std::make_unique<engine::Engine>();
        auto device = std::make_unique<engine::RecordingDevice>(*mEngine);
        mDevice = device.get();
        mEngine->Service<engine::DeviceServices>().Set(std::move(device));
        MarketData::SetDeviceIdSource([] { return "android-7f3a"; });
        MarketData::sInstance = MarketData();
        // Another test in the process may have loaded the shipped deployment settings and their address.
        engine::DeploymentSettings::Instance().Set(PlovanaMarket::kUrlSetting, "");
    }
    void TearDown() override {
        MarketData::SetDeviceIdSource(nullptr);
        MarketData::sInstance = MarketData();
        PlovanaMarket::SetTagSender(nullptr);
        engine::DeploymentSettings::Instance().Set(PlovanaMarket::kUrlSetting, "");
        mEngine.reset();
    }

    std::unique_ptr<engine::Engine> mEngine;
    engine::RecordingDevice* mDevice = nullptr;
};

} // namespace

TEST(PlayerAssetTest, FormatsAmountsForTheirCode) {
    struct Case {
        PlayerAssetCode code;
        float value, reward, target;
        std::vector<std::string> expected; // code, value, reward, targetValue
    };
    // A token's value has two decimals and its reward is rounded to a whole number, while a coin
    // keeps the fractions of both; the target is whole for either. 2.675f is really about
    // 2.67499995, but at seven digits it reads 2.675 and so rounds up to "2.68". 16777217 has no
    // exact float and is stored as 16777216, hence "1.677722E+07".
    const std::vector<Case> cases = {
        {PlayerAssetCode::Token, 0, 0, 0, {"02", "0.00", "0", "0"}},
        {PlayerAssetCode::Coin, 0, 0, 0, {"01", "0", "0", "0"}},
        {PlayerAssetCode::Token, 12.5f, 3.0f, 100.0f, {"02", "12.50", "3", "100"}},
        {PlayerAssetCode::Coin, 1234.5f, 0.1f, 99.6f, {"01", "1234.5", "0.1", "100"}},
        // Halves round away from zero on the float's 7 significant digits.
        {PlayerAssetCode::Token, 2.675f, 0.5f, 2.5f, {"02", "2.68", "1", "3"}},
        {PlayerAssetCode::Token, 0.125f, -0.5f, 0.4f, {"02", "0.13", "-1", "0"}},
        {PlayerAssetCode::Token, 0.004f, 999999.5f, -0.0f, {"02", "0.00", "1000000", "0"}},
        // Large coin amounts switch to the exponent form.
        {PlayerAssetCode::Coin, 1e7f, 16777217.0f, 1234567.0f, {"01", "1E+07", "1.677722E+07", "1234567"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected[1]);
        const PlayerAsset asset(c.code, c.value, c.reward, c.target);
        EXPECT_EQ((std::vector<std::string>{asset.code, asset.value, asset.reward, asset.targetValue}),
                  c.expected);
    }
    // The order matters, token before coin, since the page opened without assets lists them this
    // way.
    EXPECT_EQ(MarketData::empty, (std::vector<PlayerAsset>{PlayerAsset(PlayerAssetCode::Token, 0, 0, 0),
                                                           PlayerAsset(PlayerAssetCode::Coin, 0, 0, 0)}));
}

TEST_F(MarketTest, PackedRecordDecodesBackToItsFieldsInOrder) {
    MarketData data = MarketData::GetData();
    // The character outside ASCII checks that UTF-8 bytes survive packing and unpacking.
    data.appName = "Velmoor 星";
    data.redeemType = 2;
    data.assets = {PlayerAsset(PlayerAssetCode::Coin, 150, 20, 1000),
                   PlayerAsset(PlayerAssetCode::Token, 12.34f, 1, 50)};

    const std::string packed = PlovanaMarket::Pack(data);
    // Letters, digits and "%" are the whole allowed set, so the "+", "/" and "=" of Base64 have to
    // arrive escaped.
    EXPECT_EQ(packed.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789%"),
              std::string::npos);
    const nlohmann::ordered_json record = Unpack(packed);
    ASSERT_TRUE(record.is_object()) << packed;
    // ordered_json keeps keys in the order of the text, which makes this a check of the order as
    // well as the names.
    EXPECT_EQ(KeysOf(record),
              (std::vector<std::string>{"deviceId", "platform", "appName", "redeemType", "assets"}));
    EXPECT_EQ(record["deviceId"], "android-7f3a");
    EXPECT_EQ(record["platform"], "android");
    EXPECT_EQ(record["appName"], "Velmoor 星");
    EXPECT_EQ(record["redeemType"], 2);
    ASSERT_EQ(record["assets"].size(), 2u);
    EXPECT_EQ(KeysOf(record["assets"][0]),
              (std::vector<std::string>{"code", "value", "reward", "targetValue"}));
    EXPECT_EQ(record["assets"][0],
              (nlohmann::ordered_json{
                  {"code", "01"}, {"value", "150"}, {"reward", "20"}, {"targetValue", "1000"}}));
    EXPECT_EQ(
        record["assets"][1],
        (nlohmann::ordered_json{{"code", "02"}, {"value", "12.34"}, {"reward", "1"}, {"targetValue", "50"}}));
}

TEST_F(MarketTest, EveryOccurrenceOfBothPiecesIsSwapped) {
    // The piece at index 5 comes from the record's opening `{"device`; an app name with "device" at the
    // same alignment repeats it.
    MarketData data = MarketData::GetData();
    std::string raw;
    // Base64 turns three bytes into four characters, so equal text gives equal characters only at
    // the same offset modulo 3. Padding of 0, 1 and 2 characters tries each offset.
    for (const char* pad : {"", "x", "xx"}) {
        data.appName = std::string(pad) + "device";
        raw = Corvane::AlgorTool::EncodeBase64(data.ToJson());
        // The search starts at 10, just behind the first piece at 5 to 9, so a hit is another
        // occurrence.
        if (raw.find(raw.substr(5, 5), 10) != std::string::npos) {
            break;
        }
    }
    // Without a repeated piece the rest of the test would pass while proving nothing.
    ASSERT_NE(raw.find(raw.substr(5, 5), 10), std::string::npos) << "no app name repeats the piece";

    const nlohmann::ordered_json record = Unpack(PlovanaMarket::Pack(data));
    ASSERT_TRUE(record.is_object());
    // Unpack swaps each occurrence back. Had Pack swapped just the first one, the repeated piece
    // would decode wrongly and spoil the name.
    EXPECT_EQ(record["appName"], data.appName);
}

TEST_F(MarketTest, OpenMarketOpensTheLoginPageWithTheDefaultAssetsWhenNoneAreGiven) {
    engine::DeploymentSettings::Instance().Set(PlovanaMarket::kUrlSetting, "https://market.example");
    // The empty list asks for the default assets.
    PlovanaMarket::OpenMarket(MarketParam{"velmoor", {}, 3});

    ASSERT_EQ(mDevice->CountCalls("OpenUrl"), 1u);
    const std::string url = mDevice->Calls().back().argument;
    const std::string prefix = "https://market.example/index.html#/login/";
    ASSERT_TRUE(url.starts_with(prefix)) << url;
    const nlohmann::ordered_json record = Unpack(url.substr(prefix.size()));
    ASSERT_TRUE(record.is_object());
    EXPECT_EQ(record["appName"], "velmoor");
    EXPECT_EQ(record["redeemType"], 3);
    EXPECT_EQ(
        record["assets"],
        (nlohmann::ordered_json{{{"code", "02"}, {"value", "0.00"}, {"reward", "0"}, {"targetValue", "0"}},
                                {{"code", "01"}, {"value", "0"}, {"reward", "0"}, {"targetValue", "0"}}}));

    // Given assets replace the defaults in the shared record.
    PlovanaMarket::OpenMarket(MarketParam{"velmoor", {PlayerAsset(PlayerAssetCode::Coin, 5, 0, 10)}, 0});
    EXPECT_EQ(MarketData::sInstance.assets,
              (std::vector<PlayerAsset>{PlayerAsset(PlayerAssetCode::Coin, 5, 0, 10)}));
}

TEST_F(MarketTest, OpenMarketWithoutAnAddressLogsAndOpensNothing) {
    testsupport::LogCapture log;
    PlovanaMarket::OpenMarket(MarketParam{"velmoor", {}, 0});
    EXPECT_EQ(mDevice->CountCalls("OpenUrl"), 0u);
    EXPECT_TRUE(log.Contains("market page is not opened"));
}

TEST_F(MarketTest, DeviceIdTagIsSentOnce200FramesAfterInit) {
    std::vector<std::map<std::string, std::string>> tags;
    PlovanaMarket::SetTagSender(
        [&tags](const std::map<std::string, std::string>& pTags) { tags.push_back(pTags); });
    PlovanaMarket::Init();

    mEngine->RunFrames(PlovanaMarket::kTagDelayFrames);
    // After exactly kTagDelayFrames frames nothing has been sent yet; the tag goes out on a later
    // one. The 300 further frames also show that it is not sent again.
    EXPECT_TRUE(tags.empty());
    mEngine->RunFrames(300);
    ASSERT_EQ(tags.size(), 1u);
    EXPECT_EQ(tags[0], (std::map<std::string, std::string>{{"deviceId", "android-7f3a"}}));
}

TEST_F(MarketTest, DeviceIdFallsBackToTheEngineDeviceAndIsReadOnce) {
    int reads = 0;
    // The first read gives no id, the second gives "android-2", and a third would give
    // "android-3", so the id tells which read supplied it.
    MarketData::SetDeviceIdSource([&reads] {
        ++reads;
        return reads == 1 ? std::string() : "android-" + std::to_string(reads);
    });
    // An empty answer is not kept, so the next GetData asks again. From then on "android-2" is
    // cached, and the third call leaves the count at 2.
    EXPECT_EQ(MarketData::GetData().deviceId, "");
    EXPECT_EQ(MarketData::GetData().deviceId, "android-2");
    EXPECT_EQ(MarketData::GetData().deviceId, "android-2");
    EXPECT_EQ(reads, 2);

    // With no source and a cleared record, the id comes from the device registered with the
    // engine.
    MarketData::SetDeviceIdSource(nullptr);
    MarketData::sInstance = MarketData();
    EXPECT_EQ(MarketData::GetData().deviceId, "recording-device-id");
}
