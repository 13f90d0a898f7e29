/*
 * Fills one marquee item: its text, and the avatar picture read from a PNG in the avatar folder.
 * SetHeadIcon works through a chain of checks and touches the image only after the last one, so a
 * failure at any step keeps the picture already shown. The two methods don't depend on each other
 * and can be called in either order.
 */
#include "game/ui/NoticeText.h"

#include "engine/base/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/render/PngDecoder.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/DownPicture.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <system_error>

void NoticeText::SetHeadText(const std::string& targetText) {
    engine::Text* text = tipsText.Get(Object());
    if (text == nullptr) {
        engine::Log::Error("NoticeText: the item \"" + Object().Name() +
                           "\" has no text to show the notice in");
        return;
    }
    text->SetRichText(true);
    text->SetText(targetText);
}

// Looks the avatar up again on each call, so it needs no earlier setup step.
bool NoticeText::SetHeadIcon(const std::string& headName) {
    loadingHead = Object().FindChild(kHeadPath);
    imageLoadingHead = loadingHead ? loadingHead->GetComponent<engine::Image>() : nullptr;
    if (!imageLoadingHead) {
        engine::Log::Error(std::string("NoticeText: the item has no avatar image \"") + kHeadPath + "\"");
        return false;
    }
    const std::string folder = DownPicture::AvatarFolder();
    // The name becomes part of a path, so it is checked before the path is built. A refused name
    // or an empty folder ends here without a log line.
    if (folder.empty() || !DownPicture::IsPlainFileName(headName)) {
        return false;
    }
    // The folder text already ends in a separator: the name "a1" gives the folder followed by
    // "a1.png".
    const std::string path = folder + headName + ".png";
    // Only a plain file of our own is read: a link placed in the folder could point anywhere.
    std::error_code error;
    if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(path, error))) {
        engine::Log::Warning("NoticeText: the avatar file " + path +
                             " is missing; the avatar stays as it is");
        return false;
    }
    const std::optional<std::string> bytes = engine::Resources::ReadFile(path);
    std::optional<engine::RgbaImage> picture;
    if (bytes) {
        picture = engine::PngDecoder::Decode(
            std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()));
    }
    // Reached without a picture both when the file could not be read and when its bytes did not
    // decode.
    if (!picture) {
        engine::Log::Warning("NoticeText: the avatar file " + path +
                             " cannot be read as a PNG; the avatar stays as it is");
        return false;
    }
    // The whole picture, centred, stretched over the avatar's rectangle.
    imageLoadingHead->SetPictureData(std::make_shared<const engine::RgbaImage>(std::move(*picture)));
    return true;
}
