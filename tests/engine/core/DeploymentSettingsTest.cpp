/*
 * Checks how deployment settings are layered: the JSON file shipped in the settings folder is the
 * base, an environment variable present while it is loaded wins over it, and a file merged later
 * replaces the keys it names.
 */
#include "engine/core/DeploymentSettings.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using engine::DeploymentSettings;

TEST(DeploymentSettingsTest, ShippedFileThenOverrideFileThenEnvironment) {
    testsupport::TempDir dir;
    std::filesystem::create_directories(dir.Path() / "settings");
    std::ofstream(dir.Path() / "settings" / "velmoor.json")
        << R"({"gameServer": "http://127.0.0.1:1/", "adRetry": 3, "debug": true, "saver.password": "dev"})";
    std::ofstream(dir.File("override.json")) << R"({"gameServer": "http://10.0.0.2/"})";
    std::ofstream(dir.File("broken.json")) << R"({"gameServer": )";

    DeploymentSettings settings;
    ::setenv("VELMOOR_SAVER_PASSWORD", "from-env", 1);
    // The variable is unset right after this call and the lookup below still returns its value, so
    // the environment is read during loading and not on each Get.
    ASSERT_TRUE(settings.LoadDefaults(dir.Str()));
    ::unsetenv("VELMOOR_SAVER_PASSWORD");
    EXPECT_EQ(settings.Get("saver.password"), "from-env");
    EXPECT_EQ(settings.GetInt("adRetry"), 3);
    EXPECT_TRUE(settings.GetBool("debug"));
    EXPECT_EQ(settings.Get("missing", "fallback"), "fallback");
    EXPECT_FALSE(settings.Find("missing"));

    ASSERT_TRUE(settings.MergeFile(dir.File("override.json")));
    EXPECT_EQ(settings.Get("gameServer"), "http://10.0.0.2/");
    EXPECT_FALSE(settings.MergeFile(dir.File("broken.json")));
    EXPECT_FALSE(settings.MergeFile(dir.File("absent.json")));
    EXPECT_EQ(settings.Get("gameServer"), "http://10.0.0.2/") << "a bad file loses nothing already loaded";
    // Both '-' and '.' become '_' and letters go to upper case; the same rule matches
    // "saver.password" to the variable set above.
    EXPECT_EQ(DeploymentSettings::EnvironmentName("ad-unit.rewarded"), "VELMOOR_AD_UNIT_REWARDED");
}
