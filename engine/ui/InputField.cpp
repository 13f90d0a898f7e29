/*
 * Keeps a line of UTF-8 text and a caret held as a byte offset, and mirrors the text into a
 * separate Text component. Setters, typing and deleting build a whole new string and hand it to
 * Replace, which applies the limit, places the caret, refreshes the display and raises the change
 * event. Focus is not stored here: the EventSystem holds the one focused field, and the focus
 * checks, the end of an edit and the caret drawing depend on it.
 */
#include "engine/ui/InputField.h"

#include "engine/base/Utf8.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace engine {

InputField::InputField(const InputField& other)
    : ComponentOf(other), mText(other.mText), mCharacterLimit(other.mCharacterLimit), mCaret(other.mCaret),
      mTextComponent(other.mTextComponent), mOnValueChanged(other.mOnValueChanged),
      mOnEndEdit(other.mOnEndEdit) {}

void InputField::OnEnable() {
    // Text and limit may come straight from a scene file, so this pass applies the limit and fills
    // the text component without raising a change event.
    Replace(mText, mCaret, false);
    GetEngine().Service<RenderWorld>().Join(*this);
}

void InputField::OnDisable() {
    // Ends the edit first, so that a disabled field does not stay the target of typed text.
    DeactivateInputField();
    if (RenderWorld* world = GetEngine().FindService<RenderWorld>()) {
        world->Leave(*this);
    }
}

void InputField::SetText(std::string text) {
    // The npos offset asks for the caret at the end; Replace passes it through CharacterStart to
    // get a real offset.
    Replace(std::move(text), std::string::npos, true);
}

void InputField::SetTextWithoutNotify(std::string text) {
    Replace(std::move(text), std::string::npos, false);
}

void InputField::SetCharacterLimit(int limit) {
    mCharacterLimit = limit < 0 ? 0 : limit;
    Replace(mText, mCaret, true);
}

Text* InputField::TextComponent() const {
    return mTextComponent.Get(Object());
}

void InputField::SetTextComponent(Text* text) {
    mTextComponent.Set(text);
    Replace(mText, mCaret, false);
}

void InputField::SetTextComponentPath(std::string path) {
    mTextComponent.SetPath(std::move(path));
    Replace(mText, mCaret, false);
}

bool InputField::IsFocused() const {
    const EventSystem* events = GetEngine().FindService<EventSystem>();
    return events != nullptr && events->FocusedInput() == this;
}

void InputField::ActivateInputField() {
    if (IsInteractable()) {
        GetEngine().Service<EventSystem>().SetFocusedInput(this);
    }
}

void InputField::DeactivateInputField() {
    if (IsFocused()) {
        GetEngine().Service<EventSystem>().SetFocusedInput(nullptr);
    }
}

void InputField::InsertText(std::string_view utf8) {
    std::string typed;
    for (char c : utf8) {
        // The cast matters where char is signed: bytes of multi-byte characters would be negative
        // there and be dropped as control characters.
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) {
            typed += c;
        }
    }
    // Cuts the typed part rather than leaving it to Replace, which would drop the tail of the
    // existing text when inserting in the middle. With limit 10 and 8 characters present, "abc"
    // goes in as "ab". The comparison keeps the unsigned subtraction from wrapping.
    if (mCharacterLimit > 0) {
        const size_t have = Utf8::Length(mText);
        const size_t room = have >= static_cast<size_t>(mCharacterLimit) ? 0 : mCharacterLimit - have;
        typed.resize(Utf8::PrefixBytes(typed, room));
    }
    if (typed.empty()) {
        return;
    }
    std::string text = mText;
    text.insert(mCaret, typed);
    mBlinkStart = GetEngine().GetClock().RealTime();
    Replace(std::move(text), mCaret + typed.size(), true);
}

void InputField::DeleteBackward() {
    if (mCaret == 0) {
        return;
    }
    // Steps back a whole character, not a byte: in "aé" (3 bytes) with the caret at 3, start is 1
    // and two bytes go.
    const size_t start = Utf8::CharacterStart(mText, mCaret - 1);
    std::string text = mText;
    text.erase(start, mCaret - start);
    mBlinkStart = GetEngine().GetClock().RealTime();
    Replace(std::move(text), start, true);
}

size_t InputField::CaretPosition() const {
    return Utf8::Length(std::string_view(mText).substr(0, mCaret));
}

void InputField::OnPointerClick(const PointerEventData& /*data*/) {
    ActivateInputField();
}

void InputField::OnFocusGained() {
    MoveTextEnd();
    mBlinkStart = GetEngine().GetClock().RealTime();
}

void InputField::OnFocusLost() {
    mOnEndEdit.Invoke(mText);
}

// Takes the text by value because callers pass mText itself. The limit is applied before the
// comparison, so a text that is cut back to the current one raises no event. The display is
// refreshed even when nothing changed, which a newly set text component relies on, and listeners
// run last, once text, caret and display agree.
void InputField::Replace(std::string text, size_t caret, bool notify) {
    if (mCharacterLimit > 0) {
        text.resize(Utf8::PrefixBytes(text, static_cast<size_t>(mCharacterLimit)));
    }
    const bool changed = text != mText;
    mText = std::move(text);
    mCaret = Utf8::CharacterStart(mText, caret);
    if (Text* shown = TextComponent()) {
        // What the player typed is shown as typed, never read as tags, on the field's one line.
        shown->SetRichText(false);
        shown->SetWrap(false);
        shown->SetText(mText);
    }
    if (changed && notify) {
        mOnValueChanged.Invoke(mText);
    }
}

int InputField::DrawSortingOrder() const {
    return Graphic::CanvasSortingOrder(Object()).value_or(0);
}

void InputField::BuildDraw(UiDrawList& list) const {
    const Text* shown = TextComponent();
    if (!IsFocused() || shown == nullptr || !shown->IsActiveAndEnabled() ||
        !Graphic::CanvasSortingOrder(shown->Object())) {
        return;
    }
    const double since = GetEngine().GetClock().RealTime() - mBlinkStart;
    // One blink lasts 1 second: 0.3 s after an edit the caret shows, at 0.7 s it is hidden, at 1.2
    // s it shows again.
    if (std::fmod(std::max(since, 0.0), 2.0 * kCaretBlink) >= kCaretBlink) {
        return;
    }
    Color color = shown->GetColor();
    color.a *= CanvasGroup::GroupAlpha(shown->Object());
    // Font size 50 gives a width of 3 units; size 20 would give 1.2 and is raised to 2.
    const std::optional<Rect> caret = shown->CaretRect(
        mCaret, std::max(kMinCaretWidth, kCaretWidth * static_cast<float>(shown->FontSize())));
    if (!caret || color.a <= 0.0f) {
        return;
    }
    const UiTransform toScreen = Graphic::ScreenTransform(shown->GetRectTransform());
    const int clips = Graphic::PushScrollClips(shown->Object(), list);
    list.AddQuad({toScreen.Apply(caret->Min()), toScreen.Apply({caret->x, caret->YMax()}),
                  toScreen.Apply(caret->Max()), toScreen.Apply({caret->XMax(), caret->y})},
                 {0, 0}, {1, 1}, color, nullptr);
    // Pops exactly as many clips as were pushed, so later drawing is not cut by this field's
    // scroll views.
    for (int i = 0; i < clips; ++i) {
        list.PopClip();
    }
}

} // namespace engine
