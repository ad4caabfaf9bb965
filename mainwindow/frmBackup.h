#pragma once
// The backup dialog: a compacted copy of the open pool's file written to a
// backup file. Only the Pool Administrator may start it. The program lets go
// of its own connection to the pool for the time of the copy and opens it
// again afterwards; the pool stays loaded in the main window throughout.
#include <cstdint>
#include <string>

#include "controls/usrHelp.h"
#include "controls/wdTabs.h"
#include "controls/wdText.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/CommandButton.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/TextBox.h"
#include "platform/vb/Error.h"

class frmBackup : public forms::Form {
public:
    frmBackup();
    ~frmBackup() override;

    usrHelp Help{*this, "usrHelp"};
    wdTabs Tabs{*this, "wdTabs"};
    forms::PictureBox picFrame{*this, "picFrame"};
    forms::Label lblFile{picFrame, "lblFile"};
    forms::TextBox txtFile{picFrame, "txtFile"};
    forms::Label lblLast{picFrame, "lblLast"};
    forms::Label lblDate{picFrame, "lblDate"};
    forms::Label lblBack{picFrame, "lblBack"};
    wdText txtBack{picFrame, "txtBack"};
    forms::CheckBox chkOverwrite{picFrame, "chkOverwrite"};
    forms::CheckBox chkSuccess{picFrame, "chkSuccess"};
    forms::CommandButton cmdSave{*this, "cmdSave"};
    forms::CommandButton cmdCancel{*this, "cmdCancel"};

    void cmdSave_Click();
    void cmdCancel_Click();
    void txtBack_ButtonClicked();

    // Compacts the open pool file (poolFile_, which txtFile names) into the backup file named in
    // txtBack, built beside it and put in place only when whole; a failure
    // shows its message and leaves an earlier backup as it was.
    bool CompactToBackup();

    // What a failed compaction shows, by the condition's number: 70 a copy
    // holds the backup file, 71 the drive is not ready, 76 the folder is
    // gone, 3356 another copy holds the pool; anything else (a full disk, a
    // read-only folder) the error itself, as every write path tells it. Each
    // under the product's title.
    struct Message {
        std::string Text;
        int32_t Icon = 0;
        std::string Title;
    };
    static Message FailureMessage(const vb::Error& e);

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int16_t& Cancel) override;

private:
    void LayOutPage();
    void FillFromSettings();
    bool NamesThePool(const std::string& Backup) const;
    void ReopenPool();
    void StampLastBackup();
    void Compact(const std::string& Backup);

    // The open pool's file, whole: txtFile may show it shortened.
    std::string poolFile_;
};
