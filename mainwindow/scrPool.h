#pragma once
// The Pool Center, as far as it goes for now: opening a pool file and
// creating a new one. Both end in the main window's OpenDB, the only way a
// pool becomes open.
#include <cstdint>
#include <string>

#include "mainwindow/Screens.h"
#include "platform/forms/CommandButton.h"
#include "platform/forms/Label.h"
#include "platform/vb/Event.h"

class frmMain;

class scrPool : public ScreenControl {
public:
    scrPool(forms::ControlContainer& container, std::string name);
    ~scrPool() override;

    void LoadScreen(int32_t WeekID, const std::string& WeekDescription) override;

    forms::Label lblTitle;
    forms::Label lblHelp;
    forms::CommandButton cmdOpen;
    forms::CommandButton cmdNew;

    // Raised after the first-run setup was run again from here.
    vb::Event<> OnChangedDatabases;

    void cmdOpen_Click();
    void cmdNew_Click();

protected:
    void UserControl_Resize() override;

private:
    frmMain* MainWindow() const;
};
