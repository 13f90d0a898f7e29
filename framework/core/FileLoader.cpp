#include "framework/core/FileLoader.h"

#include "engine/core/Resources.h"
#include "framework/core/TLogger.h"
#include "framework/core/UTimer.h"

#include <filesystem>
#include <optional>
#include <system_error>

namespace Corvane {
namespace {

constexpr int kMaxAttempts = 2;

// The whole file, or nothing with `error` saying why. Shipped assets lie in a plain directory on this
// platform, so they are read like any other file.
std::optional<std::string> ReadWholeFile(const std::string& path, std::string& error) {
    std::error_code ec;
    std::filesystem::file_status status = std::filesystem::status(path, ec);
    if (!std::filesystem::exists(status)) {
        error = "the file does not exist";
        return std::nullopt;
    }
    if (std::filesystem::is_directory(status)) {
        error = "the path is a directory";
        return std::nullopt;
    }
    std::optional<std::string> text = engine::Resources::ReadFile(path);
    if (!text) {
        error = "the file cannot be read";
    }
    return text;
}

} // namespace

// The loader's state is reset on the way out of the pool, so a recycled loader starts like a new one.
ObjectPool<FileLoader> FileLoader::sPool([](FileLoader& loader) {
    loader.mError.clear();
    loader.mLoadIndex = 0;
    loader.content.clear();
    loader.isError = false;
});

void FileLoader::LoadFile(const std::string& pPath, ActionDo::EventCallback<FileLoader*> pLoadOver) {
    FileLoader* loader = sPool.Get();
    loader->mPath = pPath;
    loader->mOnLoadOver = std::move(pLoadOver);
    loader->DoLoadFile();
}

void FileLoader::Dispose() {
    content.clear();
    sPool.Release(this);
}

void FileLoader::DoLoadFile() {
    ++mLoadIndex;
    if (mLoadIndex > kMaxAttempts) {
        LoadComplate();
        return;
    }
    std::string reason;
    if (std::optional<std::string> text = ReadWholeFile(mPath, reason)) {
        content = std::move(*text);
        LoadComplate();
        return;
    }
    isError = true;
    mError =
        "FileLoader: cannot read \"" + mPath + "\" (attempt " + std::to_string(mLoadIndex) + "): " + reason;
    if (UTimer::Action([this] { DoLoadFile(); }, kRetryFrames, 1, 1) == nullptr) {
        LoadComplate(); // nothing runs frames to retry on
    }
}

void FileLoader::LoadComplate() {
    if (!mError.empty()) {
        TLogger::Error(mError);
    }
    // Called once, from a local copy: the callback may Dispose this loader, and a recycled loader must
    // not keep the old caller's state alive.
    ActionDo::EventCallback<FileLoader*> onLoadOver = std::move(mOnLoadOver);
    mOnLoadOver = {};
    if (onLoadOver) {
        onLoadOver(this);
    }
}

} // namespace Corvane
