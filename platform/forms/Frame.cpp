/*
 * Builds the frame control on a Qt group box. The constructor creates the box, attaches it and
 * takes the container's back colour. Caption and BorderStyle store the value first, then apply it
 * to the box only when a window widget exists.
 */
#include "platform/forms/Frame.h"

#include <QGroupBox>

#include "platform/forms/Host.h"
#include "platform/forms/detail/Internal.h"

namespace forms {

Frame::Frame(ControlContainer& container, std::string name, int16_t index)
    : StandardControl(container, std::move(name), index) {
    auto* g = new QGroupBox;
    // Without auto-fill the group box would not paint the Window colour that ApplyColors sets, and
    // the container's background would show through.
    g->setAutoFillBackground(true);
    Attach(g, false, "ThunderFrame");
    BackColor(container.ContainerBackColor());
}

void Frame::Caption(const std::string& caption) {
    caption_ = caption;
    if (auto* g = static_cast<QGroupBox*>(WindowWidget())) g->setTitle(QString::fromStdString(caption));
}

void Frame::BorderStyle(int16_t style) {
    borderStyle_ = style;
    // A flat group box draws no frame, so only vbBorderNone hides the border. Every other style
    // keeps it framed.
    if (auto* g = static_cast<QGroupBox*>(WindowWidget())) g->setFlat(style == vbBorderNone);
}

QWidget* Frame::Surface() const { return WindowWidget(); }

void Frame::ApplyFont() { Control::ApplyFont(); }

void Frame::ApplyColors() {
    QWidget* w = WindowWidget();
    if (!w) return;
    detail::SetColours(w, {QPalette::Window}, BackColor(), {QPalette::WindowText}, ForeColor());
}

void Frame::CopyFrom(const Control& source) {
    Control::CopyFrom(source);
    // The source must itself be a Frame, because it is cast without a check.
    Caption(static_cast<const Frame&>(source).caption_);
}

}  // namespace forms
