#pragma once
// The "Report Information" dialog every printable screen prints through. A
// screen passes its view key and its context to SetupReport; the dialog names
// the report, refuses it with a warning when the week does not allow it, lets
// the user choose the printer, the copies and the printer font, and runs the
// report's builder and one output: print, preview, text file or e-mail.
//
// Callers load it, call SetupReport (which shows it modal over the main
// window and returns when it is hidden), then unload it.
#include <cstdint>
#include <string>

#include "platform/forms/CommandButton.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "platform/forms/ListControls.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/TextBox.h"
#include "platform/forms/VScrollBar.h"

class frmOutput : public forms::Form {
public:
    // The outputs of RunReport.
    enum Mode : int32_t { kPrint = 0, kPreview = 1, kMail = 2, kText = 4 };

    frmOutput();
    ~frmOutput() override;

    void SetupReport(const std::string& ReportType, const std::string& SubType, int32_t WeekID,
                     const std::string& WeekString, const std::string& ItemKey, const std::string& ItemString);

    forms::PictureBox picFrame{*this, "picFrame"};
    forms::Label lblTitle{picFrame, "lblTitle"};
    forms::Label lblWarning{picFrame, "lblWarning"};
    forms::PictureBox picGroup{*this, "picGroup"};
    forms::Label lblPrinter{picGroup, "lblName", 0};
    forms::ComboBox lstPrinters{picGroup, "lstPrinters"};
    forms::Label lblCopies{picGroup, "lblName", 1};
    forms::TextBox txtCopies{picGroup, "txtCopies"};
    forms::VScrollBar scrCopy{picGroup, "scrCopy"};
    forms::Label lblFont{picGroup, "lblName", 2};
    forms::ComboBox lstFonts{picGroup, "lstFonts"};
    forms::TextBox txtComment{picGroup, "txtComment", -1, forms::TextBox::Lines::Multi};
    forms::CommandButton cmdPrint{*this, "cmdPrint"};
    forms::CommandButton cmdView{*this, "cmdView"};
    forms::CommandButton cmdText{*this, "cmdText"};
    forms::CommandButton cmdMail{*this, "cmdMail"};
    forms::CommandButton cmdCancel{*this, "cmdCancel"};

protected:
    void Form_Load() override;
    void Form_Unload(int16_t& Cancel) override;

private:
    void LayOut();
    void LoadOptions();
    void FillPrinters();
    void FillFonts();
    void SavePrinter();
    void CheckReport();
    void FillComment();
    void ShowWarning(const std::string& Text);
    void FitWarning();
    void RunReport(int32_t Mode);
    void BuildAndOutput(int32_t Mode);
    void picFrame_Paint();
    void Press(int32_t Mode);

    std::string ReportType_;
    std::string SubType_;
    int32_t WeekID_ = 0;
    std::string WeekString_;
    std::string ItemKey_;
    std::string ItemString_;
};
