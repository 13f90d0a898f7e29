#pragma once

#include "engine/base/Handle.h"
#include "engine/core/Component.h"
#include "framework/core/ActionDo.h"
#include "framework/core/ExList.h"
#include "framework/sdk/CorvaneInitState.h"

namespace Corvane {

class TimerVo;

/// The framework's start: platform flags and build settings, the persistent host object with the timer
/// service, a short poll for the advertising id, the SDK wrappers and the marketing link. The component
/// sits on the persistent host object "[CorvaneApplication]" and relays the application's life events
/// to the event center (table GameElement::Default). Main thread only.
class CorvaneApplication : public engine::ComponentOf<CorvaneApplication> {
public:
    static constexpr const char* kHostName = "[CorvaneApplication]";
    /// Run-once guard of the start; taken for the life of the process.
    static constexpr const char* kInitLock = "CorvaneApplicationInit";
    /// The advertising-id poll: this many calls, this many seconds of game time apart.
    static constexpr int kIdfaPollCount = 3;
    static constexpr float kIdfaPollGap = 1.0f;

    /// The component on the host object.
    static inline engine::Handle<CorvaneApplication> instance;
    /// The advertising-id poll timer.
    static inline TimerVo* sIdfaVo = nullptr;
    /// The stages that have reported, without duplicates.
    static inline ExList<CorvaneInitState> sInitProgress =
        ExList<CorvaneInitState>(ExList<CorvaneInitState>::kDefaultCapacity);
    /// Run once every stage has reported; may be empty.
    static inline ActionDo::EventCallback<> sInitOver;
    /// Number of stages to report, set at start.
    static inline int sInitCount = 0;

    /// Starts the framework once per process on the current engine; later calls return at once.
    /// pCallback runs once every CorvaneInitState stage has reported. A failing SDK start (no SDK
    /// configuration asset) is logged and ends the start there.
    static void InitAsync(ActionDo::EventCallback<> pCallback);
    /// Records that a stage has reported; the last one completes the start.
    static void AddOver(CorvaneInitState pState);

    /// Relays the application going to the background (EventId::kAppPause) or returning to the front
    /// (EventId::kAppResume).
    void OnApplicationPause(bool pPaused) override;
    /// Relays the application quitting (EventId::kAppQuit).
    void OnApplicationQuit() override;

private:
    static void InitSDK();
    static void MultiLoadIdfa();
    static void CompleteInit();
};

} // namespace Corvane
