#pragma once

#include <memory>
#include <vector>

namespace engine {
struct Material;
}

/// The pictures of the twelve slot symbols: the materials "slots/material/symbol_1" …
/// "slots/material/symbol_12", loaded on first use and shared by every reel face. Main thread only.
class SymbolMaterial {
public:
    /// The process-wide instance, created on first use.
    static SymbolMaterial& Instance();

    /// The picture of symbol `code` (1 … maxCode); nullptr, with a log line, for any other code or a
    /// picture that cannot be loaded.
    std::shared_ptr<const engine::Material> GainSymbolSkin(int code);

    /// The highest symbol code.
    int maxCode = 12;
    /// The pictures, index = code − 1; empty until the first GainSymbolSkin.
    std::vector<std::shared_ptr<const engine::Material>> materials;
};
