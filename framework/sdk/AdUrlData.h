#pragma once

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace Corvane::Internal {

/// One self-served advert of the advert list: the video's address, its icon's address and the address the
/// call to action opens. Its cached files are named after it: the video by its id and ".mp4", the icon by
/// the last path segment of its address.
class AdUrlData {
public:
    /// Suffix of a cached video's file name.
    static constexpr std::string_view kVideoSuffix = ".mp4";

    std::string id;
    /// Address of the video file.
    std::string url;
    /// Address of the icon picture.
    std::string icon;
    /// Address opened by the call to action.
    std::string target;

    /// The entry of a list's JSON object, read field by field by name (a field that is missing or not a
    /// text reads as ""). Nothing, with a log line, when the value is not an object or its id or icon
    /// file name is not a plain file name: such an entry could name a file outside the cache.
    static std::optional<AdUrlData> FromJson(const nlohmann::json& pJson);

    /// The cached video's file name: the id followed by ".mp4".
    std::string VideoFileName() const;
    /// The cached icon's file name: the last path segment of the icon's address, without its query or
    /// fragment.
    std::string IconFileName() const;

    /// The last path segment of an address, without its query ("?...") or fragment ("#...").
    static std::string LastPathSegment(std::string_view pUrl);
    /// True for a name that stays inside the folder it is joined to: not empty, not "." or "..", and
    /// without "/", "\" or a NUL character.
    static bool IsPlainFileName(std::string_view pName);
};

} // namespace Corvane::Internal
