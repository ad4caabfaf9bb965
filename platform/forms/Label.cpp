// Labels: a native text widget; the access-letter marks are taken out here
// so "&&" shows one ampersand and UseMnemonic off shows the text as typed.
#include "platform/forms/Label.h"

#include <QLabel>

#include "platform/forms/Host.h"
#include "platform/forms/detail/Internal.h"

namespace forms {
namespace {

QLabel* Q(QWidget* w) { return static_cast<QLabel*>(w); }

// "&&" -> "&", a single "&" dropped (it marks the access letter).
std::string WithoutMarks(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '&') {
            // A doubled mark keeps one '&' and skips its partner, so "a&&b&c" becomes "a&bc"; a
            // lone trailing '&' is dropped as well.
            if (i + 1 < s.size() && s[i + 1] == '&') {
                out += '&';
                ++i;
            }
            continue;
        }
        out += s[i];
    }
    return out;
}

}  // namespace

Label::Label(ControlContainer& container, std::string name, int16_t index)
    : StandardControl(container, std::move(name), index) {
    auto* label = new QLabel;
    // Plain text, so a caption that looks like rich-text markup is shown literally.
    label->setTextFormat(Qt::PlainText);
    label->setAutoFillBackground(true);
    Attach(label, false, "ThunderLabel");
    BackColor(container.ContainerBackColor());
    ForeColor(vbButtonText);
    ShowText();
}

void Label::Caption(const std::string& caption) {
    caption_ = caption;
    ShowText();
}

void Label::ShowText() {
    QLabel* l = Q(WindowWidget());
    if (!l) return;
    // With UseMnemonic off, caption_ is shown exactly as stored, single '&' included; either way
    // the label is then refit to the new text.
    const std::string shown = useMnemonic_ ? WithoutMarks(caption_) : caption_;
    l->setText(QString::fromStdString(shown));
    FitToText();
}

void Label::FitToText() {
    QLabel* l = Q(WindowWidget());
    // Resizing happens only with AutoSize on and a widget attached; with AutoSize off, the size
    // the label was given stays.
    if (!l || !autoSize_) return;
    // Wrapped text keeps the current width and takes the height the text needs at that width;
    // unwrapped text takes its one-line size hint, width included.
    if (wordWrap_)
        l->resize(l->width(), l->heightForWidth(l->width()));
    else
        l->resize(l->sizeHint());
}

void Label::Alignment(int16_t alignment) {
    alignment_ = alignment;
    Qt::Alignment a = Qt::AlignTop;
    // Every label is top-aligned; any alignment value other than right or center falls back to
    // left.
    a |= alignment == vbRightJustify ? Qt::AlignRight : alignment == vbCenter ? Qt::AlignHCenter : Qt::AlignLeft;
    if (QLabel* l = Q(WindowWidget())) l->setAlignment(a);
}

void Label::AutoSize(bool on) {
    autoSize_ = on;
    FitToText();
}

void Label::WordWrap(bool on) {
    wordWrap_ = on;
    if (QLabel* l = Q(WindowWidget())) l->setWordWrap(on);
    FitToText();
}

void Label::BackStyle(int16_t style) {
    backStyle_ = style;
    ApplyColors();
}

void Label::BorderStyle(int16_t style) {
    borderStyle_ = style;
    if (QLabel* l = Q(WindowWidget()))
        l->setFrameStyle(style == vbBorderSingle ? QFrame::Box | QFrame::Plain : QFrame::NoFrame);
    // A frame changes the room the text needs, so the label is refit.
    FitToText();
}

void Label::UseMnemonic(bool on) {
    useMnemonic_ = on;
    ShowText();
}

void Label::ApplyFont() {
    // A new font changes the text's size, so the label is refit after the base class applies it.
    Control::ApplyFont();
    FitToText();
}

void Label::ApplyColors() {
    QLabel* l = Q(WindowWidget());
    if (!l) return;
    detail::SetColours(l, {QPalette::Window}, BackColor(), {QPalette::WindowText}, ForeColor());
    // With a BackStyle other than opaque the background is not filled, so whatever lies beneath
    // the label shows through its unpainted area.
    l->setAutoFillBackground(backStyle_ == vbOpaque);
}

void Label::CopyFrom(const Control& source) {
    const auto& s = static_cast<const Label&>(source);
    // The flags are copied directly, before any setter runs, so that the setters below lay out the
    // text with the source's AutoSize, WordWrap and UseMnemonic. Caption comes last, so ShowText
    // and FitToText see every other property already copied.
    useMnemonic_ = s.useMnemonic_;
    wordWrap_ = s.wordWrap_;
    autoSize_ = s.autoSize_;
    backStyle_ = s.backStyle_;
    Control::CopyFrom(source);
    Alignment(s.alignment_);
    BorderStyle(s.borderStyle_);
    WordWrap(s.wordWrap_);
    Caption(s.caption_);
}

}  // namespace forms
