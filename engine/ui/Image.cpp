/*
 * Builds the mesh of a picture as a plain quad, a nine-part grid or a partial fill. PopulateMesh
 * first settles the texture coordinates and, if asked, shrinks the rectangle to the picture's
 * proportions, then hands both to the builder for the image type. An image without a texture
 * samples the font atlas's white patch, so it comes out in plain colour. Setters that change the
 * shape mark the mesh dirty, and the next Mesh() call rebuilds it.
 */
#include "engine/ui/Image.h"

#include "engine/ui/Font.h"

#include <algorithm>
#include <cmath>

namespace sb {

template <>
const EnumInfo& EnumInfoOf<ImageType>() {
    static const EnumInfo info{"ImageType", {{"SIMPLE", 0}, {"SLICED", 1}, {"FILLED", 2}}};
    return info;
}
template <>
const EnumInfo& EnumInfoOf<FillMethod>() {
    static const EnumInfo info{"FillMethod", {{"HORIZONTAL", 0}, {"VERTICAL", 1}, {"RADIAL_360", 2}}};
    return info;
}

void Image::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("texture", texture);
    r.Field("uvRect", uvRect);
    r.Field("imageType", imageType);
    r.Field("border", border);
    r.Field("fillMethod", fillMethod);
    r.Field("fillOrigin", fillOrigin);
    r.Field("fillAmount", fillAmount);
    r.Field("fillClockwise", fillClockwise);
    r.Field("preserveAspect", preserveAspect);
}

void Image::SetFillAmount(float amount) {
    // Clamped before the comparison, so setting 1.5 on a full image causes no rebuild.
    amount = math::Clamp01(amount);
    if (amount != fillAmount) {
        fillAmount = amount;
        SetVerticesDirty();
    }
}

void Image::SetTexture(std::shared_ptr<Texture> t, Vec4 uv) {
    texture = AssetRef<Texture>(std::move(t), "");
    uvRect = uv;
    SetVerticesDirty();
}

const Texture* Image::MainTexture() const {
    return texture.Get();
}

Vec4 Image::Uv() const {
    // All four coordinates name one point, so the whole quad gets the same white texel.
    if (!texture) {
        const Vec2 w = FontLibrary::Get().WhiteUv();
        return {w.x, w.y, w.x, w.y};
    }
    return uvRect;
}

void Image::PopulateMesh(UiMesh& mesh, const UiRect& rect) {
    mesh.Clear();
    const Vec4 uv = Uv();
    UiRect r = rect;
    if (preserveAspect && texture && texture->Height() > 0 && r.width > 0 && r.height > 0) {
        // Uses only the part of the texture the coordinates show. A 200 by 100 picture has aspect
        // 2; in a 300 by 100 rectangle it becomes 200 wide, moved in by 50. The floor avoids
        // dividing by zero.
        const float aspect = (texture->Width() * std::fabs(uv.z - uv.x)) /
                             std::max(1e-6f, texture->Height() * std::fabs(uv.w - uv.y));
        if (r.width / r.height > aspect) {
            const float w = r.height * aspect;
            r.x += (r.width - w) * 0.5f;
            r.width = w;
        } else {
            const float h = r.width / aspect;
            r.y += (r.height - h) * 0.5f;
            r.height = h;
        }
    }
    // Slicing needs a texture's size, so a sliced image without one becomes a plain quad.
    if (imageType == ImageType::SLICED && texture)
        Sliced(mesh, r, uv);
    else if (imageType == ImageType::FILLED)
        Filled(mesh, r, uv);
    else
        mesh.AddQuad(r.Min(), r.Max(), uv, color);
}

void Image::Sliced(UiMesh& mesh, const UiRect& r, Vec4 uv) const {
    // Borders in texture pixels become units one for one, shrunk when the rectangle is smaller. An image
    // with no border of its own takes the one its texture knows.
    const Vec4 own = border == Vec4(0, 0, 0, 0) ? texture->SliceBorder() : border;
    Vec4 b{std::max(own.x, 0.0f), std::max(own.y, 0.0f), std::max(own.z, 0.0f), std::max(own.w, 0.0f)};
    // Left 20 and right 30 in a width of 25 give a factor of 0.5, so the borders become 10 and 15
    // and meet exactly.
    const float sx = b.x + b.z > r.width && b.x + b.z > 0 ? r.width / (b.x + b.z) : 1.0f;
    const float sy = b.y + b.w > r.height && b.y + b.w > 0 ? r.height / (b.y + b.w) : 1.0f;
    const float tw = static_cast<float>(std::max(1, texture->Width()));
    const float th = static_cast<float>(std::max(1, texture->Height()));
    const float xs[4] = {r.x, r.x + b.x * sx, r.x + r.width - b.z * sx, r.x + r.width};
    const float ys[4] = {r.y, r.y + b.y * sy, r.y + r.height - b.w * sy, r.y + r.height};
    // The texture borders aren't shrunk with the rectangle's, so a squeezed corner still shows its
    // whole artwork.
    const float us[4] = {uv.x, uv.x + b.x / tw, uv.z - b.z / tw, uv.z};
    const float vs[4] = {uv.y, uv.y + b.y / th, uv.w - b.w / th, uv.w};
    // Columns and rows without extent are skipped, such as the middle when the borders meet or an
    // edge with no border.
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            if (xs[i + 1] > xs[i] && ys[j + 1] > ys[j])
                mesh.AddQuad({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j], us[i + 1], vs[j + 1]},
                             color);
}

void Image::Filled(UiMesh& mesh, UiRect r, Vec4 uv) const {
    // Clamped again, since the public field can be set without SetFillAmount.
    const float amount = math::Clamp01(fillAmount);
    if (amount <= 0)
        return;
    if (fillMethod != FillMethod::RADIAL_360) {
        const int axis = fillMethod == FillMethod::HORIZONTAL ? 0 : 1;
        Vec2 lo = r.Min(), hi = r.Max();
        Vec4 u = uv;
        const float span = hi[axis] - lo[axis];
        const float uspan = (axis == 0 ? uv.z - uv.x : uv.w - uv.y);
        // Coordinates are cut along with the rectangle, so the picture is revealed, not squeezed:
        // 0.25 of a width of 200 from origin 0 draws 50 units with the first quarter of the u
        // range. Other origins fill from the far side.
        if (fillOrigin == 0) {
            hi[axis] = lo[axis] + span * amount;
            (axis == 0 ? u.z : u.w) = (axis == 0 ? uv.x : uv.y) + uspan * amount;
        } else {
            lo[axis] = hi[axis] - span * amount;
            (axis == 0 ? u.x : u.y) = (axis == 0 ? uv.z : uv.w) - uspan * amount;
        }
        mesh.AddQuad(lo, hi, u, color);
        return;
    }
    // Radial: a fan from the centre over the part of the rectangle's outline the amount sweeps.
    const Vec2 c = r.Center();
    const Vec2 half = r.Size() * 0.5f;
    auto uvAt = [&](Vec2 p) {
        const float fx = r.width > 0 ? (p.x - r.x) / r.width : 0;
        const float fy = r.height > 0 ? (p.y - r.y) / r.height : 0;
        return Vec2{uv.x + (uv.z - uv.x) * fx, uv.y + (uv.w - uv.y) * fy};
    };
    // Where the ray from the centre at `angle` (radians, counter-clockwise from +x) leaves the rectangle.
    auto edge = [&](float angle) {
        // The nearer of the vertical and horizontal sides ends the ray. A direction almost
        // parallel to a side skips that side, avoiding a division by nearly zero.
        const Vec2 d{std::cos(angle), std::sin(angle)};
        float t = 1e30f;
        if (std::fabs(d.x) > 1e-6f)
            t = std::min(t, half.x / std::fabs(d.x));
        if (std::fabs(d.y) > 1e-6f)
            t = std::min(t, half.y / std::fabs(d.y));
        return c + d * t;
    };
    // Origins 0 to 3 start at the middle of the bottom, right, top and left sides.
    static const float starts[4] = {-math::Pi / 2, 0, math::Pi / 2, math::Pi};
    const float start = starts[std::clamp(fillOrigin, 0, 3)];
    const float sweep = 2 * math::Pi * amount * (fillClockwise ? -1.0f : 1.0f);
    // Corners are where the outline bends: add the ones the sweep passes, in sweep order.
    const float dir = fillClockwise ? -1.0f : 1.0f;
    const float turn = 2 * math::Pi;
    std::vector<float> along{0};
    for (float corner : {std::atan2(half.y, half.x), std::atan2(half.y, -half.x),
                         std::atan2(-half.y, -half.x), std::atan2(-half.y, half.x)}) {
        // Distance from the start in the sweep's direction, from 0 up to a full turn; the two
        // added turns keep fmod's argument positive. On a square filled clockwise by 0.25 from the
        // bottom, the bottom-left corner lies at an eighth of a turn, within the quarter swept,
        // and is kept.
        const float rel = std::fmod((corner - start) * dir + 2 * turn, turn);
        if (rel > 1e-6f && rel < std::fabs(sweep))
            along.push_back(rel);
    }
    std::sort(along.begin(), along.end());
    // Added after sorting, as every corner kept lies before the end of the sweep.
    along.push_back(std::fabs(sweep));
    std::vector<float> angles;
    for (float rel : along)
        angles.push_back(start + dir * rel);
    const UiVertex centre{c, uvAt(c), color};
    // Each neighbouring pair of angles gives one triangle; the quarter fill above makes two.
    for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
        const Vec2 p0 = edge(angles[i]), p1 = edge(angles[i + 1]);
        mesh.AddTriangle(centre, {p0, uvAt(p0), color}, {p1, uvAt(p1), color});
    }
}

void InvertedMaskImage::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("renderQueueAdd", renderQueueAdd);
}

void InvertedMaskImage::Awake() {
    Super::Awake();
    // Works on a copy, so other users of the authored material keep their settings. GetMaterial
    // prefers the copy once it is set.
    std::shared_ptr<Material> copy = material ? Material::Copy(*material) : std::make_shared<Material>();
    copy->SetFloat("_StencilComp", 6);
    const int sourceQueue = material ? material->renderQueue : -1;
    // A negative queue is taken as 3000, giving 3001; an authored 2500 gives 2501.
    copy->renderQueue = (sourceQueue < 0 ? 3000 : sourceQueue) + 1;
    SetMaterial(std::move(copy));
}

} // namespace sb
