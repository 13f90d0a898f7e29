#pragma once

#include <memory>
#include <vector>

namespace engine {
struct Material;
}

/// The ten digit faces of the table's number displays: materials showing the pictures "number/number_0"
/// … "number/number_9", made on first use and shared by every display. Main thread only.
class ModelNumber {
public:
    /// The process-wide instance, created on first use.
    static ModelNumber& Instance();

    /// The face of digit `number` (0 … 9); nullptr, with a log line, for any other value.
    std::shared_ptr<const engine::Material> GetMaterial(int number);

    /// The digit faces, index = digit; empty until the first GetMaterial.
    std::vector<std::shared_ptr<const engine::Material>> materials;
};
