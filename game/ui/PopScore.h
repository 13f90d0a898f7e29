#pragma once

#include "game/ui/EffTipsAnim.h"

#include <string>
#include <vector>

namespace engine {
class Text;
}

/// The rating popup: five stars and a comment field. It opens once, at a fixed count of manual drops;
/// five stars send the player to the store page at once, fewer are only logged on "btn_submit".
class PopScore : public engine::ComponentOf<PopScore, EffTipsAnim> {
public:
    /// Stars of the rating.
    static constexpr int kStarCount = 5;
    /// The store application that opens the rating page on Android.
    static constexpr const char* kMarketPackage = "com.android.vending";

    /// The popup's creation step, then binds "btn_submit" and the five stars, hides the lit-star overlays
    /// and takes the comment text.
    void Awake() override;
    /// Opens the popup with no star lit.
    void PlayInAnim() override;
    /// Lights overlay i exactly when i < totalCount.
    void ShowStar(int totalCount);
    /// Sends the player to this game's page of the store.
    void OnRateStore();
    /// Opens the store page of `appPkg` in the store application `marketPkg`; on a desktop, where there is
    /// no store application, the store's web page of the game opens in the browser.
    static void RateToGooglePlayStore(const std::string& appPkg, const std::string& marketPkg);

    /// The lit-star overlays "stardark<i>/stardark_light", i = 0 … 4.
    std::vector<engine::Handle<engine::SceneObject>> stardarkList;
    /// Stars chosen, 0 until a star is tapped.
    int score = 0;
    /// The text of the comment field "InputField/Text".
    engine::Handle<engine::Text> inputFieldText;

private:
    /// Tap on star `k` (1 … 5).
    void OnStarClick(int k);
    /// Tap on "btn_submit".
    void OnSubmitClick();
};
