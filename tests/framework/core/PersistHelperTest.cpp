/*
 * Checks the static persistence helpers against the settings store of an engine built afresh for
 * each test. Values go in through the helper or straight into the store and are often read back
 * through the other side, which pins both the stored text and the way it is parsed.
 */
#include "framework/core/PersistHelper.h"

#include "engine/core/Engine.h"
#include "engine/store/SettingsStore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Corvane::PersistHelper;

namespace {

class PersistHelperTest : public ::testing::Test {
protected:
    // The static helpers take no engine argument, yet what they write shows up in this engine's
    // store, so it has to be alive while they are called.
    engine::Engine mEngine;
};

TEST_F(PersistHelperTest, MissingKeysReadAsDefaults) {
    EXPECT_EQ(PersistHelper::GetInt("absent"), 0);
    EXPECT_EQ(PersistHelper::GetString("absent"), "");
    EXPECT_EQ(PersistHelper::GetFloat("absent"), 0.0f);
    EXPECT_EQ(PersistHelper::LoadUDID(), "");

    PersistHelper::SetInt("AppsFlyerOrganicKey", 1);
    PersistHelper::SetString("name", "Aries");
    EXPECT_EQ(PersistHelper::GetInt("AppsFlyerOrganicKey"), 1);
    EXPECT_EQ(PersistHelper::GetString("name"), "Aries");
    PersistHelper::Delete("name");
    // Deleting a key that was not stored has to pass quietly.
    PersistHelper::Delete("never there");
    EXPECT_FALSE(mEngine.Settings().HasKey("name"));
}

TEST_F(PersistHelperTest, FloatsAreStoredAsDecimalText) {
    PersistHelper::SetFloat("volume", 0.1f);
    EXPECT_EQ(mEngine.Settings().GetString("volume"), "0.1");
    EXPECT_EQ(PersistHelper::GetFloat("volume"), 0.1f);

    struct Case {
        const char* text;
        float value;
    };
    // The whole text has to be one finite number: outer blanks and a single plus sign are
    // accepted, while trailing letters or a value too large for a float, such as 1e99, give 0.
    const std::vector<Case> cases = {
        {"abc", 0.0f}, {"", 0.0f},     {"1.5", 1.5f}, {" 2.25\n", 2.25f}, {"+3", 3.0f},  {"-4.5", -4.5f},
        {"1e3", 1000}, {"1.5x", 0.0f}, {"nan", 0.0f}, {"inf", 0.0f},      {"+-1", 0.0f}, {"1e99", 0.0f},
    };
    for (const Case& c : cases) {
        mEngine.Settings().SetString("f", c.text);
        EXPECT_EQ(PersistHelper::GetFloat("f"), c.value) << '"' << c.text << '"';
    }
}

TEST_F(PersistHelperTest, TheDeviceIdIsStoredOnceAndOnlyWhenLongEnough) {
    PersistHelper::SaveUDID("0123456789");
    EXPECT_FALSE(mEngine.Settings().HasKey("game_kudid_1_xf")) << "10 characters are not an identifier";
    PersistHelper::SaveUDID("0123456789a");
    EXPECT_EQ(mEngine.Settings().GetString("game_kudid_1_xf"), "0123456789a");
    // The key is taken by now, so even an identifier of sufficient length is ignored.
    PersistHelper::SaveUDID("another-identifier");
    EXPECT_EQ(PersistHelper::LoadUDID(), "0123456789a") << "a stored identifier is never replaced";
}

} // namespace
