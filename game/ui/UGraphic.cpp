/*
 * Adds no geometry to the draw list, whatever transform or alpha arrives.
 */
#include "game/ui/UGraphic.h"

void UGraphic::AddGeometry(engine::UiDrawList& /*list*/, const engine::UiTransform& /*toScreen*/,
                           float /*alpha*/) const {}
