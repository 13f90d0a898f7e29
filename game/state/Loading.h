#pragma once

#include "engine/base/Handle.h"
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

#include <memory>

namespace engine {
class Image;
class SceneLoadOperation;
class SceneObject;
class Text;
} // namespace engine

class DownWheelData;
class DownloadGameData;
class DownloadZodiacData;
class DownloadingConfig;

/// The first scene's driver: starts the framework, the SDK step and the four table loaders, restores the
/// values the game scene needs before it exists, and fills the progress bar one step per frame while the
/// game scene "Velmoor" loads in the background. The game scene activates once the bar is full and every
/// configuration table is ready, so that its first frame reads real tables.
class Loading : public engine::ComponentOf<Loading> {
public:
    /// The scene that replaces this one.
    static constexpr const char* kGameScene = "Velmoor";
    /// The object, kept across scene changes, that carries the table loaders.
    static constexpr const char* kLoadersObject = "[DownData]";
    /// Seconds between the steps of the "loading" text.
    static constexpr double kTextStepSeconds = 0.3;
    /// The particle's path along the bar, in the canvas's reference pixels: x from kParticleStartX to
    /// kParticleStartX + kParticleTravel at height kParticleY.
    static constexpr float kParticleTravel = 520.0f;
    static constexpr float kParticleStartX = -264.0f;
    static constexpr float kParticleY = -353.0f;

    /// Starts everything the loading scene runs (see the class note), in the order the game relies on.
    void Start() override;
    /// Advances the bar one step, moves the particle to its end, and lets the game scene in when it may.
    void Update() override;

    /// Target value of the bar.
    int progressValue = 100;
    /// Current value of the bar, 0..progressValue.
    int curProgressValue = 0;
    /// The filled bar image; set in the scene.
    engine::ObjectRef<engine::Image> progressBar;
    /// The animated "loading" text (the scene object "txt_loading").
    engine::Handle<engine::Text> txt_loading;
    /// Step of the text animation, 0..2.
    int txtloadingNum = 0;
    /// The child "tips", shown once the start is done.
    engine::Handle<engine::SceneObject> img_tips;
    /// The background load of the game scene; shared with the engine, which finishes it.
    std::shared_ptr<engine::SceneLoadOperation> operation;
    /// True once the bar is full.
    bool loadingSceneSuccess = false;

    /// The scene object "loading_particle" that follows the bar's end.
    static inline engine::Handle<engine::SceneObject> loading_particle;
    /// The table loaders; they outlive the loading scene, so the game scene reaches them here.
    static inline engine::Handle<DownloadGameData> downloadGameData;
    static inline engine::Handle<DownloadZodiacData> downloadZodiacData;
    static inline engine::Handle<DownloadingConfig> downloadingConfig;
    static inline engine::Handle<DownWheelData> downWheelData;

private:
    /// Begins loading the game scene with its activation held back.
    void LoadScene();
    /// Adds the four table loaders to the persistent loaders object, in the order slot, zodiac, config,
    /// wheel.
    void AddTableLoaders();
    /// Shows the next step of the "loading" text.
    void LoadingText();
    /// Restores the wheel colours from the stored "wheelColoreList": each box takes its readable entry,
    /// and a box whose entry is missing or not a colour is logged and keeps its colour.
    void RestoreWheelColors();

    /// The bar is full but the tables are not; said once in the log.
    bool mWaitLogged = false;
};
