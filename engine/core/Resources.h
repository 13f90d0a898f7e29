#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// The read-only resources root ("assets/"): text assets, scenes, prefabs, pictures and clips by
/// resource path. Resource paths are relative, "/"-separated and may not climb out of the root. Safe to
/// use from any thread.
class Resources {
public:
    explicit Resources(std::string root) : mRoot(std::move(root)) {}

    /// VELMOOR_ASSETS if set, else "assets" next to the executable's folder or the working directory,
    /// else the source tree's assets folder.
    static std::string DefaultRoot();

    const std::string& Root() const { return mRoot; }
    /// The file for a resource path, or nothing when the path is absolute or climbs out of the root.
    std::optional<std::string> FullPath(std::string_view resourcePath) const;
    /// The text of a resource: the path as given, else with ".txt", else with ".json". Nothing when absent.
    std::optional<std::string> LoadText(std::string_view resourcePath) const;
    /// The bytes of a file given by its full path; nothing when it cannot be read.
    static std::optional<std::string> ReadFile(const std::string& path);

private:
    std::string mRoot;
};

} // namespace engine
