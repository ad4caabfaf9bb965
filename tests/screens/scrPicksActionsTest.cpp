// The Enter Picks screen's three actions in the main window on the season
// pool: the table of everybody's picks (the warning while the picks are
// open; headers, shading, picks, ranks and counts once they are locked; the
// swap with the member lists), the comma-delimited export (its exact bytes,
// its refusals, and a failure that leaves an old file whole), and the
// reminder mail's recipients; and a picture of the table.
#include <gtest/gtest.h>

#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "mail/frmMail.h"
#include "platform/vb/Strings.h"
#include "mainwindow/frmMain.h"
#include "platform/forms/Host.h"
#include "platform/shell/Dialogs.h"
#include "screens/RegisterScreens.h"
#include "screens/scrPicks.h"
#include "tests/mainwindow/MainWindowHost.h"
#include "tests/support/Screenshot.h"

namespace {

using mwtest::Settle;
namespace fs = std::filesystem;

constexpr int32_t kShade = 0xC0C0C0;

// A colour as the picture has it (0xRRGGBB), system colours resolved.
uint32_t Rgb(int32_t ole) {
    const auto c = static_cast<uint32_t>(modBase::TranslateColor(ole));
    return ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}

// The week's entry form is cut to its first three games, in date order:
// DET at KC (KC favoured by 3½), CAR at ATL (no favourite), HOU at BAL
// (HOU favoured, "Pick 'em"). Each member's sheet is a Selections text of
// (game number, pick, rank) triples; pick 3 is marked missing.
struct Pick {
    int game;
    int pick;
    int rank;
};
struct Member {
    const char* name;
    const char* mail;
    bool active;
    bool hasRow;
    std::vector<Pick> picks;
    int tiePoints;
};
const std::vector<Member> kMembers = {
    {"Anna", "anna@example.com", true, true, {{1, 1, 3}, {2, 2, 1}, {3, 3, 2}}, 41},
    {"Ben", "  ben@example.com ", true, true, {{2, 1, 2}}, 1234},
    {"Cleo", "cleo@example.com", true, true, {}, 0},
    {"Dan", "dan@example.com", true, false, {}, 0},
    {"Eve", "eve@example.com", false, true, {{1, 2, 1}, {2, 1, 2}, {3, 2, 3}}, 30},
    {"Fay", "", true, true, {{1, 1, 1}}, 0},
};

using PicksScreen = ::scrPicks;

class PicksActions : public mwtest::frmMainTest {
protected:
    void SetUp() override {
        frmMainTest::SetUp();
        screens::RegisterScreens();
        PicksScreen::OpenSheet = nullptr;
        frmMain& m = Show();
        m.Move(0, 0, 1000 * 15.0F, 640 * 15.0F);
        poolPath = SeasonPool();
        ASSERT_TRUE(m.OpenDB(poolPath));
        week = m.weekSelector.WeekID();
        PrepareWeek(week);
        AddMembers();
    }

    void Run(const std::string& sql) { modBase::Pool().Execute(sql, dao::dbFailOnError); }
    static vb::Variant ValueOf(const std::string& sql) {
        auto rs = modBase::OpenQuery(sql);
        return rs->Eof() ? vb::Variant::Null() : rs->Fields(0).Value();
    }
    static std::string W(int32_t id) { return std::to_string(id); }

    // The week's first three games stay on the entry form, with their lines.
    void PrepareWeek(int32_t weekID) {
        auto rs = modBase::OpenQuery("SELECT GameID FROM tblGames WHERE WeekID=" + W(weekID) +
                                     " ORDER BY Date, Time, GameID");
        games.clear();
        for (; !rs->Eof() && games.size() < 3; rs->MoveNext()) games.push_back(rs->Fields(0).Value().ToLong());
        ASSERT_EQ(games.size(), 3u);
        Run("UPDATE tblGames SET IsEntry=False WHERE WeekID=" + W(weekID));
        const char* lines[] = {"IsEntry=True, FavID=2, Spread=7", "IsEntry=True, FavID=0, Spread=0",
                               "IsEntry=True, FavID=1, Spread=-2"};
        for (size_t i = 0; i < games.size(); ++i)
            Run(std::string("UPDATE tblGames SET ") + lines[i] + " WHERE GameID=" + W(games[i]));
        Run("UPDATE tblSchedule SET NumGamesInList=3 WHERE WeekID=" + W(weekID));
        Run("UPDATE tblPicks SET NumSelections=0, Selections=Null WHERE WeekID=" + W(weekID));
    }

    std::string Selections(const std::vector<Pick>& picks) const {
        std::string text;
        for (const Pick& p : picks)
            text += "[" + W(games[static_cast<size_t>(p.game - 1)]) + "=" + W(p.pick) + "," + W(p.rank) + "]";
        return text;
    }

    void AddMembers() {
        for (const Member& m : kMembers) {
            Run(std::string("INSERT INTO tblMembers (Member, Mail, Security, Active) VALUES ('") + m.name + "', '" +
                m.mail + "', 2, " + (m.active ? "True" : "False") + ")");
            if (m.hasRow) SetSheet(m.name, m.picks, m.tiePoints);
        }
    }
    void SetSheet(const std::string& name, const std::vector<Pick>& picks, int tiePoints, int32_t weekID = 0) {
        const std::string w = W(weekID ? weekID : week);
        Run("DELETE FROM tblPicks WHERE WeekID=" + w + " AND MemID=" + W(IdOf(name)));
        Run("INSERT INTO tblPicks (WeekID, MemID, NumSelections, Selections, TiePoints) VALUES (" + w + ", " +
            W(IdOf(name)) + ", " + W(static_cast<int32_t>(picks.size())) + ", '" + Selections(picks) + "', " +
            W(tiePoints) + ")");
    }
    static int32_t IdOf(const std::string& name) {
        return ValueOf("SELECT MemID FROM tblMembers WHERE Member='" + name + "'").ToLong();
    }
    static std::string Key(const std::string& name) { return "dbM" + W(IdOf(name)); }

    void Lock(int32_t weekID) { Run("UPDATE tblSchedule SET IsNetworkOpen=False WHERE WeekID=" + W(weekID)); }
    void Option(const char* column, bool on) {
        Run(std::string("UPDATE tblVersion SET ") + column + "=" + (on ? "True" : "False"));
    }

    PicksScreen& Screen() {
        main->RefreshScreen(main->actionMenu.MenuSelected() == "keyPicks" ? "" : "keyPicks");
        Settle();
        auto* s = dynamic_cast<PicksScreen*>(main->Screen("scrPicks"));
        EXPECT_NE(s, nullptr);
        return *s;
    }
    // A click on the check item: the tick flips, then the menu raises the key.
    static void ClickView(PicksScreen& s) {
        s.mnuAction.MenuValue(PicksScreen::kViewAllKey, !s.mnuAction.MenuValue(PicksScreen::kViewAllKey));
        s.mnuAction.MenuClicked(PicksScreen::kViewAllKey);
    }
    std::string Info() const { return main->statusBar.PanelText("keyInfo"); }

    // The rows' keys, and one row's cell texts, in order.
    static std::vector<std::string> RowKeys(const wdTable& t) {
        std::vector<std::string> keys;
        for (int32_t i = 1; i <= t.RowCount(); ++i) keys.push_back(t.ReturnKey(i));
        return keys;
    }
    static std::vector<std::string> Texts(const wdTable& t, const std::string& row) {
        std::vector<std::string> texts;
        for (int32_t c = 1; c <= t.CellCount(row); ++c) texts.push_back(t.CellText(row, c));
        return texts;
    }

    std::string poolPath;
    int32_t week = 0;
    std::vector<int32_t> games;
};

// ---- the all-picks table ---------------------------------------------------------------------------

class scrPicksAll : public PicksActions {};

TEST_F(scrPicksAll, WhileThePicksAreOpenTheTableHoldsOnlyTheWarning) {
    PicksScreen& s = Screen();
    EXPECT_TRUE(s.mnuAction.MenuEnabled(PicksScreen::kViewAllKey)) << "the administrator may tick it";
    main->statusBar.PanelText("keyInfo", "kept");
    ClickView(s);
    EXPECT_EQ(RowKeys(s.lstPicks), (std::vector<std::string>{"gap1", "keyWarning"}));
    EXPECT_EQ(s.lstPicks.CellCount("gap1"), 0);
    EXPECT_EQ(Texts(s.lstPicks, "keyWarning"),
              (std::vector<std::string>{"", "The pool administrator needs to lock the picks for the week."}));
    EXPECT_EQ(s.lstPicks.CellImage("keyWarning", 2), "sysWarning");
    EXPECT_EQ(s.lstPicks.CellForeColor("keyWarning", 2), 0x0000C0);
    EXPECT_TRUE(s.lstPicks.Visible());
    EXPECT_FALSE(s.picFrame.Visible());
    EXPECT_EQ(Info(), "kept");

    // Others may not even tick it until the picks are locked.
    modBase::CurrentSecurity = 2;
    EXPECT_FALSE(Screen().mnuAction.MenuEnabled(PicksScreen::kViewAllKey));
    Lock(week);
    EXPECT_TRUE(Screen().mnuAction.MenuEnabled(PicksScreen::kViewAllKey));
}

TEST_F(scrPicksAll, ALockedWeekShowsEveryMembersPicksUnderTheGames) {
    Lock(week);
    PicksScreen& s = Screen();
    main->statusBar.PanelText("keySelect", "Anna");
    ClickView(s);
    const wdTable& t = s.lstPicks;
    // Week 1 has no earlier week, so no ranks: members with picks in name
    // order, the inactive included, the member without picks left out.
    EXPECT_EQ(RowKeys(t), (std::vector<std::string>{"top1", "top2", "top3", "top4", Key("Anna"), Key("Ben"), Key("Eve"),
                                                    Key("Fay")}));
    // The initials read downwards, the line on the favourite's side.
    EXPECT_EQ(Texts(t, "top1"), (std::vector<std::string>{"", "", "D", "K", "C", "A", "H", "B", ""}));
    EXPECT_EQ(Texts(t, "top2"), (std::vector<std::string>{"", "", "E", "C", "A", "T", "O", "A", "Tie"}));
    EXPECT_EQ(Texts(t, "top3"), (std::vector<std::string>{"", "", "T", "", "R", "L", "U", "L", "Points"}));
    EXPECT_EQ(Texts(t, "top4"), (std::vector<std::string>{"Rank", "Member", "-3\xC2\xBD", "", "Pick 'em", ""}));
    EXPECT_EQ(t.CellAlignment("top4", 3), wdTable::AlignRight);
    EXPECT_EQ(t.CellAlignment("top4", 5), wdTable::AlignLeft);
    EXPECT_EQ(t.CellAlignment("top1", 3), wdTable::AlignCenter);
    // A pick shows on its team's side; a missing pick and no pick are empty.
    EXPECT_EQ(Texts(t, Key("Anna")), (std::vector<std::string>{"---", "Anna", "x", "x", "", "41"}));
    EXPECT_EQ(t.CellAlignment(Key("Anna"), 3), wdTable::AlignLeft);
    EXPECT_EQ(t.CellAlignment(Key("Anna"), 4), wdTable::AlignRight);
    EXPECT_EQ(Texts(t, Key("Ben")), (std::vector<std::string>{"---", "Ben", "", "x", "", "1234"}));
    EXPECT_EQ(Info(), "4 selections");
    EXPECT_EQ(main->statusBar.PanelText("keySelect"), "");
    EXPECT_TRUE(t.Visible());
    EXPECT_FALSE(s.picFrame.Visible());

    // With confidence ranks the pick cells show the rank instead of "x".
    Option("UseRanking", true);
    ClickView(s);
    ClickView(s);
    EXPECT_EQ(Texts(t, Key("Anna")), (std::vector<std::string>{"---", "Anna", "3", "1", "", "41"}));
    EXPECT_EQ(Texts(t, Key("Eve")), (std::vector<std::string>{"---", "Eve", "1", "2", "3", "30"}));
}

TEST_F(scrPicksAll, RanksFromTheEarlierWeekOrderTheRowsNamesBreakTies) {
    const int32_t first = week;
    main->weekSelector.SelectNextWeek();
    Settle();
    week = main->weekSelector.WeekID();
    ASSERT_NE(week, first);
    PrepareWeek(week);
    Lock(week);
    struct Ranked {
        const char* name;
        int rank;  // 0: no season rank
    };
    const Ranked ranks[] = {{"Fay", 0}, {"Eve", 1234}, {"Ben", 2}, {"Anna", 2}};
    for (const Ranked& r : ranks) {
        SetSheet(r.name, {{1, 1, 1}}, 7);
        Run("DELETE FROM tblSeason WHERE WeekID=" + W(first) + " AND MemID=" + W(IdOf(r.name)));
        if (r.rank)
            Run("INSERT INTO tblSeason (WeekID, MemID, Rank) VALUES (" + W(first) + ", " + W(IdOf(r.name)) + ", " +
                W(r.rank) + ")");
    }
    PicksScreen& s = Screen();
    ClickView(s);
    const std::vector<std::string> keys = RowKeys(s.lstPicks);
    EXPECT_EQ(std::vector<std::string>(keys.begin() + 4, keys.end()),
              (std::vector<std::string>{Key("Anna"), Key("Ben"), Key("Eve"), Key("Fay")}));
    EXPECT_EQ(s.lstPicks.CellText(Key("Anna"), 1), "2");
    EXPECT_EQ(s.lstPicks.CellText(Key("Eve"), 1), "1,234");
    EXPECT_EQ(s.lstPicks.CellText(Key("Eve"), 6), "7") << "tie points as stored";
    EXPECT_EQ(s.lstPicks.CellText(Key("Fay"), 1), "---");
    EXPECT_EQ(s.lstPicks.CellAlignment(Key("Fay"), 1), wdTable::AlignCenter);
}

TEST_F(scrPicksAll, WithoutEntryGamesOrMembersOnlyTheFrameOfTheTableIsLeft) {
    Lock(week);
    Run("UPDATE tblGames SET IsEntry=False WHERE WeekID=" + W(week));
    Run("UPDATE tblPicks SET NumSelections=0 WHERE WeekID=" + W(week));
    PicksScreen& s = Screen();
    ClickView(s);
    EXPECT_EQ(RowKeys(s.lstPicks), (std::vector<std::string>{"top1", "top2", "top3", "top4"}));
    EXPECT_EQ(Texts(s.lstPicks, "top2"), (std::vector<std::string>{"", "", "Tie"}));
    EXPECT_EQ(Texts(s.lstPicks, "top4"), (std::vector<std::string>{"Rank", "Member", ""}));
    EXPECT_EQ(Info(), "0 selections");

    SetSheet("Ben", {{1, 1, 1}}, 3);
    ClickView(s);
    ClickView(s);
    EXPECT_EQ(Texts(s.lstPicks, Key("Ben")), (std::vector<std::string>{"---", "Ben", "3"}));
    EXPECT_EQ(Info(), "1 selection");
}

TEST_F(scrPicksAll, TheTickSwapsTableAndListsAndThePagesShowWithoutRefilling) {
    Lock(week);
    PicksScreen& s = Screen();
    ClickView(s);
    const int32_t rows = s.lstPicks.RowCount();
    Run("UPDATE tblPicks SET NumSelections=0 WHERE WeekID=" + W(week));
    s.tabScreen.SelectTab(ScreenFrame::kHelpTab);
    EXPECT_FALSE(s.lstPicks.Visible());
    EXPECT_FALSE(s.picFrame.Visible());
    s.tabScreen.SelectTab(ScreenFrame::kFormTab);
    EXPECT_TRUE(s.lstPicks.Visible());
    EXPECT_FALSE(s.picFrame.Visible());
    EXPECT_EQ(s.lstPicks.RowCount(), rows) << "the page switch fills nothing";

    ClickView(s);
    EXPECT_FALSE(s.lstPicks.Visible());
    EXPECT_TRUE(s.picFrame.Visible());
    EXPECT_EQ(Info(), "6 remaining") << "the lists are read again";
    s.tabScreen.SelectTab(ScreenFrame::kHelpTab);
    s.tabScreen.SelectTab(ScreenFrame::kFormTab);
    EXPECT_FALSE(s.lstPicks.Visible());

    // A load starts again on the lists, unticked.
    ClickView(s);
    PicksScreen& again = Screen();
    EXPECT_FALSE(again.mnuAction.MenuValue(PicksScreen::kViewAllKey));
    EXPECT_TRUE(again.picFrame.Visible());
    EXPECT_FALSE(again.lstPicks.Visible());
}

TEST_F(scrPicksAll, Picture) {
    Lock(week);
    PicksScreen& s = Screen();
    ClickView(s);
    Settle();
    const QImage image = forms::WidgetOf(s)->grab().toImage();
    const int left = static_cast<int>(s.lstPicks.Left());
    const int top = static_cast<int>(s.lstPicks.Top());
    const uint32_t grey = kShade;
    const uint32_t window = Rgb(forms::vbWindowBackground);
    const auto at = [&](int x, int row) { return std::pair<int, int>{left + x, top + (row - 1) * 18 + 9}; };
    const auto px = [&](int x, int row, uint32_t rgb) {
        const auto [X, Y] = at(x, row);
        return tktest::KnownPixel{X, Y, rgb};
    };
    // Header row 1: the first game's two letters shaded, the second's not,
    // the third's shaded, the tie column not; member rows alike by game.
    tktest::SaveScreenshot(
        image, "scrPicks-allpicks.png",
        {px(202, 1, grey), px(226, 1, grey), px(250, 1, window), px(298, 1, grey), px(346, 1, window), px(224, 6, grey),
         px(272, 6, window), px(320, 6, grey), px(390, 6, window), px(2, 6, window)});
}

// ---- the export file ---------------------------------------------------------------------------------

class scrPicksExport : public PicksActions {
protected:
    // Two entry games, the first played; Anna and Ben have picks.
    void SmallWeek() {
        Run("UPDATE tblGames SET IsEntry=False WHERE GameID=" + W(games[2]));
        Run("UPDATE tblGames SET IsPlayed=True, AwayScore=21, HomeScore=20 WHERE GameID=" + W(games[0]));
        Run("UPDATE tblGames SET IsPlayed=False WHERE GameID=" + W(games[1]));
        Run("UPDATE tblPicks SET NumSelections=0 WHERE WeekID=" + W(week));
        SetSheet("Anna", {{1, 1, 3}, {2, 3, 0}}, 41);
        SetSheet("Ben", {{2, 2, 2}}, 30);
        Lock(week);
    }
    std::string Target() const { return (dir_.path() / "picks.csv").string(); }
    void Export() { Screen().mnuAction.MenuClicked(PicksScreen::kExportKey); }
};

TEST_F(scrPicksExport, TheFileHoldsALinePerMemberAndEntryGameInTheFieldsTheOptionsAsk) {
    SmallWeek();
    struct Case {
        bool ranking;
        bool spread;
        std::string bytes;
    };
    const Case cases[] = {
        {false, false,
         "Week, Schedule, Member, AwayTeam, AwayScore, HomeTeam, HomeScore, Pick\r\n"
         "1, Thu 09/07  08:20 pm, Anna, DET, 21, KC, 20, DET\r\n"
         "1, Sun 09/10  01:00 pm, Anna, CAR, , ATL, , XXX\r\n"
         "1, Thu 09/07  08:20 pm, Ben, DET, 21, KC, 20, \r\n"
         "1, Sun 09/10  01:00 pm, Ben, CAR, , ATL, , ATL\r\n"},
        // "½" is beyond ASCII: UTF-8 behind a byte order mark.
        {true, true,
         "\xEF\xBB\xBFWeek, Schedule, Member, AwayTeam, AwayScore, HomeTeam, HomeScore, Spread, Pick, Rank\r\n"
         "1, Thu 09/07  08:20 pm, Anna, DET, 21, KC, 20, KC -3\xC2\xBD, DET, 3\r\n"
         "1, Sun 09/10  01:00 pm, Anna, CAR, , ATL, , ---, XXX, 0\r\n"
         "1, Thu 09/07  08:20 pm, Ben, DET, 21, KC, 20, KC -3\xC2\xBD, , 0\r\n"
         "1, Sun 09/10  01:00 pm, Ben, CAR, , ATL, , ---, ATL, 2\r\n"},
    };
    dialogPath = Target();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ranking ? "with ranks and spread" : "plain");
        Option("UseRanking", c.ranking);
        Option("UseSpread", c.spread);
        answer = modFile::vbYes;
        Export();
        EXPECT_EQ(mwtest::ReadBytes(Target()), c.bytes);
    }
    EXPECT_EQ(messages, std::vector<std::string>{"Do you want to overwrite that file?"}) << "asked the second time";
}

using CsvRows = std::vector<std::vector<std::string>>;

// What Python reads from the file with the defaults of its readers apart
// from the encoding the README names: rows of fields, in UTF-8. `How` is the
// csv module (the way most programs read a comma-delimited file) or pandas
// (whose first row is the header it takes the column names from).
enum class PythonReader { Csv, Pandas };
CsvRows ReadWithPython(const std::string& file, PythonReader How) {
    const std::string read =
        How == PythonReader::Csv
            ? "rows = csv.reader(open(sys.argv[1], newline=\"\", encoding=\"utf-8-sig\"))\n"
            : "import pandas\n"
              "frame = pandas.read_csv(sys.argv[1], encoding=\"utf-8-sig\")\n"
              "rows = [list(frame.columns)] + [[str(v) for v in r] for r in frame.values.tolist()]\n";
    const std::string cmd = "/usr/bin/python3 -c 'import csv, sys\n" + read +
                            "sys.stdout.buffer.write(\"\\x1e\".join(\"\\x1f\".join(r) for r in rows).encode())' '" +
                            file + "'";
    FILE* pipe = ::popen(cmd.c_str(), "r");
    std::string out;
    char buffer[4096];
    for (size_t n; pipe && (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    EXPECT_TRUE(pipe && ::pclose(pipe) == 0) << "python could not read " << file;
    CsvRows rows;
    for (const auto& row : vb::Split(out, "\x1e")) rows.push_back(vb::Split(row, "\x1f"));
    return rows;
}

// A reader that holds the file to the letter of RFC 4180, as strict
// spreadsheet imports do: a quote may only open a field, a quoted field ends
// at a lone quote followed by a comma or the line end, and records end with
// CR LF. Nothing when the file breaks a rule; the fields stay in the file's
// code page.
std::optional<CsvRows> ReadAsRfc4180(const std::string& bytes) {
    CsvRows rows;
    std::vector<std::string> row;
    size_t at = 0;
    while (at < bytes.size()) {
        std::string field;
        if (bytes[at] == '"') {
            for (++at;; ++at) {
                if (at >= bytes.size()) return std::nullopt;
                if (bytes[at] != '"') {
                    field += bytes[at];
                } else if (at + 1 < bytes.size() && bytes[at + 1] == '"') {
                    field += '"';
                    ++at;
                } else {
                    ++at;
                    break;
                }
            }
        } else {
            for (; at < bytes.size() && bytes[at] != ',' && bytes[at] != '\r' && bytes[at] != '\n'; ++at) {
                if (bytes[at] == '"') return std::nullopt;
                field += bytes[at];
            }
        }
        row.push_back(field);
        if (bytes.compare(at, 2, "\r\n") == 0) {
            rows.push_back(std::move(row));
            row.clear();
            at += 2;
        } else if (at < bytes.size() && bytes[at] == ',') {
            ++at;
        } else {
            return std::nullopt;  // a stray character after a quoted field, or a bare CR or LF
        }
    }
    if (!row.empty()) return std::nullopt;  // the last record has no line end
    return rows;
}

TEST_F(scrPicksExport, NamesWithCommasQuotesAndLineBreaksReadBackWholeInTheMemberColumn) {
    SmallWeek();
    const std::string odd = "Ben \"Benny\"\r\nO'Neil \xC3\xA9";  // UTF-8, as the pool holds it
    Run("UPDATE tblMembers SET Member='Smith, John' WHERE Member='Anna'");
    Run("UPDATE tblMembers SET Member='Ben \"Benny\"\r\nO''Neil \xC3\xA9' WHERE Member='Ben'");
    Option("UseRanking", true);
    Option("UseSpread", false);
    dialogPath = Target();
    Export();
    const CsvRows python = ReadWithPython(Target(), PythonReader::Csv);
    const std::string bytes = mwtest::ReadBytes(Target());
    ASSERT_EQ(bytes.rfind("\xEF\xBB\xBF", 0), 0U) << "\"\xC3\xA9\" is beyond ASCII: UTF-8 behind a byte order mark";
    const std::optional<CsvRows> strict = ReadAsRfc4180(bytes.substr(3));
    ASSERT_TRUE(strict.has_value()) << bytes;
    // A standard reader keeps the blank after the comma of an unquoted field;
    // a quoted field is the name alone.
    const CsvRows table = {
        {"Week", " Schedule", " Member", " AwayTeam", " AwayScore", " HomeTeam", " HomeScore", " Pick", " Rank"},
        {"1", " Thu 09/07  08:20 pm", odd, " DET", " 21", " KC", " 20", " ", " 0"},
        {"1", " Sun 09/10  01:00 pm", odd, " CAR", " ", " ATL", " ", " ATL", " 2"},
        {"1", " Thu 09/07  08:20 pm", "Smith, John", " DET", " 21", " KC", " 20", " DET", " 3"},
        {"1", " Sun 09/10  01:00 pm", "Smith, John", " CAR", " ", " ATL", " ", " XXX", " 0"},
    };
    EXPECT_EQ(python, table);
    EXPECT_EQ(*strict, table);
    // The quoted fields come straight after their comma; every other byte is as it always was.
    EXPECT_NE(bytes.find("1, Thu 09/07  08:20 pm,\"Smith, John\", DET, 21, KC, 20, DET, 3\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("pm,\"Ben \"\"Benny\"\"\r\nO'Neil \xC3\xA9\", CAR, , ATL, , ATL, 2\r\n"), std::string::npos);
}

// Names in any script, and names a spreadsheet would take for formulas: Python's
// csv module and pandas, with their defaults apart from the encoding, read
// every name whole, and a formula arrives as text behind its apostrophe.
TEST_F(scrPicksExport, NamesInAnyScriptReadBackWholeAndFormulasStayText) {
    SmallWeek();
    // Жанна Γιώργος 😀, a team's initials 王小明, and a link that would be live.
    const std::string name =
        "\xD0\x96\xD0\xB0\xD0\xBD\xD0\xBD\xD0\xB0 \xCE\x93\xCE\xB9\xCF\x8E\xCF\x81\xCE\xB3\xCE\xBF\xCF\x82 "
        "\xF0\x9F\x98\x80";
    const std::string initials = "\xE7\x8E\x8B\xE5\xB0\x8F\xE6\x98\x8E";
    const std::string formula = "=HYPERLINK(\"http://x\",\"y\")";
    Run("UPDATE tblMembers SET Member='" + name + "' WHERE Member='Anna'");
    Run("UPDATE tblMembers SET Member='" + formula + "' WHERE Member='Ben'");
    Run("UPDATE tblTeams SET Init='" + initials + "' WHERE Init='CAR'");
    Option("UseRanking", false);
    Option("UseSpread", true);
    dialogPath = Target();
    Export();
    const std::string bytes = mwtest::ReadBytes(Target());
    EXPECT_EQ(bytes.rfind("\xEF\xBB\xBF", 0), 0U);
    EXPECT_NE(bytes.find("pm,\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\", DET,"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find(", ---, "), std::string::npos) << "the no-favourite mark stays as it is";
    for (const PythonReader how : {PythonReader::Csv, PythonReader::Pandas}) {
        SCOPED_TRACE(how == PythonReader::Csv ? "csv" : "pandas");
        const CsvRows rows = ReadWithPython(Target(), how);
        ASSERT_EQ(rows.size(), 5U);
        // The header's names and the unquoted fields keep the blank after their comma.
        EXPECT_EQ(rows[0], (std::vector<std::string>{"Week", " Schedule", " Member", " AwayTeam", " AwayScore",
                                                     " HomeTeam", " HomeScore", " Spread", " Pick"}));
        const std::vector<std::string> members = {rows[1][2], rows[2][2], rows[3][2], rows[4][2]};
        EXPECT_EQ(members, (std::vector<std::string>{"'" + formula, "'" + formula, " " + name, " " + name}));
        EXPECT_EQ(rows[2][3], " " + initials);
        EXPECT_EQ(rows[2][7], " ---");
        EXPECT_EQ(rows[3][7], " KC -3\xC2\xBD");
    }
}

// The README's recipe for pandas (the blank after each comma skipped) reads
// the column names without it, the scores as numbers and a quoted name whole.
TEST_F(scrPicksExport, PandasAsTheReadmeSaysReadsNamesWholeAndScoresAsNumbers) {
    SmallWeek();
    Run("UPDATE tblMembers SET Member='Smith, John' WHERE Member='Anna'");
    Option("UseRanking", true);
    Option("UseSpread", false);
    dialogPath = Target();
    Export();
    const std::string cmd =
        "/usr/bin/python3 -c 'import sys, pandas\n"
        "f = pandas.read_csv(sys.argv[1], encoding=\"utf-8-sig\", skipinitialspace=True)\n"
        "print(\"|\".join(f.columns))\n"
        "print(f[\"AwayScore\"].dtype, f[\"Rank\"].dtype)\n"
        "print(\"|\".join(sorted(set(f[\"Member\"]))))' '" +
        Target() + "'";
    FILE* pipe = ::popen(cmd.c_str(), "r");
    std::string out;
    char buffer[4096];
    for (size_t n; pipe && (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    ASSERT_TRUE(pipe && ::pclose(pipe) == 0) << "python could not read " << Target();
    const std::vector<std::string> lines = vb::Split(out, "\n");
    ASSERT_GE(lines.size(), 3U) << out;
    EXPECT_EQ(lines[0], "Week|Schedule|Member|AwayTeam|AwayScore|HomeTeam|HomeScore|Pick|Rank");
    EXPECT_EQ(lines[1], "float64 int64") << "a score missing in one row makes the column float, never text";
    EXPECT_NE(lines[2].find("Smith, John"), std::string::npos) << lines[2];
}

// Which fields are written so that a spreadsheet keeps them as text.
TEST_F(scrPicksExport, FieldsThatStartLikeAFormulaAreQuotedBehindAnApostrophe) {
    SmallWeek();
    struct Case {
        const char* name;
        const char* field;  // as the line holds it after its comma
    };
    const Case cases[] = {
        {"=1+1", "\"'=1+1\""},
        {"+1+1", "\"'+1+1\""},
        {"-1+1", "\"'-1+1\""},
        {"@SUM(1)", "\"'@SUM(1)\""},
        {"\tTab", "\"'\tTab\""},
        {"\rReturn", "\"'\rReturn\""},
        {"=\"quoted\", too", "\"'=\"\"quoted\"\", too\""},
        {"-5", " -5"},
        {"+7.5", " +7.5"},
        {"---", " ---"},
        {"Ann = Bob", " Ann = Bob"},
    };
    Option("UseRanking", false);
    Option("UseSpread", false);
    dialogPath = Target();
    std::string current = "Anna";
    for (const Case& c : cases) {
        Run("UPDATE tblMembers SET Member='" + std::string(c.name) + "' WHERE Member='" + current + "'");
        current = c.name;
        answer = modFile::vbYes;
        Export();
        const std::string bytes = mwtest::ReadBytes(Target());
        EXPECT_NE(bytes.find("pm," + std::string(c.field) + ", DET,"), std::string::npos) << c.name << "\n" << bytes;
    }
}

TEST(CsvReaders, TheStrictReaderRefusesAQuoteThatDoesNotOpenItsField) {
    struct Case {
        const char* what;
        std::string bytes;
        bool readable;
    };
    const Case cases[] = {
        {"a quoted field after a blank", "1, \"Smith, John\"\r\n", false},
        {"a quoted field after the comma", "1,\"Smith, John\"\r\n", true},
        {"text after the closing quote", "\"a\"b\r\n", false},
        {"an unterminated quote", "\"a\r\n", false},
        {"no line end on the last record", "a,b", false},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadAsRfc4180(c.bytes).has_value(), c.readable) << c.what;
}

TEST_F(scrPicksExport, TheDialogStartsInTheLastExportFolderAndTheWeekIsNeverWritten) {
    SmallWeek();
    Run("UPDATE tblPicks SET NumSelections=0 WHERE WeekID=" + W(week));
    const std::string folder = (dir_.path() / "exports").string();
    fs::create_directories(folder);
    modBase::WriteIniValue(modBase::PoolIni::Settings::LastExportPath, folder, modBase::PoolIniPath);
    shell::testhooks::DialogRequest seen;
    shell::testhooks::AnswerDialogs([&](const shell::testhooks::DialogRequest& r) {
        seen = r;
        shell::testhooks::DialogReply reply;
        reply.accept = true;
        reply.path = folder + "/week";
        return reply;
    });
    Export();
    EXPECT_EQ(seen.title, "Export File");
    EXPECT_EQ(seen.initialDir, folder);
    ASSERT_FALSE(seen.filters.empty());
    EXPECT_EQ(seen.filters.front().description, "Comma-Delimited File (*.csv)");
    // No member with picks: the header alone, under the name with its extension.
    EXPECT_EQ(mwtest::ReadBytes(folder + "/week.csv"),
              "Week, Schedule, Member, AwayTeam, AwayScore, HomeTeam, HomeScore, Pick\r\n");
    EXPECT_EQ(modBase::ReadIniValue(modBase::PoolIni::Settings::LastExportPath, modBase::PoolIniPath), folder);
    EXPECT_TRUE(messages.empty());
}

TEST_F(scrPicksExport, RefusalsAndANoLeaveTheOldFileAsItWas) {
    SmallWeek();
    const std::string old = "old contents\r\n";
    mwtest::WriteBytes(Target(), old);
    dialogPath = Target();
    struct Case {
        const char* what;
        int16_t level;
        bool locked;
        int32_t answer;
        const char* message;
        bool dialog;
    };
    const Case cases[] = {
        {"not the administrator", 1, true, modFile::vbYes, "Only pool administrators can export data.", false},
        {"picks open", 0, false, modFile::vbYes,
         "The pool administrator needs to lock the picks in order to export them to a data file.", false},
        {"answered No", 0, true, modFile::vbNo, "Do you want to overwrite that file?", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        modBase::CurrentSecurity = c.level;
        Run(std::string("UPDATE tblSchedule SET IsNetworkOpen=") + (c.locked ? "False" : "True") +
            " WHERE WeekID=" + W(week));
        answer = c.answer;
        messages.clear();
        dialogTitles.clear();
        PicksScreen& s = Screen();
        s.mnuAction.MenuClicked(PicksScreen::kExportKey);
        EXPECT_EQ(messages, std::vector<std::string>{c.message});
        EXPECT_EQ(dialogTitles.size(), c.dialog ? 1u : 0u);
        EXPECT_EQ(mwtest::ReadBytes(Target()), old);
    }
    // Cancelling the dialog writes nothing either.
    modBase::CurrentSecurity = 0;
    dialogPath.clear();
    messages.clear();
    Export();
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(mwtest::ReadBytes(Target()), old);
}

TEST_F(scrPicksExport, AFailedExportLeavesTheOldFileWholeAndNothingBesideIt) {
    SmallWeek();
    const std::string old = "old contents\r\n";
    mwtest::WriteBytes(Target(), old);
    dialogPath = Target();
    answer = modFile::vbYes;
    PicksScreen& s = Screen();
    // The picks table goes from under the open pool: reading the picks fails.
    mwtest::RawSql(poolPath, "ALTER TABLE tblPicks RENAME TO tblPicksGone;");
    s.mnuAction.MenuClicked(PicksScreen::kExportKey);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1].rfind("Error #", 0), 0u) << messages[1];
    EXPECT_EQ(mwtest::ReadBytes(Target()), old);
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_.path())) names.push_back(e.path().filename().string());
    EXPECT_EQ(std::count(names.begin(), names.end(), "picks.csv"), 1);
    for (const std::string& n : names) EXPECT_EQ(n.find("picks.csv."), std::string::npos) << n;
}

// A link planted at the chosen name is replaced by the export; what it
// pointed at stays as it was, and no lock or temporary file is left.
TEST_F(scrPicksExport, APlantedLinkIsReplacedAndItsTargetUntouched) {
    SmallWeek();
    const fs::path victim = dir_ / "victim.txt";
    mwtest::WriteBytes(victim, "precious");
    fs::create_symlink(victim, Target());
    dialogPath = Target();
    answer = modFile::vbYes;
    Export();
    EXPECT_EQ(mwtest::ReadBytes(victim), "precious");
    EXPECT_FALSE(fs::is_symlink(Target()));
    EXPECT_EQ(mwtest::ReadBytes(Target()).rfind("Week, Schedule, Member", 0), 0u);
    for (const auto& e : fs::directory_iterator(dir_.path()))
        EXPECT_EQ(e.path().filename().string().find("picks.csv."), std::string::npos) << e.path();
}

// ---- the reminder ----------------------------------------------------------------------------------

// What the mail form showed when it opened; the form is then hidden, which
// ends its modal loop.
struct SeenMail {
    bool shown = false;
    std::string to;
    std::string subject;
    std::string body;
    bool noteShown = true;
    std::vector<std::string> names;
};
std::shared_ptr<SeenMail> CaptureMail() {
    auto seen = std::make_shared<SeenMail>();
    auto* timer = new QTimer;
    timer->setInterval(10);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    QObject::connect(timer, &QTimer::timeout, [timer, seen, until] {
        for (forms::Form* f : forms::Forms()) {
            auto* mail = dynamic_cast<frmMail*>(f);
            if (!mail || !mail->Visible()) continue;
            seen->shown = true;
            seen->to = mail->txtSend.Text();
            seen->subject = mail->txtSubject.Text();
            seen->body = mail->txtBody.Text();
            seen->noteShown = mail->lblName3.Visible();
            for (const auto& r : mail->Recipients()) seen->names.push_back(r.Name);
            mail->Hide();
        }
        if (seen->shown || std::chrono::steady_clock::now() > until) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
    return seen;
}

class scrPicksMail : public PicksActions {
protected:
    void MailSetting(const char* value) {
        modBase::WriteIniValue(modBase::ProgramIni::Mail::Setting, value, modBase::ProgramIniPath);
    }
};

TEST_F(scrPicksMail, TheFormIsAddressedToActiveMembersWithIncompleteSheetsAndAnAddress) {
    MailSetting("2");
    for (const bool locked : {false, true}) {
        SCOPED_TRACE(locked ? "picks locked" : "picks open");
        if (locked) Lock(week);
        PicksScreen& s = Screen();
        ASSERT_TRUE(s.mnuAction.KeyExists(PicksScreen::kMailKey));
        const auto seen = CaptureMail();
        s.mnuAction.MenuClicked(PicksScreen::kMailKey);
        ASSERT_TRUE(seen->shown);
        // Complete (Anna), inactive (Eve) and without an address (Fay, the
        // administrator) are left out; a partial sheet, an empty one and a
        // missing one are in, by name, trimmed.
        EXPECT_EQ(seen->to, "ben@example.com; cleo@example.com; dan@example.com");
        EXPECT_EQ(seen->names, (std::vector<std::string>{"ben@example.com", "cleo@example.com", "dan@example.com"}));
        EXPECT_EQ(seen->subject, "Missing Picks For " + main->weekSelector.WeekDescription().Text());
        EXPECT_EQ(seen->subject.rfind("Missing Picks For Week #01: ", 0), 0u) << seen->subject;
        EXPECT_EQ(seen->body, "Your picks need to be entered into the pool.");
        EXPECT_FALSE(seen->noteShown);
        EXPECT_TRUE(messages.empty());
    }
}

TEST_F(scrPicksMail, TheMenuOffersItOnlyToTheAdministratorWithMailSetUp) {
    struct Case {
        int16_t level;
        const char* setting;
        std::vector<std::string> keys;
    };
    const Case cases[] = {
        {0, "0", {"keyPicks", "keyPrint", "keyView", "keyComment", "keyExport"}},
        {0, "1", {"keyPicks", "keyPrint", "keyView", "keyComment", "keyExport", "keyMail"}},
        {0, "none", {"keyPicks", "keyPrint", "keyView", "keyComment", "keyExport"}},
        // What Pool Options saves for no route chosen, and numbers that name none.
        {0, "-1", {"keyPicks", "keyPrint", "keyView", "keyComment", "keyExport"}},
        {0, "7", {"keyPicks", "keyPrint", "keyView", "keyComment", "keyExport"}},
        {0, "-5", {"keyPicks", "keyPrint", "keyView", "keyComment", "keyExport"}},
        {0, "2", {"keyPicks", "keyPrint", "keyView", "keyComment", "keyExport", "keyMail"}},
        {2, "2", {"keyPicks", "keyPrint", "keyView"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("level ") + std::to_string(c.level) + ", setting " + c.setting);
        modBase::CurrentSecurity = c.level;
        MailSetting(c.setting);
        PicksScreen& s = Screen();
        std::vector<std::string> keys;
        for (const auto& e : s.mnuAction.Entries())
            if (!e.IsGap) keys.push_back(e.Key);
        EXPECT_EQ(keys, c.keys);
        EXPECT_FALSE(s.mnuAction.MenuValue(PicksScreen::kViewAllKey));
    }
    // Reached another way, the reminder is still the administrator's alone.
    PicksScreen& s = Screen();
    s.mnuAction.MenuClicked(PicksScreen::kMailKey);
    Settle();
    for (forms::Form* f : forms::Forms()) EXPECT_EQ(dynamic_cast<frmMail*>(f), nullptr);
}

}  // namespace
