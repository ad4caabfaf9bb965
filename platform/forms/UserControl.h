#pragma once
// The base of the program's own controls. A derived control overrides the
// UserControl_ handlers it needs, draws through hDC in pixels, and declares
// the events it raises to its owner as public vb::Event members (raising one
// runs the owner's handlers at once).
//
// Siting: after construction a control is sited once: its constituent user
// controls first, then UserControl_Initialize, then UserControl_ReadProperties
// with the saved settings (when a bag was given) or UserControl_InitProperties
// (a new control), then UserControl_Resize. Paint and Resize do not run
// before. A form sites the controls on it when it loads; a control made
// later, or one not on a form, is sited by calling Site.
#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "platform/forms/Control.h"
#include "platform/forms/PropertyBag.h"
#include "platform/gdi/Types.h"

namespace forms {

// What the container tells its controls.
class AmbientProperties {
public:
    explicit AmbientProperties(const UserControl& owner) : owner_(owner) {}
    // The container's font (a new control takes it).
    const forms::Font& Font() const;
    int32_t BackColor() const;
    int32_t ForeColor() const;
    // True while the program runs; false while the control is being designed.
    bool UserMode() const;
    // The control's name as its container knows it.
    std::string DisplayName() const;

private:
    const UserControl& owner_;
};

class UserControl : public Control, public ScaledContainer {
public:
    ~UserControl() override;

    // Initialize, then InitProperties or ReadProperties(saved); once.
    void Site(const PropertyBag* saved = nullptr);
    bool Sited() const { return sited_; }
    // Left, with all it holds, for its owner to site when it first needs it,
    // instead of being sited as its form loads (a part the user may never open).
    void SiteWhenAsked() { siteWhenAsked_ = true; }
    bool SitesWhenAsked() const { return siteWhenAsked_; }
    // Runs UserControl_Terminate once (a form's Unload ends the controls on it).
    void Terminate();
    // UserControl_WriteProperties into a new bag.
    PropertyBag SaveProperties();

    // The drawing surface: a device context of the window layer that draws
    // into the control's window image; kept for the control's life.
    gdi::HDC hDC();
    // Repaints now: the client area is cleared to BackColor and
    // UserControl_Paint runs.
    void Refresh() override;

    // The extender: what the host sees of the control (Name, Left, Top,
    // Width, Height, Visible, Tag, Container, Move, SetFocus, ZOrder).
    Control& Extender() { return *this; }
    const Control& Extender() const { return *this; }
    AmbientProperties Ambient() const { return AmbientProperties(*this); }

    // Marks a property as changed for saving.
    void PropertyChanged(const std::string& name = {});
    // The names marked since the last SaveProperties (for checks).
    const std::set<std::string>& ChangedProperties() const { return changed_; }

    int16_t BorderStyle() const { return borderStyle_; }
    void BorderStyle(int16_t style);
    // Letters that reach UserControl_AccessKeyPress with Alt (any case).
    const std::string& AccessKeys() const { return accessKeys_; }
    void AccessKeys(const std::string& keys);

    // Whether the control takes the focus at all: a panel that only shows
    // something does not, so Tab and clicks pass it by. True by default.
    bool CanGetFocus() const { return canGetFocus_; }
    void CanGetFocus(bool on);
    bool InputField() const override { return canGetFocus_ && inputField_; }

    // Design view: a control shown in a designer paints its name instead
    // of working; the program itself always runs in user mode.
    void UserMode(bool on) { userMode_ = on; }

    // The extender's focus events, raised to the host when the focus
    // enters the control or one of its constituents, and when it leaves.
    vb::Event<> GotFocus;
    vb::Event<> LostFocus;

    // ControlContainer: constituents are placed in this control's scale.
    Form* ParentForm() const override { return Parent(); }
    const forms::Font& ContainerFont() const override { return Font(); }
    int32_t ContainerBackColor() const override { return BackColor(); }
    int32_t ContainerForeColor() const override { return ForeColor(); }
    win::HWND ContainerHandle() const override { return hWnd(); }
    QWidget* Surface() const override;

protected:
    // Placed on a form, a frame, a picture box or another user control.
    UserControl(ControlContainer& container, std::string name, int16_t index = -1);

    // A control that moves between pages or choices of the window (a tab
    // strip, a menu) takes the focus but is no field to fill in.
    void InputField(bool on) { inputField_ = on; }

    virtual void UserControl_Initialize() {}
    virtual void UserControl_InitProperties() {}
    virtual void UserControl_ReadProperties(const PropertyBag& PropBag) {}
    virtual void UserControl_WriteProperties(PropertyBag& PropBag) {}
    virtual void UserControl_Paint() {}
    virtual void UserControl_Resize() {}
    virtual void UserControl_MouseDown(int16_t Button, int16_t Shift, float X, float Y) {}
    virtual void UserControl_MouseMove(int16_t Button, int16_t Shift, float X, float Y) {}
    virtual void UserControl_MouseUp(int16_t Button, int16_t Shift, float X, float Y) {}
    virtual void UserControl_Click() {}
    virtual void UserControl_DblClick() {}
    virtual void UserControl_KeyDown(int16_t& KeyCode, int16_t Shift) {}
    virtual void UserControl_KeyPress(int16_t& KeyAscii) {}
    virtual void UserControl_KeyUp(int16_t& KeyCode, int16_t Shift) {}
    virtual void UserControl_GotFocus() {}
    virtual void UserControl_LostFocus() {}
    virtual void UserControl_EnterFocus() {}
    virtual void UserControl_ExitFocus() {}
    virtual void UserControl_AccessKeyPress(int16_t KeyAscii) {}
    virtual void UserControl_Terminate() {}

    // Control hooks.
    void OnKeyDown(int16_t& KeyCode, int16_t Shift) override { UserControl_KeyDown(KeyCode, Shift); }
    void OnKeyPress(int16_t& KeyAscii) override { UserControl_KeyPress(KeyAscii); }
    void OnKeyUp(int16_t& KeyCode, int16_t Shift) override { UserControl_KeyUp(KeyCode, Shift); }
    void OnMouseDown(int16_t b, int16_t s, float x, float y) override { UserControl_MouseDown(b, s, x, y); }
    void OnMouseMove(int16_t b, int16_t s, float x, float y) override { UserControl_MouseMove(b, s, x, y); }
    void OnMouseUp(int16_t b, int16_t s, float x, float y) override { UserControl_MouseUp(b, s, x, y); }
    void OnClick() override { UserControl_Click(); }
    void OnDblClick() override { UserControl_DblClick(); }
    void OnGotFocus() override { UserControl_GotFocus(); }
    void OnLostFocus() override { UserControl_LostFocus(); }
    void OnPaint() override;
    void OnResize() override {
        if (sited_) UserControl_Resize();
    }
    bool ClickFromMouse() const override { return true; }
    float MouseX(int px) const override { return PixelsToX(static_cast<float>(px)); }
    float MouseY(int py) const override { return PixelsToY(static_cast<float>(py)); }
    void ApplyColors() override;

    // ScaleSpace.
    int ClientPixelWidth() const override;
    int ClientPixelHeight() const override;

private:
    friend class AmbientProperties;
    friend class Form;
    void FocusMoved(bool inside);
    void InstallAccessKeys();

    bool sited_ = false;
    bool siteWhenAsked_ = false;
    bool terminated_ = false;
    bool userMode_ = true;
    bool focusInside_ = false;
    bool canGetFocus_ = true;
    bool inputField_ = true;
    int16_t borderStyle_ = vbBorderNone;
    std::string accessKeys_;
    gdi::HDC hdc_ = 0;
    std::set<std::string> changed_;
    struct Watch;
    std::unique_ptr<Watch> watch_;
};

}  // namespace forms
