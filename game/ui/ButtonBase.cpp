/*
 * Adds credited amounts to the number on a button's label. The label's text is itself the running
 * total: each credit parses it, adds and writes it back, so whatever else sets the text also sets
 * the next starting point.
 */
#include "game/ui/ButtonBase.h"

#include "engine/base/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/ui/NumberText.h"

#include <algorithm>

void ButtonBase::Awake() {
    if (engine::SceneObject* label = Object().FindChild("Text")) {
        currentScoreText = label->GetComponent<engine::Text>();
    }
    if (!currentScoreText) {
        engine::Log::Warning("balance button \"" + Object().Name() +
                             "\" has no child \"Text\"; it shows nothing");
    }
}

void ButtonBase::StartAwardAnimation(float newNumber, int type) {
    engine::Text* text = currentScoreText.Get();
    if (text == nullptr) {
        return;
    }
    double shown = 0.0;
    if (const auto parsed = NumberText::Parse(text->GetText())) {
        shown = *parsed;
    } else if (!text->GetText().empty()) {
        // Only unreadable text is logged; an empty label quietly counts as 0.
        engine::Log::Warning("balance button \"" + Object().Name() + "\" showed \"" + text->GetText() +
                             "\", not a number; counting from 0");
    }
    const double sum = shown + static_cast<double>(newNumber);
    if (type == kDollarType) {
        // At 199.50 a credit of 1.00 makes 200.50 and shows 199.99; the next credit counts on from
        // 199.99.
        text->SetText(NumberText::TwoDecimals(std::min(sum, kDollarShownCap)));
    } else {
        text->SetText(NumberText::General(sum));
    }
}
