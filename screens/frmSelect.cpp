// The pick sheet's window: set-up, layout, placement, the member banner, the
// sheets' registry for OpenSheet, the fill from the pool (EditSelections) and
// the display of the rows (ShowSelections and the grid's ValueChanged).
#include "screens/frmSelect.h"

#include <algorithm>
#include <exception>
#include <functional>

#include "core/clsData.h"
#include "core/clsImages.h"
#include "core/modBase.h"
#include "core/modFile.h"
#include "mainwindow/frmMain.h"
#include "platform/dao/Dao.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Globals.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Error.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"
#include "platform/gdi/Gdi.h"
#include "winsupport/Pewterkit.h"

namespace {

namespace PickIni = modBase::ProgramIni::PickForm;

// Design sizes, in pixels.
constexpr float kStripHeight = 32;
constexpr float kExitGap = 8;
constexpr float kSaveGap = 2;
constexpr float kPointsGap = 2;
constexpr float kPaidGap = 8;
constexpr int32_t kMemberWidth = 152;
constexpr int32_t kMemberHeight = 21;
constexpr int32_t kToolbarEnd = 3;  // the toolbar's room after its last button
constexpr int32_t kPanelWidth = 150;
constexpr float kFontPoints = 8;
constexpr int32_t kBannerImage = 1;
constexpr int32_t kBannerTextLeft = 20;
constexpr int32_t kBannerTextTop = 2;

// Colours, as the grid takes them (RGB in the platform's byte order).
constexpr int32_t Rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }
constexpr int32_t kPickBlue = Rgb(0, 0, 192);
constexpr int32_t kMissingRed = Rgb(128, 0, 0);
constexpr int32_t kGreyedTeam = Rgb(128, 128, 128);

constexpr const char* kNoTieGame = "---";
constexpr const char* kTagPrefix = "dbM";

// Null and Empty read as false here and as 0 in Whole, so a blank database field never throws on
// conversion.
bool Flag(const vb::Variant& v) { return !v.IsNull() && !v.IsEmpty() && v.ToBool(); }
int32_t Whole(const vb::Variant& v) { return v.IsNull() || v.IsEmpty() ? 0 : v.ToLong(); }

int32_t IniNumber(const modBase::IniKey& Key) { return modBase::ReadIniLong(Key, modBase::ProgramIniPath); }

// The sheets OpenSheet made; a closed one is released the next time round.
// The list itself is never destroyed: windows must go while the window
// runtime still exists (ReleaseAll), not in the destruction of statics.
std::vector<std::unique_ptr<frmSelect>>& Sheets() {
    static auto* sheets = new std::vector<std::unique_ptr<frmSelect>>();
    return *sheets;
}

void ReleaseClosedSheets() {
    auto& sheets = Sheets();
    // Every sheet that is no longer loaded goes to forms::Release, and the remove-erase pass then
    // drops the null entries from the list.
    for (auto& sheet : sheets)
        if (sheet && !sheet->Loaded()) forms::Release(sheet);
    sheets.erase(std::remove(sheets.begin(), sheets.end(), nullptr), sheets.end());
}

}  // namespace

// ---- construction and the registry ----------------------------------------

frmSelect::frmSelect() : forms::Form("frmSelect") { ConnectHandlers(); }

frmSelect::~frmSelect() = default;

frmSelect* frmSelect::FindSheet(int32_t MemID, int32_t WeekID) {
    // A sheet's tag is "dbM" plus the member ID, so member 7 matches "dbM7". WeekID 0 matches any
    // week of that member. The tag is only set in EditSelections, so a sheet that is still being
    // filled cannot be found here.
    const std::string tag = kTagPrefix + std::to_string(MemID);
    for (forms::Form* f : forms::Forms())
        if (auto* sheet = dynamic_cast<frmSelect*>(f);
            sheet && sheet->Tag() == tag && (WeekID == 0 || sheet->weekID_ == WeekID))
            return sheet;
    return nullptr;
}

// Released or unloaded sheets are left out; only the loaded ones in the registry are returned.
std::vector<frmSelect*> frmSelect::OpenSheets() {
    std::vector<frmSelect*> open;
    for (auto& sheet : Sheets())
        if (sheet && sheet->Loaded()) open.push_back(sheet.get());
    return open;
}

void frmSelect::OpenSheet(int32_t MemID, int32_t WeekID) {
    // Closed sheets are cleared first, so a sheet the user closed cannot be found and brought
    // forward instead of a new one opening.
    ReleaseClosedSheets();
    // Another week's sheet of the member is a different sheet: the one asked
    // for opens beside it, so nobody types one week's picks into the other.
    if (frmSelect* open = FindSheet(MemID, WeekID)) {
        open->BringForward();
        return;
    }
    // The hourglass normally goes in the new sheet's Form_Activate. A failed fill never shows the
    // sheet, so the pointer is restored by hand here.
    forms::Screen.MousePointer(forms::vbHourglass);
    auto sheet = std::make_unique<frmSelect>();
    sheet->Load();
    if (!sheet->EditSelections(MemID, WeekID)) {
        forms::Release(sheet);
        forms::Screen.MousePointer(forms::vbDefault);
        return;
    }
    // Owned by the main window, the sheet stays above it, also when it is maximised.
    sheet->Show(forms::vbModeless, OwnerWindow());
    // Only a sheet that filled and was shown enters the registry, which owns it from here on.
    Sheets().push_back(std::move(sheet));
}

// The open sheet becomes the active window, ready for the keyboard; the
// caller's hourglass goes, as it does when a new sheet first activates.
void frmSelect::BringForward() {
    // Restoring or focusing can throw. The fallback then at least raises the sheet above other
    // windows.
    try {
        if (WindowState() == forms::vbMinimized) WindowState(forms::vbNormal);
        SetFocus();
    } catch (const std::exception&) {
        ZOrder(forms::vbBringToFront);
    }
    forms::Screen.MousePointer(forms::vbDefault);
}

// The first visible main window becomes the owner; nullptr when none is visible.
const forms::Form* frmSelect::OwnerWindow() {
    for (forms::Form* f : forms::Forms())
        if (dynamic_cast<frmMain*>(f) && f->Visible()) return f;
    return nullptr;
}

void frmSelect::ReleaseAll() {
    for (auto& sheet : Sheets()) {
        if (!sheet) continue;
        sheet->isDirty_ = false;
        forms::Release(sheet);
    }
    Sheets().clear();
}

// ---- loading the window ------------------------------------------------------

void frmSelect::Form_Load() {
    // isLoading_ stays true until the first activation, so grid changes raised during the fill
    // never open the rank editor.
    isLoading_ = true;
    firstActivation_ = true;
    ScaleMode(forms::vbPixels);
    Caption("Member Selections");
    // The options row read once (an error there is shown and reads as off).
    const modBase::PoolOptions options = modBase::ReadPoolOptions();
    useRanking_ = options.UseRanking;
    allowHighRanking_ = options.AllowHighRanking;
    allowDuplicate_ = options.AllowDuplicate;
    showSpread_ = options.ShowSpread;

    forms::Font font;
    font.Name(modBase::ReadIniValue(modBase::ProgramIni::Settings::DefaultFont, modBase::ProgramIniPath));
    font.Size(kFontPoints);
    Font(font);
    const auto [left, top, width, height] =
        modBase::ReadPlacement(PickIni::Left, PickIni::Top, PickIni::Width, PickIni::Height, modBase::ProgramIniPath);
    Move(left, top, width, height);
    // These key codes come from the program's ini. They label the Away and Home columns through
    // SetColumnCaptions.
    awayKeyCode_ = IniNumber(PickIni::KeyAway);
    homeKeyCode_ = IniNumber(PickIni::KeyHome);
    missingKeyCode_ = IniNumber(PickIni::KeyMissing);

    picMember.Font(font);
    picMember.BorderStyle(forms::vbBorderNone);
    picMember.ScaleMode(forms::vbPixels);
    picMember.BackColor(forms::vbWindowBackground);
    picMember.ForeColor(forms::vbWindowText);
    BuildToolbar();
    WidenToShowTheToolbar();
    BuildMenus();
    statusBar.Font(font);
    statusBar.AddPanel("keySelect", kPanelWidth, "", forms::vbCenter);
    statusBar.AddPanel("keyHelp", kPanelWidth);
    Grid.ImageClass(modBase::ImageLibrary);
    Grid.Font(font);
    Grid.HideSelection(true);

    picFrame.BorderStyle(forms::vbBorderNone);
    picFrame.ScaleMode(forms::vbPixels);
    lblTieGame.AutoSize(true);
    lblTieGame.Move(4, 8);
    lblTieGame.Visible(false);
    txtPoints.Move(160, 4, 53, 21);
    txtPoints.Alignment(forms::vbCenter);
    txtPoints.ShowButton(true);
    txtPoints.Text("0");
    txtPoints.Visible(false);
    chkPaid.Caption("Entry Paid");
    chkPaid.Move(260, 8, 73, 13);
    chkPaid.Visible(false);
    cmdSave.Caption("&Save && Close");
    cmdSave.Move(380, 4, 101, 24);
    cmdExit.Caption("&Close");
    cmdExit.Move(488, 4, 65, 24);

    // Entry Paid shows only when the week costs money and the user is at security 0. LoadMember
    // hides it again for a member who plays free.
    paidShown_ = options.WeekMoney > 0 && modBase::CurrentSecurity == 0;
    chkPaid.Visible(paidShown_);
    // The first layout runs before the grid has rows. EditSelections calls Form_Resize again after
    // filling.
    Form_Resize();
}

void frmSelect::BuildMenus() {
    struct Item {
        const char* caption;
        const char* shortcut;
    };
    const Item file[] = {
        {"&Keyboard Options", ""}, {"Save Selections", "Ctrl+S"}, {"-", ""}, {"&Print Selections", "Ctrl+P"}, {"-", ""},
        {"&Close", "F3"}};
    const Item edit[] = {{"Clea&r", "F9"},
                         {"&Random Selections", "Ctrl+R"},
                         {"-", ""},
                         {"All &Away Teams...", ""},
                         {"All &Home Teams...", ""},
                         {"By &Favorite...", ""},
                         {"-", ""},
                         {"&Order By Ranking...", ""},
                         {"-", ""},
                         {"Cu&t", "Ctrl+X"},
                         {"&Copy", "Ctrl+C"},
                         {"&Paste", "Ctrl+V"},
                         {"-", ""},
                         {"Mark As &Missing...", ""}};
    int16_t index = 0;
    for (const Item& i : file) {
        // Separators get indices too, so index counts every entry: in the Edit menu "Cu&t" is item
        // 9. Each handler captures its own index.
        fileItems_.push_back(std::make_unique<forms::Menu>(mnuFileTop, "mnuFile", i.caption, index, i.shortcut));
        fileItems_.back()->Click.Connect([this, index] { mnuFile_Click(index); });
        ++index;
    }
    index = 0;
    for (const Item& i : edit) {
        editItems_.push_back(std::make_unique<forms::Menu>(mnuEditTop, "mnuEdit", i.caption, index, i.shortcut));
        editItems_.back()->Click.Connect([this, index] { mnuEdit_Click(index); });
        ++index;
    }
    // Items are hidden rather than left out, so the indices of the items after them do not move.
    mnuEdit(kEditFavorite).Visible(showSpread_);
    mnuEdit(kEditOrder).Visible(useRanking_);
    mnuEdit(kEditOrderGap).Visible(useRanking_);
}

void frmSelect::BuildToolbar() {
    toolBar.ImageClass(modBase::ImageLibrary);
    toolBar.Font(Font());
    auto push = [this](const char* key, const char* image, const char* text, const char* tip) {
        toolBar.AddButton(key, wdToolBar::kPush, image, text, tip);
    };
    int gaps = 0;
    // Separators are keyed "gap1", "gap2" and so on, so every toolbar key is unique.
    auto gap = [&] { toolBar.AddButton("gap" + std::to_string(++gaps), wdToolBar::kSeparator); };
    // An empty slot sized for the member banner. picMember is moved into it once every button
    // exists.
    toolBar.AddButton("keyMember", wdToolBar::kPlaceholder, "", "", "", "", kMemberWidth, kMemberHeight);
    gap();
    push("sysSave", "sysSave", "Save", "Save Selections");
    push("sysKeys", "sysKeyboard", "", "Customize Keyboard");
    gap();
    push("sysClear", "sysNew", "", "Clear Selections");
    push("sysRandom", "sysRandom", "", "Random Selections");
    gap();
    push("sysAway", "sysAway", "", "All Away Teams");
    push("sysHome", "sysHome", "", "All Home Teams");
    // The Favorite, Order and Move buttons exist only under their options. MakeReadOnly therefore
    // checks KeyIndex before disabling a key.
    if (showSpread_) push("sysFavorite", "sysDice", "", "By Favorite");
    if (useRanking_) {
        gap();
        push("sysOrder", "sysRank", "", "Order By Ranking");
        gap();
        push("sysMoveUp", "", "Move Up", "Swaps the ranking with the selection above it");
        push("sysMoveDn", "", "Move Down", "Swaps the ranking with the selection below it");
    }
    gap();
    push("sysCut", "sysCut", "", "Cut Selections");
    push("sysCopy", "sysCopy", "", "Copy Selections");
    push("sysPaste", "sysPaste", "", "Paste Selections");
    gap();
    push("sysMissing", "sysBlocked", "Missing", "Mark As Missing");
    gap();
    push("sysPrint", "sysPrint", "Print", "Print Selections");
    toolBar.MoveControl("keyMember", picMember);
}

// The default width is too narrow for the whole toolbar of a pool with
// confidence ranks and the line: a sheet opened at the default size (no width
// kept yet) is made as wide as its toolbar. A kept width is the user's.
void frmSelect::WidenToShowTheToolbar() {
    const std::string kept =
        modBase::ReadIniValue(PickIni::Width.Section, PickIni::Width.Key, "", modBase::ProgramIniPath);
    if (!kept.empty() || toolBar.Buttons().empty()) return;
    const ToolButton& last = toolBar.Buttons().back();
    // For example, a last button at left 500 with width 24 needs 527 pixels. With a ScaleWidth of
    // 480, the window grows by 47 pixels converted to twips.
    const float needed = static_cast<float>(last.Left + last.Width + kToolbarEnd);
    if (needed > ScaleWidth()) Width(Width() + (needed - ScaleWidth()) * forms::kTwipsPerPixel);
}

// ---- layout, activation, unloading ------------------------------------------

void frmSelect::Form_Resize() {
    // Each step on its own: a window too small changes what it can.
    auto step = [](const std::function<void()>& f) {
        try {
            f();
        } catch (...) {}
    };
    const float width = ScaleWidth();
    const float height = ScaleHeight();
    step([&] { toolBar.Move(0, 0, width); });
    step([&] { statusBar.Move(0, height - statusBar.Height(), width, statusBar.Height()); });
    step([&] {
        // The grid takes what is left after the toolbar, the status bar and the 32-pixel button
        // strip. The height is clamped at 0 for a very small window.
        Grid.Move(0, toolBar.Height(), width,
                  std::max(0.0F, height - (statusBar.Height() + toolBar.Height() + kStripHeight)));
    });
    step([&] { picFrame.Move(0, Grid.Top() + Grid.Height(), width, kStripHeight); });
    // The strip is placed right to left: Close sits at the right edge, Save next to Close, and
    // Entry Paid next to Save. Each step reads the one before it, so their order matters.
    step([&] { cmdExit.Left(picFrame.ScaleWidth() - (cmdExit.Width() + kExitGap)); });
    step([&] { cmdSave.Left(cmdExit.Left() - (cmdSave.Width() + kSaveGap)); });
    step([&] { txtPoints.Left(lblTieGame.Left() + lblTieGame.Width() + kPointsGap); });
    step([&] { chkPaid.Left(cmdSave.Left() - (chkPaid.Width() + kPaidGap)); });
}

void frmSelect::Form_Activate() {
    // From here on, a ValueChanged comes from the user and may open the rank editor.
    isLoading_ = false;
    forms::Screen.MousePointer(forms::vbDefault);
    // The first hot key typed after the sheet opens goes to the grid.
    if (firstActivation_ && !readOnly_) FocusFirst({&Grid});
    firstActivation_ = false;
}

void frmSelect::Form_Unload(int16_t& /*Cancel*/) { SaveLayout(); }

void frmSelect::SaveLayout() {
    // A minimised or maximised sheet keeps none of its size, so the kept values always describe a
    // normal window.
    if (WindowState() != forms::vbNormal) return;
    const std::string& ini = modBase::ProgramIniPath;
    auto write = [&](const modBase::IniKey& key, float value) {
        modBase::WriteIniValue(key, std::to_string(static_cast<int32_t>(value)), ini);
    };
    write(PickIni::Left, Left());
    write(PickIni::Top, Top());
    write(PickIni::Width, Width());
    write(PickIni::Height, Height());
    // Column widths are stored only when LoadGames built the grid, which needs at least one game.
    // At most five columns are written, to Column1 to Column5 in grid order.
    if (Grid.RowCount() < 1) return;
    const modBase::IniKey* columns[] = {&PickIni::Column1, &PickIni::Column2, &PickIni::Column3, &PickIni::Column4,
                                        &PickIni::Column5};
    const int32_t count = std::min(Grid.ColumnCount(), 5);
    for (int32_t c = 1; c <= count; ++c) write(*columns[c - 1], static_cast<float>(Grid.ColumnWidth(c)));
}

void frmSelect::picMember_Paint() {
    try {
        using namespace Pewterkit;
        const auto width = static_cast<int32_t>(picMember.ScaleWidth());
        const auto height = static_cast<int32_t>(picMember.ScaleHeight());
        auto dc = New<_clsDC>();
        // If the device context cannot be set up, the banner stays unpainted for this paint.
        if (!dc->SetupDC(static_cast<int32_t>(picMember.hDC()), width, height)) return;
        dc->ChangeFont(picMember.Font().Name(), picMember.Font().Size(), kFalse);
        dc->Backcolor(forms::vbWindowBackground);
        // The security image is drawn only when there is an image library and the member has a
        // key; the name is drawn either way.
        if (modBase::ImageLibrary && !memberImage_.empty())
            modBase::ImageLibrary->DrawImage(vb::Variant(memberImage_), static_cast<gdi::HDC>(dc->hDC()), kBannerImage,
                                             kBannerImage, modBase::TranslateColor(forms::vbWindowBackground),
                                             clsImages::kDrawOnBackground);
        // The platform's text drawing, without format flags, takes "&" for
        // an access-key mark: doubled, it shows.
        const auto hdc = static_cast<gdi::HDC>(dc->hDC());
        gdi::SetBkMode(hdc, gdi::TRANSPARENT);
        gdi::SetTextColor(hdc, static_cast<gdi::COLORREF>(modBase::TranslateColor(forms::vbWindowText)));
        win::RECT area{kBannerTextLeft, kBannerTextTop, width, height};
        const std::string shown = vb::Replace(memberName_, "&", "&&");
        gdi::DrawTextA(hdc, shown, -1, &area, 0);
        dc->Blast(0, 0);
    } catch (...) {
        // The banner is decoration: a failure leaves it blank.
    }
}

// ---- filling the sheet --------------------------------------------------------

bool frmSelect::EditSelections(int32_t MemberID, int32_t WeekID) {
    // The IDs are stored first because LoadGames, LoadMember and LoadPicks all read them.
    memID_ = MemberID;
    weekID_ = WeekID;
    bool ready = false;
    // Steps that fail for an empty recordset or a missing object are passed
    // over and the load goes on; any other error ends it.
    auto step = [](const std::function<void()>& body) {
        try {
            body();
        } catch (const vb::Error& e) {
            // Any other error passes to the outer handlers, which show it, and the method returns
            // false so OpenSheet releases the sheet.
            if (e.Number() != vb::err::ObjectVariableNotSet && e.Number() != dao::err::NoCurrentRecord) throw;
        }
    };
    try {
        // Redrawing stays off while every row is filled and is turned back on once after
        // LoadPicks.
        Grid.AutoRefresh(false);
        step([&] { LoadGames(); });
        // The tag is set here, so FindSheet can locate this member's sheet from now on.
        Tag(kTagPrefix + std::to_string(MemberID));
        step([&] { LoadMember(); });
        step([&] { LoadPicks(); });
        if (Grid.RowCount() > 0) Grid.SelectRow(1);
        Grid.AutoRefresh(true);
        Form_Resize();
        Caption(memberName_ + " Selections - " + WeekName(WeekID));
        // Filling the grid raises ValueChanged, which sets isDirty_. The flag is cleared here so a
        // freshly loaded sheet counts as unchanged.
        isDirty_ = false;
        ready = true;
        UpdatePointsStatus();
        // A level-2 or level-3 user sees another member's sheet, never edits it,
        // whatever the week's flags say.
        const bool othersSheet = modBase::CurrentSecurity >= 2 && MemberID != modBase::CurrentMemID;
        // Besides another member's sheet, any week that IsNetworkOpen reports as closed opens
        // read-only.
        if (othersSheet || !modBase::IsNetworkOpen(WeekID)) MakeReadOnly();
        return true;
    } catch (const vb::Error& e) {
        modBase::ShowError(e);
    } catch (const std::exception& e) {
        modBase::ShowError(vb::FromException(e));
    }
    return ready;
}

// "Week #" and the week's number in the season, as the week selector counts it.
std::string frmSelect::WeekName(int32_t WeekID) {
    // The number counts the schedule rows with an ID up to WeekID. With week IDs 3, 5 and 9, week
    // 9 counts 3 and shows "Week #03".
    const vb::Variant number =
        modBase::OpenQuery("SELECT Count(WeekID) FROM tblSchedule WHERE WeekID<=" + std::to_string(WeekID) + ";")
            ->Fields(0)
            .Value();
    return "Week #" + vb::Format(number, "00");
}

void frmSelect::ReadColumns(int32_t widths[5]) const {
    const modBase::IniKey* keys[] = {&PickIni::Column1, &PickIni::Column2, &PickIni::Column3, &PickIni::Column4,
                                     &PickIni::Column5};
    for (int i = 0; i < 5; ++i) widths[i] = IniNumber(*keys[i]);
}

void frmSelect::SetColumnCaptions() {
    // Each key code becomes its character in front of the caption, matching the keys the ini
    // assigns.
    Grid.FormatColumn(kColAway, {}, vb::Chr(awayKeyCode_) + ") Away Team");
    Grid.FormatColumn(kColHome, {}, vb::Chr(homeKeyCode_) + ") Home Team");
}

void frmSelect::LoadGames() {
    const clsData catalogue;
    auto rs = modBase::OpenQuery(catalogue.qryGamesByWeek(weekID_, true));
    SheetRows.clear();
    // DAO fills RecordCount only after MoveLast, so the count is read at the end and the loop
    // starts again from MoveFirst.
    const int32_t count = rs->Eof() ? 0 : (rs->MoveLast(), rs->RecordCount());
    if (count > 0) {
        SheetRows.resize(static_cast<size_t>(count));
        // The rank column exists only with confidence ranking, giving 5 columns instead of 4.
        Grid.CreateGrid(useRanking_ ? 5 : 4, count);
        int32_t widths[5];
        ReadColumns(widths);
        if (useRanking_) Grid.FormatColumn(kColRank, widths[4], std::string("Rank"), forms::vbCenter);
        Grid.FormatColumn(kColNumber, widths[0], std::string("#"), forms::vbCenter);
        Grid.FormatColumn(kColAway, widths[1], std::string(), forms::vbLeftJustify);
        Grid.FormatColumn(kColHome, widths[2], std::string(), forms::vbLeftJustify);
        Grid.FormatColumn(kColSelection, widths[3], std::string("Selection"), forms::vbLeftJustify);
        SetColumnCaptions();
        rs->MoveFirst();
    }
    // Rows are numbered from 1 through At. The loop stops at the counted rows or at end of file,
    // whichever comes first.
    for (int32_t i = 1; i <= count && !rs->Eof(); ++i, rs->MoveNext()) {
        SelectionRow& row = At(i);
        row.GameID = Whole(rs->Fields("GameID").Value());
        row.AwayID = Whole(rs->Fields("AwayID").Value());
        row.AwayTeam = vb::Trim(rs->Fields("AwayTeam").Value().Text());
        row.HomeID = Whole(rs->Fields("HomeID").Value());
        row.HomeTeam = vb::Trim(rs->Fields("HomeTeam").Value().Text());
        row.FavID = Whole(rs->Fields("FavID").Value());
        const int32_t halfPoints = Whole(rs->Fields("Spread").Value());
        // The spread is stored in half points: 7 becomes 3.5. Zero or negative values give 0, so
        // no game has a favourite spread.
        row.Spread = halfPoints > 0 ? halfPoints / 2.0 : 0;
        row.SpreadText = modBase::FormatSpread(halfPoints, false);
        const std::string tie = rs->Fields("TieBreaker").Value().Text();
        // Any game whose tie-breaker text is not "---" shows the tie-breaker label and box. When
        // several do, the last one's text wins.
        if (tie != kNoTieGame) {
            lblTieGame.Caption(vb::Trim("Tie Breaker: (" + tie + "): "));
            lblTieGame.Visible(true);
            txtPoints.Visible(true);
        }
    }
    rs->Close();
}

void frmSelect::LoadMember() {
    auto rs = modBase::Pool().OpenRecordset("tblMembers", dao::dbOpenTable, dao::dbReadOnly);
    rs->Index("PrimaryKey");
    rs->Seek("=", memID_);
    // The table is opened read-only and locks are freed right after the seek, so other copies of
    // the program can update the member.
    dao::DBEngine::Idle(dao::dbFreeLocks);
    if (!rs->NoMatch()) {
        memberName_ = vb::Trim(rs->Fields("Member").Value().Text());
        memberImage_ = modBase::SecurityImageKey(Whole(rs->Fields("Security").Value()));
        // A member who plays free never sees Entry Paid, whatever Form_Load decided.
        if (Flag(rs->Fields("PlaysFree").Value())) {
            chkPaid.Visible(false);
            paidShown_ = false;
        }
    }
    rs->Close();
    picMember.Refresh();
}

void frmSelect::LoadPicks() {
    auto rs = modBase::Pool().OpenRecordset("tblPicks", dao::dbOpenTable, dao::dbReadOnly);
    rs->Index("PrimaryKey");
    rs->Seek("=", weekID_, memID_);
    dao::DBEngine::Idle(dao::dbFreeLocks);
    // Without a row (it is added at the first save) the rows still show
    // their games, unpicked.
    std::string selections;
    if (!rs->NoMatch()) {
        const vb::Variant tie = rs->Fields("TiePoints").Value();
        // Tie points show only when above zero. Otherwise the box keeps the "0" set in Form_Load.
        if (!tie.IsNull() && tie.ToDouble() > 0) txtPoints.Text(tie.ToString());
        if (Flag(rs->Fields("Paid").Value())) chkPaid.Value(forms::vbChecked);
        selections = rs->Fields("Selections").Value().Text();
    }
    rs->Close();
    // Refresh is false: EditSelections turns redrawing back on once every step is done.
    ShowSelections(selections, false);
}

void frmSelect::MakeReadOnly() {
    readOnly_ = true;
    cmdSave.Enabled(false);
    for (const char* key :
         {"sysSave", "sysClear", "sysRandom", "sysAway", "sysHome", "sysFavorite", "sysCut", "sysPaste", "sysMissing"})
        if (toolBar.KeyIndex(key) > 0) toolBar.Enabled(key, false);
    mnuFile(kFileSave).Enabled(false);
    for (int16_t i : {kEditClear, kEditRandom, kEditAway, kEditHome, kEditFavorite, kEditCut, kEditPaste, kEditMissing})
        mnuEdit(i).Enabled(false);
    Grid.Enabled(false);
    txtPoints.Enabled(false);
    chkPaid.Enabled(false);
}

// ---- display -----------------------------------------------------------------------

void frmSelect::UpdatePointsStatus() {
    if (!useRanking_) return;
    int32_t used = 0;
    // Every row's rank counts, missing picks included. The total possible is n(n+1)/2: 14 games
    // give 105 points.
    for (const SelectionRow& row : SheetRows) used += row.Rank;
    const int32_t n = GameCount();
    statusBar.PanelText("keyHelp",
                        std::to_string(used) + " out of " + std::to_string(n * (n + 1) / 2) + " points used.");
}

void frmSelect::ShowSelections(const std::string& Selections, bool Refresh) {
    Grid.AutoRefresh(false);
    isLoading_ = true;
    // isLoading_ keeps the rank editor shut while each row's stored pick sets its check boxes.
    for (int32_t i = 1; i <= GameCount(); ++i) ShowRow(i, Selections);
    // When the fill leaves no row selected, row 1 is selected, so keyboard picks have a target.
    if (Grid.RowSelected() == 0 && Grid.RowCount() > 0) Grid.SelectRow(1);
    if (Refresh) Grid.AutoRefresh(true);
    isLoading_ = false;
}

std::string frmSelect::PickedTeamText(const SelectionRow& Row, int32_t Pick) const {
    const std::string& name = Pick == kAwayPick ? Row.AwayTeam : Row.HomeTeam;
    // Without the line, or when the favourite is neither side, only the name shows. Otherwise the
    // pick is the underdog when it is not the favourite, and Spread*2 turns 3.5 back into 7 half
    // points.
    if (!showSpread_ || (Row.FavID != kAwayPick && Row.FavID != kHomePick)) return name;
    const bool underdog = Row.FavID != Pick;
    return name + " (" + modBase::FormatSpread(static_cast<int32_t>(Row.Spread * 2), underdog) + ")";
}

void frmSelect::ShowRow(int32_t Row, const std::string& Selections) {
    SelectionRow& row = At(Row);
    Grid.RowID(Row, row.GameID);
    Grid.FormatCell(kColNumber, Row, std::to_string(Row));
    auto teamText = [&](const std::string& name, int32_t side) {
        // The team columns show the spread only beside the favourite.
        if (showSpread_ && row.FavID == side) return name + " (" + row.SpreadText + ")";
        return name;
    };
    // The image key is "dbT" plus the team ID, so the same key serves the Selection column when
    // that team is picked.
    Grid.FormatCell(kColAway, Row, teamText(row.AwayTeam, kAwayPick), "dbT" + std::to_string(row.AwayID), {}, {}, {},
                    true);
    Grid.FormatCell(kColHome, Row, teamText(row.HomeTeam, kHomePick), "dbT" + std::to_string(row.HomeID), {}, {}, {},
                    true);
    Grid.FormatCell(kColSelection, Row, {}, {}, {}, kPickBlue);
    if (useRanking_) Grid.FormatCell(kColRank, Row, {}, {}, {}, kPickBlue);
    // Rank and pick are read from the stored selections string by game ID. An empty string gives
    // every row no pick.
    row.Rank = modBase::GetSelectionRank(row.GameID, Selections);
    row.Pick = modBase::GetSelectionPick(row.GameID, Selections);
    FormatPick(Row);
}

void frmSelect::FormatPick(int32_t Row) {
    SelectionRow& row = At(Row);
    const std::string rankText = row.Rank >= 1 ? std::to_string(row.Rank) : std::string();
    switch (row.Pick) {
        case kNoPick:
        case kMissingPick:
            // No pick and missing both clear the two team boxes. They differ only in the Selection
            // and Rank cells that follow.
            Grid.CellValue(Row, kColAway, false);
            Grid.CellValue(Row, kColHome, false);
            for (int32_t c : {kColAway, kColHome})
                Grid.FormatCell(c, Row, {}, {}, {}, forms::vbWindowText, {}, {}, {}, false, {}, {}, false);
            if (row.Pick == kNoPick) {
                row.Pick = kNoPick;
                Grid.FormatCell(kColSelection, Row, std::string(), std::string());
                if (useRanking_) Grid.FormatCell(kColRank, Row, std::string());
            } else {
                row.Pick = kMissingPick;  // the cleared options raise nothing, the pick stays
                Grid.FormatCell(kColSelection, Row, std::string(kMissingText), std::string("sysBlocked"), {},
                                kMissingRed);
                if (useRanking_) Grid.FormatCell(kColRank, Row, rankText, {}, {}, kMissingRed);
            }
            break;
        case kAwayPick:
        case kHomePick: {
            // The pick is kept in a local and written back after CellValue. Whatever a
            // ValueChanged raised by that call does to the row, the row ends with the loaded pick.
            const int32_t pick = row.Pick;
            const int32_t column = pick == kAwayPick ? kColAway : kColHome;
            Grid.CellValue(Row, column, true);
            row.Pick = pick;
            const int32_t teamID = pick == kAwayPick ? row.AwayID : row.HomeID;
            Grid.FormatCell(kColSelection, Row, PickedTeamText(row, pick), "dbT" + std::to_string(teamID));
            if (useRanking_) Grid.FormatCell(kColRank, Row, rankText, {}, {}, kPickBlue);
            break;
        }
        default: break;
    }
}

void frmSelect::wdSelect_ValueChanged(int32_t RowNum) {
    // Row numbers outside the games are ignored.
    if (RowNum < 1 || RowNum > GameCount()) return;
    // The sheet is marked changed before the pick is checked, so even a change that leaves neither
    // team ticked counts as an edit.
    isDirty_ = true;
    SelectionRow& row = At(RowNum);
    int32_t picked = 0;
    if (Grid.CellValue(RowNum, kColAway))
        picked = kAwayPick;
    else if (Grid.CellValue(RowNum, kColHome))
        picked = kHomePick;
    // With neither box ticked the row keeps its previous pick and its cells.
    if (picked == 0) return;
    row.Pick = picked;
    const int32_t pickedColumn = picked == kAwayPick ? kColAway : kColHome;
    const int32_t otherColumn = picked == kAwayPick ? kColHome : kColAway;
    Grid.FormatCell(pickedColumn, RowNum, {}, {}, {}, forms::vbWindowText, {}, {}, {}, true, {}, {}, false);
    // The other team is greyed and unticked, so at most one side stays picked per row.
    Grid.FormatCell(otherColumn, RowNum, {}, {}, {}, kGreyedTeam, {}, {}, {}, false, {}, {}, true);
    Grid.FormatCell(kColSelection, RowNum, PickedTeamText(row, picked), Grid.CellImage(RowNum, pickedColumn), {},
                    kPickBlue);
    // The rank editor opens only for a change the user made with ranking on, never during a fill.
    if (useRanking_ && !isLoading_) Grid.ShowTextBox(kColRank, RowNum);
}
