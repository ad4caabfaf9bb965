#pragma once
// The base of the program's windows. A derived form builds its controls as
// members (placed on *this), connects their events to its handlers in its
// constructor, and overrides the Form_ handlers it needs.
//
// Life: Load runs Form_Load once (Show loads first when needed); Show
// vbModal runs a nested event loop until the form is hidden or unloaded;
// Unload asks Form_QueryUnload (Cancel, UnloadMode), then Form_Unload
// (Cancel), then hides the window and ends the user controls on it; the form
// may be loaded again. Release (below) ends a form for good: Form_Terminate.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/forms/Control.h"
#include "platform/forms/Picture.h"

namespace forms {

class CommandButton;

class Form : public ScaledContainer {
public:
    explicit Form(std::string name);
    ~Form() override;

    const std::string& Name() const { return name_; }
    const std::string& Tag() const { return tag_; }
    void Tag(std::string tag) { tag_ = std::move(tag); }
    win::HWND hWnd() const { return hWnd_; }

    // ---- life ----
    void Load();
    bool Loaded() const { return loaded_; }
    // vbModeless returns at once; vbModal returns when the form is hidden or
    // unloaded. The owner's window stays below the form; CenterOwner places
    // the form over it. Showing a form that is already shown modally raises 400.
    void Show(int16_t style = vbModeless, const Form* owner = nullptr);
    void Show(int16_t style, win::HWND owner);
    void Hide();
    // Returns false when Form_QueryUnload or Form_Unload cancelled.
    bool Unload(int16_t unloadMode = vbFormCode);
    // Unloads when loaded (nothing can cancel), then runs Form_Terminate once.
    void Terminate();
    // Whether a modal Show of this form is running.
    bool ShownModal() const { return modalDepth_ > 0; }
    void Refresh();

    // ---- window ----
    const std::string& Caption() const { return caption_; }
    void Caption(const std::string& caption);
    const PicturePtr& Icon() const { return icon_; }
    void Icon(PicturePtr icon);
    bool Visible() const;
    void Visible(bool v);
    bool Enabled() const;
    void Enabled(bool v);
    // Outer position and size in twips (screen).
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
    // Moves the window, and shrinks it where it is larger, so that it lies
    // whole on the work area of its screen (a placement kept from a larger
    // screen). A maximised or minimised window is left alone.
    void FitWorkArea();
    // Move with a frame that is first fitted to the work area of the screen
    // it falls on: a placement kept from a larger screen, or a damaged one,
    // never sizes the window larger than the screen, not even for a moment.
    void MoveOnWorkArea(float left, float top, float width, float height);
    int16_t WindowState() const;
    void WindowState(int16_t state);
    void ZOrder(int16_t position = vbBringToFront);
    void SetFocus();

    // Styles (set before the form is first shown).
    int16_t BorderStyle() const { return borderStyle_; }
    void BorderStyle(int16_t style);
    void ControlBox(bool on);
    void MinButton(bool on);
    void MaxButton(bool on);
    void ShowInTaskbar(bool on);
    int16_t StartUpPosition() const { return startUp_; }
    void StartUpPosition(int16_t position) { startUp_ = position; }

    bool KeyPreview() const { return keyPreview_; }
    void KeyPreview(bool on) { keyPreview_ = on; }

    int32_t BackColor() const { return backColor_; }
    void BackColor(int32_t color);
    int32_t ForeColor() const { return foreColor_; }
    void ForeColor(int32_t color) { foreColor_ = color; }
    forms::Font& Font() { return font_; }
    const forms::Font& Font() const { return font_; }
    void Font(const forms::Font& f) { font_ = f; }
    int16_t MousePointer() const { return mousePointer_; }
    void MousePointer(int16_t pointer);

    // Every control on the form, also those inside frames, picture boxes and
    // user controls placed on it, in placing order.
    std::vector<Control*> Controls() const;
    // The control that has the focus, or nullptr.
    Control* ActiveControl() const;

    // For the runtime: the buttons Enter and Esc press.
    void SetDefaultButton(CommandButton* button, bool on);
    void SetCancelButton(CommandButton* button, bool on);
    // Runs the form's part of a key press in a control: default and cancel
    // buttons, then Form_KeyDown when KeyPreview is on. False when the key
    // was taken or swallowed.
    bool PreviewKeyDown(int16_t& keyCode, int16_t shift, const Control* from);
    bool PreviewKeyPress(int16_t& keyAscii, const Control* from);
    bool PreviewKeyUp(int16_t& keyCode, int16_t shift, const Control* from);
    // Enter in a control marked EnterBeforeDefault goes to the control first:
    // KeyTakenBy notes that its KeyDown took the key; EnterLeftOver, after its
    // KeyPress, presses the default button with an Enter the control left
    // (false then: the key was taken).
    void KeyTakenBy(const Control* from);
    bool EnterLeftOver(int16_t& keyAscii, const Control* from);
    // Called when one of the program's windows becomes the active one.
    void NoteActivated();
    // The close box: QueryUnload with vbFormControlMenu; false when refused.
    bool CloseRequested();

    // ControlContainer.
    Form* ParentForm() const override { return const_cast<Form*>(this); }
    const forms::Font& ContainerFont() const override { return font_; }
    int32_t ContainerBackColor() const override { return backColor_; }
    int32_t ContainerForeColor() const override { return foreColor_; }
    win::HWND ContainerHandle() const override { return hWnd_; }
    QWidget* Surface() const override;

protected:
    virtual void Form_Initialize() {}
    virtual void Form_Load() {}
    virtual void Form_Activate() {}
    virtual void Form_Deactivate() {}
    virtual void Form_Resize() {}
    virtual void Form_Paint() {}
    virtual void Form_QueryUnload(int16_t& Cancel, int16_t UnloadMode) {}
    virtual void Form_Unload(int16_t& Cancel) {}
    virtual void Form_Terminate() {}
    virtual void Form_KeyDown(int16_t& KeyCode, int16_t Shift) {}
    virtual void Form_KeyPress(int16_t& KeyAscii) {}
    virtual void Form_KeyUp(int16_t& KeyCode, int16_t Shift) {}
    virtual void Form_MouseDown(int16_t Button, int16_t Shift, float X, float Y) {}
    virtual void Form_MouseMove(int16_t Button, int16_t Shift, float X, float Y) {}
    virtual void Form_MouseUp(int16_t Button, int16_t Shift, float X, float Y) {}

    // ScaleSpace.
    int ClientPixelWidth() const override;
    int ClientPixelHeight() const override;

private:
    friend class Menu;
    struct Impl;
    win::LRESULT WindowProc(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam);
    void ApplyWindowFlags();
    void PlaceForShow(win::HWND owner);
    void FocusFirstField();
    void RunModal();
    void EndModal();
    void EndUserControls();
    void PaintBackground();

    std::string name_;
    std::string tag_;
    std::string caption_;
    win::HWND hWnd_ = 0;
    win::LONG procId_ = 0;
    bool loaded_ = false;
    bool unloading_ = false;
    bool terminated_ = false;
    int modalDepth_ = 0;
    PicturePtr icon_;
    int16_t borderStyle_ = vbSizable;
    bool controlBox_ = true;
    bool minButton_ = true;
    bool maxButton_ = true;
    bool showInTaskbar_ = true;
    int16_t startUp_ = vbStartUpManual;
    bool keyPreview_ = false;
    int32_t backColor_ = vbButtonFace;
    int32_t foreColor_ = vbButtonText;
    forms::Font font_;
    int16_t mousePointer_ = vbDefault;
    CommandButton* defaultButton_ = nullptr;
    CommandButton* cancelButton_ = nullptr;
    std::unique_ptr<Impl> impl_;
};

// The loaded forms, in loading order (the Forms collection).
std::vector<Form*> Forms();

// Ends an object the way releasing the last reference does: a form is
// unloaded (if loaded) and terminated, a user control terminated; then the
// pointer is reset.
template <class T>
void Release(std::unique_ptr<T>& object) {
    if (object) object->Terminate();
    object.reset();
}

}  // namespace forms
