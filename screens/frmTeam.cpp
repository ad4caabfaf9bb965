// The team editor's window, entry methods, checks and save.
#include "screens/frmTeam.h"

#include <exception>
#include <optional>

#include "core/clsImages.h"
#include "core/modBase.h"
#include "core/modBaseControls.h"
#include "core/modFile.h"
#include "mainwindow/frmMain.h"
#include "platform/dao/Dao.h"
#include "platform/dao/Transaction.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Globals.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "screens/DialogSupport.h"
#include "screens/PoolWrites.h"

namespace {

// Client area and places, in pixels.
constexpr int kClientWidth = 463;
// The client area is 463 × 262 pixels; the Information page's labels sit at kLabelLeft and its
// fields at kFieldLeft, 24 pixels apart from top to bottom.
constexpr int kClientHeight = 262;
constexpr int kFieldLeft = 92;
constexpr int kFieldWidth = 165;
constexpr int kFieldHeight = 19;
constexpr int kLabelLeft = 12;
constexpr int kLabelWidth = 70;
constexpr int kLabelHeight = 15;
// Typing limits for the four entries, given to each box's MaxLength, so a longer entry cannot be
// typed.
constexpr int kCityLimit = 64;
constexpr int kNameLimit = 64;
constexpr int kInitLimit = 3;
constexpr int kDivisionLimit = 20;

// Keys of the two tabs; wdTabs_TabClicked compares the clicked key with them.
constexpr const char* kInfoTab = "tabInfo";
constexpr const char* kLogoTab = "tabLogo";
// Prefix of the team's key: team 7 has the key "dbT7", used both for the logo in the image library
// and for savedKey_.
constexpr const char* kTeamPrefix = "dbT";

constexpr const char* kOverview =
    "An unlimited number of teams can be entered into the database.\r\n\r\n"
    "Use the drawing palette under the Logo tab to create or modify the helmet that represents the team.\r\n\r\n"
    "Select an existing division from the list or create a new one.";

// The tab control gives its client area in twips while the pages are placed in pixels, so each
// value is divided by forms::kTwipsPerPixel.
float pixelsOf(int32_t twipsValue) { return static_cast<float>(twipsValue) / forms::kTwipsPerPixel; }

// Runs one step of the window's loading; a failing step is passed over.
template <class Step>
void loadStep(Step&& step) {
    // Only std::exception is caught; anything else thrown by a step still leaves Form_Load.
    try {
        step();
    } catch (const std::exception&) {
        // The dialog works without what this step would have added.
    }
}

void showWarning(const std::string& text) {
    // The pointer goes back to the default before the message, so the message is never shown under
    // another pointer.
    forms::Screen.MousePointer(forms::vbDefault);
    modFile::ShowMessage(text, modFile::vbExclamation, modFile::ProductTitle);
}

}  // namespace

// The events are connected once per object; Form_Load resets the state for each load.
frmTeam::frmTeam() : forms::Form("frmTeam") { ConnectEvents(); }

frmTeam::~frmTeam() = default;

void frmTeam::ConnectEvents() {
    // Every handler captures this, so the connections live only as long as the dialog.
    cmdSave.Click.Connect([this] { cmdSave_Click(); });
    cmdCancel.Click.Connect([this] { cmdCancel_Click(); });
    Tabs.TabClicked.Connect([this](const std::string& Key) { wdTabs_TabClicked(Key); });
    cmdClear.Click.Connect([this] { cmdClear_Click(); });
    picBoard.MouseDown.Connect([this](int16_t b, int16_t s, float x, float y) { picBoard_MouseDown(b, s, x, y); });
    picBoard.MouseMove.Connect([this](int16_t b, int16_t s, float x, float y) { picBoard_MouseMove(b, s, x, y); });
    picPalette.MouseDown.Connect([this](int16_t b, int16_t s, float x, float y) { picPalette_MouseDown(b, s, x, y); });
    picPalette.Paint.Connect([this] { PaintPalette(); });
    picCustom.MouseDown.Connect([this](int16_t b, int16_t s, float x, float y) { picCustom_MouseDown(b, s, x, y); });
    picCustom.MouseMove.Connect([this](int16_t b, int16_t s, float x, float y) { picCustom_MouseMove(b, s, x, y); });
    picCustom.DblClick.Connect([this] { picCustom_DblClick(); });
    picCustom.Paint.Connect([this] { PaintCustom(); });
    picCurrent.Paint.Connect([this] { PaintCurrent(); });
    // Enter moves on through the fields and is swallowed.
    txtCity.KeyPress.Connect([this](int16_t& k) { modBase::FocusNextOnEnter(k, txtName); });
    // The chain runs City, Name, Initials, Division, then OK.
    txtName.KeyPress.Connect([this](int16_t& k) { modBase::FocusNextOnEnter(k, txtInit); });
    txtInit.KeyPress.Connect([this](int16_t& k) { modBase::FocusNextOnEnter(k, lstDivision); });
    lstDivision.KeyPress.Connect([this](int16_t& k) { modBase::FocusNextOnEnter(k, cmdSave); });
    // Selecting all the text on focus makes typing replace the old entry; each lambda keeps its
    // own box's pointer.
    for (forms::TextBox* box : {&txtCity, &txtName, &txtInit})
        box->GotFocus.Connect([box] { modBase::SelectAllText(*box); });
}

// ---- loading ----------------------------------------------------------------

void frmTeam::Form_Load() {
    // editedTeamID_ stays 0 for a new team until LoadTeam finds the row; StoreTeam decides between
    // adding and updating by it.
    editedTeamID_ = 0;
    savedKey_.clear();
    confirmed_ = false;
    // SetUpWindow must come before PlacePages, which sizes the pages from where the tabs were
    // moved; LoadDivisions fills the list before EditTeam's LoadTeam selects an entry in it.
    loadStep([&] { SetUpWindow(); });
    loadStep([&] { SetUpInformationPage(); });
    loadStep([&] { SetUpPainter(); });
    loadStep([&] { PlacePages(); });
    loadStep([&] { SetUpHelp(); });
    loadStep([&] { LoadDivisions(); });
}

void frmTeam::SetUpWindow() {
    dialogs::SetUpFixedDialog(*this, "Team Information", kClientWidth, kClientHeight);
    Help.Move(8, 8, 157, 205);
    Tabs.Move(176, 8, 277, 209);
    cmdSave.Caption("&OK");
    cmdSave.Move(320, 228, 65, 29);
    cmdCancel.Caption("&Cancel");
    // With Cancel set, Escape clicks cmdCancel.
    cmdCancel.Cancel(true);
    cmdCancel.Move(388, 228, 65, 29);
}

void frmTeam::SetUpInformationPage() {
    picTeamFrame.ScaleMode(forms::vbPixels);
    picTeamFrame.BorderStyle(forms::vbBorderNone);
    // Each label's top is 2 pixels below its field's top, to line the caption up with the field's
    // text.
    struct Row {
        forms::Label& label;
        const char* caption;
        int top;
    };
    for (const Row& r : {Row{lblCity, "City", 30}, Row{lblName, "Name:", 54}, Row{lblInit, "Initials:", 78},
                         Row{lblDivision, "Division:", 102}}) {
        r.label.Caption(r.caption);
        // BackStyle 0 makes the label transparent over the page.
        r.label.BackStyle(0);
        r.label.Move(kLabelLeft, static_cast<float>(r.top), kLabelWidth, kLabelHeight);
    }
    txtCity.Move(kFieldLeft, 28, kFieldWidth, kFieldHeight);
    txtCity.MaxLength(kCityLimit);
    txtName.Move(kFieldLeft, 52, kFieldWidth, kFieldHeight);
    txtName.MaxLength(kNameLimit);
    txtInit.Move(kFieldLeft, 76, kFieldWidth, kFieldHeight);
    txtInit.MaxLength(kInitLimit);
    // Sorted lists the divisions alphabetically whatever order the query returns them in.
    lstDivision.Sorted(true);
    lstDivision.Move(kFieldLeft, 100, kFieldWidth);
    // Also caps a new division typed into the box at 20 characters.
    lstDivision.MaxLength(kDivisionLimit);
    picLogo.BorderStyle(forms::vbBorderNone);
    // The logo picture is kSide pixels on each side, one pixel per painter cell.
    picLogo.Move(72, 30, kSide, kSide);
}

void frmTeam::PlacePages() {
    // Both pages cover the same rectangle inside the tabs; wdTabs_TabClicked shows one and hides
    // the other.
    for (forms::PictureBox* page : {&picTeamFrame, &picLogoFrame}) {
        page->BackColor(forms::vbButtonFace);
        page->Move(Tabs.Left() + pixelsOf(Tabs.ClientLeft()), Tabs.Top() + pixelsOf(Tabs.ClientTop()),
                   pixelsOf(Tabs.ClientWidth()), pixelsOf(Tabs.ClientHeight()));
    }
    Tabs.AddTab(kInfoTab, "&Information");
    Tabs.AddTab(kLogoTab, "&Logo");
    Tabs.SelectTab(kInfoTab);
}

void frmTeam::SetUpHelp() {
    dialogs::ColourHelp(Help);
    Help.RoundedCorners(true);
    Help.AddHelp("Overview", kOverview);
    // Changing the height lays the panel out again for its text.
    Help.Height(Help.Height() + 1);
    Help.Height(Help.Height() - 1);
}

void frmTeam::LoadDivisions() {
    try {
        auto rs = modBase::OpenQuery("SELECT DISTINCT Division FROM tblTeams;");
        // Null and blank divisions are skipped; entries are trimmed before they are added.
        for (; !rs->Eof(); rs->MoveNext()) {
            const vb::Variant division = rs->Fields("Division").Value();
            if (division.IsNull()) continue;
            const std::string text = vb::Trim(division.Text());
            if (!text.empty()) lstDivision.AddItem(text);
        }
        rs->Close();
    } catch (const std::exception& e) {
        modBase::ShowError(vb::FromException(e));
    }
}

void frmTeam::Form_Activate() { forms::Screen.MousePointer(forms::vbDefault); }

// The custom colours are saved on every unload, after OK or Cancel alike.
void frmTeam::Form_Unload(int16_t&) { SaveCustomColors(); }

void frmTeam::wdTabs_TabClicked(const std::string& Key) {
    forms::PictureBox* shown = nullptr;
    forms::PictureBox* hidden = nullptr;
    // Any key other than the two tabs' keys changes nothing.
    if (Key == kInfoTab) {
        shown = &picTeamFrame;
        hidden = &picLogoFrame;
    } else if (Key == kLogoTab) {
        shown = &picLogoFrame;
        hidden = &picTeamFrame;
    } else {
        return;
    }
    shown->Visible(true);
    hidden->Visible(false);
    // Bringing the shown page to the front keeps it above the hidden one in the shared rectangle.
    shown->ZOrder(forms::vbBringToFront);
}

// ---- entry methods ------------------------------------------------------------

bool frmTeam::AddTeam(int32_t& TeamID, std::string& City, std::string& Team, std::string& Initials,
                      std::string& Division) {
    // No team is loaded, so editedTeamID_ stays 0 and the save adds a new row.
    Load();
    Caption("Add Team...");
    return ShowAndRead(TeamID, City, Team, Initials, Division);
}

bool frmTeam::EditTeam(int32_t& TeamID, std::string& City, std::string& Team, std::string& Initials,
                       std::string& Division) {
    try {
        Load();
        if (!LoadTeam(TeamID)) {
            // The team went (another copy of the program deleted it): an
            // empty dialog would store the entries as a new team.
            showWarning(kNotFound);
            Unload();
            return false;
        }
        Caption("Edit Team...");
        return ShowAndRead(TeamID, City, Team, Initials, Division);
    } catch (const std::exception& e) {
        modBase::ShowError(vb::FromException(e));
        if (Loaded()) Unload();
        return false;
    }
}

bool frmTeam::LoadTeam(int32_t TeamID) {
    // The table is opened read-only; Idle with dbFreeLocks releases the locks right after the
    // seek.
    auto rs = modBase::Pool().OpenRecordset("tblTeams", dao::dbOpenTable, dao::dbReadOnly);
    rs->Index("PrimaryKey");
    rs->Seek("=", TeamID);
    dao::DBEngine::Idle(dao::dbFreeLocks);
    if (rs->NoMatch()) {
        rs->Close();
        return false;
    }
    // Set only when the row exists, so a missing team can never turn the save into an update.
    editedTeamID_ = TeamID;
    // Without a logo in the library the stock helmet stays.
    const std::string logo = kTeamPrefix + std::to_string(TeamID);
    // ImageLibrary may be null; the logo's pixels are read after it is drawn and then painted onto
    // the board.
    if (modBase::ImageLibrary && modBase::ImageLibrary->KeyExist(logo)) {
        DrawLibraryLogo(logo);
        ReadLogoPixels();
        PaintBoard();
    }
    // A Null column gives an empty string; any other value is trimmed.
    auto text = [&](const char* column) {
        const vb::Variant v = rs->Fields(column).Value();
        return v.IsNull() ? std::string() : vb::Trim(v.Text());
    };
    txtCity.Text(text("City"));
    txtName.Text(text("Name"));
    txtInit.Text(text("Init"));
    SelectDivision(text("Division"));
    rs->Close();
    return true;
}

void frmTeam::SelectDivision(const std::string& Division) {
    // Matching ignores case and surrounding spaces; when several entries match, the last one wins,
    // and when none matches the box is left as it was.
    const std::string wanted = vb::UCase(vb::Trim(Division));
    int32_t found = -1;
    for (int32_t i = 0; i < lstDivision.ListCount(); ++i)
        if (vb::UCase(vb::Trim(lstDivision.List(i))) == wanted) found = i;
    if (found >= 0) lstDivision.ListIndex(found);
}

bool frmTeam::ShowAndRead(int32_t& TeamID, std::string& City, std::string& Team, std::string& Initials,
                          std::string& Division) {
    confirmed_ = false;
    // The modal Show returns once OK or Cancel hides the window, so confirmed_ is read only after
    // the user is done.
    Show(forms::vbModal, dialogs::MainWindow());
    const bool saved = confirmed_;
    if (saved) {
        // savedKey_ was set by StoreTeam from the stored row's TeamID.
        TeamID = modBase::KeyToID(savedKey_);
        City = vb::Trim(txtCity.Text());
        Team = vb::Trim(txtName.Text());
        Initials = vb::Trim(txtInit.Text());
        Division = vb::Trim(lstDivision.Text());
    }
    // The results are read from the controls before the unload, which would take their values
    // away.
    if (Loaded()) Unload();
    return saved;
}

// ---- OK and Cancel ------------------------------------------------------------------

const char* frmTeam::FailedCheck(forms::Control*& Field) const {
    struct Check {
        std::string text;
        forms::Control* field;
        const char* message;
    };
    // The checks run in this order and the first blank entry, after trimming, is reported;
    // const_cast lets the const method hand back a field that the caller can focus.
    const Check checks[] = {
        {txtCity.Text(), const_cast<forms::TextBox*>(&txtCity), kMissingCity},
        {txtName.Text(), const_cast<forms::TextBox*>(&txtName), kMissingName},
        {txtInit.Text(), const_cast<forms::TextBox*>(&txtInit), kMissingInit},
        {lstDivision.Text(), const_cast<forms::ComboBox*>(&lstDivision), kMissingDivision},
    };
    for (const Check& c : checks) {
        if (vb::Trim(c.text).empty()) {
            Field = c.field;
            return c.message;
        }
    }
    return nullptr;
}

void frmTeam::cmdSave_Click() {
    forms::Control* field = nullptr;
    if (const char* message = FailedCheck(field)) {
        // The Information tab is selected first so that the field to be focused is on the shown
        // page.
        Tabs.SelectTab(kInfoTab);
        modFile::ShowMessage(message, modFile::vbExclamation, modFile::ProductTitle, static_cast<int32_t>(hWnd()));
        try {
            field->SetFocus();
        } catch (const std::exception&) {
            // The field cannot take the focus while the window is hidden.
        }
        return;
    }
    // A failed save leaves the dialog open with confirmed_ unset, so the user can correct the
    // entries and press OK again.
    if (!SaveTeam()) return;
    confirmed_ = true;
    Hide();
}

void frmTeam::cmdCancel_Click() {
    confirmed_ = false;
    Hide();
}

// ---- the save -----------------------------------------------------------------------

bool frmTeam::SaveTeam() {
    try {
        // The logo's bytes are built once, for the stored row and for the main window's copy of
        // the logo.
        const std::string logo = StoredLogo();
        bool rowGone = false;
        if (!StoreTeam(logo, rowGone)) {
            // StoreTeam gives False only when WriteRow gave False, which it reports as the row
            // having gone.
            if (rowGone) showWarning(kRowGone);
            return false;
        }
        const int32_t teamID = modBase::KeyToID(savedKey_);
        // When the main window is not a frmMain the cast gives null and no logo is passed on.
        if (auto* main = dynamic_cast<frmMain*>(dialogs::MainWindow())) main->AddTeamLogo(teamID, logo);
        return true;
    } catch (const vb::Error& e) {
        // A duplicate key from the table is reported as a team name or initials that are not
        // unique; any other error is shown as it is.
        if (e.Number() == dao::err::DuplicateKey) {
            showWarning(kNotUnique);
            return false;
        }
        modBase::ShowError(e);
        return false;
    } catch (const std::exception& e) {
        modBase::ShowError(vb::FromException(e));
        return false;
    }
}

bool frmTeam::StoreTeam(const std::string& Logo, bool& RowGone) {
    const auto fill = [&](dao::Recordset& rs) {
        rs.Fields("City") = vb::Variant(vb::Trim(txtCity.Text()));
        rs.Fields("Name") = vb::Variant(vb::Trim(txtName.Text()));
        rs.Fields("Init") = vb::Variant(vb::Trim(txtInit.Text()));
        rs.Fields("Division") = vb::Variant(vb::Trim(lstDivision.Text()));
        rs.Fields("Logo") = poolwrites::BytesValue(Logo);
        // savedKey_ comes from the row's TeamID as the row is filled, so an added and an edited
        // team both give their key.
        savedKey_ = kTeamPrefix + vb::Trim(rs.Fields("TeamID").Value().Text());
    };
    // A new team's result rows go in with the team: a failure there leaves no
    // team behind, so the next OK is not refused as a duplicate.
    const std::function<void()> seed = [&] {
        // This reads savedKey_, so it depends on fill having run first for the new row.
        modBase::Pool().Execute(modBase::RowsForEveryWeek("tblResults", modBase::KeyToID(savedKey_)),
                                dao::dbFailOnError);
    };
    // The seeding is passed only for a new team (editedTeamID_ of 0); an edited team already has
    // its result rows.
    const bool written = poolwrites::WriteRow("tblTeams", editedTeamID_, fill, editedTeamID_ == 0 ? seed : nullptr);
    RowGone = !written;
    return written;
}
