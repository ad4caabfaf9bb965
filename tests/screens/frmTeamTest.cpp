// The team editor on the 2023 season: the checks in their order, duplicates
// refused with everything kept, a new team's result rows, editing with the
// division found regardless of case, a team gone meanwhile; the helmet
// painter's clicks, drags, colour picks, Reset and custom colours; the
// stored logo as a 16 × 16 bitmap white outside the helmet.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/modBase.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Host.h"
#include "platform/shell/Dialogs.h"
#include "platform/vb/Strings.h"
#include "screens/frmTeam.h"
#include "tests/mainwindow/MainWindowHost.h"
#include "tests/screens/DialogTestSupport.h"
#include "tests/screens/SeasonScreens.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TestPaths.h"

namespace {

using dlgtest::Settle;
using dlgtest::WhenShown;

// Colours use the platform's numbering; white and black have equal channels, so they read the same
// in either byte order.
constexpr int32_t kWhite = 0xFFFFFF;
constexpr int32_t kBlack = 0x000000;
constexpr int32_t kRed = 0x0000FF;  // RGB(255, 0, 0) as the platform numbers it
// Button codes passed as the Button argument of the mouse handlers below.
constexpr int16_t kLeft = forms::vbLeftButton;
constexpr int16_t kRight = forms::vbRightButton;

// Count, Run, ValueOf, TeamID, WeekCount and the message log used throughout come from
// seasonscreens::SeasonTest.
class frmTeamTest : public seasonscreens::SeasonTest {
protected:
public:
    // The raw texts typed into the four fields, padding included, since trimming is part of what
    // is tested.
    struct Entry {
        std::string city, name, init, division;
    };
    // What one Add observed: the out-parameters of AddTeam, whether the dialog was still visible
    // right after OK, and the messages shown during the call.
    struct Result {
        bool saved = false;
        bool shownAfterOk = false;
        int32_t teamID = 0;
        std::string city, name, init, division;
        std::vector<std::string> messages;
    };

protected:
    // Adds a team with the entries: OK, then Cancel if the dialog stays open.
    Result Add(const Entry& e) {
        // Cleared first so that messages holds only what this add reported.
        log.messages.clear();
        auto dlg = std::make_unique<frmTeam>();
        Result r;
        // The first callback runs once the dialog is shown and presses OK; the second presses
        // Cancel, so a refused OK still ends the dialog and AddTeam returns.
        WhenShown<frmTeam>(
            *dlg,
            [&](frmTeam& d) {
                d.txtCity.Text(e.city);
                d.txtName.Text(e.name);
                d.txtInit.Text(e.init);
                d.lstDivision.Text(e.division);
                d.cmdSave_Click();
                // Read immediately after OK: false means the entries were accepted and the dialog
                // closed itself.
                r.shownAfterOk = d.Visible();
                if (r.shownAfterOk) {
                    EXPECT_EQ(d.txtCity.Text(), e.city) << "a refused OK keeps the entries";
                    EXPECT_EQ(d.lstDivision.Text(), e.division);
                }
            },
            [](frmTeam& d) { d.cmdCancel_Click(); });
        // Sentinels set before the call let a test prove that a refused add leaves every
        // out-parameter as it was.
        r.teamID = -7;
        r.city = r.name = r.init = r.division = "unchanged";
        // AddTeam shows the dialog, so both callbacks run inside this call; it returns whether a
        // team was stored and fills the out-parameters only then.
        r.saved = dlg->AddTeam(r.teamID, r.city, r.name, r.init, r.division);
        // Released only after AddTeam returns, since the callbacks still use the dialog until
        // then.
        forms::Release(dlg);
        r.messages = log.messages;
        return r;
    }

    // Loads a painter without showing it.
    std::unique_ptr<frmTeam> Painter() {
        auto dlg = std::make_unique<frmTeam>();
        dlg->Load();
        return dlg;
    }
};

struct AddCase {
    const char* name;
    frmTeamTest::Entry entry;
    // A null message marks a case expected to save, so message doubles as the expected text.
    const char* message;  // nullptr: saved
};

// The duplicate's message as the user reads it, spelled out so that a slip
// in the dialog's own text shows.
constexpr const char* kNotUniqueText = "That team name or initial is not unique to the database.";

// Every case is refused, so the team count taken first must still hold at the end.
TEST_F(frmTeamTest, OkChecksTheFieldsInOrderAndTheDatabaseRefusesDuplicates) {
    const int32_t teams = Count("SELECT Count(*) FROM tblTeams;");
    // Each row fills the fields before the one meant to fail, and whitespace-only counts as blank.
    // AllBlank reports only the city, and NameMissing leaves init and division blank yet reports
    // only the name, so checking stops at the first failing field. Chiefs and KC already exist in
    // the 2023 season.
    const AddCase cases[] = {
        {"AllBlank", {"", "", "", ""}, frmTeam::kMissingCity},
        {"CitySpaces", {"   ", "Otters", "OTT", "AFC East"}, frmTeam::kMissingCity},
        {"NameMissing", {"Oslo", " ", "", ""}, frmTeam::kMissingName},
        {"InitMissing", {"Oslo", "Otters", "  ", ""}, frmTeam::kMissingInit},
        {"DivisionMissing", {"Oslo", "Otters", "OTT", "  "}, frmTeam::kMissingDivision},
        {"DuplicateName", {"Oslo", "Chiefs", "OTT", "AFC West"}, kNotUniqueText},
        {"DuplicateInitials", {"Oslo", "Otters", "KC", "AFC West"}, kNotUniqueText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Result r = Add(c.entry);
        EXPECT_FALSE(r.saved);
        EXPECT_TRUE(r.shownAfterOk) << "the dialog stays open";
        // Exactly one message: the first failing check is reported and nothing after it runs.
        ASSERT_EQ(r.messages.size(), 1u);
        EXPECT_EQ(r.messages[0], c.message);
        EXPECT_EQ(r.teamID, -7);
        EXPECT_EQ(r.city, "unchanged");
    }
    EXPECT_EQ(Count("SELECT Count(*) FROM tblTeams;"), teams) << "nothing was stored";
}

TEST_F(frmTeamTest, ANewTeamIsStoredTrimmedWithOneResultRowPerWeek) {
    // Every field is padded on one or both sides; the out-parameters and the stored row must come
    // back trimmed.
    const Result r = Add({"  Oslo ", " Otters  ", " OT ", "  New Division "});
    ASSERT_TRUE(r.saved);
    EXPECT_TRUE(r.messages.empty());
    EXPECT_FALSE(r.shownAfterOk);
    EXPECT_EQ(r.city, "Oslo");
    EXPECT_EQ(r.name, "Otters");
    EXPECT_EQ(r.init, "OT");
    EXPECT_EQ(r.division, "New Division");
    const std::string id = std::to_string(r.teamID);
    EXPECT_EQ(ValueOf("SELECT City & '|' & Name & '|' & Init & '|' & Division FROM tblTeams WHERE TeamID=" + id).Text(),
              "Oslo|Otters|OT|New Division");
    // The season has 18 weeks, and each must get exactly one result row for the new team.
    EXPECT_EQ(WeekCount(), 18);
    EXPECT_EQ(Count("SELECT Count(*) FROM tblResults WHERE TeamID=" + id), 18);
    // The subquery proves each result row points at a week that exists in tblSchedule.
    EXPECT_EQ(Count("SELECT Count(*) FROM tblResults WHERE TeamID=" + id +
                    " AND WeekID IN (SELECT WeekID FROM "
                    "tblSchedule)"),
              18);
    // The new division is offered the next time.
    auto next = Painter();
    bool listed = false;
    for (int32_t i = 0; i < next->lstDivision.ListCount(); ++i) listed |= next->lstDivision.List(i) == "New Division";
    EXPECT_TRUE(listed);
    // Unload before Release, the same order every painter use keeps.
    next->Unload();
    forms::Release(next);
}

// The team and its result rows go in together: when a result row cannot be
// written nothing is kept, and the next OK stores both.
TEST_F(frmTeamTest, AFailedResultRowKeepsNoTeamAndTheNextOkStoresBoth) {
    // The trigger, created on the dialog's own pool, aborts every insert into tblResults. The team
    // insert that precedes those rows must be undone as well, or the team count would rise.
    const std::string pool = modBase::Pool().Name();
    mwtest::RawSql(pool,
                   "CREATE TRIGGER tkFail BEFORE INSERT ON tblResults BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    const int32_t teams = Count("SELECT Count(*) FROM tblTeams;");
    log.messages.clear();
    auto dlg = std::make_unique<frmTeam>();
    std::vector<std::string> first;
    WhenShown<frmTeam>(
        *dlg,
        [&](frmTeam& d) {
            d.txtCity.Text("Oslo");
            d.txtName.Text("Otters");
            d.txtInit.Text("OTT");
            d.lstDivision.Text("AFC East");
            d.cmdSave_Click();
            // Copied now, because the log is cleared before the second OK.
            first = log.messages;
            EXPECT_TRUE(d.Visible()) << "the dialog stays for another try";
            EXPECT_EQ(Count("SELECT Count(*) FROM tblTeams;"), teams);
            // Dropped while the dialog is still open, so the second OK in the same dialog can
            // succeed.
            mwtest::RawSql(pool, "DROP TRIGGER tkFail;");
            log.messages.clear();
            d.cmdSave_Click();
        },
        [](frmTeam& d) { d.cmdCancel_Click(); });
    int32_t id = 0;
    std::string city, name, init, division;
    ASSERT_TRUE(dlg->AddTeam(id, city, name, init, division));
    forms::Release(dlg);
    ASSERT_EQ(first.size(), 1U);
    // rfind at position 0 is a starts-with test: the aborted insert is reported as a general
    // error, not as one of the field messages.
    EXPECT_EQ(first[0].rfind("Error #", 0), 0U) << first[0];
    // gtest evaluates the streamed message only on failure, so front() is never called on an empty
    // log.
    EXPECT_TRUE(log.messages.empty()) << log.messages.front();
    EXPECT_EQ(Count("SELECT Count(*) FROM tblTeams;"), teams + 1);
    // Exactly 18 rows: the refused first attempt left none behind to double up.
    EXPECT_EQ(Count("SELECT Count(*) FROM tblResults WHERE TeamID=" + std::to_string(id)), 18);
}

TEST_F(frmTeamTest, APoolWithoutWeeksGivesANewTeamNoResultRows) {
    // With no weeks, the team is still saved, but the per-week loop has nothing to write.
    Run("DELETE FROM tblSchedule;");
    const Result r = Add({"Oslo", "Otters", "OT", "AFC East"});
    ASSERT_TRUE(r.saved);
    EXPECT_EQ(Count("SELECT Count(*) FROM tblResults WHERE TeamID=" + std::to_string(r.teamID)), 0);
}

TEST_F(frmTeamTest, EditingFindsTheDivisionRegardlessOfCaseAndAddsNoRows) {
    const int32_t kc = TeamID("KC");
    // Stored lower case with spaces on both sides; the dialog must still select a list entry for
    // it.
    Run("UPDATE tblTeams SET Division='  afc west ' WHERE TeamID=" + std::to_string(kc));
    const int32_t results = Count("SELECT Count(*) FROM tblResults;");
    auto dlg = std::make_unique<frmTeam>();
    std::string shownDivision, caption, city;
    WhenShown<frmTeam>(
        *dlg,
        [&](frmTeam& d) {
            // Read before anything is typed, so they show what the dialog loaded for KC.
            caption = d.Caption();
            city = d.txtCity.Text();
            shownDivision = d.lstDivision.Text();
            // Only the name changes; the other fields are saved as loaded.
            d.txtName.Text("Monarchs");
            d.cmdSave_Click();
        },
        [](frmTeam& d) { d.cmdCancel_Click(); });
    // EditTeam takes the id in and fills the other out-parameters on success.
    int32_t id = kc;
    std::string c, n, i, dv;
    ASSERT_TRUE(dlg->EditTeam(id, c, n, i, dv));
    forms::Release(dlg);
    EXPECT_EQ(caption, "Edit Team...");
    EXPECT_EQ(city, "Kansas City");
    // Either list entry matches; the dialog never shows the division empty.
    EXPECT_EQ(vb::UCase(shownDivision), "AFC WEST");
    EXPECT_EQ(id, kc);
    EXPECT_EQ(n, "Monarchs");
    // The division returned is the list's own spelling, not the padded lower-case text stored
    // before.
    EXPECT_EQ(dv, shownDivision);
    EXPECT_EQ(ValueOf("SELECT Name FROM tblTeams WHERE TeamID=" + std::to_string(kc)).Text(), "Monarchs");
    // Editing must not add result rows the way adding does.
    EXPECT_EQ(Count("SELECT Count(*) FROM tblResults;"), results);
}

TEST_F(frmTeamTest, ATeamGoneBeforeEditingIsReportedWithoutADialog) {
    auto dlg = std::make_unique<frmTeam>();
    bool shown = false;
    WhenShown<frmTeam>(*dlg, [&](frmTeam& d) { shown = d.Visible(); }, [](frmTeam& d) { d.cmdCancel_Click(); });
    // No team has this id, so EditTeam must fail before showing anything.
    int32_t id = 9999;
    // c starts as "x" to prove a failed edit leaves the out-parameters untouched.
    std::string c = "x", n, i, dv;
    EXPECT_FALSE(dlg->EditTeam(id, c, n, i, dv));
    // Pending events are processed before the checks, so a show that was merely queued would still
    // have set shown.
    Settle();
    forms::Release(dlg);
    EXPECT_FALSE(shown);
    EXPECT_EQ(c, "x");
    ASSERT_EQ(log.messages.size(), 1u);
    EXPECT_EQ(log.messages[0], frmTeam::kNotFound);
}

TEST_F(frmTeamTest, ATeamGoneWhileEditingIsNotWrittenAndTheDialogStaysOpen) {
    const int32_t kc = TeamID("KC");
    auto dlg = std::make_unique<frmTeam>();
    bool open = false;
    WhenShown<frmTeam>(
        *dlg,
        [&](frmTeam& d) {
            // The row is deleted after the dialog loaded it, so OK finds nothing to update and
            // must neither report success nor write the row back.
            Run("DELETE FROM tblTeams WHERE TeamID=" + std::to_string(kc));
            d.cmdSave_Click();
            open = d.Visible();
        },
        [](frmTeam& d) { d.cmdCancel_Click(); });
    int32_t id = kc;
    std::string c, n, i, dv;
    EXPECT_FALSE(dlg->EditTeam(id, c, n, i, dv));
    forms::Release(dlg);
    EXPECT_TRUE(open);
    ASSERT_EQ(log.messages.size(), 1u);
    EXPECT_EQ(log.messages[0], frmTeam::kRowGone);
    EXPECT_EQ(Count("SELECT Count(*) FROM tblTeams WHERE TeamID=" + std::to_string(kc)), 0);
}

// The length limits cap the typed text, and the Cancel property makes Esc press cmdCancel.
TEST_F(frmTeamTest, LimitsAndKeys) {
    auto dlg = Painter();
    EXPECT_EQ(dlg->txtCity.MaxLength(), 64);
    EXPECT_EQ(dlg->txtName.MaxLength(), 64);
    EXPECT_EQ(dlg->txtInit.MaxLength(), 3);
    EXPECT_TRUE(dlg->cmdCancel.Cancel()) << "Esc cancels";
    dlg->Unload();
    forms::Release(dlg);
}

// ---- the painter ------------------------------------------------------------------

// The first cell inside and the first outside the helmet.
std::pair<int, int> firstCell(const frmTeam& d, bool helmet) {
    // Row-major scan; returns {-1, -1} when no cell matches, which the painter test asserts
    // against.
    for (int y = 0; y < frmTeam::kSide; ++y)
        for (int x = 0; x < frmTeam::kSide; ++x)
            if (d.IsHelmet(x, y) == helmet) return {x, y};
    return {-1, -1};
}

// cell * kCell is the cell's top-left edge; adding 5 lands inside it as long as kCell exceeds 5,
// e.g. cell 3 maps to 3 * kCell + 5.
float centre(int cell) { return static_cast<float>(cell * frmTeam::kCell + 5); }

TEST_F(frmTeamTest, PainterClicksAndDrags) {
    auto dlg = Painter();
    frmTeam& d = *dlg;
    const auto [hx, hy] = firstCell(d, true);
    const auto [ox, oy] = firstCell(d, false);
    ASSERT_GE(hx, 0);
    ASSERT_GE(ox, 0);
    // Kept so later steps can prove the outside cell never changes.
    const int32_t outside = d.CellColor(ox, oy);

    // Left paints white and right black until other colours are chosen.
    d.picBoard_MouseDown(kRight, 0, centre(hx), centre(hy));
    EXPECT_EQ(d.CellColor(hx, hy), kBlack);
    d.picBoard_MouseDown(kLeft, 0, centre(hx), centre(hy));
    EXPECT_EQ(d.CellColor(hx, hy), kWhite);
    // Outside the helmet nothing is painted and the pointer is the arrow.
    d.picBoard_MouseDown(kRight, 0, centre(ox), centre(oy));
    // A drag over the same outside cell must not paint either.
    d.picBoard_MouseMove(kRight, 0, centre(ox), centre(oy));
    EXPECT_EQ(d.CellColor(ox, oy), outside);
    EXPECT_EQ(d.picBoard.MousePointer(), forms::vbDefault);
    // No button held: hovering alone only switches the pointer.
    d.picBoard_MouseMove(0, 0, centre(hx), centre(hy));
    EXPECT_EQ(d.picBoard.MousePointer(), forms::vbCrosshair);

    // A palette click picks red for the left button.
    d.picPalette_MouseDown(kLeft, 0, 13 * 2 + 3, 14 + 3);  // row 2, column 3
    EXPECT_EQ(d.LeftColor(), kRed);
    // Shift, Ctrl or Alt picks the cell's colour instead of painting.
    for (int16_t modifier : {forms::vbShiftMask, forms::vbCtrlMask, forms::vbAltMask}) {
        d.picBoard_MouseDown(kLeft, modifier, centre(ox), centre(oy));
        EXPECT_EQ(d.LeftColor(), outside);
        EXPECT_EQ(d.CellColor(ox, oy), outside);
        d.picPalette_MouseDown(kLeft, 0, 13 * 2 + 3, 14 + 3);
    }

    // Dragging with exactly one button paints every helmet cell passed; both
    // buttons or none paint nothing.
    std::vector<std::pair<int, int>> helmetRow;
    // The row three below the first helmet cell, collected so the drags cover only cells that can
    // be painted.
    for (int x = 0; x < frmTeam::kSide; ++x)
        if (d.IsHelmet(x, hy + 3)) helmetRow.push_back({x, hy + 3});
    ASSERT_FALSE(helmetRow.empty());
    // Three cases: both buttons together, no button, and 4, a button other than left or right.
    for (int16_t buttons : {int16_t(kLeft | kRight), int16_t(0), int16_t(4)})
        for (auto [x, y] : helmetRow) d.picBoard_MouseMove(buttons, 0, centre(x), centre(y));
    for (auto [x, y] : helmetRow) EXPECT_NE(d.CellColor(x, y), kRed) << "no paint without exactly one button";
    // The drag crosses the whole row, outside cells included, with Shift held; it must paint the
    // helmet cells, unlike a Shift click, which picks.
    for (int x = 0; x < frmTeam::kSide; ++x) d.picBoard_MouseMove(kLeft, forms::vbShiftMask, centre(x), centre(hy + 3));
    for (auto [x, y] : helmetRow) EXPECT_EQ(d.CellColor(x, y), kRed) << "a drag ignores the modifier keys";

    // Positions beyond the board map to the nearest edge cell.
    d.picBoard_MouseDown(kRight, forms::vbShiftMask, -50, 500);
    EXPECT_EQ(d.RightColor(), d.CellColor(0, 15));

    // Reset returns to the logo as loaded.
    d.cmdClear_Click();
    for (auto [x, y] : helmetRow) EXPECT_NE(d.CellColor(x, y), kRed);
    d.Unload();
    forms::Release(dlg);
}

TEST_F(frmTeamTest, TheStoredLogoIsASixteenBitmapWhiteOutsideTheHelmet) {
    // A temporary folder of the test's own, so that the other tests' files in
    // the shared one are not taken for a copy left behind.
    const tktest::ScratchDir temp{"tk-logo-temp"};
    // TMPDIR points at the scratch folder, so any temporary file the export writes lands where the
    // scan below looks.
    const tktest::ScopedEnv tmpdir{"TMPDIR", temp.path().string()};
    auto dlg = Painter();
    frmTeam& d = *dlg;
    // Red is picked and the whole board dragged; only helmet cells take it, so the bitmap must
    // show red inside and white outside.
    d.picPalette_MouseDown(kLeft, 0, 13 * 2 + 3, 14 + 3);  // red
    for (int y = 0; y < frmTeam::kSide; ++y)
        for (int x = 0; x < frmTeam::kSide; ++x) d.picBoard_MouseMove(kLeft, 0, centre(x), centre(y));
    const std::string bytes = d.StoredLogo();
    QImage image;
    ASSERT_TRUE(
        image.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()), "BMP"));
    EXPECT_EQ(image.width(), 16);
    EXPECT_EQ(image.height(), 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // Qt returns ARGB, so the mask drops alpha and red reads as 0xFF0000, the reverse of
            // the platform's numbering.
            const uint32_t rgb = image.pixel(x, y) & 0xFFFFFFu;
            EXPECT_EQ(rgb, d.IsHelmet(x, y) ? 0xFF0000u : 0xFFFFFFu) << x << "," << y;
        }
    // No temporary copy is left behind.
    for (const auto& entry : std::filesystem::directory_iterator(temp.path())) ADD_FAILURE() << entry.path();
    d.Unload();
    forms::Release(dlg);
}

TEST_F(frmTeamTest, CustomColoursAreReadAndWrittenOnEveryUnload) {
    // Without a Palette section every custom colour is black.
    {
        auto dlg = Painter();
        // Slots 1 to 6 exist; an unset slot reads as 0, which is black.
        for (int i = 1; i <= 6; ++i) EXPECT_EQ(dlg->CustomColor(i), 0);
        dlg->Unload();
        forms::Release(dlg);
    }
    modBase::WriteIniValue("Palette", "Custom2", "255", modBase::ProgramIniPath);
    // A value that is not a number reads as 0 and is written back as "0" on unload.
    modBase::WriteIniValue("Palette", "Custom3", "blue", modBase::ProgramIniPath);
    auto dlg = std::make_unique<frmTeam>();
    int opened = 0;
    // The hook answers the colour dialog instead of a user, counts how often it opens, and accepts
    // green.
    shell::testhooks::AnswerDialogs([&](const shell::testhooks::DialogRequest&) {
        ++opened;
        shell::testhooks::DialogReply reply;
        reply.accept = true;
        reply.color = 0x00FF00;
        return reply;
    });
    int32_t picked = -1;
    WhenShown<frmTeam>(
        *dlg,
        [&](frmTeam& d) {
            EXPECT_EQ(d.CustomColor(2), 255);
            EXPECT_EQ(d.CustomColor(3), 0);
            d.picCustom_DblClick();  // before the pointer moved over the strip: no dialog
            // Moving over x 40 selects the slot that is later saved as Custom4.
            d.picCustom_MouseMove(0, 0, 40, 5);
            d.picCustom_MouseDown(kRight, 0, 40, 5);
            picked = d.RightColor();
            // The double-click opens the dialog once; the accepted green goes into the selected
            // slot.
            d.picCustom_DblClick();
            // Cancel makes AddTeam return false, yet the unload still writes every custom colour.
            d.cmdCancel_Click();
        },
        [](frmTeam& d) { d.cmdCancel_Click(); });
    int32_t id = 0;
    std::string c, n, i, dv;
    EXPECT_FALSE(dlg->AddTeam(id, c, n, i, dv));
    forms::Release(dlg);
    // An empty function removes the hook so later tests see no scripted answers.
    shell::testhooks::AnswerDialogs({});
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(picked, 0) << "the click took the old custom colour";
    EXPECT_EQ(modBase::ReadIniValue("Palette", "Custom4", "", modBase::ProgramIniPath), std::to_string(0x00FF00));
    // Slots left alone keep their values, and the unreadable "blue" comes back as "0".
    EXPECT_EQ(modBase::ReadIniValue("Palette", "Custom2", "", modBase::ProgramIniPath), "255");
    EXPECT_EQ(modBase::ReadIniValue("Palette", "Custom3", "", modBase::ProgramIniPath), "0");
}

TEST_F(frmTeamTest, Pictures) {
    auto dlg = std::make_unique<frmTeam>();
    QImage info, logo;
    WhenShown<frmTeam>(
        *dlg,
        [&](frmTeam& d) {
            // Lets layout and painting finish so the grab shows the finished page.
            Settle();
            info = forms::WidgetOf(d)->grab().toImage();
            // On the Logo page, red is picked and the top eight rows of the board are painted
            // before the second grab.
            d.Tabs.SelectTab("tabLogo");
            d.picPalette_MouseDown(kLeft, 0, 13 * 2 + 3, 14 + 3);
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < frmTeam::kSide; ++x) d.picBoard_MouseMove(kLeft, 0, centre(x), centre(y));
            Settle();
            logo = forms::WidgetOf(d)->grab().toImage();
        },
        [](frmTeam& d) { d.cmdCancel_Click(); });
    int32_t id = TeamID("KC");
    std::string c, n, i, dv;
    dlg->EditTeam(id, c, n, i, dv);
    forms::Release(dlg);
    // The help panel's pale yellow; on the Logo page a painted red cell of the board.
    tktest::SaveScreenshot(info, "frmTeam-information.png", {{40, 150, 0xFFFFE0}});
    // Origin of a 170 × 90 area searched for any red pixel; both loops stop at the first one
    // found.
    const int boardLeft = 176 + 2 + 8, boardTop = 8 + 32 + 4;
    tktest::CheckPicture(logo, "frmTeam-logo.png", {{40, 150, 0xFFFFE0}});
    bool red = false;
    for (int y = boardTop; y < boardTop + 90 && !red; ++y)
        for (int x = boardLeft; x < boardLeft + 170 && !red; ++x) red = (logo.pixel(x, y) & 0xFFFFFF) == 0xFF0000;
    EXPECT_TRUE(red) << "the painted cells show on the board";
    // Saved to the output folder whatever the checks found, so the picture can be inspected.
    logo.save(QString::fromStdString((tktest::outputDir() / "frmTeam-logo.png").string()));
}

}  // namespace
