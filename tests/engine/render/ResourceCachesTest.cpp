/*
 * Runs one test body over a table of asset kinds, so clips, materials, textures, meshes and
 * skeleton data are all held to the same caching rules. For each row it writes a loadable and a
 * damaged file into a fresh temporary asset root, starts an engine there and loads by name without
 * the extension. Comparing bare pointers tells a cached asset from a reloaded one, and counting
 * error lines tells a remembered failure from a repeated one.
 */
#include "engine/audio/AudioClips.h"
#include "engine/core/Engine.h"
#include "engine/mesh/Meshes.h"
#include "engine/render/Materials.h"
#include "engine/render/Skeletons.h"
#include "engine/render/Textures.h"
#include "tests/engine/audio/TestWav.h"
#include "tests/engine/render/TestPng.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

/// One kind of asset: a file that loads, one that is damaged, and how the engine's cache serves them.
struct AssetKind {
    const char* kind;
    std::string goodFile;
    std::string goodBytes;
    std::string brokenFile;
    std::string brokenBytes;
    std::function<const void*(Engine&, const std::string&)> load;
};

// Hides the cache's type behind one signature, so a single table can hold loaders for different
// services. The pointer is used for null and identity checks and is not dereferenced.
template <class Cache> std::function<const void*(Engine&, const std::string&)> Loader() {
    return [](Engine& engine, const std::string& name) -> const void* {
        return engine.Service<Cache>().Load(name).get();
    };
}

// A 2 x 1 picture, one opaque red pixel beside a half-transparent blue one, returned as a string
// to fit the table's byte fields.
std::string Png() {
    const std::vector<std::uint8_t> bytes =
        testsupport::EncodePng(2, 1, PNG_FORMAT_RGBA, {255, 0, 0, 255, 0, 0, 255, 128});
    return {bytes.begin(), bytes.end()};
}

// The damage differs by kind: the material's JSON stops halfway, the skeleton's JSON parses but
// holds a string where a duration belongs, and the mesh has a face naming vertices 2 and 3 when
// one vertex is defined.
std::vector<AssetKind> Kinds() {
    return {
        {"clip", "AudioAssets/beep.wav", testsupport::PcmWav(1, 22050, std::vector<int16_t>(2205, 100)),
         "AudioAssets/broken.wav", "RIFF but not really", Loader<AudioClips>()},
        {"material", "material/red.json", R"({"color": "#FF0000"})", "material/broken.json",
         R"({"color": [1,)", Loader<Materials>()},
        {"texture", "number/number_7.png", Png(), "number/broken.png", "\x89PNG but cut short",
         Loader<Textures>()},
        {"mesh", "mesh/tri.obj", "v 0 0 0\nv 0 1 0\nv 1 0 0\nf 1 2 3\n", "mesh/broken.obj",
         "v 0 0 0\nf 1 2 3\n", Loader<Meshes>()},
        {"skeleton data", "spine/zodiac.json", R"({"animations": {"animation": 0.75}})", "spine/broken.json",
         R"({"animations": {"animation": "long"}})", Loader<Skeletons>()},
    };
}

// Cuts at the last dot, so "mesh/tri.obj" becomes "mesh/tri", the form the caches are asked for.
std::string Name(const std::string& file) {
    return file.substr(0, file.rfind('.'));
}

} // namespace

TEST(ResourceCachesTest, EachAssetIsLoadedOnceAndEachFailureIsLoggedOnlyTheFirstTime) {
    for (const AssetKind& kind : Kinds()) {
        SCOPED_TRACE(kind.kind);
        testsupport::TempDir assets;
        testsupport::WriteFile(assets.Path() / kind.goodFile, kind.goodBytes);
        testsupport::WriteFile(assets.Path() / kind.brokenFile, kind.brokenBytes);
        Engine engine(EngineOptions{"", assets.Str(), 1});
        testsupport::LogCapture log;

        const void* good = kind.load(engine, Name(kind.goodFile));
        ASSERT_NE(good, nullptr);
        EXPECT_TRUE(log.Errors().empty());
        // Changing the file does not reload it: the cache serves the asset it has.
        testsupport::WriteFile(assets.Path() / kind.goodFile, kind.brokenBytes);
        EXPECT_EQ(kind.load(engine, Name(kind.goodFile)), good);

        const std::string missing = Name(kind.goodFile) + "_missing";
        for (const std::string& bad : {Name(kind.brokenFile), missing}) {
            SCOPED_TRACE(bad);
            log.Clear();
            EXPECT_EQ(kind.load(engine, bad), nullptr);
            // One failure may log several lines, so the count after the first attempt is the
            // baseline that the second attempt must leave unchanged.
            const size_t logged = log.Errors().size();
            EXPECT_GE(logged, 1u);
            EXPECT_TRUE(log.Contains("\"" + bad + "\"")) << "the line names the resource";
            EXPECT_EQ(kind.load(engine, bad), nullptr);
            EXPECT_EQ(log.Errors().size(), logged) << "a failure is remembered, not logged again";
        }
        log.Clear();
        EXPECT_EQ(kind.load(engine, "../" + Name(kind.goodFile)), nullptr) << "no climbing out of the root";
        EXPECT_FALSE(log.Errors().empty());
    }
}
