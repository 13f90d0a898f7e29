/*
 * Passes each read and write to the settings store of the engine that is current at that moment,
 * so nothing is cached here between calls. Store is the common gate: it logs the key and returns
 * nullptr when there is no engine, and the callers then skip the write or return a default. Floats
 * take the string path in both directions.
 */
#include "framework/core/PersistHelper.h"

#include "engine/core/Engine.h"
#include "engine/store/SettingsStore.h"
#include "framework/core/TLogger.h"

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace Corvane {
namespace {

// The store belongs to the engine, so callers use the pointer at once and do not keep it.
engine::SettingsStore* Store(std::string_view pKey) {
    engine::Engine* engine = engine::Engine::TryCurrent();
    if (engine == nullptr) {
        TLogger::Error("PersistHelper: no engine is running; key \"" + std::string(pKey) +
                       "\" is not reached");
        return nullptr;
    }
    return &engine->Settings();
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

} // namespace

void PersistHelper::SetInt(std::string_view pKey, int pValue) {
    if (engine::SettingsStore* store = Store(pKey)) {
        store->SetInt(pKey, pValue);
    }
}

void PersistHelper::SetString(std::string_view pKey, std::string_view pValue) {
    if (engine::SettingsStore* store = Store(pKey)) {
        store->SetString(pKey, pValue);
    }
}

void PersistHelper::SetFloat(std::string_view pKey, float pValue) {
    char text[32];
    const auto [end, ec] = std::to_chars(text, text + sizeof(text), pValue);
    // A float's shortest text needs about 15 characters at most, so the buffer suffices; a failed
    // conversion would store "", which GetFloat reads as 0.
    SetString(pKey, std::string_view(text, ec == std::errc() ? static_cast<size_t>(end - text) : 0));
}

int PersistHelper::GetInt(std::string_view pKey) {
    const engine::SettingsStore* store = Store(pKey);
    return store != nullptr ? store->GetInt(pKey) : 0;
}

std::string PersistHelper::GetString(std::string_view pKey) {
    const engine::SettingsStore* store = Store(pKey);
    return store != nullptr ? store->GetString(pKey) : std::string();
}

float PersistHelper::GetFloat(std::string_view pKey) {
    const std::string text = GetString(pKey);
    // Decimal text in the invariant form, whitespace around it allowed, as stored values were written.
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && IsSpace(text[begin])) {
        ++begin;
    }
    while (end > begin && IsSpace(text[end - 1])) {
        --end;
    }
    // from_chars accepts no leading plus, so it is skipped here: "+1.5" gives 1.5, while "+-1.5"
    // keeps its plus, fails to parse and gives 0.
    if (begin + 1 < end && text[begin] == '+' && text[begin + 1] != '-') {
        ++begin;
    }
    float value = 0.0f;
    const auto [last, ec] = std::from_chars(text.data() + begin, text.data() + end, value);
    // from_chars stops at the first character it cannot use, so last must have reached the end:
    // "1.5x" gives 0, not 1.5. It also parses "inf" and "nan", which isfinite turns away.
    if (begin == end || ec != std::errc() || last != text.data() + end || !std::isfinite(value)) {
        return 0.0f;
    }
    return value;
}

void PersistHelper::Delete(std::string_view pKey) {
    if (engine::SettingsStore* store = Store(pKey)) {
        store->DeleteKey(pKey);
    }
}

std::string PersistHelper::LoadUDID() {
    return GetString(kUdid);
}

void PersistHelper::SaveUDID(std::string_view pValue) {
    engine::SettingsStore* store = Store(kUdid);
    if (store != nullptr && !store->HasKey(kUdid) && pValue.size() > 10) {
        store->SetString(kUdid, pValue);
    }
}

} // namespace Corvane
