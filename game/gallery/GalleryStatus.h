#pragma once

#include "engine/base/Handle.h"
#include "engine/core/Component.h"
#include "engine/ui/Text.h"

#include <functional>
#include <string>

/// Keeps a gallery label in step with what a section reports: the label's text is rewritten only when
/// the report changes.
class GalleryStatus : public engine::ComponentOf<GalleryStatus> {
public:
    void Update() override;

    engine::Handle<engine::Text> label;
    std::function<std::string()> report;
};
