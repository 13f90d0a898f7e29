#pragma once

#include "engine/core/Component.h"
#include "engine/render/RgbaImage.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

/// Fetches the avatar of one notice item (on each item of the template "NoticeText"): downloads the
/// picture, keeps it as a PNG file in the avatar folder and has the item's NoticeText show it. A download
/// still running when the item goes is cancelled and its picture never lands. Main thread only.
class DownPicture : public engine::ComponentOf<DownPicture> {
public:
    /// The avatar folder, set when the item wakes: the persistent data folder followed by "/head/"; ""
    /// when the engine keeps no data folder (avatars are then not fetched).
    std::string filePath;
    /// The last downloaded picture.
    std::shared_ptr<const engine::RgbaImage> texture2D;

    /// The avatar folder of the current engine ("<data folder>/head/"), "" without a data folder.
    static std::string AvatarFolder();
    /// Whether `name` can name a file in the avatar folder: not empty, not "." or "..", and free of path
    /// separators and NUL. Any other name would reach outside the folder or nowhere.
    static bool IsPlainFileName(std::string_view name);

    void Awake() override;
    /// Cancels a download still running.
    void OnDestroy() override;

    /// Logs "开始下载", starts LoadImg(name, url) and shows `textTarget` as the item's text.
    void StartLoading(const std::string& name, const std::string& url, const std::string& textTarget);
    /// Downloads the PNG at `url`, writes it to filePath + name + ".png" and shows it on the item's avatar.
    /// A name that is not a plain file name fetches and writes nothing; a failed download, write or
    /// read-back leaves the avatar as it is. Each failure is logged.
    engine::Routine LoadImg(std::string name, std::string url);

private:
    /// The engine HttpClient's id of the download running now (an engine::HttpRequestId), 0 when none.
    std::uint64_t mDownload = 0;
};
