#pragma once

#include "engine/base/Handle.h"
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/Text.h"

#include <string>

namespace engine {
class Image;
class SceneObject;
} // namespace engine

/// One notice on the marquee strip (on each item of the template "NoticeText"): its text and its avatar
/// "mask/loadingHead". The avatar shows the template's default picture until a downloaded one is read
/// back from the avatar folder. Main thread only.
class NoticeText : public engine::ComponentOf<NoticeText> {
public:
    /// Path of the avatar below the item.
    static constexpr const char* kHeadPath = "mask/loadingHead";

    /// The avatar object "mask/loadingHead", taken by SetHeadIcon.
    engine::Handle<engine::SceneObject> loadingHead;
    /// Its image.
    engine::Handle<engine::Image> imageLoadingHead;
    /// The item's text; the template points it at its text object.
    engine::ObjectRef<engine::Text> tipsText;

    /// Shows `targetText` (rich text: size, colour, bold and italic tags) as the item's text.
    void SetHeadText(const std::string& targetText);
    /// Puts the picture of the avatar file `headName` + ".png" of the avatar folder on the avatar; a file
    /// that cannot be read or decoded leaves the avatar as it is, with a log line. False then.
    bool SetHeadIcon(const std::string& headName);
};
