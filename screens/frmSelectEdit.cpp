// What a user does in the pick sheet: rows picked by mouse, keyboard and hot
// keys, the rank editor and the rank picker, the tie-points and Paid boxes,
// the menus and the toolbar, the copied sheet, printing and closing.
#include <cmath>
#include <exception>
#include <initializer_list>

#include "controls/frmNumpad.h"
#include "core/modBase.h"
#include "core/modBaseControls.h"
#include "core/modFile.h"
#include "mainwindow/frmMain.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Globals.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Error.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"
#include "platform/vb/Variant.h"
#include "reports/clsReports.h"
#include "reports/rptPickSheet.h"
#include "screens/DialogSupport.h"
#include "screens/frmKey.h"
#include "screens/frmRank.h"
#include "screens/frmSelect.h"

namespace {

constexpr int16_t kKeyUp = 38;
constexpr int16_t kKeyDown = 40;
constexpr int16_t kKeyDelete = 46;
constexpr int16_t kKeyEscape = 27;
constexpr int32_t kNumpadMax = 255;
constexpr const char* kPointsFormat = "#,##0";

bool IsEnterKey(int16_t KeyAscii) { return KeyAscii == modBase::kKeyEnter || KeyAscii == modBase::kKeyLineFeed; }

}  // namespace

// Wires the grid, the tie-points box, the Paid box, both buttons, the toolbar and the member
// picture to this sheet's handlers, so each event is handled only by the sheet that owns the
// control.
void frmSelect::ConnectHandlers() {
    Grid.ValueChanged.Connect([this](int32_t row) { wdSelect_ValueChanged(row); });
    Grid.CellDblClicked.Connect([this](int32_t cell, int32_t row) { wdSelect_CellDblClicked(cell, row); });
    Grid.RowSelected.Connect([this](int32_t row) { wdSelect_RowSelected(row); });
    Grid.KeyDown.Connect([this](int16_t& code, int16_t& shift) { wdSelect_KeyDown(code, shift); });
    Grid.KeyPress.Connect([this](int16_t& ascii) { wdSelect_KeyPress(ascii); });
    Grid.EditButtonPressed.Connect([this](int32_t x, int32_t y) { wdSelect_EditButtonPressed(x, y); });
    Grid.EditKeyDown.Connect([this](int16_t& code, int16_t& shift) { wdSelect_EditKeyDown(code, shift); });
    Grid.EditKeyPress.Connect([this](int16_t& ascii) { wdSelect_EditKeyPress(ascii); });
    Grid.EditTextChanged.Connect([this] { wdSelect_EditTextChanged(); });
    txtPoints.ButtonClicked.Connect([this] { txtPoints_ButtonClicked(); });
    txtPoints.KeyDown.Connect([this](int16_t& code, int16_t& shift) { txtPoints_KeyDown(code, shift); });
    txtPoints.KeyPress.Connect([this](int16_t& ascii) { txtPoints_KeyPress(ascii); });
    txtPoints.LostFocus.Connect([this] { txtPoints_LostFocus(); });
    // Only what the user changes in the box marks the sheet: Tab, Enter or an
    // arrow passing through it does not, nor the tidied text it gets on leaving.
    txtPoints.TextChanged.Connect([this] {
        if (txtPoints.HasFocus()) isDirty_ = true;
    });
    // Any click on Paid marks the sheet as changed, even a second click that puts the box back as
    // it was.
    chkPaid.Click.Connect([this] { isDirty_ = true; });
    chkPaid.KeyDown.Connect([this](int16_t& code, int16_t shift) { chkPaid_KeyDown(code, shift); });
    chkPaid.KeyPress.Connect([this](int16_t& ascii) { chkPaid_KeyPress(ascii); });
    cmdSave.Click.Connect([this] { cmdSave_Click(); });
    cmdExit.Click.Connect([this] { cmdExit_Click(); });
    toolBar.ButtonPressed.Connect([this](const std::string& key) { wdToolBar_ButtonPressed(key); });
    picMember.Paint.Connect([this] { picMember_Paint(); });
}

// ---- the grid ------------------------------------------------------------------------

void frmSelect::wdSelect_CellDblClicked(int32_t CellNum, int32_t RowNum) {
    // Clicks on the header or below the last game reach no row of SheetRows and are ignored.
    if (RowNum < 1 || RowNum > GameCount()) return;
    if (CellNum == kColAway || CellNum == kColHome) {
        // Double-clicking an already ticked team leaves it ticked; only an unticked box is set.
        if (!Grid.CellValue(RowNum, CellNum)) Grid.CellValue(RowNum, CellNum, true);
    } else if (CellNum == kColSelection || CellNum == kColRank) {
        // The rank editor opens only on a sheet with the fifth, rank column and only for a row
        // whose selection cell already shows a pick.
        if (Grid.ColumnCount() == 5 && !Grid.CellText(RowNum, kColSelection).empty()) OpenRankEditor(RowNum);
    }
}

void frmSelect::wdSelect_RowSelected(int32_t RowNum) {
    // For example, the third row of a sixteen-game sheet shows "Game 3 of 16".
    statusBar.PanelText("keySelect", "Game " + std::to_string(RowNum) + " of " + std::to_string(Grid.RowCount()));
}

void frmSelect::wdSelect_KeyPress(int16_t& KeyAscii) {
    const int32_t row = Grid.RowSelected();
    // Row 0 means no row is selected, so no key acts on the grid.
    if (row == 0) return;
    if (IsEnterKey(KeyAscii)) {
        // Zeroing the key keeps the grid from acting on Enter as well.
        KeyAscii = 0;
        NextRowOrLeave(row);
        return;
    }
    // Compared as numbers: a letter and its capital are different keys.
    const int32_t code = KeyAscii;
    // A team's hot key ticks that team the first time; pressed again on a ranked sheet, it opens
    // the rank editor for the row instead.
    if (code == awayKeyCode_ || code == homeKeyCode_) {
        const int32_t column = code == awayKeyCode_ ? kColAway : kColHome;
        if (!Grid.CellValue(row, column))
            Grid.CellValue(row, column, true);
        else if (Grid.ColumnCount() == 5)
            OpenRankEditor(row);
    } else if (code == missingKeyCode_) {
        MarkAsMissing();
    } else {
        // Any other key leaves the selection where it is.
        return;
    }
    // Without ranks, one hot key finishes the row, so the next row is selected; with ranks, the
    // row stays so that its rank can be entered next.
    if (Grid.ColumnCount() == 4) NextRowOrLeave(row);
}

void frmSelect::wdSelect_KeyDown(int16_t& KeyCode, int16_t& /*Shift*/) {
    // Only Delete acts here; every other key passes to the grid unchanged.
    if (KeyCode != kKeyDelete) return;
    const int32_t row = Grid.RowSelected();
    if (row == 0) return;
    ClearRow(row);
}

// The row as the Delete key leaves it: nothing picked, nothing ranked.
void frmSelect::ClearRow(int32_t Row) {
    // SheetRows is cleared along with the cells, so that the saved text and the points status
    // agree with what the grid shows.
    At(Row).Pick = kNoPick;
    At(Row).Rank = 0;
    for (int32_t c : {kColAway, kColHome}) {
        Grid.CellValue(Row, c, false);
        // Both team cells are unticked and go back to the window text colour.
        Grid.FormatCell(c, Row, {}, {}, {}, forms::vbWindowText, {}, {}, {}, false, {}, {}, false);
    }
    Grid.FormatCell(kColSelection, Row, std::string(), std::string());
    // A sheet without ranks has no fifth column to clear.
    if (Grid.ColumnCount() == 5) Grid.FormatCell(kColRank, Row, std::string());
    // The points status is counted again from the rows, which now hold one pick and one rank
    // fewer.
    UpdatePointsStatus();
    isDirty_ = true;
}

void frmSelect::NextRowOrLeave(int32_t Row) {
    // On the last row, for example row 16 of 16, the focus leaves the grid instead of moving to a
    // row that does not exist.
    if (Row >= Grid.RowCount())
        LeaveGrid();
    else
        Grid.SelectRow(Row + 1);
}

// Gives the focus to the first control in Chain that is visible and enabled and accepts it; when
// none does, the focus stays where it was.
void frmSelect::FocusFirst(std::initializer_list<forms::Control*> Chain) {
    for (forms::Control* c : Chain) {
        if (!c->Visible() || !c->Enabled()) continue;
        try {
            c->SetFocus();
        } catch (const vb::Error&) {
            // A control that cannot take the focus is passed over.
            continue;
        }
        return;
    }
}

// The order after the grid is tie points, Paid, Save, Exit, so a hidden tie-points box or Paid box
// is simply skipped.
void frmSelect::LeaveGrid() { FocusFirst({&txtPoints, &chkPaid, &cmdSave, &cmdExit}); }

void frmSelect::OpenRankEditor(int32_t Row) { Grid.ShowTextBox(kColRank, Row); }

// ---- the rank editor and the rank picker -----------------------------------------

void frmSelect::wdSelect_EditKeyDown(int16_t& KeyCode, int16_t& /*Shift*/) {
    const int32_t row = Grid.RowSelected();
    if (KeyCode == kKeyUp) {
        // Zeroing the key keeps the grid from moving a second row; Up on row 1 only closes the
        // editor.
        KeyCode = 0;
        Grid.HideTextBox();
        if (row > 1) Grid.SelectRow(row - 1);
    } else if (KeyCode == kKeyDown) {
        KeyCode = 0;
        Grid.HideTextBox();
        NextRowOrLeave(row);
    }
}

void frmSelect::wdSelect_EditKeyPress(int16_t& KeyAscii) {
    // The row's Rank was already stored as the text changed, so Enter only closes the editor and
    // moves on, and Escape only closes it.
    if (IsEnterKey(KeyAscii)) {
        KeyAscii = 0;
        Grid.HideTextBox();
        NextRowOrLeave(Grid.RowSelected());
    } else if (KeyAscii == kKeyEscape) {
        KeyAscii = 0;
        Grid.HideTextBox();
    }
}

std::string frmSelect::RankRangeMessage(int32_t Limit) {
    // For example, a limit of 16 gives "from 1 to 16.", and 1500 is written "1,500".
    return "A confidence ranking needs to be a whole number from 1 to " +
           vb::Format(static_cast<double>(Limit), kPointsFormat) + ".";
}

// An empty editor clears the row's rank; anything else must be a whole
// number the pool takes, or the cell would show a rank the row does not hold.
void frmSelect::wdSelect_EditTextChanged() {
    const int32_t row = Grid.RowSelected();
    if (row < 1 || row > GameCount()) return;
    // The trimmed text of the rank cell is compared with the rank the row holds, written the way
    // the grid shows it, where 0 is an empty cell.
    const std::string text = vb::Trim(Grid.CellText(row, kColRank));
    const std::string held = At(row).Rank != 0 ? std::to_string(At(row).Rank) : std::string();
    // If putting the editor text back raises this handler again, this test ends it there without a
    // second message.
    if (text == held) return;  // the row's own rank shown again (also a stored one beyond the limit)
    int32_t rank = 0;
    if (!text.empty()) {
        // Text that is not a number counts as 0 and so fails the range test below.
        const double value = vb::IsNumeric(text) ? vb::CDbl(text) : 0;
        // Typing "17" when the limit is 16, or "2.5", or "0" is refused; with a limit of 16, "12"
        // is taken.
        if (value < 1 || value > RankLimit() || value != std::floor(value)) {
            // Refused where it is typed: the editor goes back to the row's rank,
            // and the keys after the message go to the grid again.
            Grid.txtEdit.Text(held);
            dialogs::RefuseAt(*this, Grid, RankRangeMessage(RankLimit()), modFile::vbExclamation);
            return;
        }
        rank = static_cast<int32_t>(value);
    }
    // An emptied editor gives rank 0, which clears the row's rank.
    At(row).Rank = rank;
    UpdatePointsStatus();
    isDirty_ = true;
}

// X, Y and RankColumnWidth are in pixels and turned into twips at 15 per pixel; Picker only gives
// the size, and its left and top are replaced.
frmSelect::ScreenPlace frmSelect::RankPickerPlace(int32_t X, int32_t Y, int32_t RankColumnWidth, ScreenPlace Picker,
                                                  float ScreenWidth, float ScreenHeight) {
    constexpr float kTwips = 15;
    constexpr float kBottomMargin = 32 * kTwips;
    ScreenPlace place = Picker;
    place.left = static_cast<float>(X) * kTwips;
    place.top = static_cast<float>(Y) * kTwips;
    // For example, at X 700 with a 60-pixel rank column and a picker 3000 twips wide on a screen
    // 12000 twips wide, 10500 + 3000 would overflow, so left becomes 640 × 15 − 3000 = 6600.
    if (place.left + place.width > ScreenWidth)
        place.left = static_cast<float>(X - RankColumnWidth) * kTwips - place.width;
    // With a picker 2000 twips high, Y 500 on a screen 9000 twips high, 7500 + 2000 passes 9000 −
    // 480, so top becomes 7500 − 2000 = 5500.
    if (place.top + place.height > ScreenHeight - kBottomMargin)
        place.top = static_cast<float>(Y) * kTwips - place.height;
    return place;
}

void frmSelect::wdSelect_EditButtonPressed(int32_t X, int32_t Y) {
    const int32_t row = Grid.RowSelected();
    auto picker = std::make_unique<frmRank>();
    picker->Load();
    // The picker has one button per grid row, ranks 1 to RowCount; a button is enabled when
    // duplicates are allowed or when no row holds that rank yet.
    for (int32_t r = 1; r <= Grid.RowCount(); ++r) picker->AddRankButton(allowDuplicate_ || !IsRankUsed(r));
    picker->ResizeForm();
    const ScreenPlace place =
        RankPickerPlace(X, Y, Grid.ColumnWidth(kColRank), {0, 0, picker->Width(), picker->Height()},
                        forms::Screen.Width(), forms::Screen.Height());
    picker->Move(place.left, place.top);
    picker->Show(forms::vbModal, this);
    // Only a positive CurRank counts as a choice; the row is checked again before SheetRows is
    // indexed with it.
    const int16_t chosen = picker->CurRank;
    if (chosen > 0 && row >= 1 && row <= GameCount()) {
        At(row).Rank = chosen;
        Grid.HideTextBox();
        Grid.FormatCell(kColRank, row, std::to_string(chosen));
        isDirty_ = true;
    }
    forms::Release(picker);
    // The editor is hidden and the status is refreshed whether or not a rank was chosen.
    Grid.HideTextBox();
    UpdatePointsStatus();
}

// ---- the tie-points and Paid boxes ---------------------------------------------------

void frmSelect::txtPoints_ButtonClicked() {
    const std::string typed = modBase::ShowNumpad(*this, txtPoints, false);
    // An empty result means the number pad gave nothing back, and the box keeps its text.
    if (typed.empty()) return;
    const double value = vb::Val(typed);
    // Values outside 0 to kNumpadMax are dropped; the value kept is turned into a whole number by
    // vb::CLng.
    if (value < 0 || value > kNumpadMax) return;
    txtPoints.Text(std::to_string(vb::CLng(value)));
    // Set here because the TextChanged handler marks the sheet only while the box itself has the
    // focus.
    isDirty_ = true;
}

void frmSelect::txtPoints_KeyDown(int16_t& KeyCode, int16_t& /*Shift*/) {
    // The key is not zeroed, so the box still receives it after the focus moves.
    if (KeyCode == kKeyUp)
        FocusFirst({&Grid});
    else if (KeyCode == kKeyDown)
        FocusFirst({&chkPaid, &cmdSave, &cmdExit});
}

void frmSelect::txtPoints_KeyPress(int16_t& KeyAscii) {
    if (!IsEnterKey(KeyAscii)) return;
    KeyAscii = 0;
    // Unlike Down, Enter never goes on to Exit.
    FocusFirst({&chkPaid, &cmdSave});
}

void frmSelect::txtPoints_LostFocus() {
    const std::string text = txtPoints.Text();
    // Non-numeric text becomes "0"; a number is shown with thousands separators and no decimals,
    // for example 1234 as "1,234".
    txtPoints.Text(vb::IsNumeric(text) ? vb::Format(vb::CDbl(text), kPointsFormat) : std::string("0"));
}

void frmSelect::chkPaid_KeyDown(int16_t& KeyCode, int16_t& /*Shift*/) {
    if (KeyCode == kKeyUp)
        FocusFirst({&txtPoints, &Grid});
    else if (KeyCode == kKeyDown)
        FocusFirst({&cmdSave, &cmdExit});
}

void frmSelect::chkPaid_KeyPress(int16_t& KeyAscii) { modBase::FocusNextOnEnter(KeyAscii, cmdSave); }

// ---- closing ----------------------------------------------------------------------------

void frmSelect::cmdSave_Click() {
    // A failed save keeps the sheet open with its edits.
    if (SaveSelections()) Unload();
}

void frmSelect::cmdExit_Click() { Unload(); }

void frmSelect::Form_QueryUnload(int16_t& Cancel, int16_t /*UnloadMode*/) {
    // The question is asked only when the sheet can be saved and holds changes; UnloadMode is
    // ignored, so Exit, Close and the window's own close box all ask alike.
    if (!cmdSave.Enabled() || !isDirty_) return;
    const int32_t answer = modFile::ShowMessage(kAskSave, modFile::vbQuestion | modFile::vbYesNoCancel,
                                                modFile::ProductTitle, static_cast<int32_t>(hWnd()));
    // Cancel, or Yes with a failed save, keeps the sheet; No closes it and drops the edits.
    if (answer == modFile::vbCancel)
        Cancel = 1;
    else if (answer == modFile::vbYes && !SaveSelections())
        Cancel = 1;
}

// ---- menus and toolbar ---------------------------------------------------------------

void frmSelect::mnuFile_Click(int16_t Index) {
    switch (Index) {
        case kFileKeys: ShowKeyOptions(); break;
        case kFileSave: SaveSelections(); break;
        case kFilePrint: PrintSelections(); break;
        case kFileClose: Unload(); break;
        default: break;
    }
}

void frmSelect::mnuEdit_Click(int16_t Index) {
    switch (Index) {
        case kEditClear: ClearSelections(true); break;
        case kEditRandom: RandomSelections(); break;
        case kEditAway: SelectAll(kAwayPick); break;
        case kEditHome: SelectAll(kHomePick); break;
        case kEditFavorite: SelectByFavorite(); break;
        case kEditOrder: OrderByRanking(); break;
        case kEditCut:
            // Cut copies the sheet before clearing it, so the clipboard holds the picks as they
            // were.
            StoreSheet(true);
            ClearSelections(true);
            break;
        case kEditCopy: StoreSheet(false); break;
        case kEditPaste: PasteSheet(); break;
        case kEditMissing: MarkAsMissing(); break;
        default: break;
    }
}

void frmSelect::wdToolBar_ButtonPressed(const std::string& Key) {
    // An open rank editor is closed before any toolbar command changes the rows under it.
    Grid.HideTextBox();
    struct Action {
        const char* key;
        bool file;
        int16_t index;
    };
    // Each toolbar key maps to its menu entry, so the toolbar and the menus run the same code;
    // keys not in the table and not the two move keys do nothing.
    static const Action actions[] = {
        {"sysSave", true, kFileSave},          {"sysKeys", true, kFileKeys},    {"sysClear", false, kEditClear},
        {"sysRandom", false, kEditRandom},     {"sysAway", false, kEditAway},   {"sysHome", false, kEditHome},
        {"sysFavorite", false, kEditFavorite}, {"sysOrder", false, kEditOrder}, {"sysCut", false, kEditCut},
        {"sysCopy", false, kEditCopy},         {"sysPaste", false, kEditPaste}, {"sysMissing", false, kEditMissing},
        {"sysPrint", true, kFilePrint},
    };
    if (Key == "sysMoveUp") return MoveRanking(-1);
    if (Key == "sysMoveDn") return MoveRanking(+1);
    for (const Action& a : actions) {
        if (Key != a.key) continue;
        if (a.file)
            mnuFile_Click(a.index);
        else
            mnuEdit_Click(a.index);
        return;
    }
}

void frmSelect::ShowKeyOptions() {
    // Grid redrawing stays off while the dialog runs and the captions change, and comes back on at
    // the end.
    Grid.AutoRefresh(false);
    auto dialog = std::make_unique<frmKey>();
    dialog->Show(forms::vbModal, this);
    forms::Release(dialog);
    namespace PickIni = modBase::ProgramIni::PickForm;
    auto read = [](const modBase::IniKey& key) { return modBase::ReadIniLong(key, modBase::ProgramIniPath); };
    // The hot keys are read back from the program's settings after the dialog, whatever it did, so
    // the sheet uses the stored values.
    awayKeyCode_ = read(PickIni::KeyAway);
    homeKeyCode_ = read(PickIni::KeyHome);
    missingKeyCode_ = read(PickIni::KeyMissing);
    // The captions need the away and home columns, so they are only set on a grid that has at
    // least three columns.
    if (Grid.ColumnCount() >= kColHome) SetColumnCaptions();
    Grid.AutoRefresh(true);
}

void frmSelect::PrintSelections() {
    // Printing reads the sheet as saved, so unsaved changes stop it with a message.
    if (isDirty_) {
        modFile::ShowMessage(kSaveToPrint, modFile::vbExclamation, modFile::ProductTitle, static_cast<int32_t>(hWnd()));
        return;
    }
    // The description of the week the main window shows, as the printed sheet has always carried.
    std::string weekText;
    // The week text comes from the main window; when no main window is open it stays empty.
    for (forms::Form* f : forms::Forms())
        if (auto* main = dynamic_cast<frmMain*>(f)) weekText = main->weekSelector.WeekDescription().Text();
    // The sheet prints as it stands on screen, one copy, without the report dialog.
    forms::Screen.MousePointer(forms::vbHourglass);
    try {
        clsReports report;
        // Nothing is printed when CreateSelections returns false.
        if (reports::CreateSelections(report, reports::ReadPickSheet(*this), weekText, memberName_, useRanking_))
            report.PrintReport(1);
    } catch (const vb::Error& e) {
        // The pointer is reset before the error message is shown, so the message does not appear
        // under an hourglass.
        forms::Screen.MousePointer(forms::vbDefault);
        modBase::ShowError(e);
    } catch (const std::exception& e) {
        forms::Screen.MousePointer(forms::vbDefault);
        modBase::ShowError(vb::FromException(e));
    }
    forms::Screen.MousePointer(forms::vbDefault);
}

// ---- the copied sheet -----------------------------------------------------------------

void frmSelect::StoreSheet(bool ForCut) {
    const std::string text = txtPoints.Text();
    // A Cut counts the tie points only when the box is shown; a Copy always counts them.
    const bool counts = !ForCut || txtPoints.Visible();
    // The tie points and the selections go to shared fields in modBase, so a sheet copied in one
    // member's window can be pasted into another's.
    modBase::PickClipboardTiePoints = counts && vb::IsNumeric(text) ? vb::CLng(vb::CDbl(text)) : 0;
    modBase::PickClipboard = BuildSelections();
}

void frmSelect::PasteSheet() {
    // The sheet is first cleared without redrawing and then drawn once with the pasted selections.
    ClearSelections(false);
    ShowSelections(modBase::PickClipboard, true);
    // A sheet whose tie-points box is hidden keeps its text, and the copied points are ignored.
    if (txtPoints.Visible()) txtPoints.Text(std::to_string(modBase::PickClipboardTiePoints));
    UpdatePointsStatus();
    isDirty_ = true;
}
