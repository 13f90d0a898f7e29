/*
 * Turns one slot reel and brings its result to the front face. Start collects the tagged faces and
 * gives them their first pictures; PlayMove then runs a rotation tween beside the ReplaceSymbol
 * routine, which changes face 0 while the reel is turning. When the turn ends, a shake follows,
 * the pose is restored, and the last column raises the event on which SymbolBoard pays out.
 */
#include "game/slots/CellBase.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "game/slots/SymbolBase.h"
#include "game/table/AudioManager.h"
#include "game/table/EventKey.h"
#include "game/table/EventManager.h"
#include "game/table/Velmoor.h"

namespace {

constexpr const char* kFaceTag = "symbol";
/// The stop: a short nod about the reel's axis, twice, fading out.
constexpr float kShakeSeconds = 0.1f;
constexpr float kShakeDegrees = 7.0f;
constexpr int kShakeVibrato = 1;
constexpr float kShakeRandomness = 180.0f;
constexpr int kShakeLoops = 2;
/// The reel whose stop ends the spin.
constexpr int kLastColumn = 2;

// Walks depth first and adds a parent before its children, so the first tagged object met becomes
// face 0. The starting object itself is not tested, and the search goes on below tagged objects
// too.
void CollectFaces(engine::SceneObject& object, std::vector<engine::Handle<engine::SceneObject>>& faces) {
    for (const auto& child : object.Children()) {
        if (child->CompareTag(kFaceTag)) {
            faces.emplace_back(child.get());
        }
        CollectFaces(*child, faces);
    }
}

SymbolBase* FaceOf(const engine::Handle<engine::SceneObject>& face) {
    return face ? face->GetComponent<SymbolBase>() : nullptr;
}

} // namespace

void CellBase::Start() {
    InitSymbolBaseCode();
}

void CellBase::InitSymbolBaseCode() {
    CreateAllSymbolBase();
    SetAllSymbolBaseCode(kRestCode, true);
}

void CellBase::CreateAllSymbolBase() {
    cell.clear();
    CollectFaces(Object(), cell);
    for (const auto& face : cell) {
        // A face that already has its component keeps it, so the collection can be repeated
        // without adding a second one.
        if (face->GetComponent<SymbolBase>() == nullptr) {
            face->AddComponent<SymbolBase>();
        }
    }
}

void CellBase::SetAllSymbolBaseCode(int code, bool ifRandom) {
    for (size_t k = 0; k < cell.size(); ++k) {
        SymbolBase* face = FaceOf(cell[k]);
        if (face == nullptr) {
            continue;
        }
        // With code 8 and ifRandom true, face 0 shows 8 and the others draw their own codes; with
        // ifRandom false, code is not used at all.
        if (ifRandom && k == 0) {
            face->SetSymbolSkin(code);
        } else {
            face->RandomCode();
        }
    }
}

void CellBase::PlayMove() {
    engine::Transform& transform = GetTransform();
    // The callbacks hold a handle instead of this, because the reel may be destroyed before its
    // tween completes.
    engine::Handle<CellBase> self(this);
    engine::Tweens::RotateLocal(transform, {kSpinDegrees, 0, 0}, time, engine::RotateMode::FastBeyond360)
        .SetRelative()
        .OnComplete([self] {
            if (!self) {
                return;
            }
            if (AudioManager::Instance != nullptr) {
                AudioManager::Instance->Play("slotStop", false);
            }
            engine::Transform& reel = self->GetTransform();
            self->lastRotation = reel.LocalRotation();
            engine::Tweens::ShakeRotation(reel, kShakeSeconds, {kShakeDegrees, 0, 0}, kShakeVibrato,
                                          kShakeRandomness, true)
                .SetLoops(kShakeLoops, engine::LoopType::Incremental)
                .OnComplete([self] {
                    if (!self) {
                        return;
                    }
                    // Restored before the event goes out, since its listener may start the next
                    // spin, which turns relative to the pose the reel has then.
                    self->GetTransform().SetLocalRotation(self->lastRotation);
                    if (self->columnIndex == kLastColumn) {
                        Velmoor::eventManager.Invoke(EventKey::SlotsAllStop, {});
                    }
                });
        });
    StartRoutine(ReplaceSymbol());
}

engine::Routine CellBase::ReplaceSymbol() {
    // symbolCode is read only after this wait, so it may still be set once PlayMove has returned;
    // a spin of 2.4 seconds changes the face after 1.2.
    co_await engine::Wait(time * 0.5);
    if (SymbolBase* face = cell.empty() ? nullptr : FaceOf(cell[0])) {
        face->SetSymbolSkin(symbolCode);
    }
}
