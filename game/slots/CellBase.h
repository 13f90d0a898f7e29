#pragma once

#include "engine/base/Handle.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/math/Quaternion.h"

#include <vector>

namespace engine {
class SceneObject;
}

/// One slot reel, on an object made from the prefab "SlotsCell". Its faces are the descendants tagged
/// "symbol"; face 0 is the one in front at rest and shows the result. A spin turns the reel six whole
/// turns, so it ends in the pose it started in.
class CellBase : public engine::ComponentOf<CellBase> {
public:
    /// Turns six times a full turn.
    static constexpr float kSpinDegrees = 2160.0f;
    /// The code the front face shows before the first spin.
    static constexpr int kRestCode = 8;

    /// CreateAllSymbolBase, then SetAllSymbolBaseCode(8, true).
    void Start() override;

    /// The same two steps as the first frame.
    void InitSymbolBaseCode();
    /// Collects the descendants tagged "symbol" into `cell` (hierarchy order) and gives each a SymbolBase.
    void CreateAllSymbolBase();
    /// Face 0 shows `code` when ifRandom is true; every other face (and face 0 otherwise) a random code.
    void SetAllSymbolBaseCode(int code, bool ifRandom);
    /// Spins the reel for `time` seconds; the front face takes symbolCode halfway, the stop shakes the reel,
    /// and the reel of column 2 raises event 2000 when its shake ends.
    void PlayMove();
    /// Nothing: a spin always runs to its end.
    void StopMove();
    /// Waits half the spin, then puts symbolCode on face 0.
    engine::Routine ReplaceSymbol();

    /// The symbol faces; face 0 shows the result.
    std::vector<engine::Handle<engine::SceneObject>> cell;
    /// The reel's rotation when its spin ended, restored after the stop shake.
    engine::Quaternion lastRotation;
    /// Spin duration in seconds.
    float time = 2.0f;
    /// The reel's column, 0 … 2.
    int columnIndex = 0;
    /// The code the reel shows when it stops.
    int symbolCode = 0;
};
