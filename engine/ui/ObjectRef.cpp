/*
 * Converts between objects and relative name paths: one function walks a path step by step, the
 * other climbs the parents and writes the names down. ObjectRef uses the pair to resolve its
 * target and to re-point copies.
 */
#include "engine/ui/ObjectRef.h"

#include <vector>

namespace engine {

SceneObject* FindRelative(const SceneObject& from, std::string_view path) {
    const SceneObject* current = &from;
    while (current != nullptr && !path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        // Skipped parts leave the object unchanged, so "a//b" and "./a/b" both mean "a/b".
        if (part.empty() || part == ".") {
            continue;
        }
        if (part == "..") {
            current = current->Parent();
            continue;
        }
        const SceneObject* next = nullptr;
        for (const auto& child : current->Children()) {
            if (child->Name() == part) {
                next = child.get();
                break;
            }
        }
        // With no child of that name this is null, which ends the loop and is returned.
        current = next;
    }
    return const_cast<SceneObject*>(current);
}

std::optional<std::string> PathBelow(const SceneObject& from, const SceneObject& to) {
    std::vector<const SceneObject*> chain;
    // Passing the root without meeting `from` shows that `to` lies outside its subtree.
    for (const SceneObject* o = &to; o != &from; o = o->Parent()) {
        if (o == nullptr) {
            return std::nullopt;
        }
        chain.push_back(o);
    }
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!path.empty()) {
            path += '/';
        }
        path += (*it)->Name();
    }
    return path;
}

} // namespace engine
