#pragma once

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <set>
#include <string>
#include <string_view>

/// The game-server client: the account ("init"), the lottery activity ("userActivities", "userLottery"),
/// the notices ("marquee") and the binding of push and attribution identifiers ("simpleBind"). Every
/// request is sent on the engine's HTTP client from the main thread; its answer handler runs on the main
/// thread in a later frame. A failed request (no network, a status other than 2xx, an answer that is not
/// the expected JSON, a code other than 200) is logged and changes nothing; it is not retried, except
/// that a failed notice request asks the table controller to ask again later. Addresses are
/// GameConstData::MarketActivity followed by the path word. Process-wide; main thread only.
class HttpManager {
public:
    /// The single instance, made on first use.
    static HttpManager& Instance();

    /// Login: POST "init"; the answer goes to RegularReportCallBack.
    void InitDataAsync();
    /// The current activity: GET "userActivities" with the activity query; answer: RegularActivityCallBack.
    void InitActivityDataAsync();
    /// Reports a reached draw: POST "userLottery"; answer: RegularLotteryCallBack.
    void InitLotteryDataAsync();
    /// The notices: GET "marquee" with the activity query; answer: RegularMarqueeCallBack.
    void InitMarqueeDataAsync();
    /// Binds identifier `userId` of service `type` (application `appId`) to the account: POST
    /// "simpleBind"; the answer is read and ignored.
    void InitSimpleBind(std::string_view type, std::string_view appId, std::string_view userId);

    /// The query of the two GET requests:
    /// "?appId=...&accountId=...&platform=android&deviceId=...&nonOrganic=True|False", each value escaped for
    /// an address. Logs it after "msg:".
    std::string GetActivityinitData() const;

    /// The answer handlers, with the answer's text.
    void RegularReportCallBack(const std::string& text);
    void RegularActivityCallBack(const std::string& text);
    void RegularLotteryCallBack(const std::string& text);
    void RegularMarqueeCallBack(const std::string& text);

private:
    using Handler = std::function<void(const std::string& text)>;

    HttpManager() = default;
    /// Sends a GET (`body` null) or a JSON POST of `body` to the base address + `path`; `onAnswer` gets
    /// the text of a 2xx answer, `onFailure` runs for anything else. Both may be empty.
    void Send(std::string_view request, const std::string& path, const nlohmann::ordered_json* body,
              Handler onAnswer, std::function<void()> onFailure = {});

    /// The requests whose last attempt failed (their failures are logged once in a row).
    std::set<std::string> mFailing;
};
