#pragma once

#include <any>
#include <vector>

namespace Corvane {

class PanelBase;

/// Opens and hides the panels of the scene and counts the masking ones shown. Main thread only.
class PanelMgr {
public:
    /// Number of masking panels shown; never below 0.
    static inline int sMaskCount = 0;

    /// Shows the panel: a shown one comes to the front (OnShow again, no in-animation, no second count); one
    /// not yet initialised is switched on and shown by its first frame. Nothing while it animates.
    static void OpenPanel(PanelBase* pPanel);
    /// The same, first storing pParam as the panel's arguments.
    static void OpenPanel(PanelBase* pPanel, std::vector<std::any> pParam);
    /// Hides the panel, with its out-animation when pUseAnim. Nothing while it hides or is hidden, so a
    /// masking panel is uncounted once.
    static void HidePanel(PanelBase* pPanel, bool pUseAnim);
    /// Whether the panel is shown.
    static bool IsShow(const PanelBase* pPanel);
    /// Whether a masking panel is shown.
    static bool HasMaskUi() { return sMaskCount > 0; }

private:
    static void RawShow(PanelBase* pPanel);
    static void ToFront(PanelBase* pPanel);
};

} // namespace Corvane
