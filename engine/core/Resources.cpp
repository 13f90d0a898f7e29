/*
 * Finds the assets folder and turns resource paths into file contents. LoadText passes its path
 * through FullPath, which refuses paths it won't join to the root, then hands the first matching
 * file to ReadFile; failures come back as nullopt.
 */
#include "engine/core/Resources.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {
namespace fs = std::filesystem;

std::string Resources::DefaultRoot() {
    if (const char* env = std::getenv("VELMOOR_ASSETS"); env != nullptr && *env != '\0') {
        return env;
    }
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // Climbs from the executable's folder, so /a/build/app tries /a/build, then /a, but not /
        // itself. Requiring the settings file keeps an unrelated assets folder from matching.
        for (fs::path dir = exe.parent_path(); !dir.empty() && dir != dir.root_path();
             dir = dir.parent_path()) {
            if (fs::is_regular_file(dir / "assets" / "settings" / "velmoor.json", ec)) {
                return (dir / "assets").string();
            }
        }
    }
    if (fs::is_regular_file(fs::current_path(ec) / "assets" / "settings" / "velmoor.json", ec)) {
        return (fs::current_path(ec) / "assets").string();
    }
    return VELMOOR_SOURCE_ASSETS;
}

std::optional<std::string> Resources::FullPath(std::string_view resourcePath) const {
    fs::path rel(resourcePath);
    // Joining an absolute path would discard mRoot.
    if (resourcePath.empty() || rel.is_absolute()) {
        return std::nullopt;
    }
    // Compares whole parts: "a/../b" is refused even though it stays inside, while "a..b" passes.
    for (const auto& part : rel) {
        if (part == "..") {
            return std::nullopt;
        }
    }
    return (fs::path(mRoot) / rel).string();
}

std::optional<std::string> Resources::ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream buffer;
    // An empty file yields an empty string, not nullopt.
    buffer << in.rdbuf();
    return buffer.str();
}

std::optional<std::string> Resources::LoadText(std::string_view resourcePath) const {
    std::optional<std::string> path = FullPath(resourcePath);
    if (!path) {
        return std::nullopt;
    }
    for (const char* ext : {"", ".txt", ".json"}) {
        std::error_code ec;
        std::string candidate = *path + ext;
        if (fs::is_regular_file(candidate, ec)) {
            return ReadFile(candidate);
        }
    }
    return std::nullopt;
}

} // namespace engine
