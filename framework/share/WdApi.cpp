#include "framework/share/WdApi.h"

#include "engine/core/Engine.h"
#include "engine/net/HttpClient.h"
#include "framework/core/AlgorTool.h"
#include "framework/core/PersistHelper.h"
#include "framework/core/TLogger.h"
#include "framework/core/TimeUtil.h"
#include "framework/sdk/AdRuntime.h"
#include "framework/sdk/CorvaneAd.h"
#include "framework/sdk/CorvanePlugin.h"
#include "framework/sdk/CorvaneSDK.h"
#include "framework/share/NetMgr.h"
#include "framework/share/UrlEscape.h"

#include <nlohmann/json.hpp>

#include <openssl/rand.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <optional>
#include <string_view>
#include <utility>

namespace Corvane::Share {

namespace {

constexpr std::string_view kNonceChars = "1234567890qwertyuioplkjhgfdsazxcvbn";
// Seconds allowed for an impression report's single attempt.
constexpr double kImpressionTimeout = 10.0;

std::vector<engine::HttpFormField> ToForm(const std::vector<CompareData>& pFields) {
    std::vector<engine::HttpFormField> form;
    form.reserve(pFields.size());
    for (const CompareData& field : pFields) {
        form.push_back({field.key, field.value});
    }
    return form;
}

// A member read as text: strings as they are, numbers and other values as their JSON; "" when absent.
std::string TextOf(const nlohmann::json& object, const char* key) {
    // Callers rely on both forms: a status of 1 or "1" reads as "1", and an ad_unit given as an
    // object or as a string of JSON reads as JSON text.
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) {
        return "";
    }
    return it->is_string() ? it->get<std::string>() : it->dump();
}

} // namespace

void WdApi::Init(const std::string& pUrl, const std::string& pAppkey, const std::string& pSecretKey) {
    sUrl = pUrl;
    sAppKey = pAppkey;
    sSecretKey = pSecretKey;
    // A bare host gets https, while an explicit http address is kept. The paths below begin with a
    // slash, so the address should not end with one.
    const bool hasScheme = pUrl.starts_with("http://") || pUrl.starts_with("https://");
    const std::string base = hasScheme ? pUrl : "https://" + pUrl;
    kLogin = base + "/api/login";
    kAd = base + "/api/ad_worth";
    kConf = base + "/api/configuration";
    // Cached facts are dropped so that the next request reads them again.
    ForgetFacts();
}

WdApi::Sources& WdApi::S() {
    // Built at first use and completed with defaults, so each source can be called without a null
    // test.
    static Sources sSources = Completed({});
    return sSources;
}

WdApi::Sources WdApi::Completed(Sources pSources) {
    // Fills only the sources that are unset. The defaults are lambdas, so the plugin and SDK are
    // asked when a value is needed and not while the set is being completed.
    const auto fill = [](auto& pSource, auto pDefault) {
        if (!pSource) {
            pSource = std::move(pDefault);
        }
    };
    fill(pSources.bundleId, [] { return CorvanePlugin::current().GetBundleId(); });
    fill(pSources.timeZone, [] { return CorvanePlugin::current().GetTimeZone(); });
    fill(pSources.versionCode, [] { return CorvanePlugin::current().GetVersionCode(); });
    fill(pSources.advertisingId, [] { return CorvanePlugin::current().GetIdfa(); });
    fill(pSources.attributionId, [] { return CorvaneSDK::GetAppsflyerId(); });
    fill(pSources.impressionJson, [] { return CorvaneAd::mopubJson; });
    fill(pSources.clearImpressionJson, [] { CorvaneAd::mopubJson.clear(); });
    fill(pSources.isIronSource, [] { return CorvaneAd::adRuntime == AdRuntime::IronSource; });
    fill(pSources.utcNow, [] { return TimeUtil::GetUTCTimeStamp(); });
    fill(pSources.nonce, [] { return RandomNonce(); });
    return pSources;
}

void WdApi::SetSources(Sources pSources) {
    // The whole set is replaced: a source left empty in pSources returns to its default, not to
    // the one set before.
    S() = Completed(std::move(pSources));
    ForgetFacts();
}

void WdApi::ForgetFacts() {
    // Empty text and version code 0 both mark a fact as not yet read.
    sBundleId.clear();
    sTimeZone.clear();
    sVersionCode = 0;
    sAdvertisingId.clear();
    sAttributionId.clear();
}

bool WdApi::IsReady(const char* pWhat) {
    if (sUrl.empty()) {
        TLogger::Error(std::string("WdApi: ") + pWhat + " before Init; nothing is sent");
        return false;
    }
    return true;
}

std::string WdApi::Cached(std::string& pCache, const std::function<std::string()>& pSource) {
    // An empty answer is not remembered, so an id that is not available yet is asked for again at
    // the next request.
    if (pCache.empty()) {
        pCache = pSource();
    }
    return pCache;
}

std::string WdApi::VersionText() {
    if (sVersionCode == 0) {
        sVersionCode = S().versionCode();
    }
    return std::to_string(sVersionCode);
}

std::string WdApi::RandomNonce() {
    // One byte picks the length (8 lengths divide 256 evenly); a character byte at or above the largest
    // multiple of the alphabet's size is drawn again, so that every character is equally likely.
    constexpr size_t kLengths = kMaxNonceLength - kMinNonceLength + 1;
    constexpr unsigned kUnbiased = 256 / kNonceChars.size() * kNonceChars.size();
    static_assert(256 % kLengths == 0);
    std::array<unsigned char, 32> bytes{};
    size_t used = bytes.size();
    const auto next = [&]() -> std::optional<unsigned char> {
        if (used == bytes.size()) {
            if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
                return std::nullopt;
            }
            used = 0;
        }
        return bytes[used++];
    };
    std::optional<unsigned char> pick = next();
    std::string nonce(pick ? kMinNonceLength + *pick % kLengths : 0, ' ');
    for (char& c : nonce) {
        do {
            pick = next();
        } while (pick && *pick >= kUnbiased);
        if (!pick) {
            break;
        }
        c = kNonceChars[*pick % kNonceChars.size()];
    }
    if (!pick) {
        // A weaker source would make the nonce guessable; the request fails instead.
        TLogger::Error("WdApi: OpenSSL's random source failed; no nonce");
        return "";
    }
    return nonce;
}

// Computes the signature over the fields in the order given, so callers must sort them first.
// Fields a=1 and b=2 with key K and secret S make "a=1&b=2&app_key=KS", lower-cased to
// "a=1&b=2&app_key=ks" before hashing; the digest is then upper-cased.
std::string WdApi::Sign(const std::vector<CompareData>& pSorted) {
    std::string text;
    const auto append = [&text](const std::string& key, const std::string& value) {
        if (!text.empty()) {
            text += '&';
        }
        text += UrlEscape::Escape(key);
        text += '=';
        text += UrlEscape::Escape(value);
    };
    for (const CompareData& field : pSorted) {
        append(field.key, field.value);
    }
    append("app_key", sAppKey);
    // The secret follows the key's value directly, without a separator.
    text += sSecretKey;
    // Lower-casing after escaping also changes the escapes, so "%2B" is hashed as "%2b".
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::string signature = AlgorTool::Md5(text);
    std::transform(signature.begin(), signature.end(), signature.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return signature;
}

std::optional<std::vector<CompareData>> WdApi::BuildForm(std::vector<CompareData> pOwn) {
    std::string nonce = S().nonce();
    if (nonce.empty()) {
        // A predictable nonce would let a recorded request be replayed; no request goes out without one.
        TLogger::Error("WdApi: no nonce for the request; nothing is sent");
        return std::nullopt;
    }
    std::vector<CompareData> fields = {
        {"bundle_id", Cached(sBundleId, S().bundleId)},
        {"timestamp", std::to_string(S().utcNow())},
        {"nonce", std::move(nonce)},
    };
    fields.insert(fields.end(), std::make_move_iterator(pOwn.begin()), std::make_move_iterator(pOwn.end()));
    std::stable_sort(fields.begin(), fields.end(),
                     [](const CompareData& a, const CompareData& b) { return a.key < b.key; });
    const std::string signature = Sign(fields);
    fields.push_back({"app_key", sAppKey});
    fields.push_back({"signature", signature});
    return fields;
}

void WdApi::Login() {
    if (!IsReady("Login")) {
        return;
    }
    const std::optional<std::vector<CompareData>> form = BuildForm({
        {"af_id", Cached(sAttributionId, S().attributionId)},
        {"idfa", Cached(sAdvertisingId, S().advertisingId)},
        {"version", VersionText()},
        {"timezone", Cached(sTimeZone, S().timeZone)},
    });
    if (!form) {
        return;
    }
    NetMgr::GetText2(kLogin, ToForm(*form),
                     [](const std::string& pText) { TLogger::Debug("WdApi login answer: " + pText); });
}

void WdApi::GetConfig(NetObject::TextCallback pCallback) {
    if (sConfCallback) {
        TLogger::Debug("WdApi: a configuration request is pending; this one is ignored");
        return;
    }
    if (!IsReady("GetConfig")) {
        return;
    }
    const std::optional<std::vector<CompareData>> form = BuildForm({
        {"af_id", Cached(sAttributionId, S().attributionId)},
        {"key", "ad_unit"},
    });
    if (!form) {
        return;
    }
    // An empty callback still marks the request as pending.
    sConfCallback = pCallback ? std::move(pCallback) : [](const std::string&) {};
    NetMgr::GetText2(kConf, ToForm(*form), &WdApi::OnConfig);
}

void WdApi::OnConfig(const std::string& pText) {
    // A request that failed for good arrives as "", which reads as no configuration, so the caller
    // still gets its answer.
    const std::string adUnit = ReadConfig(pText);
    // The callback is taken out and the mark cleared before it runs, so it may itself call
    // GetConfig. The explicit reset is needed because a moved-from std::function has an
    // unspecified state.
    NetObject::TextCallback callback = std::move(sConfCallback);
    sConfCallback = nullptr;
    if (callback) {
        callback(adUnit);
    }
}

std::string WdApi::ReadConfig(const std::string& pText) {
    // With the last argument false, bad JSON gives a discarded value instead of an exception.
    const nlohmann::json answer = nlohmann::json::parse(pText, nullptr, false);
    if (answer.is_discarded() || !answer.is_object()) {
        TLogger::Warning("WdApi: the configuration answer is not a JSON object; no configuration");
        return "";
    }
    const std::string statusText = TextOf(answer, "status");
    int status = 0;
    // The whole text must be the number: "1" passes, while "1.0" stops at the point and "" gives
    // an error code.
    const auto [end, error] =
        std::from_chars(statusText.data(), statusText.data() + statusText.size(), status);
    if (error != std::errc() || end != statusText.data() + statusText.size() || status != 1) {
        TLogger::Warning("WdApi: the configuration answer has status \"" + statusText +
                         "\"; no configuration");
        return "";
    }
    auto data = answer.find("data");
    if (data == answer.end() || !data->is_object() || !data->contains("ad_unit")) {
        TLogger::Warning("WdApi: the configuration answer has no data.ad_unit; no configuration");
        return "";
    }
    const std::string adUnit = TextOf(*data, "ad_unit");
    const nlohmann::json units = nlohmann::json::parse(adUnit, nullptr, false);
    // Decides only about storing. Incomplete units leave the stored setting as it was, yet the
    // text is still returned to the caller.
    if (!units.is_discarded() && units.is_object() && TextOf(units, "reward").size() >= 6 &&
        TextOf(units, "inter").size() >= 6) {
        PersistHelper::SetString(kAdKeySetting, adUnit);
    } else {
        TLogger::Warning("WdApi: the advert units are incomplete; they are not stored");
    }
    return adUnit;
}

void WdApi::SendImpression(int pType) {
    if (!IsReady("SendImpression")) {
        return;
    }
    engine::Engine* engine = engine::Engine::TryCurrent();
    if (engine == nullptr) {
        TLogger::Error("WdApi: no engine runs; the impression is not reported");
        return;
    }
    const auto now = static_cast<float>(engine->GetClock().GameTime());
    if (pType == lastType && now - lastTime < kImpressionGap) {
        return;
    }
    const std::string impression = S().impressionJson();
    const std::optional<std::vector<CompareData>> form = BuildForm({
        {"af_id", Cached(sAttributionId, S().attributionId)},
        {"impression_data", impression},
        {"mediation", S().isIronSource() ? "ironsource" : "mopub"},
        {"type", std::to_string(pType)},
    });
    if (!form) {
        return;
    }
    lastTime = now;
    lastType = pType;
    engine::HttpRequest request = engine::HttpRequest::PostForm(
        kAd, ToForm(*form), [pType, impression](const engine::HttpResponse& response) {
            if (!response.Ok()) {
                TLogger::Warning("WdApi: impression report of type " + std::to_string(pType) + " failed (" +
                                 (response.error != engine::HttpError::None
                                      ? std::string(engine::HttpErrorName(response.error))
                                      : "HTTP " + std::to_string(response.status)) +
                                 "); its impression data is kept");
                return;
            }
            if (S().impressionJson() == impression) {
                S().clearImpressionJson();
            }
        });
    request.timeoutSeconds = kImpressionTimeout;
    engine->Service<engine::HttpClient>().Send(std::move(request));
}

} // namespace Corvane::Share
