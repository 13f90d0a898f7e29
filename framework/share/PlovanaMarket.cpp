/*
 * Opens a web login page whose address carries the player's record, and sends one delayed push
 * tag. For the page, the shared record is filled first, then serialised, encoded, scrambled and
 * escaped, and the result is appended to the configured address. The tag path is separate: a frame
 * timer fires and hands the device id to whichever sender is set at that moment.
 */
#include "framework/share/PlovanaMarket.h"

#include "engine/core/DeploymentSettings.h"
#include "engine/core/Engine.h"
#include "engine/device/DeviceServices.h"
#include "framework/core/AlgorTool.h"
#include "framework/core/TLogger.h"
#include "framework/core/UTimer.h"
#include "framework/share/UrlEscape.h"

#include <string_view>
#include <utility>

namespace Corvane::Share {

namespace {

// Stands in for the first piece while the second replaces it; Base64 never contains '$'.
constexpr std::string_view kPlaceholder = "$$$$$$$$";

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    // The search resumes after the inserted text, so a replacement is not itself searched again.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

} // namespace

void PlovanaMarket::Init() {
    UTimer::Action(&PlovanaMarket::DelayCall, kTagDelayFrames, 1, 1);
}

// The sender and the device id are both read when the timer fires, so either may be set after
// Init.
void PlovanaMarket::DelayCall() {
    if (!sTagSender) {
        TLogger::Warning("PlovanaMarket: no push service to send the deviceId tag to");
        return;
    }
    sTagSender({{"deviceId", MarketData::GetData().deviceId}});
}

void PlovanaMarket::SetTagSender(TagSender pSender) {
    sTagSender = std::move(pSender);
}

std::string PlovanaMarket::Pack(const MarketData& pData) {
    std::string packed = AlgorTool::EncodeBase64(pData.ToJson());
    // The record always serialises to far more than 20 characters.
    const std::string first = packed.substr(5, 5);
    // Both pieces are copied before any replacement, because the replacements change what stands
    // at these indexes.
    const std::string second = packed.substr(15, 5);
    // Three passes make a true swap; replacing first by second directly would leave the next pass
    // unable to tell the two apart. "ABCDEfghijKLMNOpqrstUV" becomes "ABCDEpqrstKLMNOfghijUV".
    ReplaceAll(packed, first, kPlaceholder);
    ReplaceAll(packed, second, first);
    ReplaceAll(packed, kPlaceholder, second);
    // Escaping comes last, since the indexes count Base64 characters and '+', '/' and '=' each
    // grow to three.
    return UrlEscape::Escape(packed);
}

void PlovanaMarket::OpenMarket(const MarketParam& pParam) {
    // This is a reference to the shared record, so the new values stay there even when a check
    // below stops the page from opening.
    MarketData& data = MarketData::GetData();
    data.appName = pParam.appName;
    data.redeemType = pParam.redeemType;
    data.assets = pParam.assets.empty() ? MarketData::empty : pParam.assets;

    const std::string base = engine::DeploymentSettings::Instance().Get(kUrlSetting);
    if (base.empty()) {
        TLogger::Error(std::string("PlovanaMarket: the setting ") + kUrlSetting +
                       " is empty; the market page is not opened");
        return;
    }
    engine::Engine* engine = engine::Engine::TryCurrent();
    if (engine == nullptr) {
        TLogger::Error("PlovanaMarket: no engine runs; the market page is not opened");
        return;
    }
    const std::string url = base + kLoginPath + Pack(data);
    if (!engine->Service<engine::DeviceServices>().Get().OpenUrl(url)) {
        TLogger::Error("PlovanaMarket: the browser did not open the market page");
    }
}

} // namespace Corvane::Share
