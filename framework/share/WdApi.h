#pragma once

#include "framework/share/NetObject.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace Corvane::Share {

/// One field of a signed platform request.
struct CompareData {
    std::string key;
    std::string value;
    bool operator==(const CompareData&) const = default;
};

/// Client of the advertising platform: login, advert configuration and impression reports, each a form
/// POST signed with the app key and secret given to Init. The secret never leaves the signature and is
/// never logged. Main thread only.
class WdApi {
public:
    /// Where the requests' device and advert facts come from. An unset source reads the system's own
    /// state: bundle id, time zone, version code and advertising id from the native bridge
    /// (CorvanePlugin::current), the attribution id from CorvaneSDK::GetAppsflyerId, the impression JSON
    /// from CorvaneAd::mopubJson, the mediation from CorvaneAd::adRuntime, the clock from the system and a
    /// random nonce. Tests and tools override single facts.
    struct Sources {
        std::function<std::string()> bundleId;
        std::function<std::string()> timeZone;
        std::function<int32_t()> versionCode;
        std::function<std::string()> advertisingId;
        /// The attribution SDK's install id.
        std::function<std::string()> attributionId;
        /// The impression JSON kept by the ad manager for the next report.
        std::function<std::string()> impressionJson;
        /// Empties that impression JSON once the platform has accepted its report.
        std::function<void()> clearImpressionJson;
        /// True when the ad manager mediates through IronSource.
        std::function<bool()> isIronSource;
        /// UTC seconds since 1970.
        std::function<int32_t()> utcNow;
        std::function<std::string()> nonce;
    };

    /// Stored settings key of a usable advert-unit configuration.
    static constexpr const char* kAdKeySetting = "wd_ad_key";
    /// The shortest and longest nonce.
    static constexpr size_t kMinNonceLength = 7;
    static constexpr size_t kMaxNonceLength = 14;
    /// Engine seconds within which a second impression of the same type is not reported.
    static constexpr float kImpressionGap = 3.0f;

    static inline std::string sUrl;
    static inline std::string sAppKey;
    static inline std::string sSecretKey;
    static inline std::string kLogin;
    static inline std::string kAd;
    static inline std::string kConf;
    /// The callback of the configuration request in flight; empty when none is.
    static inline NetObject::TextCallback sConfCallback;
    /// Engine time and type of the last impression report (minus infinity before the first).
    static inline float lastTime = -std::numeric_limits<float>::infinity();
    static inline int lastType = 0;

    /// Sets the platform host (requests go to "https://" + host + "/api/..."; a host given with an
    /// http:// or https:// scheme is used as it stands) and the keys, and forgets cached facts.
    static void Init(const std::string& pUrl, const std::string& pAppkey, const std::string& pSecretKey);
    /// Reports the install; the answer is only logged.
    static void Login();
    /// Asks for the advert-unit configuration; pCallback gets its "ad_unit" text, or "" when the answer
    /// is unusable. Ignored while a configuration request is pending.
    static void GetConfig(NetObject::TextCallback pCallback);
    /// Reports one advert impression (one attempt, outside the queue), unless the same type was reported
    /// less than kImpressionGap engine seconds ago. The impression JSON is emptied only once the platform
    /// has accepted the report (and only if no newer one has replaced it meanwhile), so a failed report
    /// loses nothing.
    static void SendImpression(int pType);

    /// Replaces the fact sources, unset ones reading the system's state (and forgets cached facts).
    static void SetSources(Sources pSources);
    /// The form of a request: the common fields and pOwn sorted by key, then "app_key" and "signature";
    /// nothing (and an error line) when the nonce source gives no nonce.
    static std::optional<std::vector<CompareData>> BuildForm(std::vector<CompareData> pOwn);
    /// Upper-case MD5 of the lower-cased "k=v&..." text of pSorted plus ("app_key", sAppKey), each key
    /// and value address-escaped, followed by sSecretKey.
    static std::string Sign(const std::vector<CompareData>& pSorted);
    /// kMinNonceLength to kMaxNonceLength characters, each one of "1234567890qwertyuioplkjhgfdsazxcvbn",
    /// from OpenSSL's strong generator; "" (and an error line) when that fails.
    static std::string RandomNonce();
    /// The advert units ("data"."ad_unit") of the configuration answer pText, "" (and a warning) when it
    /// is not an answer of status 1 that has them; stored as kAdKeySetting only when they are a JSON object
    /// with "reward" and "inter" ids of at least 6 characters.
    static std::string ReadConfig(const std::string& pText);

private:
    static Sources& S();
    static Sources Completed(Sources pSources);
    static bool IsReady(const char* pWhat);
    static void ForgetFacts();
    static std::string Cached(std::string& pCache, const std::function<std::string()>& pSource);
    static std::string VersionText();
    static void OnConfig(const std::string& pText);

    static inline std::string sBundleId;
    static inline std::string sTimeZone;
    static inline int32_t sVersionCode = 0;
    static inline std::string sAdvertisingId;
    static inline std::string sAttributionId;
};

} // namespace Corvane::Share
