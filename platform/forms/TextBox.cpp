// Text boxes: a one-line editor or a multi-line one. The system's code sees
// lines ending in CR LF and counts positions in those terms; the editor
// keeps plain line feeds.
#include "platform/forms/TextBox.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QValidator>
#include <algorithm>

#include "platform/forms/Host.h"
#include "platform/forms/detail/Internal.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/win/Window.h"

namespace forms {

namespace {

// Where an edit turned `before` into `after`: the lengths of the head and the
// tail it left as they were. What it put in lies between them.
struct KeptEnds {
    qsizetype head;
    qsizetype tail;
};
KeptEnds KeptEndsOf(const QString& before, const QString& after) {
    const qsizetype shorter = std::min(before.size(), after.size());
    qsizetype head = 0;
    while (head < shorter && before[head] == after[head]) ++head;
    qsizetype tail = 0;
    while (tail < shorter - head && before[before.size() - 1 - tail] == after[after.size() - 1 - tail]) ++tail;
    return {head, tail};
}

// A one-line box takes what a user puts in (typed, pasted, dropped) only as
// far as its limit, and never a line break: one shows as a blank in the box,
// so it is stored as one. Text set in code is kept as it is given.
class InputRules : public QValidator {
public:
    explicit InputRules(QObject* parent) : QValidator(parent) {}

    void Accepted(const QString& text) { accepted_ = text; }
    void Limit(int32_t characters) { maxLength_ = characters; }
    void FromCode(bool on) { fromCode_ = on; }

    State validate(QString& input, int& pos) const override {
        if (fromCode_) return Acceptable;
        const auto [head, tail] = KeptEndsOf(accepted_, input);
        const QString added = input.mid(head, input.size() - head - tail);
        QString kept = added;
        kept.replace(QLatin1String("\r\n"), QLatin1String(" "));
        kept.replace(QLatin1Char('\n'), QLatin1Char(' '));
        kept.replace(QLatin1Char('\r'), QLatin1Char(' '));
        if (maxLength_ > 0) {
            const qsizetype room = std::max<qsizetype>(0, maxLength_ - (input.size() - added.size()));
            if (kept.size() > room) {
                kept.truncate(room);
                // Half of a character outside the basic plane is no character.
                if (!kept.isEmpty() && kept.back().isHighSurrogate()) kept.chop(1);
            }
        }
        if (kept != added) {
            input = input.left(head) + kept + input.right(tail);
            pos = static_cast<int>(head + kept.size());
        }
        return Acceptable;
    }

private:
    int32_t maxLength_ = 0;
    bool fromCode_ = false;
    QString accepted_;
};

// A one-line editor that keeps its caret while locked, as the system's
// read-only boxes do (Qt's hides it): Tab onto an empty locked box shows
// where the focus went.
class LineEditor : public QLineEdit {
protected:
    void paintEvent(QPaintEvent* event) override {
        QLineEdit::paintEvent(event);
        if (!isReadOnly() || !hasFocus()) return;
        QPainter painter(this);
        const QRect caret = cursorRect();
        painter.fillRect(QRect(caret.center().x(), caret.top(), 1, caret.height()), palette().color(QPalette::Text));
    }
};

// The application's style, but for the character a password box shows.
class MaskStyle : public QProxyStyle {
public:
    explicit MaskStyle(QObject* owner) { setParent(owner); }
    void Mask(QChar c) { mask_ = c; }
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_LineEdit_PasswordCharacter) return mask_.unicode();
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

private:
    QChar mask_ = QLatin1Char('*');
};

}  // namespace

struct TextBox::Impl {
    QLineEdit* line = nullptr;
    MaskStyle* mask = nullptr;
    QPlainTextEdit* multi = nullptr;
    InputRules* rules = nullptr;
    bool settingText = false;
    bool trimming = false;
    QString shown;  // the multi-line editor's text before its last edit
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
            if (impl_->trimming) return;
            if (!impl_->settingText) TrimToMaxLength();
            impl_->shown = impl_->multi->toPlainText();
            if (impl_->settingText) return;
            detail::Guarded("Change", [this] { Change(); });
        });
        w = impl_->multi;
    } else {
        impl_->line = new LineEditor;
        impl_->rules = new InputRules(impl_->line);
        impl_->line->setValidator(impl_->rules);
        QObject::connect(impl_->line, &QLineEdit::textChanged, [this](const QString& text) {
            impl_->rules->Accepted(text);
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
        if (impl_->rules) impl_->rules->FromCode(true);
        if (impl_->line) impl_->line->setText(QString::fromStdString(text));
        if (impl_->multi) impl_->multi->setPlainText(ToEditor(text));
        if (impl_->rules) impl_->rules->FromCode(false);
        impl_->settingText = false;
    }
    Change();
}

void TextBox::MaxLength(int32_t characters) {
    maxLength_ = std::max<int32_t>(0, characters);
    if (impl_->rules) impl_->rules->Limit(maxLength_);
    // The editors' own limits would cut text already there; the limit is
    // kept on what a user puts in instead (typed, pasted or dropped).
}

// A multi-line box counts a line break as two characters, as its Text does.
// What the last edit put in beyond the limit is taken out again, from its end.
void TextBox::TrimToMaxLength() {
    if (maxLength_ <= 0) return;
    QTextDocument* doc = impl_->multi->document();
    const QString all = impl_->multi->toPlainText();
    int32_t excess = static_cast<int32_t>(all.size() + all.count('\n')) - maxLength_;
    if (excess <= 0) return;
    const auto [head, tail] = KeptEndsOf(impl_->shown, all);
    const int first = static_cast<int>(head);
    const int end = static_cast<int>(all.size() - tail);
    int cut = end;
    while (cut > first && excess > 0) {
        --cut;
        excess -= all[cut] == '\n' ? 2 : 1;
    }
    if (cut > first && all[cut].isLowSurrogate()) --cut;
    impl_->trimming = true;
    QTextCursor c(doc);
    c.setPosition(cut);
    c.setPosition(end, QTextCursor::KeepAnchor);
    c.removeSelectedText();
    impl_->trimming = false;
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
    if (!impl_->line) return;
    impl_->line->setEchoMode(mask.empty() ? QLineEdit::Normal : QLineEdit::Password);
    if (mask.empty()) return;
    // The box shows the character it was given for each one typed, not the
    // style's own (a round dot, wider than most letters).
    if (!impl_->mask) {
        impl_->mask = new MaskStyle(impl_->line);
        impl_->line->setStyle(impl_->mask);
    }
    impl_->mask->Mask(detail::AnsiChar(static_cast<unsigned char>(mask.front())));
    impl_->line->update();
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
