#pragma once
// A shown form hosting one control under test, and the mouse a user gives it
// as window messages. The suites' own hosts build on this.
#include <QApplication>

#include "platform/forms/Form.h"
#include "platform/win/Window.h"

namespace ctltest {

// Lets queued paints and focus changes happen.
inline void Settle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

class HostForm : public forms::Form {
public:
    explicit HostForm(float widthTwips = 6000, float heightTwips = 4500) : forms::Form("frmHost") {
        ScaleMode(forms::vbPixels);
        Move(0, 0, widthTwips, heightTwips);
    }
};

// The control at (10, 10) with the given pixel size on a form of the given
// size in twips; showing the form sites the control.
template <class C>
struct Hosted {
    HostForm form;
    C ctl;

    Hosted(int width, int height, float formWidth = 6000, float formHeight = 4500)
        : form(formWidth, formHeight), ctl(form, "ctl") {
        ctl.Move(10, 10, static_cast<float>(width), static_cast<float>(height));
        form.Show();
        Settle();
    }
    ~Hosted() { form.Unload(); }

    win::HWND h() const { return ctl.hWnd(); }
    void MoveTo(int x, int y) { win::SendMessageA(h(), win::WM_MOUSEMOVE, 0, win::MAKELONG(x, y)); }
    void Down(int x, int y, win::UINT msg = win::WM_LBUTTONDOWN) {
        win::SendMessageA(h(), msg, win::MK_LBUTTON, win::MAKELONG(x, y));
    }
    void Up(int x, int y, win::UINT msg = win::WM_LBUTTONUP) { win::SendMessageA(h(), msg, 0, win::MAKELONG(x, y)); }
};

}  // namespace ctltest
