#pragma once
// The base of every control and of every surface controls are placed on.
//
// A control is a Qt widget with a window handle in the window layer's table;
// its messages run through the handle's procedure chain (so subclassing
// works on it) and end in the runtime's procedure, which turns them into the
// control's events. Positions and sizes of a control are in the scale of the
// surface it is placed on (its container): twips on a form unless the form's
// ScaleMode says otherwise, twips inside a Frame, the surface's own scale
// inside a picture box or user control.
//
// Qt-free: the Qt side for other platform layers is in Host.h.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/forms/Constants.h"
#include "platform/forms/Font.h"
#include "platform/vb/Event.h"
#include "platform/win/Types.h"

class QWidget;
class QSize;

namespace forms {

class Control;
class Form;
class UserControl;
namespace detail {
void CopyControl(Control& to, const Control& from);
}  // namespace detail

// ---- the scale of a surface ----------------------------------------------------------
// ScaleMode and the user scale (ScaleLeft/Top/Width/Height) of a form, user
// control or picture box: what its children's positions and its own drawing
// coordinates are measured in.
class ScaleSpace {
public:
    int16_t ScaleMode() const { return mode_; }
    // A mode other than vbUser resets ScaleLeft/ScaleTop to 0.
    void ScaleMode(int16_t mode);
    // Client size in the scale's units.
    float ScaleWidth() const;
    float ScaleHeight() const;
    float ScaleLeft() const { return left_; }
    float ScaleTop() const { return top_; }
    // Setting any of these makes the scale a user scale.
    void ScaleWidth(float w);
    void ScaleHeight(float h);
    void ScaleLeft(float l);
    void ScaleTop(float t);
    // Scale x1, y1, x2, y2: the client's top-left corner is (x1, y1), its
    // bottom-right (x2, y2). Without arguments: back to twips.
    void Scale(float x1, float y1, float x2, float y2);
    void Scale();

    // Conversions between the scale and client pixels (positions include the origin).
    float PixelsToX(float px) const;
    float PixelsToY(float px) const;
    float XToPixels(float x) const;
    float YToPixels(float y) const;
    float PixelsToWidth(float px) const;
    float PixelsToHeight(float px) const;
    float WidthToPixels(float w) const;
    float HeightToPixels(float h) const;

    // ScaleX / ScaleY: a width or height from one mode's units to another's
    // (vbUser means this surface's user scale).
    float ScaleX(float value, int16_t fromMode, int16_t toMode) const;
    float ScaleY(float value, int16_t fromMode, int16_t toMode) const;

protected:
    explicit ScaleSpace(int16_t mode) : mode_(mode) {}
    virtual ~ScaleSpace() = default;
    // The client area in pixels.
    virtual int ClientPixelWidth() const = 0;
    virtual int ClientPixelHeight() const = 0;

private:
    float UnitsPerPixelX() const;
    float UnitsPerPixelY() const;
    int16_t mode_;
    float left_ = 0;
    float top_ = 0;
    float userWidth_ = 0;   // user scale: units across the client width
    float userHeight_ = 0;  // user scale: units down the client height
};

// Units per pixel of a fixed ScaleMode (not vbUser).
float UnitsPerPixel(int16_t mode);

// ---- what controls are placed on -----------------------------------------------------------
class ControlContainer {
public:
    virtual ~ControlContainer();
    ControlContainer(const ControlContainer&) = delete;
    ControlContainer& operator=(const ControlContainer&) = delete;

    // The form this surface belongs to (nullptr for a user control that is
    // not placed on a form).
    virtual Form* ParentForm() const = 0;
    // What a new control takes from its container (the ambient font, back colour).
    virtual const forms::Font& ContainerFont() const = 0;
    virtual int32_t ContainerBackColor() const = 0;
    virtual int32_t ContainerForeColor() const = 0;
    // The surface's window handle.
    virtual win::HWND ContainerHandle() const = 0;

    // Conversions of children's positions and sizes.
    virtual float ChildXToPixels(float x) const = 0;
    virtual float ChildYToPixels(float y) const = 0;
    virtual float ChildPixelsToX(float px) const = 0;
    virtual float ChildPixelsToY(float px) const = 0;
    virtual float ChildWidthToPixels(float w) const = 0;
    virtual float ChildHeightToPixels(float h) const = 0;
    virtual float ChildPixelsToWidth(float px) const = 0;
    virtual float ChildPixelsToHeight(float px) const = 0;

    // The controls placed directly on this surface, in placing order.
    const std::vector<Control*>& Children() const { return children_; }

    // For the runtime: the widget children go into.
    virtual QWidget* Surface() const = 0;
    void AddChild(Control* c);
    void RemoveChild(Control* c);

protected:
    ControlContainer() = default;
    // Called each time a control is placed on this surface.
    virtual void ChildPlaced() {}

private:
    std::vector<Control*> children_;
};

// A surface whose children are placed in its own scale: a form, a picture
// box, a user control.
class ScaledContainer : public ControlContainer, public ScaleSpace {
public:
    float ChildXToPixels(float x) const override { return XToPixels(x); }
    float ChildYToPixels(float y) const override { return YToPixels(y); }
    float ChildPixelsToX(float px) const override { return PixelsToX(px); }
    float ChildPixelsToY(float px) const override { return PixelsToY(px); }
    float ChildWidthToPixels(float w) const override { return WidthToPixels(w); }
    float ChildHeightToPixels(float h) const override { return HeightToPixels(h); }
    float ChildPixelsToWidth(float px) const override { return PixelsToWidth(px); }
    float ChildPixelsToHeight(float px) const override { return PixelsToHeight(px); }

protected:
    explicit ScaledContainer(int16_t mode) : ScaleSpace(mode) {}
};

// ---- controls ---------------------------------------------------------------------------------
class Control {
public:
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    const std::string& Name() const { return name_; }
    // The index within its control array; -1 when the control is in none.
    int16_t Index() const { return index_; }
    const std::string& Tag() const { return tag_; }
    void Tag(std::string tag) { tag_ = std::move(tag); }

    win::HWND hWnd() const { return hWnd_; }

    // Position and size in the container's scale.
    float Left() const;
    float Top() const;
    float Width() const;
    float Height() const;
    void Left(float v);
    void Top(float v);
    void Width(float v);
    void Height(float v);
    void Move(float left, std::optional<float> top = {}, std::optional<float> width = {},
              std::optional<float> height = {});
    // The outer size in pixels, whatever the container's scale (a control
    // that forces its own height uses this from its Resize).
    void ResizePixels(int width, int height);

    bool Visible() const { return visible_; }
    void Visible(bool v);
    bool Enabled() const { return enabled_; }
    void Enabled(bool v);
    // Raises error 5 when the control (or a surface it is on) is hidden or disabled.
    void SetFocus();
    // Whether this control (or, for a user control, one of its constituents) has the focus.
    bool HasFocus() const;
    // Whether the user types or picks a value here: where a form puts the
    // focus when it opens. Buttons, pictures, labels and frames are not.
    virtual bool InputField() const { return false; }
    // Enter goes to the form's default button before any handler of a
    // control sees it, unless the control is one whose handlers move the
    // focus on with Enter although the form has a default button: that one
    // hears Enter first, and the button gets the Enter its KeyDown and
    // KeyPress leave.
    bool EnterBeforeDefault() const { return enterBeforeDefault_; }
    void EnterBeforeDefault(bool on) { enterBeforeDefault_ = on; }
    void ZOrder(int16_t position = vbBringToFront);
    // Repaints now.
    virtual void Refresh();

    // OLE colours (system colours resolved when drawn).
    int32_t BackColor() const { return backColor_; }
    void BackColor(int32_t color);
    int32_t ForeColor() const { return foreColor_; }
    void ForeColor(int32_t color);

    // The control's own font object; changing a member shows at once.
    forms::Font& Font() { return font_; }
    const forms::Font& Font() const { return font_; }
    void Font(const forms::Font& f) { font_ = f; }

    int16_t MousePointer() const { return mousePointer_; }
    void MousePointer(int16_t pointer);
    // The pointer for vbCustom: a cursor of the window layer.
    void MouseIcon(win::HCURSOR cursor);
    const std::string& ToolTipText() const { return toolTip_; }
    void ToolTipText(std::string text);

    // The surface the control is placed on. Setting it moves the control
    // onto another surface (keeping its pixel position), as the Container
    // property does.
    ControlContainer* Container() const { return container_; }
    void Container(ControlContainer& newContainer);
    // The form the control is on (nullptr when none).
    Form* Parent() const;

protected:
    Control(ControlContainer& container, std::string name, int16_t index);

    // Gives the control its widget (owned by the control from now on) and a
    // window handle. Owner-drawn widgets get WM_PAINT; native ones paint
    // themselves.
    // With `frame`, the frame is what is placed on the container and holds
    // the window widget inside its border.
    void Attach(QWidget* widget, bool ownerDrawn, const std::string& className, QWidget* frame = nullptr);
    // The widget holding the window handle (inside the border, if any).
    QWidget* WindowWidget() const;
    QWidget* Widget() const;
    bool Attached() const { return hWnd_ != 0; }

    // The end of the window's procedure chain: turns messages into the
    // hooks below and passes the rest to DefWindowProcA.
    virtual win::LRESULT WindowProc(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam);

    // Hooks the runtime calls; each kind of control raises its events from them.
    virtual void OnKeyDown(int16_t& KeyCode, int16_t Shift) {}
    virtual void OnKeyPress(int16_t& KeyAscii) {}
    virtual void OnKeyUp(int16_t& KeyCode, int16_t Shift) {}
    virtual void OnMouseDown(int16_t Button, int16_t Shift, float X, float Y) {}
    virtual void OnMouseMove(int16_t Button, int16_t Shift, float X, float Y) {}
    virtual void OnMouseUp(int16_t Button, int16_t Shift, float X, float Y) {}
    virtual void OnClick() {}
    virtual void OnDblClick() {}
    virtual void OnGotFocus() {}
    virtual void OnLostFocus() {}
    virtual void OnPaint() {}
    virtual void OnResize() {}
    // Whether a press and release inside make Click (surfaces, labels,
    // images, frames); buttons and lists raise Click from their own signals.
    virtual bool ClickFromMouse() const { return false; }
    // Mouse coordinates in the units the control's mouse events use.
    virtual float MouseX(int px) const;
    virtual float MouseY(int py) const;

    // The font, colours or pointer changed: show it.
    virtual void ApplyFont();
    virtual void ApplyColors();
    // Copies what a new element of a control array takes from element 0.
    virtual void CopyFrom(const Control& source);

    // Whether the control takes Enter itself, before the form's default
    // button (a focused button does; a multi-line text box does not).
    virtual bool TakesEnter() const { return false; }
    // A typed character the control's native handling may take (MaxLength).
    virtual bool AcceptsTyped(int16_t KeyAscii) const { return true; }
    // KeyPress changed the typed character: type this one instead.
    virtual void TypeInstead(int16_t KeyAscii) {}

    // For a control drawn inside a border: the outer widget that is placed
    // and sized (set by Attach's frame argument), and the border width.
    void BorderWidth(int pixels);

    // Raises KeyDown / KeyPress through the form's key preview first.
    // Returns false when the key was swallowed (set to 0).
    bool RouteKeyDown(int16_t& keyCode, int16_t shift);
    bool RouteKeyPress(int16_t& keyAscii);
    bool RouteKeyUp(int16_t& keyCode, int16_t shift);

    friend void detail::CopyControl(Control& to, const Control& from);
    friend class ControlContainer;
    friend class Form;
    friend class UserControl;

private:
    struct Impl;
    win::LRESULT Dispatch(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam);
    win::LRESULT OnMouseMessage(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam);
    win::LRESULT OnKeyMessage(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam);
    void ApplyPointer();
    void AnnounceHiddenResize(const QSize& before);

    ControlContainer* container_;
    std::string name_;
    int16_t index_;
    std::string tag_;
    win::HWND hWnd_ = 0;
    win::LONG procId_ = 0;
    bool visible_ = true;
    bool enabled_ = true;
    bool enterBeforeDefault_ = false;
    int32_t backColor_ = vbButtonFace;
    int32_t foreColor_ = vbButtonText;
    forms::Font font_;
    int16_t mousePointer_ = vbDefault;
    win::HCURSOR mouseIcon_ = 0;
    std::string toolTip_;
    bool pressed_ = false;  // a press inside, waiting for its release (Click)
    std::unique_ptr<Impl> impl_;
};

// A standard control: raises its events to the form's handlers.
class StandardControl : public Control {
public:
    vb::Event<> Click;
    vb::Event<> DblClick;
    vb::Event<int16_t&, int16_t> KeyDown;  // KeyCode (by reference), Shift
    vb::Event<int16_t&> KeyPress;          // KeyAscii (by reference)
    vb::Event<int16_t&, int16_t> KeyUp;
    vb::Event<> GotFocus;
    vb::Event<> LostFocus;
    vb::Event<int16_t, int16_t, float, float> MouseDown;  // Button, Shift, X, Y
    vb::Event<int16_t, int16_t, float, float> MouseMove;
    vb::Event<int16_t, int16_t, float, float> MouseUp;

protected:
    using Control::Control;
    void OnKeyDown(int16_t& KeyCode, int16_t Shift) override { KeyDown(KeyCode, Shift); }
    void OnKeyPress(int16_t& KeyAscii) override { KeyPress(KeyAscii); }
    void OnKeyUp(int16_t& KeyCode, int16_t Shift) override { KeyUp(KeyCode, Shift); }
    void OnMouseDown(int16_t b, int16_t s, float x, float y) override { MouseDown(b, s, x, y); }
    void OnMouseMove(int16_t b, int16_t s, float x, float y) override { MouseMove(b, s, x, y); }
    void OnMouseUp(int16_t b, int16_t s, float x, float y) override { MouseUp(b, s, x, y); }
    void OnClick() override { Click(); }
    void OnDblClick() override { DblClick(); }
    void OnGotFocus() override { GotFocus(); }
    void OnLostFocus() override { LostFocus(); }
};

}  // namespace forms
