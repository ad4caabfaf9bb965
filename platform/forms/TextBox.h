#pragma once
// A text box. Setting Text in code raises Change, as typing does. KeyPress
// sees each typed character first: KeyAscii set to 0 swallows it, another
// value types that character instead.
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/Control.h"

namespace forms {

class TextBox : public StandardControl {
public:
    enum class Lines { Single, Multi };
    TextBox(ControlContainer& container, std::string name, int16_t index = -1, Lines lines = Lines::Single);

    // A new box of the same kind on the same surface (control arrays).
    static std::unique_ptr<TextBox> MakeLike(const TextBox& source, std::string name, int16_t index);

    std::string Text() const;
    void Text(const std::string& text);
    bool MultiLine() const { return lines_ == Lines::Multi; }
    // 0 = no limit; a shorter limit cuts nothing already there. What a user
    // types, pastes or drops goes in only as far as the limit.
    int32_t MaxLength() const { return maxLength_; }
    void MaxLength(int32_t characters);
    // "" shows the text; one character masks every character with it.
    const std::string& PasswordChar() const { return passwordChar_; }
    void PasswordChar(const std::string& mask);
    bool Locked() const { return locked_; }
    bool InputField() const override { return !locked_; }
    void Locked(bool on);
    int16_t Alignment() const { return alignment_; }
    void Alignment(int16_t alignment);
    int16_t BorderStyle() const { return borderStyle_; }
    void BorderStyle(int16_t style);
    // vbSBNone / vbVertical (multi-line boxes).
    int16_t ScrollBars() const { return scrollBars_; }
    void ScrollBars(int16_t bars);

    // Selection, in characters; a start past the end goes to the end.
    int32_t SelStart() const;
    void SelStart(int32_t start);
    int32_t SelLength() const;
    void SelLength(int32_t length);
    std::string SelText() const;
    void SelText(const std::string& text);

    vb::Event<> Change;

    // The lines a multi-line box shows: one per hard line break, each wrapped
    // at the client width (the box less its border and edit margins) between
    // words in the box's font, a word wider than the line broken where it
    // fills it. A one-line box has its text as its one line.
    std::vector<std::string> DisplayLines() const;

protected:
    // EM_GETLINECOUNT (the count of DisplayLines) and EM_GETLINE (wParam the
    // line index, lParam a std::string buffer whose first two bytes give its
    // size: the line in the ANSI code page is copied over the buffer's start,
    // cut to its size; the result is the count copied).
    win::LRESULT WindowProc(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam) override;
    bool AcceptsTyped(int16_t KeyAscii) const override;
    void TypeInstead(int16_t KeyAscii) override;
    void ApplyFont() override;
    void ApplyColors() override;
    void CopyFrom(const Control& source) override;

private:
    struct Impl;
    void TrimToMaxLength();
    Lines lines_;
    int32_t maxLength_ = 0;
    std::string passwordChar_;
    bool locked_ = false;
    int16_t alignment_ = vbLeftJustify;
    int16_t borderStyle_ = vbBorderSingle;
    int16_t scrollBars_ = vbSBNone;
    std::shared_ptr<Impl> impl_;
};

}  // namespace forms
