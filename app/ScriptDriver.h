#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Engine;
}

namespace app {

/// Drives a headless run from text commands, one a line, answering each with one JSON object (see
/// CommandLine::Usage for the commands). A malformed command, a line that is not UTF-8 text and a write
/// the settings store cannot commit get {"ok": false, "error": ...} and the run goes on.
class ScriptDriver {
public:
    /// Answers a click on a UI object by name or path: an empty string on success, else the error text.
    using ClickHandler = std::function<std::string(std::string_view path)>;
    /// Adds facts to the answer of "dump".
    using DumpProvider = std::function<void(nlohmann::json& out)>;

    /// The engine must outlive the driver; `frameDelta` is the duration of each frame it runs.
    ScriptDriver(engine::Engine& engine, float frameDelta) : mEngine(engine), mFrameDelta(frameDelta) {}

    /// Runs one command and returns its answer (one line of JSON, no newline).
    std::string Execute(std::string_view line);
    /// True after "quit".
    bool QuitRequested() const { return mQuit; }

    void SetClickHandler(ClickHandler handler) { mClick = std::move(handler); }
    void AddDumpProvider(DumpProvider provider) { mDumpProviders.push_back(std::move(provider)); }

private:
    nlohmann::json Run(const std::string& command, const std::vector<std::string>& args);
    void Frames(int count);
    /// Commits the store's pending changes; a refused commit is logged and becomes the answer's error.
    void CommitOrThrow(const std::string& key);
    nlohmann::json Dump();
    /// Every object below `path` (every scene's, when empty) with its path, active flag and rectangle on
    /// screen.
    nlohmann::json Tree(const std::string& path);

    engine::Engine& mEngine;
    float mFrameDelta;
    bool mQuit = false;
    ClickHandler mClick;
    std::vector<DumpProvider> mDumpProviders;
};

} // namespace app
