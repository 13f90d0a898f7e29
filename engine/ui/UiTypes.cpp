/*
 * Registers the UI component types under the names scene files use, each with a function that
 * fills a new component from its fields. That function passes the component's present value as the
 * fallback, so an absent field keeps the default set at construction. Plain fields go through the
 * public setters; RectTransform, Toggle, Slider, InputField and ScrollRect are written directly
 * through UiFieldReader. Unusable values are reported with Fail and replaced by a usable one or
 * left at the present value. The type names and field keys are part of the file format, so
 * renaming one breaks existing scenes.
 */
#include "engine/ui/UiTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/SkeletonGraphic.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

#include <array>
#include <string>
#include <string_view>

namespace engine {
namespace {

/// Reads an enumeration written as one of `names` (in the order of its values).
template <class E, size_t N>
E EnumField(const ComponentFields& f, std::string_view key, const std::array<std::string_view, N>& names,
            E fallback) {
    // An absent field is no error; only a value that matches none of the names is reported.
    if (!f.Has(key)) {
        return fallback;
    }
    const std::string value = f.String(key);
    for (size_t i = 0; i < N; ++i) {
        if (names[i] == value) {
            // The position in the list becomes the enumeration value, so the list must follow the
            // enumeration's order without gaps. The comparison is exact, including case.
            return static_cast<E>(i);
        }
    }
    // Builds the list for the message: for kImageTypes it reads "Simple, Filled".
    std::string expected;
    for (std::string_view name : names) {
        expected += (expected.empty() ? "" : ", ") + std::string(name);
    }
    f.Fail("\"" + std::string(key) + "\" is \"" + value + "\"; expected one of " + expected);
    return fallback;
}

/// A number that must lie in [lo, hi]; out of range it is clamped and reported.
float RangedFloat(const ComponentFields& f, std::string_view key, float lo, float hi, float fallback) {
    const float value = f.Float(key, fallback);
    // Both ends are allowed. With the range 0 to 1, a value of 1.5 is reported and becomes 1, and
    // -0.2 becomes 0.
    if (value < lo || value > hi) {
        f.Fail("\"" + std::string(key) + "\" must lie in [" + std::to_string(lo) + ", " + std::to_string(hi) +
               "]");
        return value < lo ? lo : hi;
    }
    return value;
}

// Must stay in the order of TextAnchor: LowerLeft is at index 6 in both. A new or moved enumerator
// has to be matched here, or files load a different alignment.
constexpr std::array<std::string_view, 9> kTextAnchors = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                                          "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                          "LowerLeft",  "LowerCenter",  "LowerRight"};
constexpr std::array<std::string_view, 2> kImageTypes = {"Simple", "Filled"};
constexpr std::array<std::string_view, 3> kFillMethods = {"Horizontal", "Vertical", "Radial360"};
constexpr std::array<std::string_view, 2> kMaskShapes = {"Rectangle", "Ellipse"};
// Same order as Slider::Direction.
constexpr std::array<std::string_view, 4> kSliderDirections = {"LeftToRight", "RightToLeft", "BottomToTop",
                                                               "TopToBottom"};

// The fields shared by Image, RawImage, SkeletonGraphic and Text. Their loaders call it first and
// then read their own fields.
void LoadGraphic(Graphic& g, const ComponentFields& f) {
    g.SetColor(f.Col("color", g.GetColor()));
    g.SetRaycastTarget(f.Bool("raycastTarget", g.RaycastTarget()));
}

// The field shared by Button, Toggle, Slider and InputField.
void LoadSelectable(Selectable& s, const ComponentFields& f) {
    s.SetInteractable(f.Bool("interactable", s.Interactable()));
}

} // namespace

/// Sets fields of the components whose setters reach into the object tree, which a component being
/// loaded does not have yet.
class UiFieldReader {
public:
    // Assigns the members directly, so loading does not depend on a parent or on the order in
    // which the fields are read.
    static void Load(RectTransform& r, const ComponentFields& f) {
        r.mAnchorMin = f.Vec2("anchorMin", r.mAnchorMin);
        r.mAnchorMax = f.Vec2("anchorMax", r.mAnchorMax);
        r.mPivot = f.Vec2("pivot", r.mPivot);
        r.mAnchoredPosition = f.Vec2("anchoredPosition", r.mAnchoredPosition);
        r.mSizeDelta = f.Vec2("sizeDelta", r.mSizeDelta);
    }

    // Writes the state without SetIsOn, so loading raises no OnValueChanged and turns no other
    // toggle of the group off. The group is only recorded here, not joined.
    static void Load(Toggle& t, const ComponentFields& f) {
        LoadSelectable(t, f);
        t.mIsOn = f.Bool("isOn", t.mIsOn);
        f.Ref("graphic", t.mGraphic);
        f.Ref("group", t.mGroup);
    }

    static void Load(Slider& s, const ComponentFields& f) {
        LoadSelectable(s, f);
        s.mMinValue = f.Float("minValue", s.mMinValue);
        s.mMaxValue = f.Float("maxValue", s.mMaxValue);
        // The check also catches a file that gives only one end: minValue 5 with the default
        // maximum of 1 is reported and becomes the range 1 to 5.
        if (s.mMaxValue < s.mMinValue) {
            f.Fail("\"maxValue\" is below \"minValue\"; the two are swapped");
            std::swap(s.mMinValue, s.mMaxValue);
        }
        s.mWholeNumbers = f.Bool("wholeNumbers", s.mWholeNumbers);
        // Comes after the range and wholeNumbers, since the value has to be fitted to the final
        // settings. It runs for an absent value too, because the default of 0 may lie outside the
        // loaded range. Writing the member raises no OnValueChanged.
        s.mValue = s.Clamped(f.Float("value", s.mValue));
        s.mDirection = EnumField(f, "direction", kSliderDirections, s.mDirection);
        f.Ref("fillRect", s.mFillRect);
        f.Ref("handleRect", s.mHandleRect);
    }

    static void Load(InputField& i, const ComponentFields& f) {
        LoadSelectable(i, f);
        i.mText = f.String("text", i.mText);
        const int limit = f.Int("characterLimit", i.mCharacterLimit);
        if (limit < 0) {
            f.Fail("\"characterLimit\" must not be negative; 0 means no limit");
        }
        // A negative limit is stored as 0, so the member is never negative after loading.
        i.mCharacterLimit = limit < 0 ? 0 : limit;
        // The caret is a byte offset, not a character count, and starts behind the loaded text; it
        // must therefore be set after mText.
        i.mCaret = i.mText.size();
        f.Ref("textComponent", i.mTextComponent);
    }

    // Only records the references and the two axis switches; the content is neither moved nor
    // clamped while loading.
    static void Load(ScrollRect& s, const ComponentFields& f) {
        f.Ref("content", s.mContent);
        f.Ref("viewport", s.mViewport);
        s.mHorizontal = f.Bool("horizontal", s.mHorizontal);
        s.mVertical = f.Bool("vertical", s.mVertical);
    }
};

// Adds every type of this module to the registry. The functions capture nothing, so they work only
// with the component and fields they are given.
void RegisterUiTypes(TypeRegistry& registry) {
    registry.Register<RectTransform>(
        "RectTransform", [](RectTransform& r, const ComponentFields& f) { UiFieldReader::Load(r, f); });
    registry.Register<Canvas>("Canvas", [](Canvas& c, const ComponentFields& f) {
        c.SetSortingOrder(f.Int("sortingOrder", c.SortingOrder()));
        c.SetOverrideSorting(f.Bool("overrideSorting", c.OverrideSorting()));
    });
    registry.Register<CanvasGroup>("CanvasGroup", [](CanvasGroup& g, const ComponentFields& f) {
        g.SetAlpha(RangedFloat(f, "alpha", 0.0f, 1.0f, g.Alpha()));
        g.SetInteractable(f.Bool("interactable", g.Interactable()));
        g.SetBlocksRaycasts(f.Bool("blocksRaycasts", g.BlocksRaycasts()));
    });
    registry.Register<Image>("Image", [](Image& i, const ComponentFields& f) {
        LoadGraphic(i, f);
        // SetPicture is called only when the file names a picture, so an image without the field
        // keeps what it has.
        if (f.Has("picture")) {
            i.SetPicture(f.String("picture"));
        }
        i.SetType(EnumField(f, "type", kImageTypes, i.GetType()));
        i.SetFillMethod(EnumField(f, "fillMethod", kFillMethods, i.GetFillMethod()));
        i.SetFillAmount(RangedFloat(f, "fillAmount", 0.0f, 1.0f, i.FillAmount()));
    });
    registry.Register<RawImage>("RawImage", [](RawImage& r, const ComponentFields& f) {
        LoadGraphic(r, f);
        if (f.Has("texture")) {
            r.SetTexture(f.String("texture"));
        }
        if (f.Has("uvRect")) {
            // The list is used whole or not at all: [0, 0, 0.5, 1] sets x 0, y 0, width 0.5 and
            // height 1, while a list of three numbers is reported and the present rectangle stays.
            const std::vector<float> uv = f.FloatList("uvRect");
            if (uv.size() == 4) {
                r.SetUvRect({uv[0], uv[1], uv[2], uv[3]});
            } else {
                f.Fail("\"uvRect\" must be [x, y, width, height]");
            }
        }
    });
    registry.Register<SkeletonGraphic>(
        "SkeletonGraphic", [](SkeletonGraphic& g, const ComponentFields& f) { LoadGraphic(g, f); });
    registry.Register<Text>("Text", [](Text& t, const ComponentFields& f) {
        LoadGraphic(t, f);
        t.SetText(f.String("text", t.GetText()));
        const int size = f.Int("fontSize", t.FontSize());
        // Zero and negative sizes are reported and not applied, which leaves the default of 14 on
        // a new text.
        if (size <= 0) {
            f.Fail("\"fontSize\" must be positive");
        } else {
            t.SetFontSize(size);
        }
        t.SetAlignment(EnumField(f, "alignment", kTextAnchors, t.Alignment()));
        t.SetRichText(f.Bool("richText", t.RichText()));
        t.SetWrap(f.Bool("wrap", t.Wrap()));
    });
    registry.Register<Button>("Button", [](Button& b, const ComponentFields& f) { LoadSelectable(b, f); });
    registry.Register<Toggle>("Toggle",
                              [](Toggle& t, const ComponentFields& f) { UiFieldReader::Load(t, f); });
    registry.Register<ToggleGroup>("ToggleGroup", [](ToggleGroup& g, const ComponentFields& f) {
        g.SetAllowSwitchOff(f.Bool("allowSwitchOff", g.AllowSwitchOff()));
    });
    registry.Register<Slider>("Slider",
                              [](Slider& s, const ComponentFields& f) { UiFieldReader::Load(s, f); });
    registry.Register<InputField>("InputField",
                                  [](InputField& i, const ComponentFields& f) { UiFieldReader::Load(i, f); });
    registry.Register<ScrollRect>("ScrollRect",
                                  [](ScrollRect& s, const ComponentFields& f) { UiFieldReader::Load(s, f); });
    registry.Register<Mask>("Mask", [](Mask& m, const ComponentFields& f) {
        m.SetShape(EnumField(f, "shape", kMaskShapes, m.GetShape()));
    });
    registry.Register<HorizontalLayoutGroup>(
        "HorizontalLayoutGroup", [](HorizontalLayoutGroup& h, const ComponentFields& f) {
            h.SetSpacing(f.Float("spacing", h.Spacing()));
            if (f.Has("padding")) {
                const std::vector<float> p = f.FloatList("padding");
                // Four numbers are needed, horizontal sides first: [10, 20, 5, 0] means left 10,
                // right 20, top 5, bottom 0. Any other count leaves the padding as it was.
                if (p.size() == 4) {
                    h.SetPadding({p[0], p[1], p[2], p[3]});
                } else {
                    f.Fail("\"padding\" must be [left, right, top, bottom]");
                }
            }
            // Uses the same nine names as a text's alignment, so a change to kTextAnchors affects
            // both types.
            h.SetChildAlignment(EnumField(f, "childAlignment", kTextAnchors, h.ChildAlignment()));
            h.SetChildControlWidth(f.Bool("childControlWidth", h.ChildControlWidth()));
            h.SetFitContentWidth(f.Bool("fitContentWidth", h.FitContentWidth()));
        });
}

} // namespace engine
