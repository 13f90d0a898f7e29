#pragma once

#include "engine/base/Handle.h"
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

#include <vector>

namespace engine {
class SceneObject;
}

/// The notice marquee on "notice": builds one item from the template "NoticeText" per notice of
/// GameData's marquee lists on the strip "noticeItemParent", and scrolls the strip from right to left.
/// After each full pass it puts the strip back at the right, hides the background "bg", asks the game
/// server for notices again and pauses 5 s. The avatar folder is emptied at each build, so it holds only
/// the avatars of the current notices. Main thread only.
class NoticeManager : public engine::ComponentOf<NoticeManager> {
public:
    /// How fast the strip scrolls, in units of its parent per second of game time.
    static constexpr float kScrollSpeed = 240.0f;
    /// How far beyond its own width the strip travels in one pass.
    static constexpr float kTravelBeyondWidth = 800.0f;
    /// Where a pass starts: the strip's local position after each pass.
    static constexpr engine::Vector3 kRestartPosition{800.0f, 67.0f, 0.0f};
    /// Seconds between a build and the first pass, for the strip's layout to take the new items.
    static constexpr double kLayoutSeconds = 1.0;
    /// Seconds the strip rests between passes.
    static constexpr double kPauseSeconds = 5.0;
    /// Resource name of the item template.
    static constexpr const char* kItemPrefab = "NoticeText";

    /// The moving strip "noticeItemParent", which holds the items.
    engine::Handle<engine::SceneObject> itemParent;
    /// The strip's background "bg".
    engine::Handle<engine::SceneObject> bg;
    /// The items on the strip.
    std::vector<engine::Handle<engine::SceneObject>> itemList;
    /// True while the strip rests (from creation until the first pass starts); false while it scrolls.
    bool ifMove = true;
    /// The distance the strip travels before it restarts: its width plus 800, measured before each pass.
    float constWidth = 0.0f;

    /// Takes "noticeItemParent" and "bg".
    void Start() override;
    /// Scrolls the strip while it is not resting, and ends the pass once it has travelled constWidth.
    void Update() override;

    /// Builds the items of GameData's marquee lists (replacing those on the strip), empties the avatar
    /// folder first, shows "bg" and starts ShowNotice. Call it while "notice" is shown.
    void InitItems();
    /// Destroys the items on the strip.
    void ClearItemParentChildren();
    /// Waits 1 s, measures constWidth and lets the strip scroll.
    engine::Routine ShowNotice();
    /// Waits 5 s, then lets the strip (and its background) show and scroll again.
    engine::Routine HideNotice();

private:
    /// Finds "noticeItemParent" and "bg" below "notice" if not yet found; false (logged) when missing.
    bool TakeParts();
    /// Deletes the files in the avatar folder, or creates the folder.
    static void ResetAvatarFolder();
};
