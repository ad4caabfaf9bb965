// Text boxes: a one-line editor or a multi-line one. The system's code sees
// lines ending in CR LF and counts positions in those terms; the editor
// keeps plain line feeds.
#include "platform/forms/TextBox.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <algorithm>

#include "platform/forms/Host.h"
#include "platform/forms/detail/Internal.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/win/Window.h"

namespace forms {

struct TextBox::Impl {
    QLineEdit* line = nullptr;
    QPlainTextEdit* multi = nullptr;
    bool settingText = false;
};

namespace {

QString ToEditor(const std::string& s) {
    QString q = QString::fromStdString(s);
    q.replace("\r\n", "\n");
    return q;
}

// Editor position (LF counted once) -> text position (CR LF counted twice).
int32_t ToTextPos(const QString& editor, int pos) { return static_cast<int32_t>(pos + editor.left(pos).count('\n')); }

// Text position -> editor position, clamped to the text.
int ToEditorPos(const QString& editor, int32_t pos) {
    int32_t seen = 0;
    for (int i = 0; i < editor.size(); ++i) {
        const int32_t step = editor[i] == '\n' ? 2 : 1;
        if (seen + step > pos) return i;
        seen += step;
    }
    return static_cast<int>(editor.size());
}

}  // namespace

TextBox::TextBox(ControlContainer& container, std::string name, int16_t index, Lines lines)
    : StandardControl(container, std::move(name), index), lines_(lines), impl_(std::make_shared<Impl>()) {
    QWidget* w = nullptr;
    if (lines == Lines::Multi) {
        impl_->multi = new QPlainTextEdit;
        impl_->multi->setTabChangesFocus(true);
        impl_->multi->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        impl_->multi->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        QObject::connect(impl_->multi, &QPlainTextEdit::textChanged, [this] {
            if (!impl_->settingText) detail::Guarded("Change", [this] { Change(); });
        });
        w = impl_->multi;
    } else {
        impl_->line = new QLineEdit;
        QObject::connect(impl_->line, &QLineEdit::textChanged, [this] {
            if (!impl_->settingText) detail::Guarded("Change", [this] { Change(); });
        });
        w = impl_->line;
    }
    Attach(w, false, "ThunderTextBox");
    BackColor(vbWindowBackground);
    ForeColor(vbWindowText);
}

std::unique_ptr<TextBox> TextBox::MakeLike(const TextBox& source, std::string name, int16_t index) {
    return std::make_unique<TextBox>(*source.Container(), std::move(name), index, source.lines_);
}

std::string TextBox::Text() const {
    if (impl_->line) return impl_->line->text().toStdString();
    if (!impl_->multi) return {};
    QString q = impl_->multi->toPlainText();
    q.replace("\n", "\r\n");
    return q.toStdString();
}

void TextBox::Text(const std::string& text) {
    if (text == Text()) return;
    {
        impl_->settingText = true;
        if (impl_->line) impl_->line->setText(QString::fromStdString(text));
        if (impl_->multi) impl_->multi->setPlainText(ToEditor(text));
        impl_->settingText = false;
    }
    Change();
}

void TextBox::MaxLength(int32_t characters) {
    maxLength_ = std::max<int32_t>(0, characters);
    // The one-line editor keeps longer text it already has only up to the
    // limit, so the limit is checked on typing instead.
}

bool TextBox::AcceptsTyped(int16_t keyAscii) const {
    if (maxLength_ <= 0 || keyAscii < 32) return true;
    const int32_t length = static_cast<int32_t>(QString::fromStdString(Text()).size());
    return length - SelLength() < maxLength_;
}

void TextBox::TypeInstead(int16_t keyAscii) {
    if (locked_) return;
    const QString ch = keyAscii == 13 || keyAscii == 10 ? QString("\n") : QString(detail::AnsiChar(keyAscii));
    if (impl_->line && keyAscii >= 32) impl_->line->insert(ch);
    if (impl_->multi) impl_->multi->insertPlainText(ch);
}

void TextBox::PasswordChar(const std::string& mask) {
    passwordChar_ = mask;
    if (impl_->line) impl_->line->setEchoMode(mask.empty() ? QLineEdit::Normal : QLineEdit::Password);
}

void TextBox::Locked(bool on) {
    locked_ = on;
    if (impl_->line) impl_->line->setReadOnly(on);
    if (impl_->multi) impl_->multi->setReadOnly(on);
}

void TextBox::Alignment(int16_t alignment) {
    alignment_ = alignment;
    const Qt::Alignment a = alignment == vbRightJustify ? Qt::AlignRight
                            : alignment == vbCenter     ? Qt::AlignHCenter
                                                        : Qt::AlignLeft;
    if (impl_->line) impl_->line->setAlignment(a | Qt::AlignVCenter);
}

void TextBox::BorderStyle(int16_t style) {
    borderStyle_ = style;
    if (impl_->line) impl_->line->setFrame(style != vbBorderNone);
    if (impl_->multi)
        impl_->multi->setFrameStyle(style == vbBorderNone ? QFrame::NoFrame : QFrame::StyledPanel | QFrame::Sunken);
}

void TextBox::ScrollBars(int16_t bars) {
    scrollBars_ = bars;
    if (!impl_->multi) return;
    impl_->multi->setVerticalScrollBarPolicy(bars & vbVertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    impl_->multi->setHorizontalScrollBarPolicy(bars & vbHorizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    impl_->multi->setLineWrapMode(bars & vbHorizontal ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
}

// ---- selection ------------------------------------------------------------------------------------

int32_t TextBox::SelStart() const {
    if (impl_->line) {
        return impl_->line->hasSelectedText() ? impl_->line->selectionStart() : impl_->line->cursorPosition();
    }
    const QTextCursor c = impl_->multi->textCursor();
    return ToTextPos(impl_->multi->toPlainText(), c.selectionStart());
}

int32_t TextBox::SelLength() const {
    if (impl_->line) return impl_->line->selectedText().size();
    const QTextCursor c = impl_->multi->textCursor();
    const QString all = impl_->multi->toPlainText();
    return ToTextPos(all, c.selectionEnd()) - ToTextPos(all, c.selectionStart());
}

std::string TextBox::SelText() const {
    const std::string all = Text();
    const QString q = QString::fromStdString(all);
    return q.mid(SelStart(), SelLength()).toStdString();
}

void TextBox::SelStart(int32_t start) {
    if (start < 0) vb::Raise(vb::err::InvalidPropertyValue, Name());
    if (impl_->line) {
        impl_->line->setCursorPosition(std::min<int32_t>(start, impl_->line->text().size()));
        return;
    }
    QTextCursor c = impl_->multi->textCursor();
    c.setPosition(ToEditorPos(impl_->multi->toPlainText(), start));
    impl_->multi->setTextCursor(c);
}

void TextBox::SelLength(int32_t length) {
    if (length < 0) vb::Raise(vb::err::InvalidPropertyValue, Name());
    const int32_t start = SelStart();
    if (impl_->line) {
        const int32_t size = impl_->line->text().size();
        impl_->line->setSelection(start, std::min(length, size - start));
        return;
    }
    const QString all = impl_->multi->toPlainText();
    QTextCursor c = impl_->multi->textCursor();
    c.setPosition(ToEditorPos(all, start));
    c.setPosition(ToEditorPos(all, start + length), QTextCursor::KeepAnchor);
    impl_->multi->setTextCursor(c);
}

void TextBox::SelText(const std::string& text) {
    if (impl_->line) impl_->line->insert(QString::fromStdString(text));
    if (impl_->multi) impl_->multi->insertPlainText(ToEditor(text));
}

// ---- edit-control messages -------------------------------------------------------------------

namespace {

constexpr int kEditBorder = 2;  // the sunken edge on each side
constexpr int kEditMargin = 1;  // the edit control's own margin on each side

// Greedy word wrap of one paragraph: blanks stay at the end of the line they
// follow, a word wider than the line is broken where the line is full.
void WrapParagraph(const QString& text, const QFontMetrics& fm, int width, std::vector<QString>& out) {
    if (text.isEmpty()) {
        out.push_back({});
        return;
    }
    int start = 0;
    while (start < text.size()) {
        int end = start;     // one past the last character that fits
        int lastBreak = -1;  // one past the last blank run that fits
        while (end < text.size()) {
            if (text[end] == ' ') {
                while (end < text.size() && text[end] == ' ') ++end;
                lastBreak = end;
                continue;
            }
            if (fm.horizontalAdvance(text.mid(start, end + 1 - start)) > width) break;
            ++end;
        }
        if (end >= text.size()) {
            out.push_back(text.mid(start));
            return;
        }
        int cut = lastBreak > start ? lastBreak : std::max(end, start + 1);
        out.push_back(text.mid(start, cut - start));
        start = cut;
    }
}

}  // namespace

std::vector<std::string> TextBox::DisplayLines() const {
    std::vector<std::string> lines;
    if (!impl_->multi) {
        lines.push_back(Text());
        return lines;
    }
    const QFontMetrics fm(QFontOf(Font()));
    const int border = borderStyle_ == vbBorderNone ? 0 : kEditBorder;
    const int width = std::max(1, Widget()->width() - 2 * (border + kEditMargin));
    std::vector<QString> wrapped;
    for (const QString& paragraph : impl_->multi->toPlainText().split('\n'))
        WrapParagraph(paragraph, fm, width, wrapped);
    for (const QString& w : wrapped) lines.push_back(w.toStdString());
    return lines;
}

win::LRESULT TextBox::WindowProc(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam) {
    if (msg == win::EM_GETLINECOUNT) return static_cast<win::LRESULT>(DisplayLines().size());
    if (msg == win::EM_GETLINE) {
        auto* buffer = win::PointerFromLParam<std::string>(lParam);
        const std::vector<std::string> lines = DisplayLines();
        if (!buffer || buffer->size() < 2 || wParam < 0 || static_cast<size_t>(wParam) >= lines.size()) return 0;
        const size_t room = static_cast<unsigned char>((*buffer)[0]) | static_cast<unsigned char>((*buffer)[1]) << 8;
        const std::string ansi = vb::ToAnsi(lines[static_cast<size_t>(wParam)]);
        const size_t n = std::min({ansi.size(), room, buffer->size()});
        buffer->replace(0, n, ansi, 0, n);
        return static_cast<win::LRESULT>(n);
    }
    return Control::WindowProc(msg, wParam, lParam);
}

void TextBox::ApplyFont() { Control::ApplyFont(); }

void TextBox::ApplyColors() {
    QWidget* w = WindowWidget();
    if (!w) return;
    detail::SetColours(w, {QPalette::Base}, BackColor(), {QPalette::Text}, ForeColor());
}

void TextBox::CopyFrom(const Control& source) {
    const auto& s = static_cast<const TextBox&>(source);
    Control::CopyFrom(source);
    MaxLength(s.maxLength_);
    PasswordChar(s.passwordChar_);
    Locked(s.locked_);
    Alignment(s.alignment_);
    BorderStyle(s.borderStyle_);
    ScrollBars(s.scrollBars_);
    Text(s.Text());
}

}  // namespace forms
