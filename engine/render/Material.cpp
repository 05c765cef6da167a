/*
 * Holds a material's shader name and property values and answers lookups by property name. The
 * main colour and texture live in fields of their own, other values in small named lists. A colour
 * or float read tries the material's own value first, then the shader's default, then zero.
 * Setters write only to the material, so the shader's defaults stay shared and unchanged.
 */
#include "engine/render/Material.h"

#include <fmt/format.h>

#include <cmath>

namespace sb {

namespace {
// These two names are routed to the color and mainTexture fields instead of the lists.
constexpr std::string_view MainColor = "_Color";
constexpr std::string_view MainTexture = "_MainTex";

// Returns a pointer into the list, const when the list is const, and null when no entry has the
// name. It is valid only until the list grows.
template <class List>
auto* FindIn(List& list, std::string_view name) {
    for (auto& entry : list)
        if (entry.name == name)
            return &entry;
    // decltype does not evaluate list[0], so an empty list is fine; the cast gives both returns
    // the same deduced type.
    return static_cast<decltype(&list[0])>(nullptr);
}
} // namespace

void Material::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("shader", shader);
    r.Field("color", color);
    r.Field("mainTexture", mainTexture);
    r.Field("mainTextureScale", mainTextureScale);
    r.Field("mainTextureOffset", mainTextureOffset);
    r.Field("renderQueue", renderQueue);
    r.Field("colors", colors);
    r.Field("floats", floats);
    r.Field("textures", textures);
}

bool Material::OnLoaded(std::string& error) {
    // A material naming an unregistered shader fails to load, with that name in the error.
    if (!Shader()) {
        error = fmt::format("unknown shader '{}'", shader);
        return false;
    }
    return true;
}

std::shared_ptr<Material> Material::Copy(const Material& source) {
    auto m = std::make_shared<Material>();
    m->CopyPropertiesFrom(source);
    m->SetName(source.Name());
    return m;
}

void Material::CopyPropertiesFrom(const Material& source) {
    // Covers the same fields as Reflect, and a new property belongs in both. The name is left out;
    // Copy sets it separately.
    shader = source.shader;
    color = source.color;
    mainTexture = source.mainTexture;
    mainTextureScale = source.mainTextureScale;
    mainTextureOffset = source.mainTextureOffset;
    renderQueue = source.renderQueue;
    colors = source.colors;
    floats = source.floats;
    textures = source.textures;
}

const ShaderInfo* Material::Shader() const {
    // Looked up by name at each call, so changing shader takes effect without further steps.
    return Shaders::Find(shader);
}

int Material::RenderQueueValue() const {
    // A negative value means the shader's queue applies; 0 is an explicit choice. If the shader is
    // unknown too, the geometry queue is used.
    if (renderQueue >= 0)
        return renderQueue;
    const ShaderInfo* s = Shader();
    return s ? s->renderQueue : RenderQueue::Geometry;
}

bool Material::HasProperty(std::string_view name) const {
    if (const ShaderInfo* s = Shader(); s && s->Find(name))
        return true;
    // A value stored on the material counts even if the shader does not declare it.
    return FindIn(colors, name) || FindIn(floats, name) || FindIn(textures, name);
}

Color Material::GetColor(std::string_view name) const {
    if (name == MainColor)
        return color;
    if (const MaterialColor* c = FindIn(colors, name))
        return c->value;
    // The kind is checked so that a float property of the same name is not read as a colour.
    if (const ShaderInfo* s = Shader())
        if (const ShaderProperty* p = s->Find(name); p && p->kind == PropertyKind::COLOR)
            return p->color;
    return {0, 0, 0, 0};
}

void Material::SetColor(std::string_view name, const Color& value) {
    if (name == MainColor) {
        color = value;
        return;
    }
    // Updating in place keeps one entry per name, which matters because lookups stop at the first
    // match.
    if (MaterialColor* c = FindIn(colors, name))
        c->value = value;
    else
        colors.push_back({std::string(name), value});
}

float Material::GetFloat(std::string_view name) const {
    if (const MaterialFloat* f = FindIn(floats, name))
        return f->value;
    if (const ShaderInfo* s = Shader())
        if (const ShaderProperty* p = s->Find(name); p && p->kind == PropertyKind::FLOAT)
            return p->value;
    return 0;
}

void Material::SetFloat(std::string_view name, float value) {
    if (MaterialFloat* f = FindIn(floats, name))
        f->value = value;
    else
        floats.push_back({std::string(name), value});
}

int Material::GetInt(std::string_view name) const {
    // Rounds to the nearest integer, halves away from zero: 2.9999 gives 3 instead of being cut to
    // 2, and -2.5 gives -3.
    return static_cast<int>(std::lround(GetFloat(name)));
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view name) const {
    if (name == MainTexture)
        return mainTexture.Shared();
    if (const MaterialTexture* t = FindIn(textures, name))
        return t->value.Shared();
    // Unlike colours and floats, textures have no shader default here, so callers must expect
    // null.
    return nullptr;
}

void Material::SetTexture(std::string_view name, std::shared_ptr<Texture> texture) {
    // Read before texture is moved from; a null texture gets an empty path and still replaces the
    // earlier value.
    std::string path = texture ? texture->Path() : std::string();
    SetTexture(name, AssetRef<Texture>(std::move(texture), std::move(path)));
}

void Material::SetTexture(std::string_view name, const AssetRef<Texture>& texture) {
    if (name == MainTexture) {
        mainTexture = texture;
        return;
    }
    if (MaterialTexture* t = FindIn(textures, name))
        t->value = texture;
    else
        textures.push_back({std::string(name), texture});
}

} // namespace sb
