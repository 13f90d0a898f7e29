#pragma once

#include "engine/base/Handle.h"
#include "engine/core/Component.h"

namespace engine {
class Text;
}

/// The jackpot guide ("guide_jackpot"): explains jackpot time on its first trigger, or as help from the
/// settings popup. Closing the first-trigger guide ("btn_guide_jackpotClose") stores "firstTiggerJackpot"
/// and starts the jackpot it held back; closing the help starts nothing. Shown and hidden by switching
/// its object on and off.
class GuideJackpot : public engine::ComponentOf<GuideJackpot> {
public:
    /// Stored 1 once the guide was closed on a first jackpot trigger.
    static constexpr const char* kFirstKey = "firstTiggerJackpot";

    /// Takes "txt_guide_jackpot" and binds "btn_guide_jackpotClose".
    void Awake() override;

    /// Shows or hides the guide; initiative marks the help opened from the settings popup. Showing writes
    /// the jackpot's length in seconds (GameConstData::JackpotTime - 1).
    void Show(bool isShow, bool initiative);

    /// The jackpot's length in seconds.
    engine::Handle<engine::Text> txt_guide_jackpot;
    /// True when opened as help from the settings popup.
    bool ifInitiative = false;

private:
    void Bind();
    /// The close button (see the class note).
    void OnCloseClick();

    bool mBound = false;
};
