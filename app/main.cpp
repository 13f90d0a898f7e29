#include "app/CommandLine.h"
#include "app/ScriptDriver.h"

#include "engine/all/EngineTypes.h"
#include "engine/core/DeploymentSettings.h"
#include "engine/core/Engine.h"
#include "engine/base/Log.h"
#include "engine/core/Resources.h"
#include "engine/ui/EventSystem.h"
#include "game/state/GameConstData.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>

namespace {

std::atomic<bool> gStop{false};

void OnSignal(int) {
    gStop = true;
}

int RunScript(engine::Engine& engine, const app::CommandLine& cl) {
    std::ifstream file;
    std::istream* in = &std::cin;
    if (cl.script != "-") {
        file.open(cl.script);
        if (!file) {
            std::cerr << "velmoor: cannot read script " << cl.script << "\n";
            return 2;
        }
        in = &file;
    }
    app::ScriptDriver driver(engine, cl.dt);
    driver.SetClickHandler(
        [&engine](std::string_view path) { return engine.Service<engine::EventSystem>().ClickByPath(path); });
    std::string line;
    while (!gStop && !engine.QuitRequested() && std::getline(*in, line)) {
        std::cout << driver.Execute(line) << std::endl;
        if (driver.QuitRequested()) {
            break;
        }
    }
    return 0;
}

int RunBounded(engine::Engine& engine, const app::CommandLine& cl) {
    auto wallStart = std::chrono::steady_clock::now();
    // Game time stands still at time scale 0; real time bounds such a run as well.
    const double realLimit = cl.seconds * 10.0 + 60.0;
    while (!gStop && !engine.QuitRequested() && engine.GetClock().GameTime() < cl.seconds - 1e-9 &&
           engine.GetClock().RealTime() < realLimit) {
        engine.RunFrame(cl.dt);
    }
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const engine::Clock& clock = engine.GetClock();
    std::printf("velmoor: headless run ended after %lld frames, %.2f s of game time, scene \"%s\", "
                "%.2f s wall clock (%.0f frames/s simulated)\n",
                static_cast<long long>(clock.FrameCount()), clock.GameTime(),
                engine.ActiveScene().Name().c_str(), wall,
                wall > 0.0 ? static_cast<double>(clock.FrameCount()) / wall : 0.0);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::string error;
    std::optional<app::CommandLine> parsed =
        app::CommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!parsed) {
        std::cerr << "velmoor: " << error << "\n\n" << app::CommandLine::Usage();
        return 2;
    }
    const app::CommandLine& cl = *parsed;
    if (cl.help) {
        std::cout << app::CommandLine::Usage();
        return 0;
    }
    if (cl.version) {
        std::cout << "velmoor " << VELMOOR_VERSION << "\n";
        return 0;
    }

    const std::string assets = engine::Resources::DefaultRoot();
    auto& settings = engine::DeploymentSettings::Instance();
    settings.LoadDefaults(assets);
    if (!cl.settingsFile.empty()) {
        if (!settings.MergeFile(cl.settingsFile)) {
            std::cerr << "velmoor: cannot use the settings file " << cl.settingsFile << "\n";
            return 2;
        }
        settings.MergeEnvironment();
    }

    std::error_code ec;
    std::filesystem::create_directories(cl.dataDir, ec);
    if (!engine::Log::OpenFile(cl.dataDir + "/velmoor.log")) {
        engine::Log::Warning("cannot write the log file in " + cl.dataDir);
    }
    // The game's addresses and ids are deployment values.
    GameConstData::ApplySettings(settings);
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    const bool display = std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
    if (!cl.headless && display) {
        engine::Log::Info("this build has no window yet; running headless");
    }

    int status = 0;
    {
        engine::Engine engine(engine::EngineOptions{cl.dataDir, assets, cl.seed, {engine::RegisterEngineTypes}});
        if (!engine.LoadScene("Loading")) {
            return 1;
        }
        status = cl.script.empty() ? RunBounded(engine, cl) : RunScript(engine, cl);
        // Leaving like a player closing the game: to the background first (saved records flush), then quit.
        engine.NotifyApplicationPause(true);
        engine.NotifyApplicationQuit();
    }
    engine::Log::CloseFile();
    return status;
}
