/*
 * Turns parsed JSON documents into detached SceneObject trees in two passes. The first pass walks
 * the data recursively: BuildTree makes or clones one object, Apply sets its properties, and Apply
 * calls BuildTree again for new children or itself for children that came with a prefab. Reference
 * fields met on the way collect in a shared `pending` list, which ResolveRefs binds in the second
 * pass, once the targets exist. Prefab templates go through the same building code and a cache
 * that calls back into ReadPrefab, so loading one prefab can load others. The first fault ends a
 * build, and its message travels up through `error`.
 */
#include "engine/core/SceneLoader.h"

#include "engine/base/Log.h"
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Resources.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
namespace {

// A missing key counts as success and leaves `out` alone, so the caller's starting value acts as
// the default. False is kept for a key that is there but malformed.
bool ReadVector(const nlohmann::json& data, const char* key, Vector3& out, std::string& error) {
    auto it = data.find(key);
    if (it == data.end()) {
        return true;
    }
    // The size is checked before the elements are indexed. Whole numbers pass as well as
    // fractions, so [1, 2.5, 3] is accepted and [1, 2] is refused.
    if (!it->is_array() || it->size() != 3 || !(*it)[0].is_number() || !(*it)[1].is_number() ||
        !(*it)[2].is_number()) {
        error = std::string("\"") + key + "\" must be [x, y, z]";
        return false;
    }
    out = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
    return true;
}

/// The names from the top of the tree down to `object` ("root/ball1/shadow").
std::string PathOf(const SceneObject& object) {
    return object.Parent() != nullptr ? PathOf(*object.Parent()) + "/" + object.Name() : object.Name();
}

/// True when the ".." steps of a relative path climb above the top of `from`'s tree.
bool ClimbsOut(const SceneObject& from, std::string_view path) {
    // Starts at the depth of `from`, which is 0 for the top of a tree. For an object one level
    // down, "../x" ends its climb at 0 and stays inside, while "../../x" reaches -1 and leaves.
    int level = 0;
    for (const SceneObject* o = from.Parent(); o != nullptr; o = o->Parent()) {
        ++level;
    }
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (part == "..") {
            if (--level < 0) {
                return true;
            }
        } else if (!part.empty() && part != ".") {
            // A named step goes down one level, so a later ".." may cancel it: from depth 0,
            // "a/../b" stays inside. Empty and "." steps do not move. Only the text is counted
            // here; whether the named objects exist is left to the lookup.
            ++level;
        }
    }
    return false;
}

} // namespace

// Keeps references to both arguments, so they must outlive the loader. The cache's callback
// captures `this`, which ties it to this very instance: a copied or moved loader would still read
// through the old one.
SceneLoader::SceneLoader(const Resources& resources, const TypeRegistry& types)
    : mResources(resources), mTypes(types),
      mPrefabs([this](const std::string& name) { return ReadPrefab(name); }) {}

// Static and given its Resources explicitly, so it touches neither the prefab cache nor any other
// loader state. That is what lets a worker thread parse while the main thread uses the loader.
std::optional<nlohmann::json> SceneLoader::ParseFile(const Resources& resources,
                                                     std::string_view resourcePath, std::string& error) {
    std::optional<std::string> full = resources.FullPath(resourcePath);
    // A path that does not resolve and a file that cannot be read both end as an empty `text`, and
    // so share one error message.
    std::optional<std::string> text = full ? Resources::ReadFile(*full) : std::nullopt;
    if (!text) {
        error = std::string(resourcePath) + ": file not found under " + resources.Root();
        return std::nullopt;
    }
    try {
        return nlohmann::json::parse(*text);
    } catch (const nlohmann::json::parse_error& e) {
        error = std::string(resourcePath) + ": not valid JSON (" + e.what() + ")";
        return std::nullopt;
    }
}

bool SceneLoader::BuildScene(const nlohmann::json& doc, const std::string& file,
                             std::vector<std::unique_ptr<SceneObject>>& roots, std::string& error) {
    // The order of the tests matters: on a const JSON value, operator[] requires the key to exist,
    // so contains() has to come first.
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
        error = file + ": a scene file must be an object with an \"objects\" list";
        return false;
    }
    // One list serves all roots, and it is resolved only after the last root is built, so an
    // object may refer to a root that comes later in the file. On a fault the function returns
    // before that step, and `roots` still holds the roots finished so far.
    std::vector<PendingRef> pending;
    for (const auto& data : doc["objects"]) {
        std::unique_ptr<SceneObject> root = BuildTree(data, file, "", pending, error);
        if (!root) {
            return false;
        }
        roots.push_back(std::move(root));
    }
    ResolveRefs(pending, file, &roots);
    return true;
}

std::unique_ptr<SceneObject> SceneLoader::BuildObject(const nlohmann::json& data, const std::string& file,
                                                      const std::string& parentPath, std::string& error) {
    std::vector<PendingRef> pending;
    std::unique_ptr<SceneObject> object = BuildTree(data, file, parentPath, pending, error);
    // References are resolved only for a complete tree. After a failed build the list may hold
    // pointers to components that were destroyed with the partial tree, so it must not be read.
    if (object) {
        ResolveRefs(pending, file, nullptr);
    }
    return object;
}

// Makes the object bare or from a prefab and leaves the rest of the data to Apply. On a fault the
// partial object is destroyed on return, so callers receive a whole tree or nothing.
std::unique_ptr<SceneObject> SceneLoader::BuildTree(const nlohmann::json& data, const std::string& file,
                                                    const std::string& parentPath,
                                                    std::vector<PendingRef>& pending, std::string& error) {
    if (!data.is_object() || !data.contains("name") || !data["name"].is_string()) {
        error = file + ": object under \"" + parentPath + "\" has no \"name\" string";
        return nullptr;
    }
    const std::string name = data["name"].get<std::string>();
    // The path serves error messages: "root" at the top, then "root/ball1" for its child.
    const std::string path = parentPath.empty() ? name : parentPath + "/" + name;

    std::unique_ptr<SceneObject> object;
    if (auto it = data.find("prefab"); it != data.end()) {
        // This may enter ReadPrefab again while another prefab is still being built, when prefabs
        // nest.
        const SceneObject* prefab = it->is_string() ? LoadPrefab(it->get<std::string>()) : nullptr;
        if (prefab == nullptr) {
            error = file + ": object \"" + path + "\": " +
                    (it->is_string() ? "prefab \"" + it->get<std::string>() + "\" cannot be loaded"
                                     : std::string("\"prefab\" must be a prefab name"));
            return nullptr;
        }
        // Works on a clone because the template is shared by later instances. The clone carries
        // the template's name, so the name from the data replaces it.
        object = prefab->CloneTree();
        object->SetName(name);
    } else {
        object = std::make_unique<SceneObject>(name);
    }
    const bool inherited = data.contains("prefab");
    if (!Apply(*object, data, file, path, inherited, pending, error)) {
        return nullptr;
    }
    return object;
}

// Changes only what the data mentions, so a prefab's copy keeps its other values. A fault may
// leave the object half changed; it is then dropped along with the tree being built.
bool SceneLoader::Apply(SceneObject& object, const nlohmann::json& data, const std::string& file,
                        const std::string& path, bool inherited, std::vector<PendingRef>& pending,
                        std::string& error) {
    auto fail = [&](const std::string& what) {
        error = file + ": object \"" + path + "\": " + what;
        return false;
    };
    if (auto it = data.find("tag"); it != data.end()) {
        if (!it->is_string()) {
            return fail("\"tag\" must be a string");
        }
        object.SetTag(it->get<std::string>());
    }
    if (auto it = data.find("active"); it != data.end()) {
        if (!it->is_boolean()) {
            return fail("\"active\" must be true or false");
        }
        // Sets the flags directly instead of through SetActive, as the tree is still detached. The
        // hierarchy flag takes the object's own value here, without regard to its ancestors.
        object.mActiveSelf = it->get<bool>();
        object.mActiveInHierarchy = object.mActiveSelf;
    }
    Transform& t = object.GetTransform();
    Vector3 position = t.LocalPosition();
    Vector3 euler;
    // Position and scale start from the current values and can be written back unconditionally.
    // `euler` does not, so without this flag an instance that gives no rotation would lose the
    // prefab's.
    bool hasRotation = data.contains("rotation");
    Vector3 scale = t.LocalScale();
    std::string vectorError;
    // All three vectors are read before any is stored, so a malformed one leaves the transform as
    // it was.
    if (!ReadVector(data, "position", position, vectorError) ||
        !ReadVector(data, "rotation", euler, vectorError) || !ReadVector(data, "scale", scale, vectorError)) {
        return fail(vectorError);
    }
    t.SetLocalPosition(position);
    if (hasRotation) {
        t.SetLocalEulerAngles(euler);
    }
    t.SetLocalScale(scale);

    if (auto it = data.find("components"); it != data.end()) {
        std::string what;
        if (!ApplyComponents(object, *it, inherited, pending, what)) {
            return fail(what);
        }
    }
    if (auto it = data.find("children"); it != data.end()) {
        if (!it->is_array()) {
            return fail("\"children\" must be a list");
        }
        // Only the prefab's own children can be changed; children added here are new objects even when
        // they share a name.
        const size_t inheritedChildren = inherited ? object.ChildCount() : 0;
        for (const auto& childData : *it) {
            SceneObject* existing = nullptr;
            // Data that fails these tests falls through to BuildTree, which reports a missing
            // name. The first child with a matching name wins.
            if (childData.is_object() && !childData.contains("prefab") && childData.contains("name") &&
                childData["name"].is_string()) {
                for (size_t i = 0; i < inheritedChildren && existing == nullptr; ++i) {
                    if (object.Child(i)->Name() == childData["name"].get<std::string>()) {
                        existing = object.Child(i);
                    }
                }
            }
            if (existing != nullptr) {
                // The child came with the prefab's copy, so its own components and children are
                // again changed in place, at any depth.
                if (!Apply(*existing, childData, file, path + "/" + existing->Name(), true, pending, error)) {
                    return false;
                }
                continue;
            }
            std::unique_ptr<SceneObject> child = BuildTree(childData, file, path, pending, error);
            if (!child) {
                return false;
            }
            object.AddDetachedChild(std::move(child));
        }
    }
    return true;
}

bool SceneLoader::ApplyComponents(SceneObject& object, const nlohmann::json& list, bool inherited,
                                  std::vector<PendingRef>& pending, std::string& what) {
    if (!list.is_array()) {
        what = "\"components\" must be a list";
        return false;
    }
    // A snapshot taken before anything is added. Entries are matched only against components the
    // prefab brought, so on a plain object two entries of one type make two components, while on
    // an instance both change the same one unless "index" tells them apart.
    std::vector<Component*> own;
    if (inherited) {
        for (const auto& c : object.Components()) {
            own.push_back(c.get());
        }
    }
    for (const auto& c : list) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
            what = "a component has no \"type\" string";
            return false;
        }
        const std::string type = c["type"].get<std::string>();
        const nlohmann::json fields = c.contains("fields") ? c["fields"] : nlohmann::json::object();
        if (!fields.is_object()) {
            what = "component \"" + type + "\": \"fields\" must be an object";
            return false;
        }
        if (!mTypes.Contains(type)) {
            what = "unknown component type \"" + type + "\"";
            return false;
        }
        std::vector<Component*> matching;
        for (Component* existing : own) {
            if (mTypes.IsType(type, *existing)) {
                matching.push_back(existing);
            }
        }
        Component* target = matching.empty() ? nullptr : matching.front();
        // With two matching components, index 1 picks the second and index 2 is refused. Without a
        // prefab nothing matches, so giving an index is an error.
        if (auto it = c.find("index"); it != c.end()) {
            if (!it->is_number_integer() || it->get<long long>() < 0 ||
                it->get<long long>() >= static_cast<long long>(matching.size())) {
                what = "component \"" + type + "\": \"index\" must pick one of the prefab's " +
                       std::to_string(matching.size()) + " components of this type";
                return false;
            }
            target = matching[it->get<size_t>()];
        }
        std::vector<std::string> fieldErrors;
        std::vector<FieldRef> refs;
        if (target != nullptr) {
            mTypes.ApplyFields(type, *target, fields, fieldErrors, &refs);
        } else {
            target = object.AddComponent(mTypes.Create(type, fields, fieldErrors, &refs));
        }
        if (!fieldErrors.empty()) {
            what = "component \"" + type + "\": " + fieldErrors.front();
            return false;
        }
        for (FieldRef& ref : refs) {
            // The raw component pointer stays valid as more are added, because the object's list
            // holds each component through a unique_ptr.
            pending.push_back({std::move(ref), target, type});
        }
    }
    return true;
}

void SceneLoader::ResolveRefs(const std::vector<PendingRef>& pending, const std::string& file,
                              const std::vector<std::unique_ptr<SceneObject>>* roots) {
    for (const PendingRef& p : pending) {
        const std::string& path = p.field.ref->Path();
        if (path.empty()) {
            continue;
        }
        const SceneObject& owner = p.owner->Object();
        SceneObject* found = nullptr;
        // Such a path cannot be answered inside the owner's tree. With scene roots at hand, a
        // leading "/" searches from them; a path that climbs out by ".." gets no target and is not
        // searched.
        if (path.starts_with('/') || ClimbsOut(owner, path)) {
            if (roots == nullptr) {
                continue; // leaves the prefab: each instance resolves it where it is placed
            }
            found = path.starts_with('/') ? FindFromRoots(*roots, path) : nullptr;
        } else {
            found = FindRelative(owner, path);
        }
        // A failed binding is logged but does not fail the build, so one bad path does not keep a
        // scene from opening.
        if (!p.field.ref->Bind(found)) {
            Log::Error(file + ": object \"" + PathOf(owner) + "\": component \"" + p.type + "\" field \"" +
                       p.field.key + "\": " +
                       (found == nullptr ? "no object at \"" + path + "\""
                                         : "the object at \"" + path + "\" has no fitting component"));
        }
    }
}

std::shared_ptr<const SceneObject> SceneLoader::ReadPrefab(const std::string& name) {
    // The name is in the set while its prefab is being built, so a prefab that reaches itself,
    // directly or through others, ends here instead of recursing without end.
    if (mLoadingPrefabs.count(name) != 0) {
        Log::Error("prefab \"" + name + "\" contains itself");
        return nullptr;
    }
    const std::string file = "prefabs/" + name + ".json";
    std::string error;
    std::optional<nlohmann::json> doc = ParseFile(mResources, file, error);
    if (!doc) {
        Log::Error(error);
        return nullptr;
    }
    mLoadingPrefabs.insert(name);
    std::unique_ptr<SceneObject> prefab = BuildObject(*doc, file, "", error);
    // Removed before the result is checked, so a failed build does not leave the name marked as
    // loading.
    mLoadingPrefabs.erase(name);
    if (!prefab) {
        Log::Error(error);
        return nullptr;
    }
    return prefab;
}

} // namespace engine
