#include "engine/sdk/NativeAndroidStandIn.h"

#include "engine/base/Log.h"
#include "engine/core/DeploymentSettings.h"
#include "engine/core/Engine.h"
#include "engine/device/DeviceServices.h"
#include "engine/sdk/NativeAndroidServices.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <type_traits>

namespace engine {

namespace {

constexpr double kDefaultGaidDelay = 0.5;

/// A stable 64-bit digest (FNV-1a) of the install id, shown as 16 hex digits like an Android id.
std::string AndroidIdOf(std::string_view installId) {
    uint64_t hash = 14695981039346656037ull;
    // Bytes are read as unsigned char because a negative plain char would sign-extend and disturb
    // the upper 56 bits of the hash as well.
    for (unsigned char c : installId) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    // Sixteen hex digits and the terminating zero; "%016llx" pads small hashes with zeros, so the
    // length is constant.
    char text[17];
    std::snprintf(text, sizeof(text), "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

std::string ArgsText(const std::vector<NativeArg>& args) {
    std::string shown;
    for (const NativeArg& arg : args) {
        shown += shown.empty() ? "" : ", ";
        shown += std::visit(
            [](const auto& value) -> std::string {
                // The branch is chosen at compile time for each alternative, since std::to_string
                // has no overload for std::string. The arguments 300 and 7 give "300, 7".
                if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::string>) {
                    return value;
                } else {
                    return std::to_string(value);
                }
            },
            arg);
    }
    return shown;
}

std::string CallName(std::string_view className, std::string_view method) {
    return std::string(className) + "." + std::string(method);
}

} // namespace

// mSelf is a heap cell holding this object's address. This object is its only lasting owner, so
// weak pointers to it expire when the object is destroyed.
NativeAndroidStandIn::NativeAndroidStandIn(Engine& engine)
    : SdkStandIn(engine), mSelf(std::make_shared<NativeAndroidStandIn*>(this)) {
    const DeploymentSettings& settings = DeploymentSettings::Instance();
    mTextAnswers["GetLanguage"] = settings.Get("sdk.native.language", "en-US");
    mTextAnswers["GetTimeZone"] = settings.Get("sdk.native.timeZone", "UTC");
    mTextAnswers["GetBundleID"] = settings.Get("appPackage");
    mTextAnswers["GetVersionName"] = VELMOOR_VERSION;
    mTextAnswers["GetMacAddress"] = std::string(kHiddenMacAddress);
    // The desktop grants no location permission.
    mTextAnswers["StartLocation"] = "";
    mVersionCode = settings.GetInt("sdk.native.versionCode", 1);
    mGaidEnabled = settings.GetBool("sdk.native.gaidEnabled", true);
    mGaidDelay = SettingSeconds("sdk.native.gaidDelay", kDefaultGaidDelay);
}

// Emptying the cell covers a callback that has already locked it: such a callback keeps the cell
// alive, but then finds null in it.
NativeAndroidStandIn::~NativeAndroidStandIn() {
    *mSelf = nullptr;
}

void NativeAndroidStandIn::SetTextAnswer(std::string method, std::string answer) {
    mTextAnswers.insert_or_assign(std::move(method), std::move(answer));
}

std::string NativeAndroidStandIn::TextFact(std::string_view method) {
    // The map is searched first, so SetTextAnswer can also override "GetUUID" and "GetAndroidId",
    // which otherwise come from the device. Overriding "GetUUID" leaves the Android id unchanged,
    // as that is hashed from the device's own id.
    if (auto it = mTextAnswers.find(method); it != mTextAnswers.end()) {
        return it->second;
    }
    Device& device = GetEngine().Service<DeviceServices>().Get();
    if (method == "GetUUID") {
        return device.UniqueDeviceId();
    }
    if (method == "GetAndroidId") {
        return AndroidIdOf(device.UniqueDeviceId());
    }
    Log::Error("Native call " + CallName(kDeviceUtil, method) + ": no such text method; answering \"\"");
    return {};
}

std::string NativeAndroidStandIn::CallStaticString(std::string_view className, std::string_view method) {
    // Recorded before the class is checked, so calls that end in an error are kept too. Only the
    // method name is kept, not the class.
    Record(std::string(method));
    if (className != kDeviceUtil) {
        Log::Error("Native call " + CallName(className, method) + ": no such class; answering \"\"");
        return {};
    }
    return TextFact(method);
}

int32_t NativeAndroidStandIn::CallStaticInt(std::string_view className, std::string_view method) {
    Record(std::string(method));
    if (className == kDeviceUtil && method == "GetVersionCode") {
        return mVersionCode;
    }
    Log::Error("Native call " + CallName(className, method) + ": no such integer method; answering 0");
    return 0;
}

void NativeAndroidStandIn::CallStatic(std::string_view className, std::string_view method,
                                      std::vector<NativeArg> args) {
    Record(std::string(method), ArgsText(args));
    if (className == kDeviceUtil && method == "GetGAID" && args.empty()) {
        StartGaidFetch();
        return;
    }
    // The size test must come before args[0] and args[1] are touched. The types must match
    // exactly: an int32_t as first argument is not converted and ends in the error below.
    if (className == kQuorbitTool && method == "ShakePhone" && args.size() == 2 &&
        std::holds_alternative<int64_t>(args[0]) && std::holds_alternative<int32_t>(args[1])) {
        // Clamped before narrowing to int: -5 becomes 0 and 3000000000 becomes 2147483647.
        const int64_t mills = std::clamp<int64_t>(std::get<int64_t>(args[0]), 0, INT_MAX);
        GetEngine().Service<DeviceServices>().Get().Vibrate(static_cast<int>(mills));
        return;
    }
    if (className == kQuorbitTool && method == "OpenEmail" && args.size() == 2 &&
        std::holds_alternative<std::string>(args[0]) && std::holds_alternative<std::string>(args[1])) {
        // The desktop has no mail composer; the line shows what would have opened.
        Log::Info("Native e-mail composer opened for " + std::get<std::string>(args[0]) + " (" +
                  std::to_string(std::get<std::string>(args[1]).size()) + " characters)");
        return;
    }
    Log::Error("Native call " + CallName(className, method) + "(" + ArgsText(args) +
               "): no such method with these arguments");
}

void NativeAndroidStandIn::StartGaidFetch() {
    if (mGaidPending) {
        return; // one fetch at a time; its answer serves every request made meanwhile
    }
    // Checked only when a fetch starts; disabling the id later does not stop a fetch that is
    // already running.
    if (!mGaidEnabled) {
        Log::Info("Native advertising id: tracking is limited on this device; no id will be sent");
        return;
    }
    // Set before the request, so that an answer arriving inside the call would still have its flag
    // cleared by OnGaid.
    mGaidPending = true;
    // The callback holds this weak pointer instead of `this`, because the device may keep it
    // longer than this object lives.
    std::weak_ptr<NativeAndroidStandIn*> self = mSelf;
    GetEngine().Service<DeviceServices>().Get().RequestAdvertisingId(
        [self](const std::string& id, bool /*trackingEnabled*/, const std::string& error) {
            if (auto alive = self.lock(); alive && *alive != nullptr) {
                (*alive)->OnGaid(id, error);
            }
        });
}

void NativeAndroidStandIn::OnGaid(const std::string& id, const std::string& error) {
    // Cleared before the checks, so a failed fetch can be tried again. It is also clear during the
    // delay below, so another "GetGAID" in that time starts a second fetch and leads to a second
    // message.
    mGaidPending = false;
    if (id.empty() || !error.empty()) {
        Log::Warning("Native advertising id fetch failed: " + (error.empty() ? std::string("no id") : error));
        return;
    }
    const std::string message = nlohmann::json{{"cmd", kGaidCommand}, {"gaid", id}}.dump();
    // Capturing `this` is enough here, unlike in the device callback, because the queue behind
    // Later belongs to this object. The delay is read now; a later SetGaidDelay does not move this
    // message.
    Later(mGaidDelay, [this, message] {
        GetEngine().Service<NativeAndroidServices>().SendMessage(std::string(kReceiverObject),
                                                                 std::string(kReceiverMethod), message);
    });
}

} // namespace engine
