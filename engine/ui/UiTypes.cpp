/*
 * Makes the interface classes known to the engine's registries in one pass. RegisterUiTypes is the
 * entry point: it registers the types, then the methods that can be called by name, and last the
 * animated properties. Each animated property pairs a function that reads the object into an array
 * of floats with one that writes such an array back, so a caller can drive it without knowing the
 * class behind it.
 */
#include "engine/ui/UiTypes.h"

#include "engine/anim/AnimationBindings.h"
#include "engine/base/Event.h"
#include "engine/base/Types.h"
#include "engine/render/ShapeTexture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RichTextLabel.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TextLabel.h"

namespace sb {

namespace {

// Builds a two-float property from a getter and a setter of RectTransform. The members are
// template arguments, so the lambdas need no captures. The cast is unchecked, so the result may
// only be registered on RectTransform or a type derived from it.
template <Vec2 (RectTransform::*Get)() const, void (RectTransform::*Set)(Vec2)>
AnimatedProperty RectVec2() {
    return {2, false,
            [](Object& o, float* out, PropertyMemo&) {
                const Vec2 v = (static_cast<RectTransform&>(o).*Get)();
                out[0] = v.x;
                out[1] = v.y;
            },
            [](Object& o, const float* v, PropertyMemo&) {
                (static_cast<RectTransform&>(o).*Set)({v[0], v[1]});
            }};
}

void RegisterAnimatedProperties() {
    using AnimationBindings::Register;
    const TypeInfo& rect = RectTransform::StaticType();
    Register(rect, "anchoredPosition",
             RectVec2<&RectTransform::AnchoredPosition, &RectTransform::SetAnchoredPosition>());
    Register(rect, "sizeDelta", RectVec2<&RectTransform::SizeDelta, &RectTransform::SetSizeDelta>());
    Register(rect, "anchorMin", RectVec2<&RectTransform::AnchorMin, &RectTransform::SetAnchorMin>());
    Register(rect, "anchorMax", RectVec2<&RectTransform::AnchorMax, &RectTransform::SetAnchorMax>());
    Register(rect, "pivot", RectVec2<&RectTransform::Pivot, &RectTransform::SetPivot>());
    // The leading count has to match the floats that the two functions touch, here r, g, b and a.
    Register(Graphic::StaticType(), "color",
             {4, false,
              [](Object& o, float* out, PropertyMemo&) {
                  const Color c = static_cast<Graphic&>(o).GetColor();
                  out[0] = c.r, out[1] = c.g, out[2] = c.b, out[3] = c.a;
              },
              [](Object& o, const float* v, PropertyMemo&) {
                  static_cast<Graphic&>(o).SetColor({v[0], v[1], v[2], v[3]});
              }});
    Register(Image::StaticType(), "fillAmount",
             {1, false,
              [](Object& o, float* out, PropertyMemo&) { out[0] = static_cast<Image&>(o).FillAmount(); },
              [](Object& o, const float* v, PropertyMemo&) { static_cast<Image&>(o).SetFillAmount(v[0]); }});
    // Animations name a group's opacity "alpha", which the bindings read as the alpha channel of a colour.
    Register(CanvasGroup::StaticType(), "color",
             {4, false,
              [](Object& o, float* out, PropertyMemo&) {
                  // The red, green and blue read as 1 are placeholders: the setter below takes
                  // only the fourth float, so animating the other three changes nothing.
                  out[0] = out[1] = out[2] = 1;
                  out[3] = static_cast<CanvasGroup&>(o).alpha;
              },
              [](Object& o, const float* v, PropertyMemo&) { static_cast<CanvasGroup&>(o).SetAlpha(v[3]); }});
}

} // namespace

void RegisterUiTypes() {
    static bool done = false;
    if (done)
        return;
    // Set before the work starts, so a call made during registration returns at once instead of
    // registering everything twice.
    done = true;
    // Panels and buttons name textures drawn from a description.
    Types::Register<ShapeTexture>();
    // A component class added to the interface needs its own line here before content can name it.
    Types::Register<RectTransform>();
    Types::Register<Canvas>();
    Types::Register<CanvasGroup>();
    Types::Register<Mask>();
    Types::Register<RectMask>();
    Types::Register<Graphic>();
    Types::Register<UINonDrawingGraphic>();
    Types::Register<UITouchable>();
    Types::Register<Image>();
    Types::Register<InvertedMaskImage>();
    Types::Register<TextGraphic>();
    Types::Register<TextLabel>();
    Types::Register<RichTextLabel>();
    Types::Register<Selectable>();
    Types::Register<Button>();
    Types::Register<Toggle>();
    Types::Register<ToggleGroup>();
    Types::Register<InputField>();
    Types::Register<ScrollRect>();
    Types::Register<LayoutElement>();
    Types::Register<HorizontalLayoutGroup>();
    Types::Register<VerticalLayoutGroup>();
    Types::Register<GridLayoutGroup>();
    Types::Register<ContentSizeFitter>();

    // The strings are the names content uses, so changing one breaks content already wired to it.
    Methods::Register<Button>("Press", &Button::Press);
    // This one is added by hand: the lambda converts the argument to bool itself and then calls
    // the setter.
    Methods::Add(Toggle::StaticType(), "SetIsOn", [](Object& o, const MethodArg& arg) {
        static_cast<Toggle&>(o).SetIsOn(Methods::Convert<bool>(arg));
    });
    Methods::Register<InputField>("Focus", &InputField::Focus);
    Methods::Register<InputField>("EndEdit", &InputField::EndEdit);
    Methods::Register<InputField>("SetText", &InputField::SetText);
    Methods::Register<ScrollRect>("StopMovement", &ScrollRect::StopMovement);
    RegisterAnimatedProperties();
}

} // namespace sb
