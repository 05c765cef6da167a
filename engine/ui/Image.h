#pragma once

#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace sb {

enum class ImageType { SIMPLE, SLICED, FILLED };
enum class FillMethod { HORIZONTAL, VERTICAL, RADIAL_360 };
template <>
const EnumInfo& EnumInfoOf<ImageType>();
template <>
const EnumInfo& EnumInfoOf<FillMethod>();

// A coloured rectangle, optionally textured with a whole texture or a region of an atlas (`uvRect`:
// u0, v0, u1, v1). Sliced images keep `border` (left, bottom, right, top, in texture pixels; when all
// zero, the texture's own SliceBorder) unstretched;
// filled images show `fillAmount` of themselves from `fillOrigin` (horizontal: 0 left, 1 right; vertical:
// 0 bottom, 1 top; radial: 0 bottom, 1 right, 2 top, 3 left), for gauges and timers.
class Image : public Graphic {
    SB_OBJECT(Image, Graphic)
public:
    AssetRef<Texture> texture;
    Vec4 uvRect{0, 0, 1, 1};
    ImageType imageType = ImageType::SIMPLE;
    Vec4 border{0, 0, 0, 0};
    FillMethod fillMethod = FillMethod::HORIZONTAL;
    std::int32_t fillOrigin = 0;
    float fillAmount = 1;
    bool fillClockwise = true;
    bool preserveAspect = false;

    void Reflect(Reflector& r) override;

    float FillAmount() const { return fillAmount; }
    void SetFillAmount(float amount);
    void SetTexture(std::shared_ptr<Texture> t, Vec4 uv = {0, 0, 1, 1});
    const Texture* MainTexture() const override;

protected:
    void PopulateMesh(UiMesh& mesh, const UiRect& rect) override;

private:
    Vec4 Uv() const;
    void Sliced(UiMesh& mesh, const UiRect& rect, Vec4 uv) const;
    void Filled(UiMesh& mesh, UiRect rect, Vec4 uv) const;
};

// An image drawn everywhere except inside the mask above it: its own material copy compares the stencil
// with "not equal" (6) and sorts one queue after its source.
class InvertedMaskImage : public Image {
    SB_OBJECT(InvertedMaskImage, Image)
public:
    std::int32_t renderQueueAdd = 0; // authored, not read by the rendering

    void Reflect(Reflector& r) override;

protected:
    void Awake() override;
};

} // namespace sb
