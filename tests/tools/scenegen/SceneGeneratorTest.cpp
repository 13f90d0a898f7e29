// The scene generator (tools/scenegen) run as a developer runs it, into a temporary folder: the shipped
// scene, prefabs and materials must be exactly what it writes from the shipped box table, and a table with
// another box must come out drawn.
#include "tests/support/BoxTables.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempDir.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kAssets = VELMOOR_SOURCE_ASSETS;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// Runs the generator with `args`; its output and exit status.
testsupport::CommandResult Generate(const std::string& args) {
    const fs::path script = kAssets.parent_path() / "tools" / "scenegen" / "make_velmoor_scene.py";
    return testsupport::RunCommand("python3 '" + script.string() + "' " + args + " 2>&1");
}

/// Every object of a scene or prefab, children included.
void EachObject(const nlohmann::json& objects, const std::function<void(const nlohmann::json&)>& visit) {
    for (const nlohmann::json& object : objects) {
        visit(object);
        if (object.contains("children")) {
            EachObject(object["children"], visit);
        }
    }
}

const nlohmann::json* Component(const nlohmann::json& object, const std::string& type) {
    if (object.contains("components")) {
        for (const nlohmann::json& component : object["components"]) {
            if (component["type"] == type) {
                return &component;
            }
        }
    }
    return nullptr;
}

} // namespace

TEST(SceneGeneratorTest, TheShippedSceneIsWhatTheGeneratorWrites) {
    testsupport::TempDir out;
    const auto run = Generate("--out '" + out.Str() + "'");
    ASSERT_EQ(run.status, 0) << run.output;
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(out.Path())) {
        if (!entry.is_regular_file()) {
            continue;
        }
        const fs::path relative = fs::relative(entry.path(), out.Path());
        SCOPED_TRACE(relative.string());
        ++files;
        ASSERT_TRUE(fs::is_regular_file(kAssets / relative)) << "written but not shipped";
        EXPECT_TRUE(ReadAll(entry.path()) == ReadAll(kAssets / relative))
            << "the shipped copy differs: run python3 tools/scenegen/make_velmoor_scene.py";
    }
    EXPECT_TRUE(fs::is_regular_file(out.Path() / "scenes" / "Velmoor.json"));
    EXPECT_GT(files, 10);
}

// An eighth box at the right end: a trigger of its own tag in a channel of its own, its lamp, its plate, its
// glass colour and its hit counter, with the other boxes moved over to make room.
TEST(SceneGeneratorTest, AnEighthBoxIsDrawnInAChannelOfItsOwn) {
    testsupport::TempDir out;
    const std::string table = testsupport::BoxTableWithEighthBox();
    std::ofstream(out.File("boxes.json")) << table;
    const auto run = Generate("--boxes '" + out.File("boxes.json") + "' --out '" + out.File("assets") + "'");
    ASSERT_EQ(run.status, 0) << run.output;
    const nlohmann::json scene =
        nlohmann::json::parse(ReadAll(out.Path() / "assets" / "scenes" / "Velmoor.json"));

    std::map<std::string, const nlohmann::json*> byName;
    std::map<std::string, const nlohmann::json*> byTag;
    EachObject(scene["objects"], [&](const nlohmann::json& object) {
        byName.emplace(object["name"].get<std::string>(), &object);
        if (object.contains("tag")) {
            byTag.emplace(object["tag"].get<std::string>(), &object);
        }
    });
    const nlohmann::json boxes = nlohmann::json::parse(table)["boxes"];
    ASSERT_EQ(boxes.size(), 8u);
    float previousRight = 10.0f;
    for (size_t i = 0; i < boxes.size(); ++i) {
        const nlohmann::json& box = boxes[i];
        const std::string tag = box["tag"];
        SCOPED_TRACE(tag);
        ASSERT_TRUE(byTag.count(tag));
        const nlohmann::json& volume = *byTag[tag];
        const nlohmann::json* collider = Component(volume, "BoxCollider");
        ASSERT_NE(collider, nullptr);
        EXPECT_EQ(collider->at("fields").value("isTrigger", false), true);
        // In screen order from the player's left (+x), inside the walls, clear of each other and wide
        // enough for a small ball.
        const float x = volume["position"][0];
        const float width = volume["scale"][0];
        EXPECT_LT(x + width / 2, previousRight);
        EXPECT_GT(x - width / 2, -1.75f);
        EXPECT_GT(width, 0.22f);
        previousRight = x - width / 2;

        const std::string light = "EF_dengpai" + std::to_string(box["light"].get<int>());
        ASSERT_TRUE(byName.count(light));
        EXPECT_NEAR(byName[light]->at("position")[0].get<float>(), x, 1e-3f);
        const std::string plate = "boxPlate" + std::to_string(i);
        ASSERT_TRUE(byName.count(plate));
        EXPECT_EQ(Component(*byName[plate], "MeshRenderer")->at("fields")["material"],
                  "material/label_" + box["plate"].get<std::string>());
        EXPECT_TRUE(byName.count("award" + std::to_string(box["counter"].get<int>())));

        const std::string material = Component(volume, "MeshRenderer")->at("fields")["material"];
        const nlohmann::json glass =
            nlohmann::json::parse(ReadAll(out.Path() / "assets" / (material + ".json")));
        EXPECT_EQ(glass["color"], box["colour"]);
    }
}

// The generator refuses a table it cannot draw, saying why, and writes nothing.
TEST(SceneGeneratorTest, ATableItCannotDrawIsRefusedWithItsReason) {
    struct Case {
        std::string table;
        const char* reason;
    };
    std::string sharedLight = testsupport::ShippedBoxTableText();
    sharedLight.replace(sharedLight.find("\"light\": 1"), 10, "\"light\": 0");
    std::string noPicture = testsupport::ShippedBoxTableText();
    noPicture.replace(noPicture.find("\"boxSlots\""), 10, "\"noSuchPlate\"");
    const Case cases[] = {
        {"{", "cannot read"},
        {"{\"boxes\": []}", "must list"},
        {sharedLight, "lights must number"},
        {noPicture, "no plate picture"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        testsupport::TempDir out;
        std::ofstream(out.File("boxes.json")) << c.table;
        const auto run =
            Generate("--boxes '" + out.File("boxes.json") + "' --out '" + out.File("assets") + "'");
        EXPECT_NE(run.status, 0);
        EXPECT_NE(run.output.find(c.reason), std::string::npos) << run.output;
        EXPECT_FALSE(fs::exists(out.Path() / "assets"));
    }
}
