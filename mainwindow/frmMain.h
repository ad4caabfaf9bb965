#pragma once
// The program's main window. For now it is a plain window with the product
// name as its title and a line saying that the pool screens are still to
// come; it already owns the program-wide objects it must hold (the query
// catalogue while loaded, the image library released when it unloads), and
// the program lives as long as it.
#include <cstdint>

#include "platform/forms/Form.h"
#include "platform/forms/Label.h"

class frmMain : public forms::Form {
public:
    frmMain();
    ~frmMain() override;

    forms::Label lblNotice{*this, "lblNotice"};

protected:
    void Form_Load() override;
    void Form_Resize() override;
    void Form_Unload(int16_t& Cancel) override;
};
