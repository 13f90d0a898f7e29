/*
 * Checks the width a text reports when no font can be loaded, and that repeated measuring logs a
 * single error.
 */
#include "engine/ui/Text.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(TextTest, WithoutItsFontATextIsEstimatedAndTheMissingFontLoggedOnce) {
    testsupport::TempDir assets; // an asset root without fonts
    Engine engine(EngineOptions{"", assets.Str(), 1});
    testsupport::LogCapture log;
    Text* text = engine.CreateObject("label")->AddComponent<Text>();
    text->SetFontSize(20);

    struct Case {
        const char* text;
        float width;
    };
    // At 20 px a Latin letter counts half an em, so "abcd" is 4 x 10. The widest line decides: 40,
    // not 20.
    const Case cases[] = {
        {"abcd", 40},
        {"<size=40>ab</size>cd", 60},
        {"<color=red>ab</color>\n你好", 40},
        {"\xFF\xFE", 20},
    };
    for (const Case& c : cases) {
        text->SetText(c.text);
        EXPECT_FLOAT_EQ(text->PreferredWidth(), c.width) << c.text;
    }
    EXPECT_EQ(log.Errors().size(), 1u);
}
