#include "game/ui/DownPicture.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpResponse.h"
#include "engine/render/PngEncoder.h"
#include "game/ui/NoticeText.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

namespace {

/// Writes `bytes` to the file at `path`, never through a link put in its place.
bool WriteWholeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        engine::Log::Warning("DownPicture: cannot open " + path + ": " + std::strerror(errno));
        return false;
    }
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            engine::Log::Warning("DownPicture: cannot write " + path + ": " + std::strerror(errno));
            ::close(fd);
            return false;
        }
        written += static_cast<size_t>(n);
    }
    if (::close(fd) != 0) {
        engine::Log::Warning("DownPicture: cannot write " + path + ": " + std::strerror(errno));
        return false;
    }
    return true;
}

/// What the download's callback hands the waiting routine; shared, so that a callback arriving after the
/// item went has somewhere harmless to write.
struct Arrival {
    bool done = false;
    std::optional<engine::RgbaImage> image;
    std::string failure;
};

} // namespace

std::string DownPicture::AvatarFolder() {
    const engine::Engine* engine = engine::Engine::TryCurrent();
    if (engine == nullptr || engine->DataDir().empty()) {
        return "";
    }
    return engine->DataDir() + "/head/";
}

bool DownPicture::IsPlainFileName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

void DownPicture::Awake() {
    // Set at wake-up rather than on the first frame: StartLoading follows the item's creation at once.
    filePath = AvatarFolder();
}

void DownPicture::OnDestroy() {
    if (mDownload != 0) {
        if (auto* http = GetEngine().FindService<engine::HttpClient>()) {
            http->Cancel(mDownload);
        }
        mDownload = 0;
    }
}

void DownPicture::StartLoading(const std::string& name, const std::string& url,
                               const std::string& textTarget) {
    engine::Log::Info("开始下载");
    StartRoutine(LoadImg(name, url));
    if (NoticeText* text = GetComponent<NoticeText>()) {
        text->SetHeadText(textTarget);
    } else {
        engine::Log::Error("DownPicture: the item \"" + Object().Name() + "\" has no NoticeText");
    }
}

engine::Routine DownPicture::LoadImg(std::string name, std::string url) {
    if (!IsPlainFileName(name)) {
        // The name itself is left out: it may hold anything, a NUL included.
        engine::Log::Warning("DownPicture: an avatar name is empty, \".\", \"..\" or holds a path separator; "
                             "nothing is downloaded and the default avatar stays");
        co_return;
    }
    if (filePath.empty()) {
        engine::Log::Warning(
            "DownPicture: there is no data folder to keep avatars in; the default avatar stays");
        co_return;
    }
    auto arrival = std::make_shared<Arrival>();
    mDownload = GetEngine().Service<engine::HttpClient>().DownloadImage(
        url, [arrival](std::optional<engine::RgbaImage> image, const engine::HttpResponse& response) {
            arrival->done = true;
            arrival->image = std::move(image);
            if (!arrival->image) {
                arrival->failure = response.error != engine::HttpError::None
                                       ? std::string(engine::HttpErrorName(response.error))
                                   : response.Ok() ? "not a PNG picture"
                                                   : "status " + std::to_string(response.status);
            }
        });
    // A named awaiter: GCC 12 destroys a non-trivial temporary in a co_await operand twice.
    engine::RoutineAwaiter arrived = engine::WaitUntil([arrival] { return arrival->done; });
    co_await arrived;
    mDownload = 0;
    if (!arrival->image) {
        engine::Log::Warning("DownPicture: the avatar \"" + name + "\" did not arrive from " + url + " (" +
                             arrival->failure + "); the default avatar stays");
        co_return;
    }
    texture2D = std::make_shared<const engine::RgbaImage>(std::move(*arrival->image));
    const std::optional<std::vector<std::uint8_t>> png = engine::PngEncoder::Encode(*texture2D);
    if (!png) {
        co_return; // the encoder has said why
    }
    engine::Log::Info("texture2D.width:" + std::to_string(texture2D->width));
    if (!WriteWholeFile(filePath + name + ".png", *png)) {
        co_return;
    }
    engine::Log::Info("加载完成");
    if (NoticeText* text = GetComponent<NoticeText>()) {
        text->SetHeadIcon(name);
    }
}
