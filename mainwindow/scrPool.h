#pragma once
// The Pool Center: the home screen from which the pool-file and program
// actions start. Its cards depend on the installation (a network client
// gets no new-database, backup or restore), on whether a pool is open and on
// the user's level; a card runs on a double-click or through "Select
// &Action". Its dialogs only return what the user chose: a file to open goes
// to the main window's OpenDB.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "controls/wdIcons.h"
#include "controls/wdMenu.h"
#include "controls/wdTabs.h"
#include "mainwindow/Screens.h"
#include "platform/forms/PictureBox.h"
#include "platform/vb/Event.h"

class frmMain;
namespace forms {
class Form;
}  // namespace forms

class scrPool : public ScreenControl {
public:
    scrPool(forms::ControlContainer& container, std::string name);
    ~scrPool() override;

    // The Pool Center takes no week.
    void LoadScreen(int32_t WeekID, const std::string& WeekDescription) override;

    forms::PictureBox picLabel;
    wdMenu mnuAction;
    wdTabs tabScreen;
    wdIcons lstItems;

    // Raised after the first-run setup was run again from here and completed.
    vb::Event<> OnChangedDatabases;

    // The card keys for an installation, pool state and level, in order.
    static std::vector<std::string> CardKeys(bool NetworkClient, bool PoolOpen, int16_t Security);

    // The backup and restore dialogs, modal over the main window. Tests
    // replace them to see what the cards call.
    static std::function<void(forms::Form* Owner)> BackupDialog;
    static std::function<void(forms::Form* Owner)> RestoreDialog;
    // The publishing dialog, which comes with the web pages above this
    // folder: the program's entry hands it over.
    static std::function<void(forms::Form* Owner)> WebsiteDialog;

    // The menu's click; only "keyAction" runs the current card's action.
    void mnuAction_MenuClicked(const std::string& Key);

    void OpenDatabase();
    void NewDatabase();
    void BackupDatabase();
    void RestoreDatabase();
    void PublishWebsite();
    void ChangeScreenLayout();
    void RerunSetup();
    void ShowAbout();

protected:
    void UserControl_Initialize() override;
    void UserControl_Resize() override { Arrange(); }

private:
    void MakeTemplate();
    void BuildMenu();
    void BuildCards();
    void Arrange();
    void PaintBanner();
    // While a pool is open, only its administrator may put another file in its place.
    bool MayReplacePool() const;
    frmMain* MainWindow() const;
};
