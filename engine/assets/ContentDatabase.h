#pragma once

#include "engine/base/Asset.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace sb {

// A load failure: one message naming the file and the JSON path ("templates/a.json: /components/0/x: ...").
class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The game's content under one folder, addressed by path without extension
// ("templates/targets/glass_crate"). Loads on demand and caches; loading is strict and all or
// nothing: an error leaves nothing half-built behind. An asset a file refers to is loaded the first
// time the reference is read (a fault in it is logged then, with the referring file and JSON path,
// and the reference reads null), unless the database resolves references on load.
class ContentDatabase {
public:
    // Builds an asset of a given C++ type from its file; throws ContentError.
    using Loader = std::function<std::shared_ptr<Object>(ContentDatabase&, const std::string& path)>;

    explicit ContentDatabase(std::filesystem::path root);
    ~ContentDatabase();

    const std::filesystem::path& Root() const { return root_; }
    // The file for a content path: the first of path.json or path + any registered extension.
    std::optional<std::filesystem::path> FileOf(std::string_view path) const;
    bool Exists(std::string_view path) const { return FileOf(path).has_value(); }
    // Content paths (without extension) of the files directly in a folder, sorted.
    std::vector<std::string> List(std::string_view folder) const;
    std::string ReadText(std::string_view path) const; // throws ContentError

    // A definition or any other asset of type T (or derived). Logs the error and returns null on failure.
    template <class T>
    std::shared_ptr<T> Load(std::string_view path) {
        std::string error;
        auto asset = LoadAsset(path, typeid(T), &T::StaticType(), error);
        auto typed = std::dynamic_pointer_cast<T>(asset);
        if (!typed && error.empty())
            error = std::string(path) + ": not a " + T::StaticType().name;
        if (!typed)
            ReportError(error);
        return typed;
    }
    template <class T>
    AssetRef<T> LoadRef(std::string_view path) {
        return AssetRef<T>(Load<T>(path), std::string(path));
    }

    // Same, with the error returned instead of logged. `type` may be null for "whatever the file holds".
    std::shared_ptr<Object> LoadAsset(std::string_view path, const std::type_info& cppType,
                                      const TypeInfo* type, std::string& error);
    // A template: an inactive object tree outside every scene. Instantiate copies of it.
    std::shared_ptr<SceneObject> LoadTemplate(std::string_view path, std::string& error);
    std::shared_ptr<SceneObject> LoadTemplate(std::string_view path);
    // Builds every root object of a scene file into the scene. On failure nothing is added.
    bool LoadScene(std::string_view path, Scene& scene, std::string& error);

    // Assets whose files are not JSON definitions (textures, wave files...). The extension
    // includes the dot.
    void RegisterLoader(const std::type_info& type, std::string extension, Loader loader);

    // On: every asset reference is loaded with the file that names it, and a broken one fails that
    // file's load, as a check of the whole content wants. Off (the default): on first read.
    void SetResolveReferencesOnLoad(bool onLoad);
    bool ResolvesReferencesOnLoad() const;

    static void ReportError(const std::string& error);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::filesystem::path root_;
    friend struct ContentLoading;
};

} // namespace sb
