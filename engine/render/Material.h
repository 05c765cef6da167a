#pragma once

#include "engine/base/Asset.h"
#include "engine/base/Math.h"
#include "engine/base/Reflect.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sb {

struct MaterialColor {
    std::string name;
    Color value;
    void Reflect(Reflector& r) {
        r.Field("name", name);
        r.Field("value", value);
    }
};

struct MaterialFloat {
    std::string name;
    float value = 0;
    void Reflect(Reflector& r) {
        r.Field("name", name);
        r.Field("value", value);
    }
};

struct MaterialTexture {
    std::string name;
    AssetRef<Texture> value;
    void Reflect(Reflector& r) {
        r.Field("name", name);
        r.Field("value", value);
    }
};

// A shader and the values of its properties. Renderers point at a shared material, so changing a
// material changes every object drawn with it; Copy() makes the run-time copies that themes recolour.
// The main colour and texture are also the properties "_Color" and "_MainTex".
class Material : public Asset {
    SB_OBJECT(Material, Asset)
public:
    std::string shader = "Lit";
    Color color{1, 1, 1, 1};
    AssetRef<Texture> mainTexture;
    Vec2 mainTextureScale{1, 1};
    Vec2 mainTextureOffset{0, 0};
    std::int32_t renderQueue = -1; // -1: the shader's own
    std::vector<MaterialColor> colors;
    std::vector<MaterialFloat> floats;
    std::vector<MaterialTexture> textures;

    void Reflect(Reflector& r) override;
    bool OnLoaded(std::string& error) override;

    // A new material with the same shader and values (textures are shared, not copied), named
    // like the original and belonging to no content file.
    static std::shared_ptr<Material> Copy(const Material& source);
    void CopyPropertiesFrom(const Material& source);

    // The shader's description; null when the name is not one the renderer knows.
    const ShaderInfo* Shader() const;
    int RenderQueueValue() const;

    // Whether the shader offers the property or the material carries a value for it.
    bool HasProperty(std::string_view name) const;

    Color GetColor(std::string_view name) const;
    void SetColor(std::string_view name, const Color& value);
    float GetFloat(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    int GetInt(std::string_view name) const;
    void SetInt(std::string_view name, int value) { SetFloat(name, static_cast<float>(value)); }
    std::shared_ptr<Texture> GetTexture(std::string_view name) const;
    void SetTexture(std::string_view name, std::shared_ptr<Texture> texture);
    void SetTexture(std::string_view name, const AssetRef<Texture>& texture);

    Color GetMainColor() const { return color; }
    void SetMainColor(const Color& c) { color = c; }
    std::shared_ptr<Texture> GetMainTexture() const { return mainTexture.Shared(); }
    void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture("_MainTex", std::move(t)); }
};

} // namespace sb
