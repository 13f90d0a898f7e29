#pragma once

#include "engine/core/ObjectRef.h"
#include "engine/render/UiDrawable.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

#include <string>
#include <string_view>

namespace engine {

class UiFieldReader;

class Text;

/// A one-line text entry. A tap focuses it; typed text (EventSystem::TypeText, fed by the window layer)
/// goes in at the caret; Return, a press elsewhere or disabling ends the edit (OnEndEdit). The text is
/// UTF-8; the character limit counts characters (code points), 0 meaning none. The text component, when
/// set, shows the current text; while focused a caret blinks after the text before it (on real time, so
/// a paused game still shows it).
class InputField : public ComponentOf<InputField, Selectable>,
                   public IPointerClickHandler,
                   public UiDrawable {
public:
    /// Seconds the caret shows, and then hides, in each blink.
    static constexpr double kCaretBlink = 0.5;
    /// Width of the caret as a fraction of the text's font size, so that it stays visible (a framebuffer
    /// pixel or more) on small windows, and at least kMinCaretWidth local units.
    static constexpr float kCaretWidth = 0.06f;
    static constexpr float kMinCaretWidth = 2.0f;

    InputField() = default;
    InputField(const InputField& other);

    void OnEnable() override;
    void OnDisable() override;

    const std::string& GetText() const { return mText; }
    /// Replaces the text (cut to the limit); raises OnValueChanged when it changed.
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);
    int CharacterLimit() const { return mCharacterLimit; }
    /// Negative limits count as none; a shorter limit cuts the text at once.
    void SetCharacterLimit(int limit);
    UiEvent<const std::string&>& OnValueChanged() { return mOnValueChanged; }
    UiEvent<const std::string&>& OnEndEdit() { return mOnEndEdit; }

    Text* TextComponent() const;
    void SetTextComponent(Text* text);
    void SetTextComponentPath(std::string path);

    /// True while typed text comes to this field.
    bool IsFocused() const;
    void ActivateInputField();
    /// Ends the edit if focused (OnEndEdit runs).
    void DeactivateInputField();

    /// Inserts typed text at the caret, dropping control characters and what exceeds the limit.
    void InsertText(std::string_view utf8);
    /// Removes the character before the caret.
    void DeleteBackward();
    /// Caret position in characters from the start.
    size_t CaretPosition() const;
    void MoveTextEnd() { mCaret = mText.size(); }

    void OnPointerClick(const PointerEventData& data) override;

    const Component& DrawnComponent() const override { return *this; }
    int DrawSortingOrder() const override;
    /// The caret, over the text component's rectangle, while focused and in the shown half of a blink.
    void BuildDraw(UiDrawList& list) const override;

private:
    friend class UiFieldReader; // scene-file fields, set before the component has an object
    friend class EventSystem;
    void OnFocusGained();
    void OnFocusLost();
    void Replace(std::string text, size_t caret, bool notify);

    std::string mText;
    int mCharacterLimit = 0;
    size_t mCaret = 0;        // byte offset, always at a character boundary
    double mBlinkStart = 0.0; // real time of the last focus or edit: the caret shows at once after either
    ObjectRef<Text> mTextComponent;
    UiEvent<const std::string&> mOnValueChanged;
    UiEvent<const std::string&> mOnEndEdit;
};

} // namespace engine
