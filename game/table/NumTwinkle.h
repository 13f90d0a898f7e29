#pragma once

#include "engine/base/Handle.h"
#include "engine/core/Component.h"

#include <vector>

namespace engine {
class SceneObject;
}

/// The idle light chase on "comma": its four lights "number_comma0" … "number_comma3" light one after
/// another, then three steps stay dark. It shares its place with the party-time seconds
/// ("number_partTime"): one of the two is shown at a time.
class NumTwinkle : public engine::ComponentOf<NumTwinkle> {
public:
    /// Finds the party-time seconds display, which Show switches.
    void Awake() override;
    /// Takes the four lights, shows the first and starts the chase every twinkleTime seconds.
    void Start() override;

    /// True: shows the chase and hides the party-time seconds; false: the reverse.
    void Show(bool isShow);
    /// One step of the chase: index moves on (back to 0 after 6) and only light `index` is lit, if any.
    void StartTwinkle();

    /// The four lights, in chase order.
    std::vector<engine::Handle<engine::SceneObject>> twinkleNumList;
    /// The chase position, 0 … 6; 4 … 6 are the dark steps.
    int index = 0;
    /// Seconds per step; a scene may set another value.
    float twinkleTime = 0.4f;

private:
    engine::Handle<engine::SceneObject> mPartTimeNumber;
};
