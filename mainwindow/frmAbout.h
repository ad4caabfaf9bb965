#pragma once
// The About box: the program's icon and version, who makes it, where support
// questions go, and the short notices.
#include <cstdint>
#include <string>

#include "platform/forms/CommandButton.h"
#include "platform/forms/Form.h"
#include "platform/forms/Image.h"
#include "platform/forms/Label.h"
#include "platform/forms/PictureBox.h"

class frmAbout : public forms::Form {
public:
    frmAbout();
    ~frmAbout() override;

    // Shows a fresh About box modal over Owner and releases it when it closes.
    static void ShowAbout(const forms::Form* Owner);

    // "Pickwarden v" major "." minor " Build (" revision ")", major and minor
    // with at least two digits.
    static std::string VersionTitle(int32_t Major, int32_t Minor, int32_t Revision);

    forms::PictureBox picFrame{*this, "picFrame"};
    forms::Image imgAbout{picFrame, "imgAbout"};
    forms::Label lblTitle{picFrame, "lblTitle"};
    forms::Label lblAuthor{picFrame, "lblAuthor"};
    forms::Label lblSupport{picFrame, "lblSupport"};
    forms::Label lblSpam{picFrame, "lblSpam"};
    forms::Label lblWarning{picFrame, "lblWarning"};
    forms::Label Label1{picFrame, "Label1"};
    forms::CommandButton cmdSave{*this, "cmdSave"};

    void cmdSave_Click();

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    void LayOutPanel();
};
