#include "app/Autoplay.h"
#include "app/CommandLine.h"
#include "app/GameFacts.h"
#include "app/RunRecord.h"
#include "app/ScriptDriver.h"

#include "engine/all/EngineTypes.h"
#include "engine/audio/AudioMixer.h"
#include "engine/base/Log.h"
#include "engine/core/DeploymentSettings.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/device/DesktopDevice.h"
#include "engine/device/DeviceServices.h"
#include "engine/net/HttpClient.h"
#include "engine/render/PngEncoder.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/ScreenEffectPass.h"
#include "engine/render/UiRenderer.h"
#include "engine/sdk/MediationService.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/video/VideoSystem.h"
#include "engine/webview/WebViews.h"
#include "engine/window/Window.h"
#include "framework/sdk/FrameworkTypes.h"
#include "framework/ui/UIMgr.h"
#include "game/GameTypes.h"
#include "game/state/GameConstData.h"
#include "game/state/GameSaveData.h"
#include "game/ui/FpsViewer.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

namespace {

// Set by the signal handler and read by the three run loops between frames or commands, so it has
// to be atomic.
std::atomic<bool> gStop{false};

// Does no more than set the flag, since little else is allowed in a signal handler. The loop
// finishes its current frame or command and the normal shutdown follows.
void OnSignal(int) {
    gStop = true;
}

// Feeds lines from a file, or from standard input for "-", to the driver and prints one answer per
// line. Returns 2 if the script cannot be opened; a failed command does not change the status of
// 0.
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
    driver.AddDumpProvider(app::AddGameFacts);
    driver.SetClickHandler(
        [&engine](std::string_view path) { return engine.Service<engine::EventSystem>().ClickByPath(path); });
    std::string line;
    // The stop checks come before getline, so no further line is taken from the input once the run
    // is to end.
    while (!gStop && !engine.QuitRequested() && std::getline(*in, line)) {
        // The flush of endl matters when another program drives this through a pipe: it gets the
        // answer before it has to send the next command.
        std::cout << driver.Execute(line) << std::endl;
        if (driver.QuitRequested()) {
            break;
        }
    }
    return 0;
}

/// Whether a run bounded to `seconds` of game time is over. Game time stands still at time scale 0; real
/// time bounds such a run as well.
bool BoundReached(const engine::Engine& engine, double seconds) {
    // The tolerance spares an extra frame when the summed frame times end just under the bound.
    // The limit on real time is generous: 30 s of play may take up to 360 s.
    return engine.GetClock().GameTime() >= seconds - 1e-9 ||
           engine.GetClock().RealTime() >= seconds * 10.0 + 60.0;
}

// Reads the clock and the active scene, so it must be called while the engine still exists. The
// check on `wall` avoids a division by zero in the frame rate.
void PrintRunEnd(engine::Engine& engine, const char* kind, double wall) {
    const engine::Clock& clock = engine.GetClock();
    std::printf("velmoor: %s run ended after %lld frames, %.2f s of game time, scene \"%s\", "
                "%.2f s wall clock (%.0f frames/s simulated)\n",
                kind, static_cast<long long>(clock.FrameCount()), clock.GameTime(),
                engine.ActiveScene().Name().c_str(), wall,
                wall > 0.0 ? static_cast<double>(clock.FrameCount()) / wall : 0.0);
}

// Uses the steady clock, so a change of the system time during a run does not distort the figure.
double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

/// A headless run plays faster than the wall clock, so the answers to its last requests (a login sent at
/// the start of a short run among them) may still be on their way when its game time is up: they get a
/// few seconds to arrive and be kept, like a game that finishes its requests on the way to the background.
void FinishRequests(engine::Engine& engine) {
    constexpr double kGraceSeconds = 3.0;
    auto& http = engine.Service<engine::HttpClient>();
    if (http.PendingCount() > 0 && !http.PumpUntilIdle(kGraceSeconds)) {
        engine::Log::Warning("left " + std::to_string(http.PendingCount()) + " requests unanswered at exit");
    }
}

/// Whether the run goes on to frame `frame`: a replay runs its recorded frames.
bool MoreFrames(const engine::Engine& engine, size_t frame, const app::RunRecord* replay,
                std::optional<double> seconds) {
    if (gStop || engine.QuitRequested()) {
        return false;
    }
    if (replay != nullptr) {
        return frame < replay->frames.size();
    }
    return !seconds || !BoundReached(engine, *seconds);
}

int RunBounded(engine::Engine& engine, const app::CommandLine& cl, app::Autoplay* autoplay,
               app::RunRecord* recording, const app::RunRecord* replay) {
    const auto wallStart = std::chrono::steady_clock::now();
    for (size_t frame = 0; MoreFrames(engine, frame, replay, cl.seconds.value_or(60.0)); ++frame) {
        if (autoplay != nullptr) {
            autoplay->Step();
        }
        const float delta = replay != nullptr ? replay->frames[frame] : cl.dt;
        if (recording != nullptr) {
            recording->frames.push_back(delta);
        }
        engine.RunFrame(delta);
    }
    PrintRunEnd(engine, "headless", SecondsSince(wallStart));
    return 0;
}

/// Puts the frame-rate readout on a canvas of its own over every other one, kept across scene changes.
void ShowFps(engine::Engine& engine) {
    constexpr int kOverEverything = 1000;
    engine::SceneObject* host = engine.CreateObject("FpsViewer");
    host->AddComponent<engine::Canvas>()->SetSortingOrder(kOverEverything);
    host->AddComponent<FpsViewer>();
    engine.MarkPersistent(host);
}

/// Opens the window and gives its renderer the passes of the picture, bottom layer first.
std::unique_ptr<engine::Window> OpenWindow(engine::Engine& engine, const app::CommandLine& cl) {
    engine::WindowOptions options;
    options.hidden = cl.hidden;
    std::unique_ptr<engine::Window> window = engine::Window::Open(engine, options);
    if (window == nullptr) {
        return nullptr;
    }
    engine::Renderer& renderer = window->GetRenderer();
    renderer.AddPass(std::make_unique<engine::SceneRenderer>(engine));
    renderer.AddPass(std::make_unique<engine::ScreenEffectPass>(engine));
    renderer.AddPass(std::make_unique<engine::UiRenderer>(engine));
    // Without a sound device the game (and its videos) play on silently; OpenDevice has said why in the log.
    engine.Service<engine::VideoSystem>().SetOutputs(true, engine.Service<engine::AudioMixer>().OpenDevice());
    // Adverts of the mediation stand-in show on screen and wait for the player's close.
    engine.Service<engine::MediationService>().SetOnScreen(true);
    engine::Log::Info("the window draws " + std::to_string(renderer.PassCount()) + " render passes");
    return window;
}

bool WriteWhole(const std::string& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    file.close();
    if (!file) {
        std::cerr << "velmoor: cannot write the report " << path << "\n";
        return false;
    }
    std::printf("velmoor: report %s\n", path.c_str());
    return true;
}

/// Prints the autoplay's session report and writes its page and, beside it with the extension .json, its
/// facts for programs; false if either cannot be written.
bool FinishAutoplay(const app::Autoplay& autoplay, const app::CommandLine& cl) {
    const app::SessionReport report = autoplay.Report();
    std::cout << report.Text() << std::flush;
    if (cl.report.empty()) {
        return true;
    }
    const std::string json = std::filesystem::path(cl.report).replace_extension(".json").string();
    // A page named *.json would be overwritten by its own facts.
    if (json == cl.report) {
        std::cerr << "velmoor: the report page " << cl.report << " needs another extension than .json\n";
        return false;
    }
    const bool page = WriteWhole(cl.report, report.Html());
    return WriteWhole(json, report.Json()) && page;
}

int RunWindow(engine::Engine& engine, engine::Window& window, const app::CommandLine& cl,
              app::Autoplay* autoplay, app::RunRecord* recording, const app::RunRecord* replay) {
    const auto wallStart = std::chrono::steady_clock::now();
    engine::RgbaImage lastFrame;
    for (size_t frame = 0; MoreFrames(engine, frame, replay, cl.seconds); ++frame) {
        window.PollEvents();
        if (window.Closed()) {
            break;
        }
        const engine::ScreenRect picture = window.PictureOnScreen();
        engine.Service<engine::WebViews>().SetHostRect(picture.x, picture.y, picture.width, picture.height);
        if (autoplay != nullptr) {
            autoplay->Step();
        }
        // A replay takes the recorded frame durations, whatever this machine's frames take.
        const float measured = window.FrameDelta();
        const float delta = replay != nullptr ? replay->frames[frame] : measured;
        if (recording != nullptr) {
            recording->frames.push_back(delta);
        }
        engine.RunFrame(delta);
        // Read before the swap: afterwards the back buffer's content is undefined.
        if (!cl.screenshot.empty()) {
            lastFrame = window.GetRenderer().ReadFrame();
        }
        window.Present();
    }
    window.Close();
    engine.Service<engine::AudioMixer>().CloseDevice();
    PrintRunEnd(engine, "window", SecondsSince(wallStart));
    if (cl.screenshot.empty()) {
        return 0;
    }
    if (lastFrame.pixels.empty()) {
        std::cerr << "velmoor: no frame was drawn; no screenshot written\n";
        return 1;
    }
    if (!engine::PngEncoder::WriteFile(lastFrame, cl.screenshot)) {
        std::cerr << "velmoor: cannot write the screenshot " << cl.screenshot << "\n";
        return 1;
    }
    std::printf("velmoor: screenshot %s (%d x %d)\n", cl.screenshot.c_str(), lastFrame.width,
                lastFrame.height);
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
    app::CommandLine& cl = *parsed;
    if (cl.help) {
        std::cout << app::CommandLine::Usage();
        return 0;
    }
    if (cl.version) {
        std::cout << "velmoor " << VELMOOR_VERSION << "\n";
        return 0;
    }

    std::optional<app::RunRecord> replay;
    if (!cl.replay.empty()) {
        replay = app::RunRecord::Load(cl.replay, error);
        if (!replay) {
            std::cerr << "velmoor: cannot replay " << error << "\n";
            return 2;
        }
        cl.seed = replay->seed;
        cl.scene = replay->scene;
        cl.autoplay = true;
    }
    std::optional<app::RunRecord> recording;
    if (!cl.record.empty()) {
        recording.emplace();
        recording->seed = cl.seed;
        recording->scene = cl.scene;
        recording->clockStart = std::chrono::duration_cast<std::chrono::milliseconds>(
                                    std::chrono::system_clock::now().time_since_epoch())
                                    .count();
    }

    // The framework's interface managers enter the registry when the program loads, before any scene.
    Corvane::UIMgr::RegisterManagers();
    const std::string assets = engine::Resources::DefaultRoot();
    auto& settings = engine::DeploymentSettings::Instance();
    settings.LoadDefaults(assets);
    if (!cl.settingsFile.empty() && !settings.MergeFile(cl.settingsFile)) {
        std::cerr << "velmoor: cannot use the settings file " << cl.settingsFile << "\n";
        return 2;
    }
    // The environment overrides the files, with or without a settings file on the command line.
    settings.MergeEnvironment();

    std::error_code ec;
    std::filesystem::create_directories(cl.dataDir, ec);
    if (!engine::Log::OpenFile(cl.dataDir + "/velmoor.log")) {
        engine::Log::Warning("cannot write the log file in " + cl.dataDir);
    }
    // The game's addresses and ids are deployment values.
    GameConstData::ApplySettings(settings);
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    const auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr && *value != '\0';
    };
    const bool display = set("DISPLAY") || set("WAYLAND_DISPLAY");
    const bool windowAsked = cl.hidden || !cl.screenshot.empty();
    if (windowAsked && !display) {
        std::cerr << "velmoor: " << (cl.hidden ? "--hidden" : "--screenshot")
                  << " needs a display, and neither DISPLAY nor WAYLAND_DISPLAY is set\n";
        return 2;
    }

    int status = 0;
    {
        engine::Engine engine(engine::EngineOptions{
            cl.dataDir,
            assets,
            cl.seed,
            {engine::RegisterEngineTypes, Corvane::RegisterFrameworkTypes, RegisterGameTypes}});
        // A recorded run and its replay read the game's dates from a clock that starts where the recording
        // did and moves with the frames, so that both store the same days and stamps and find the same time
        // gone by.
        if (const app::RunRecord* shaping = replay ? &*replay : recording ? &*recording : nullptr) {
            const auto start =
                std::chrono::system_clock::time_point(std::chrono::milliseconds(shaping->clockStart));
            const engine::Clock* clock = &engine.GetClock();
            GameSaveData::Instance().SetClock([start, clock] {
                return start + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                                   std::chrono::duration<double>(clock->RealTime()));
            });
        }
        if (!engine.LoadScene(cl.scene)) {
            std::cerr << "velmoor: cannot load the scene " << cl.scene << "\n";
            return 1;
        }
        if (cl.fps) {
            ShowFps(engine);
        }
        // Opened after the scene loads, so that the first measured frame does not include the load.
        // Scripts drive the engine frame by frame at their own pace, so they run headless.
        std::unique_ptr<engine::Window> window;
        if (!cl.headless && cl.script.empty() && display) {
            window = OpenWindow(engine, cl);
            if (window == nullptr) {
                if (windowAsked) {
                    std::cerr << "velmoor: cannot open a window (see the log)\n";
                    return 1;
                }
                engine::Log::Warning("cannot open a window; running headless");
            }
        }
        // Web views are windows over the game's window; a headless run has nothing for them to cover.
        engine.Service<engine::WebViews>().SetEnabled(window != nullptr);
        // Nor does it start a browser: the pages it opens are kept in a file of the data directory.
        if (window == nullptr) {
            if (auto* device =
                    dynamic_cast<engine::DesktopDevice*>(&engine.Service<engine::DeviceServices>().Get())) {
                device->SetLauncher(
                    engine::DesktopDevice::KeepInFile(cl.dataDir + "/sdk/browser_opened.jsonl"));
            }
        }
        std::unique_ptr<app::Autoplay> autoplay;
        if (cl.autoplay) {
            autoplay = std::make_unique<app::Autoplay>(engine, cl.seed);
            if (recording) {
                autoplay->RecordInto(*recording);
            }
            if (replay) {
                autoplay->Follow(*replay);
            }
        }
        app::RunRecord* record = recording ? &*recording : nullptr;
        const app::RunRecord* played = replay ? &*replay : nullptr;
        if (window != nullptr) {
            status = RunWindow(engine, *window, cl, autoplay.get(), record, played);
        } else {
            status = cl.script.empty() ? RunBounded(engine, cl, autoplay.get(), record, played)
                                       : RunScript(engine, cl);
            FinishRequests(engine);
            // Leaving like a player closing the game: to the background first (saved records flush), then
            // quit.
            engine.NotifyApplicationPause(true);
            engine.NotifyApplicationQuit();
        }
        if (autoplay != nullptr && !FinishAutoplay(*autoplay, cl) && status == 0) {
            status = 1;
        }
        if (recording) {
            if (recording->Save(cl.record, error)) {
                std::printf("velmoor: recorded %zu frames and %zu actions in %s\n", recording->frames.size(),
                            recording->actions.size(), cl.record.c_str());
            } else {
                std::cerr << "velmoor: cannot record the run: " << error << "\n";
                status = 1;
            }
        }
        if (autoplay != nullptr && autoplay->RefusedActions() > 0) {
            std::cerr << "velmoor: the replay left the recorded run: " << autoplay->RefusedActions()
                      << " recorded taps were refused (see the log)\n";
            status = 1;
        }
    }
    GameSaveData::Instance().SetClock({});
    engine::Log::CloseFile();
    return status;
}
