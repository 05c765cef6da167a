#include "engine/assets/ContentDatabase.h"

#include "engine/assets/Json.h"
#include "engine/base/Event.h"
#include "engine/base/JsonText.h"
#include "engine/base/Log.h"
#include "engine/base/Types.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <unordered_map>

namespace sb {

namespace fs = std::filesystem;

namespace {

// The keys BuildObject accepts; another key in an object fails the load. A new object key has to
// be added here as well as read there.
const std::initializer_list<std::string_view> ObjectKeys = {"name",     "active",   "layer",      "position",
                                                            "rotation", "scale",    "components", "children",
                                                            "template", "overrides"};
} // namespace

struct ContentDatabase::Impl {
    std::unordered_map<std::string, std::shared_ptr<Object>> assets;
    std::unordered_map<std::string, std::shared_ptr<SceneObject>> templates;
    std::vector<std::string> loading; // for cycle detection
    struct LoaderEntry {
        std::string extension;
        Loader loader;
    };
    std::unordered_map<std::type_index, std::vector<LoaderEntry>> loaders;
    bool referencesOnLoad = false;
    // What references loaded on first read reach their database through; gone with it, so one
    // read after the database went finds no dangling pointer.
    std::shared_ptr<ContentDatabase*> self;
};

// Builds the object trees of one file, then resolves its references.
struct ContentLoading final : JsonReadContext {
    ContentDatabase& db;
    std::string file; // content path + ".json", for messages

    // One object reference waiting for the tree to be complete. field points into an object that
    // has been built already, so that object must stay where it is until ResolveAll has run; the
    // JSON value is a copy.
    struct DeferredRef {
        void* field;
        const FieldType* type;
        Json value;
        std::string jsonPath;
        SceneObject* owner;
    };
    // A listener waiting for its target. It is kept as list and index, not as a pointer to the
    // entry, so the list may still grow while the rest of the file is read.
    struct DeferredCallRef {
        PersistentCalls* calls;
        std::size_t index;
        Json value;
        std::string jsonPath;
        SceneObject* owner;
    };
    std::vector<DeferredRef> refs;
    std::vector<DeferredCallRef> calls;
    // The object whose component is being read. Relative reference paths start from it. It stays
    // null while an asset file is read, and that is how references to scene objects are refused
    // there.
    SceneObject* currentOwner = nullptr;
    // "/" resolves from here: the template root, or the scene's roots.
    SceneObject* fileRoot = nullptr;
    // Filled for scenes only, as fileRoot is for templates only; ResolvePath uses fileRoot when it
    // is set.
    std::vector<SceneObject*> sceneRoots;

    ContentLoading(ContentDatabase& d, std::string f) : db(d), file(std::move(f)) {}

    // Ends the load by throwing. An empty path stands for the top of the file and is shown as "/".
    [[noreturn]] void Fail(const std::string& jsonPath, const std::string& what) override {
        throw ContentError(fmt::format("{}: {}: {}", file, jsonPath.empty() ? "/" : jsonPath, what));
    }

    // The target may come later in the file than the reference, so nothing is looked up yet. The
    // current owner is stored with the entry because it will have changed by the time the queue is
    // resolved.
    void DeferObjectRef(void* field, const FieldType& type, const Json& value,
                        const std::string& jsonPath) override {
        if (!currentOwner)
            Fail(jsonPath, "references to scene objects are only allowed in templates and scenes");
        refs.push_back({field, &type, value, jsonPath, currentOwner});
    }

    void DeferCall(PersistentCalls& c, std::size_t index, const Json& value,
                   const std::string& jsonPath) override {
        if (!currentOwner)
            Fail(jsonPath, "listeners are only allowed in templates and scenes");
        calls.push_back({&c, index, value, jsonPath, currentOwner});
    }

    // Loads the asset at once, since it does not depend on this file's objects. A failure is
    // thrown again with the place of the reference in front, so the message names both the file
    // that refers and the one that failed.
    std::shared_ptr<Object> LoadAsset(const std::string& path, const FieldType& type,
                                      const std::string& jsonPath) override {
        std::string error;
        std::shared_ptr<Object> asset = db.LoadAsset(path, *type.assetType, type.assetInfo, error);
        if (!asset)
            Fail(jsonPath, error);
        return asset;
    }

    std::shared_ptr<PendingAsset> DeferAsset(const std::string& path, const FieldType& type,
                                             const std::string& jsonPath) override {
        if (db.impl_->referencesOnLoad)
            return nullptr;
        // The same message a load on the spot would have failed with.
        std::string where = fmt::format("{}: {}", file, jsonPath.empty() ? "/" : jsonPath);
        return std::make_shared<PendingAsset>(
            [self = std::weak_ptr<ContentDatabase*>(db.impl_->self), path, &type,
             where = std::move(where)](std::string& error) -> std::shared_ptr<Object> {
                const std::shared_ptr<ContentDatabase*> database = self.lock();
                if (!database) {
                    error = fmt::format("{}: {}: the content database it came from is closed", where, path);
                    return nullptr;
                }
                std::string why;
                std::shared_ptr<Object> asset =
                    (*database)->LoadAsset(path, *type.assetType, type.assetInfo, why);
                if (!asset) {
                    error = where + ": " + why;
                    return nullptr;
                }
                if (!asset->GetType().IsA(*type.assetInfo)) {
                    error = fmt::format("{}: '{}' is not a {}", where, path, type.typeName);
                    return nullptr;
                }
                return asset;
            });
    }

    // The parser reports a place and a text; both go through Fail so that syntax errors look like
    // all other load errors.
    Json Parse(const std::string& text) {
        Json j;
        JsonTextError error;
        if (!JsonText::Parse(text, j, error))
            Fail(error.path, error.what);
        return j;
    }

    // --- objects

    void ReadTransform(SceneObject& o, const Json& j, const std::string& path) {
        // Applies only the keys that are present, so an instance of a template keeps the
        // template's values for the others. BuildObject and ApplyOverrides both use this. Values
        // are applied in the order of this list, not in file order.
        for (const char* key : {"name", "active", "layer", "position", "rotation", "scale"}) {
            if (!j.contains(key))
                continue;
            const Json& v = j.at(key);
            const std::string p = path + "/" + key;
            const std::string k = key;
            if (k == "name") {
                std::string name;
                ReadValue(&name, FieldTypeOf<std::string>(), v, *this, p);
                o.SetName(name);
            } else if (k == "active") {
                bool active = true;
                ReadValue(&active, FieldTypeOf<bool>(), v, *this, p);
                o.SetActive(active);
            } else if (k == "layer") {
                std::string layer;
                ReadValue(&layer, FieldTypeOf<std::string>(), v, *this, p);
                o.SetLayer(layer);
            } else if (k == "position") {
                Vec3 pos;
                ReadValue(&pos, FieldTypeOf<Vec3>(), v, *this, p);
                o.SetLocalPosition(pos);
            } else if (k == "rotation") {
                Quat rot;
                ReadValue(&rot, FieldTypeOf<Quat>(), v, *this, p);
                o.SetLocalRotation(rot);
            } else {
                // Only "scale" is left for this branch; a key added to the list above needs a
                // branch of its own before it.
                Vec3 scale;
                ReadValue(&scale, FieldTypeOf<Vec3>(), v, *this, p);
                o.SetLocalScale(scale);
            }
        }
    }

    // Creates the listed components and adds them to the object. For an instance of a template
    // they come on top of the cloned ones; changing a cloned component is the job of
    // ApplyOverrides.
    void AddComponents(SceneObject& o, const Json& list, const std::string& path) {
        if (!list.is_array())
            Fail(path, "expected an array of components");
        for (std::size_t i = 0; i < list.size(); ++i) {
            const Json& cj = list[i];
            const std::string p = path + "/" + std::to_string(i);
            if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
                Fail(p, "a component needs a \"type\"");
            const std::string typeName = cj["type"].get<std::string>();
            const TypeInfo* type = Types::Find(typeName);
            if (!type)
                Fail(p + "/type", fmt::format("unknown type '{}'", typeName));
            // This check is what makes the static_cast below valid. A type without a create
            // function is refused in the same way.
            if (!type->IsA(Component::StaticType()) || !type->create)
                Fail(p + "/type", fmt::format("'{}' is not a component type", typeName));
            std::unique_ptr<Object> made = type->create();
            std::unique_ptr<Component> component(static_cast<Component*>(made.release()));
            // Must be set before the fields are read, because references and listeners found among
            // them record this owner.
            currentOwner = &o;
            ReadFields(*component, cj, *this, p);
            // Attached after its fields have been read, so the object receives a component that
            // already holds its authored values.
            o.AddComponent(std::move(component));
        }
    }

    // Turns a misspelt key into an error instead of a silently ignored setting. The message path
    // includes the key itself.
    void CheckKeys(const Json& j, const std::string& path, std::initializer_list<std::string_view> allowed) {
        for (auto it = j.begin(); it != j.end(); ++it)
            if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end())
                Fail(path + "/" + it.key(), fmt::format("unknown key '{}'", it.key()));
    }

    // Builds one object and, by recursion, its children. The order matters: the template's clone
    // comes first, then this object's own values, components and children, and the overrides last.
    // References are only queued here; whoever calls this for a whole file must run ResolveAll
    // afterwards.
    std::unique_ptr<SceneObject> BuildObject(const Json& j, const std::string& path) {
        if (!j.is_object())
            Fail(path, "expected an object");
        CheckKeys(j, path, ObjectKeys);
        std::unique_ptr<SceneObject> o;
        if (j.contains("template")) {
            if (!j["template"].is_string())
                Fail(path + "/template", "expected a template path");
            std::string error;
            auto tmpl = db.LoadTemplate(j["template"].get<std::string>(), error);
            if (!tmpl)
                Fail(path + "/template", error);
            // The cached template is shared by all its instances, so the changes below are made on
            // a clone. References written in the template's own file were resolved against its own
            // root when it was loaded.
            o = CloneDetached(*tmpl);
        } else {
            if (j.contains("overrides"))
                Fail(path + "/overrides", "overrides need a \"template\"");
            o = std::make_unique<SceneObject>("Object");
        }
        ReadTransform(*o, j, path);
        if (j.contains("components"))
            AddComponents(*o, j["components"], path + "/components");
        if (j.contains("children")) {
            const Json& children = j["children"];
            if (!children.is_array())
                Fail(path + "/children", "expected an array of objects");
            // The index goes into the path, so an error in the third child is reported under
            // "/children/2".
            for (std::size_t i = 0; i < children.size(); ++i)
                o->AttachChild(BuildObject(children[i], path + "/children/" + std::to_string(i)));
        }
        // Runs after the children are attached, so an override path can reach them as well as the
        // objects that came from the template.
        if (j.contains("overrides"))
            ApplyOverrides(*o, j["overrides"], path + "/overrides");
        return o;
    }

    // Changes objects and components that exist already; it creates none. Entries are applied in
    // list order, so when two set the same value the later one stays.
    void ApplyOverrides(SceneObject& instance, const Json& list, const std::string& path) {
        if (!list.is_array())
            Fail(path, "expected an array of overrides");
        for (std::size_t i = 0; i < list.size(); ++i) {
            const Json& oj = list[i];
            const std::string p = path + "/" + std::to_string(i);
            if (!oj.is_object())
                Fail(p, "expected an object");
            CheckKeys(oj, p,
                      {"path", "name", "active", "layer", "position", "rotation", "scale", "components"});
            // Without a "path" the entry changes the root of the instance.
            SceneObject* target = &instance;
            if (oj.contains("path")) {
                if (!oj["path"].is_string())
                    Fail(p + "/path", "expected a path");
                target = instance.Find(oj["path"].get<std::string>());
                if (!target)
                    Fail(p + "/path",
                         fmt::format("no object '{}' in the instance", oj["path"].get<std::string>()));
            }
            ReadTransform(*target, oj, p);
            if (!oj.contains("components"))
                continue;
            const Json& comps = oj["components"];
            if (!comps.is_object())
                Fail(p + "/components", "expected an object of component types");
            for (auto it = comps.begin(); it != comps.end(); ++it) {
                const TypeInfo* type = Types::Find(it.key());
                if (!type)
                    Fail(p + "/components/" + it.key(), fmt::format("unknown type '{}'", it.key()));
                Component* component = nullptr;
                // Takes the first component that is of the named type or derived from it. With two
                // of the same type, only the first can be overridden.
                for (const auto& c : target->Components())
                    if (c->GetType().IsA(*type)) {
                        component = c.get();
                        break;
                    }
                if (!component)
                    Fail(p + "/components/" + it.key(),
                         fmt::format("'{}' has no {}", target->Name(), it.key()));
                // Relative references in an override start from the object being changed, not from
                // the root of the instance or the object that holds the override.
                currentOwner = target;
                ReadFields(*component, it.value(), *this, p + "/components/" + it.key(), {});
            }
        }
    }

    // --- references

    SceneObject* ResolvePath(SceneObject& owner, const std::string& text) {
        // Empty text and "." mean the owner itself. A leading "/" starts from the file's root or
        // roots, and anything else is looked up from the owner. Returns null when nothing matches,
        // and the callers report it.
        if (text.empty() || text == ".")
            return &owner;
        if (text[0] == '/') {
            std::string_view rest = std::string_view(text).substr(1);
            // In a template the root's own name is not part of the path: "/Arm/Hand" looks for
            // "Arm/Hand" below the root, and "/" alone is the root.
            if (fileRoot)
                return rest.empty() ? fileRoot : fileRoot->Find(rest);
            // A scene has several roots, so here the first part picks one by name: "/Player/Arm"
            // finds the root "Player" and then "Arm" below it.
            const std::size_t slash = rest.find('/');
            const std::string_view first = rest.substr(0, slash);
            // The first root with that name decides. If the rest of the path is not found below
            // it, a later root of the same name is not tried.
            for (SceneObject* root : sceneRoots)
                if (root->Name() == first)
                    return slash == std::string_view::npos ? root : root->Find(rest.substr(slash + 1));
            return nullptr;
        }
        return owner.Find(text);
    }

    // Splits a reference into a path and an optional type name. A plain string is a path alone and
    // leaves typeName empty; the object form may add the type.
    void ParseRef(const Json& value, const std::string& jsonPath, std::string& path, std::string& typeName,
                  const char* pathKey) {
        if (value.is_string()) {
            path = value.get<std::string>();
            return;
        }
        if (!value.contains(pathKey) || !value[pathKey].is_string())
            Fail(jsonPath, fmt::format("a reference needs a \"{}\" string", pathKey));
        path = value[pathKey].get<std::string>();
        // "component" is the documented key; "type" reads the same.
        if (value.contains("type") && value.contains("component"))
            Fail(jsonPath, "a reference names its \"component\" once");
        // Other keys are passed over here; ResolveAll checks them with CheckKeys.
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (it.key() == pathKey)
                continue;
            if (it.key() == "type" || it.key() == "component") {
                if (!it.value().is_string())
                    Fail(jsonPath + "/" + it.key(), "expected a type name");
                typeName = it.value().get<std::string>();
            }
        }
    }

    // Looks up everything that was queued, object references first and then listeners. It needs
    // the complete tree and either fileRoot or sceneRoots filled in. The first failure throws, and
    // the caller's half-resolved tree is then dropped before it is cached or handed to a scene.
    void ResolveAll() {
        for (DeferredRef& r : refs) {
            std::string path, typeName;
            ParseRef(r.value, r.jsonPath, path, typeName, "path");
            if (r.value.is_object())
                CheckKeys(r.value, r.jsonPath, {"path", "component", "type"});
            SceneObject* target = ResolvePath(*r.owner, path);
            if (!target)
                Fail(r.jsonPath, fmt::format("unresolved reference '{}'", path));
            Object* picked = nullptr;
            if (!typeName.empty()) {
                const TypeInfo* wanted = Types::Find(typeName);
                if (!wanted)
                    Fail(r.jsonPath, fmt::format("unknown type '{}'", typeName));
                // A named type alone is not enough: the component must also be one the field can
                // hold. The first that meets both is taken.
                for (const auto& c : target->Components())
                    if (c->GetType().IsA(*wanted) && r.type->accepts(c.get())) {
                        picked = c.get();
                        break;
                    }
            } else {
                // With no type named, the field's own type decides what is picked from the target.
                picked = target->FindTyped(r.type->accepts);
            }
            if (!picked)
                Fail(r.jsonPath,
                     fmt::format("'{}' has no {}", path, typeName.empty() ? r.type->typeName : typeName));
            // The field's C++ type is not known here, so the write goes through the function its
            // FieldType supplies.
            r.type->setObject(r.field, picked);
        }
        for (DeferredCallRef& c : calls) {
            // Fetched again by index, since entries added after this one was queued may have moved
            // the list's storage.
            PersistentCall& call = c.calls->calls[c.index];
            std::string path, typeName;
            const Json& target = c.value["target"];
            if (!target.is_string())
                Fail(c.jsonPath + "/target", "expected a path");
            path = target.get<std::string>();
            if (c.value.contains("component")) {
                if (!c.value["component"].is_string())
                    Fail(c.jsonPath + "/component", "expected a type name");
                typeName = c.value["component"].get<std::string>();
            }
            SceneObject* object = ResolvePath(*c.owner, path);
            if (!object)
                Fail(c.jsonPath + "/target", fmt::format("unresolved reference '{}'", path));
            Component* picked = nullptr;
            // The first component that has the method is the target. A "component" name narrows
            // the choice and is compared exactly, so the name of a base type does not match a
            // derived component, unlike in the references above.
            for (const auto& comp : object->Components()) {
                if (!typeName.empty() && comp->GetType().name != typeName)
                    continue;
                if (Methods::Find(comp->GetType(), call.method)) {
                    picked = comp.get();
                    break;
                }
            }
            if (!picked)
                Fail(c.jsonPath + "/method",
                     fmt::format("no component on '{}' has a method '{}'", path, call.method));
            call.target = Ref<Object>(picked);
        }
    }
};

ContentDatabase::ContentDatabase(fs::path root) : impl_(std::make_unique<Impl>()), root_(std::move(root)) {
    impl_->self = std::make_shared<ContentDatabase*>(this);
}

ContentDatabase::~ContentDatabase() = default;

void ContentDatabase::ReportError(const std::string& error) {
    Log::Error(error);
}

namespace {
// Content paths are relative and stay inside the content folder.
bool ValidContentPath(std::string_view path) {
    if (path.empty() || path[0] == '/' || path.find('\\') != std::string_view::npos)
        return false;
    // Compares whole parts of the path: "a/../b" is refused, while a name such as "a..b" passes.
    for (const auto& part : fs::path(path))
        if (part == "..")
            return false;
    return true;
}
} // namespace

// Finds the file behind a content path without loading it. The ".json" file comes first, then the
// extensions of the registered loaders, whatever type they serve. With several such files the
// choice is not fixed, because the loaders sit in an unordered map.
std::optional<fs::path> ContentDatabase::FileOf(std::string_view path) const {
    if (!ValidContentPath(path))
        return std::nullopt;
    // With an error code, a file that is missing or cannot be examined counts as absent and does
    // not throw.
    std::error_code ec;
    fs::path json = root_ / (std::string(path) + ".json");
    if (fs::is_regular_file(json, ec))
        return json;
    for (const auto& [type, entries] : impl_->loaders)
        for (const auto& e : entries) {
            fs::path f = root_ / (std::string(path) + e.extension);
            if (fs::is_regular_file(f, ec))
                return f;
        }
    return std::nullopt;
}

// Lists the content paths directly in a folder, not in its subfolders; an empty name means the
// root. A folder that is refused or cannot be opened gives an empty list.
std::vector<std::string> ContentDatabase::List(std::string_view folder) const {
    std::vector<std::string> out;
    if (!folder.empty() && !ValidContentPath(folder))
        return out;
    std::error_code ec;
    const fs::path dir = root_ / std::string(folder);
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        if (!entry.is_regular_file())
            continue;
        // Drops the last extension only, so "button.json" in "ui" becomes "ui/button".
        std::string stem = entry.path().stem().string();
        out.push_back(folder.empty() ? stem : std::string(folder) + "/" + stem);
    }
    // Files that differ only in extension give the same content path. unique removes neighbouring
    // repeats only, so the list has to be sorted first.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

std::string ContentDatabase::ReadText(std::string_view path) const {
    if (!ValidContentPath(path))
        throw ContentError(fmt::format("{}: not a content path", path));
    std::ifstream in(root_ / std::string(path), std::ios::binary);
    if (!in)
        throw ContentError(fmt::format("{}: file not found in {}", path, root_.string()));
    // Read in large chunks: copying the stream buffer into a string stream goes a character at a time,
    // which in the browser build costs more than parsing the text does.
    std::string text;
    char chunk[16384];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0)
        text.append(chunk, static_cast<std::size_t>(in.gcount()));
    return text;
}

void ContentDatabase::SetResolveReferencesOnLoad(bool onLoad) {
    impl_->referencesOnLoad = onLoad;
}

bool ContentDatabase::ResolvesReferencesOnLoad() const {
    return impl_->referencesOnLoad;
}

// Adds to the loaders of that type and replaces none. Where files with several extensions exist
// for one path, the loader registered first is used.
void ContentDatabase::RegisterLoader(const std::type_info& type, std::string extension, Loader loader) {
    impl_->loaders[std::type_index(type)].push_back({std::move(extension), std::move(loader)});
}

namespace {
// Loaders report ContentError with the file and the JSON path; anything else thrown on the way (a
// loader of our own, the allocator) still ends as one message, never as an exception out of a load.
std::string UnexpectedFailure(const std::string& file, const std::exception& e) {
    return fmt::format("{}: /: cannot be loaded: {}", file, e.what());
}

// Keeps a path on the loading stack for as long as its load runs. The destructor takes it off on
// every way out, exceptions included; a path left behind would make the next load of it look like
// a cycle.
struct LoadingGuard {
    std::vector<std::string>& stack;
    explicit LoadingGuard(std::vector<std::string>& s, std::string path) : stack(s) {
        stack.push_back(std::move(path));
    }
    ~LoadingGuard() { stack.pop_back(); }
};
} // namespace

// Returns the cached asset, or makes one with a loader registered for cppType, or else from the
// ".json" file. On failure it returns null and sets error. Loaders and nested references may call
// back in here, which is why the path is put on the stack first.
std::shared_ptr<Object> ContentDatabase::LoadAsset(std::string_view pathView, const std::type_info& cppType,
                                                   const TypeInfo* type, std::string& error) {
    const std::string path(pathView);
    // Templates have a cache and a building step of their own.
    if (cppType == typeid(SceneObject))
        return LoadTemplate(path, error);
    if (auto it = impl_->assets.find(path); it != impl_->assets.end())
        return it->second;
    // A path is cached only once its load is done, so one that is still on the stack has been
    // reached again from inside its own load. Without this test the recursion would not end.
    if (std::find(impl_->loading.begin(), impl_->loading.end(), path) != impl_->loading.end()) {
        error = fmt::format("{}: assets refer to each other in a cycle", path);
        return nullptr;
    }
    LoadingGuard guard(impl_->loading, path);
    try {
        std::shared_ptr<Object> asset;
        if (auto it = impl_->loaders.find(std::type_index(cppType)); it != impl_->loaders.end()) {
            // The first loader whose file exists is used. If it returns null, the code below tries
            // the ".json" file.
            for (const auto& entry : it->second) {
                std::error_code ec;
                if (fs::is_regular_file(root_ / (path + entry.extension), ec)) {
                    asset = entry.loader(*this, path);
                    break;
                }
            }
            // Reached when no loader produced anything. Without a ".json" file to fall back on,
            // the message names the content path and not a JSON file that the user may never have
            // meant to write.
            if (!asset && !fs::is_regular_file(root_ / (path + ".json")))
                throw ContentError(fmt::format("{}: file not found in {}", path, root_.string()));
        }
        if (!asset) {
            // No owner is set in this context, so an asset file that refers to a scene object or
            // has listeners fails.
            ContentLoading ctx(*this, path + ".json");
            if (!ValidContentPath(path))
                ctx.Fail("", "not a content path");
            const Json j = ctx.Parse(ReadText(path + ".json"));
            if (!j.is_object() || !j.contains("type") || !j["type"].is_string())
                ctx.Fail("", "an asset file needs a \"type\"");
            const std::string typeName = j["type"].get<std::string>();
            const TypeInfo* found = Types::Find(typeName);
            if (!found)
                ctx.Fail("/type", fmt::format("unknown type '{}'", typeName));
            if (!found->IsA(Asset::StaticType()) || !found->create)
                ctx.Fail("/type", fmt::format("'{}' is not an asset type", typeName));
            // type may be null, and then each asset type is accepted.
            if (type && !found->IsA(*type))
                ctx.Fail("/type", fmt::format("'{}' is not a {}", typeName, type->name));
            std::shared_ptr<Object> made(found->create().release());
            ReadFields(*made, j, ctx, "");
            auto* a = static_cast<Asset*>(made.get());
            std::string why;
            // Runs once all fields are read and before the asset is cached, so an asset that fails
            // its own checks is not handed out. AnimatorController resolves its names in this
            // step.
            if (!a->OnLoaded(why))
                ctx.Fail("", why);
            asset = made;
        }
        // The name is the last part of the path: "ui/icons/star" is called "star".
        asset->SetName(fs::path(path).filename().string());
        // A loader returns a plain Object, which need not be an Asset, so the type is tested here.
        if (auto* a = dynamic_cast<Asset*>(asset.get()))
            a->SetPath(path);
        impl_->assets[path] = asset;
        return asset;
    } catch (const ContentError& e) {
        error = e.what();
        return nullptr;
    } catch (const std::exception& e) {
        error = UnexpectedFailure(path, e);
        return nullptr;
    }
}

// Builds the object tree of a template file once and shares it from then on. Users must clone it
// before changing anything, as BuildObject does. On failure it returns null and sets error.
std::shared_ptr<SceneObject> ContentDatabase::LoadTemplate(std::string_view pathView, std::string& error) {
    const std::string path(pathView);
    if (auto it = impl_->templates.find(path); it != impl_->templates.end())
        return it->second;
    if (std::find(impl_->loading.begin(), impl_->loading.end(), path) != impl_->loading.end()) {
        // Spells out the whole chain: if a uses b and b uses a, the message ends in "a -> b -> a".
        std::string chain;
        for (const auto& p : impl_->loading)
            chain += p + " -> ";
        error = fmt::format("{}.json: /: templates nest each other in a cycle: {}{}", path, chain, path);
        return nullptr;
    }
    LoadingGuard guard(impl_->loading, path);
    try {
        ContentLoading ctx(*this, path + ".json");
        if (!ValidContentPath(path))
            ctx.Fail("", "not a content path");
        const Json j = ctx.Parse(ReadText(path + ".json"));
        std::unique_ptr<SceneObject> root = ctx.BuildObject(j, "");
        // A root without a name of its own is named after the file. Otherwise it would be called
        // "Object", or keep the name from the template it is based on.
        if (!j.contains("name"))
            root->SetName(fs::path(path).filename().string());
        // Must be set before the references are resolved, or paths that start with "/" would find
        // nothing.
        ctx.fileRoot = root.get();
        ctx.ResolveAll();
        std::shared_ptr<SceneObject> shared(std::move(root));
        // Stored only after all references are resolved, so the cache holds no half-finished
        // template.
        impl_->templates[path] = shared;
        return shared;
    } catch (const ContentError& e) {
        error = e.what();
        return nullptr;
    } catch (const std::exception& e) {
        error = UnexpectedFailure(path + ".json", e);
        return nullptr;
    }
}

// For callers that have no use for the message: it is logged, and the result is null.
std::shared_ptr<SceneObject> ContentDatabase::LoadTemplate(std::string_view path) {
    std::string error;
    auto t = LoadTemplate(path, error);
    if (!t)
        ReportError(error);
    return t;
}

// Builds all objects of a scene file and passes them to the scene in one step. Nothing reaches the
// scene until every object is built and every reference resolved, so a failed load leaves it as it
// was. Scenes are not cached, so each call builds new objects.
bool ContentDatabase::LoadScene(std::string_view pathView, Scene& scene, std::string& error) {
    const std::string path(pathView);
    try {
        ContentLoading ctx(*this, path + ".json");
        if (!ValidContentPath(path))
            ctx.Fail("", "not a content path");
        const Json j = ctx.Parse(ReadText(path + ".json"));
        if (!j.is_object() || !j.contains("objects") || !j["objects"].is_array())
            ctx.Fail("", "a scene file needs an \"objects\" array");
        ctx.CheckKeys(j, "", {"objects"});
        std::vector<std::unique_ptr<SceneObject>> roots;
        const Json& objects = j["objects"];
        for (std::size_t i = 0; i < objects.size(); ++i) {
            roots.push_back(ctx.BuildObject(objects[i], "/objects/" + std::to_string(i)));
            // These pointers stay valid while roots grows, because the vector moves the owning
            // pointers and not the objects themselves.
            ctx.sceneRoots.push_back(roots.back().get());
        }
        ctx.ResolveAll();
        // Hands ownership to the scene, so this has to be the last step that can touch the new
        // roots.
        scene.Adopt(std::move(roots));
        return true;
    } catch (const ContentError& e) {
        error = e.what();
        return false;
    } catch (const std::exception& e) {
        error = UnexpectedFailure(path + ".json", e);
        return false;
    }
}

} // namespace sb
