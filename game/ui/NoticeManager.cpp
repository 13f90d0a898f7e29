#include "game/ui/NoticeManager.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "game/net/HttpManager.h"
#include "game/state/GameData.h"
#include "game/ui/DownPicture.h"

#include <filesystem>
#include <sstream>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace {

/// Entry `i` of one of the marquee lists; "" past its end, so lists of unequal length cannot overrun.
const std::string& At(const std::vector<std::string>& list, size_t i) {
    static const std::string kNone;
    return i < list.size() ? list[i] : kNone;
}

} // namespace

void NoticeManager::Start() {
    TakeParts();
}

bool NoticeManager::TakeParts() {
    if (!itemParent) {
        itemParent = Object().FindChild("noticeItemParent");
        if (!itemParent) {
            engine::Log::Error("NoticeManager: \"" + Object().Name() + "\" has no \"noticeItemParent\"");
        }
    }
    if (!bg) {
        bg = Object().FindChild("bg");
        if (!bg) {
            engine::Log::Error("NoticeManager: \"" + Object().Name() + "\" has no \"bg\"");
        }
    }
    return static_cast<bool>(itemParent);
}

void NoticeManager::Update() {
    if (ifMove || !itemParent) {
        return;
    }
    engine::Transform& strip = itemParent->GetTransform();
    engine::Vector3 position = strip.LocalPosition();
    position.x -= kScrollSpeed * GetEngine().GetClock().DeltaTime();
    if (position.x >= -constWidth) {
        strip.SetLocalPosition(position);
        return;
    }
    strip.SetLocalPosition(kRestartPosition);
    if (bg) {
        bg->SetActive(false);
    }
    ifMove = true;
    HttpManager::Instance().InitMarqueeDataAsync();
    StartRoutine(HideNotice());
}

void NoticeManager::InitItems() {
    if (!TakeParts()) {
        return;
    }
    ClearItemParentChildren();
    ResetAvatarFolder();
    engine::Engine& engine = GetEngine();
    for (size_t i = 0; i < GameData::marquees.size(); ++i) {
        engine::SceneObject* item = engine.InstantiatePrefab(kItemPrefab, itemParent.Get());
        if (item == nullptr) {
            return; // the engine has said why; no other item would load either
        }
        if (DownPicture* picture = item->GetComponent<DownPicture>()) {
            picture->StartLoading(At(GameData::placeholdersName, i), At(GameData::placeholdersValue, i),
                                  At(GameData::placeholdersContent, i));
        } else {
            engine::Log::Error(std::string("NoticeManager: the template \"") + kItemPrefab +
                               "\" has no DownPicture");
        }
        itemList.emplace_back(item);
    }
    if (bg) {
        bg->SetActive(true);
    }
    StartRoutine(ShowNotice());
}

void NoticeManager::ClearItemParentChildren() {
    itemList.clear();
    if (!TakeParts()) {
        return;
    }
    // Taken first: outside a frame each Destroy takes its child off the list at once.
    std::vector<engine::SceneObject*> items;
    for (const auto& child : itemParent->Children()) {
        items.push_back(child.get());
    }
    for (engine::SceneObject* item : items) {
        GetEngine().Destroy(item);
    }
}

void NoticeManager::ResetAvatarFolder() {
    std::string folder = DownPicture::AvatarFolder();
    if (folder.empty()) {
        return;
    }
    // Without the trailing separator, so that a link standing where the folder belongs is seen as a link.
    folder.pop_back();
    const fs::path head(folder);
    std::error_code error;
    const fs::file_status status = fs::symlink_status(head, error);
    if (fs::is_directory(status)) {
        // Only the folder's own entries go, and never a folder: nothing outside it is reached, links
        // included (removing a link leaves what it points at).
        std::vector<fs::path> files;
        for (fs::directory_iterator it(head, error), end; !error && it != end; it.increment(error)) {
            std::error_code entryError;
            if (!fs::is_directory(it->symlink_status(entryError))) {
                files.push_back(it->path());
            }
        }
        if (error) {
            engine::Log::Warning("NoticeManager: cannot list the avatar folder " + folder + ": " +
                                 error.message());
        }
        for (const fs::path& file : files) {
            if (!fs::remove(file, error) && error) {
                engine::Log::Warning("NoticeManager: cannot delete the avatar " + file.string() + ": " +
                                     error.message());
            }
        }
        return;
    }
    if (fs::exists(status)) {
        engine::Log::Warning("NoticeManager: " + folder +
                             " is not a folder; it is replaced by the avatar folder");
        fs::remove(head, error);
    }
    if (!fs::create_directories(head, error) && error) {
        engine::Log::Warning("NoticeManager: cannot create the avatar folder " + folder + ": " +
                             error.message());
    }
}

engine::Routine NoticeManager::ShowNotice() {
    co_await engine::Wait(kLayoutSeconds);
    const float width = itemParent ? engine::RectTransform::Of(*itemParent).Size().x : 0.0f;
    constWidth = width + kTravelBeyondWidth;
    std::ostringstream line;
    line << "constWidth1:" << constWidth;
    engine::Log::Info(line.str());
    ifMove = false;
}

engine::Routine NoticeManager::HideNotice() {
    co_await engine::Wait(kPauseSeconds);
    // The background went with the pass that ended; a rebuild in the pause has shown it already.
    if (bg) {
        bg->SetActive(true);
    }
    ifMove = false;
}
