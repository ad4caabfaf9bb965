// The Enter Picks screen's export of the week's picks as a comma-delimited
// file: a header line naming the fields, then for every member with picks
// one line per entry game, with CR LF after every line. Fields are joined by
// ", " and written as they are, which spreadsheets and the pool's other tools
// read; a quoted field follows its comma directly, as a reader only takes a
// quote that opens the field for one. The text is written as the text-file
// rule has it (core/TextFile.h): all ASCII as it always was, anything else in
// UTF-8 behind a byte order mark, so no member's name loses a letter. The
// file is built beside its target and put in place only when whole, so a
// failed export leaves an old file untouched.
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/clsData.h"
#include "core/modBase.h"
#include "core/TextFile.h"
#include "core/modFile.h"
#include "mainwindow/frmMain.h"
#include "platform/dao/Dao.h"
#include "platform/dao/FileBuild.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Globals.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "screens/StandingsTables.h"
#include "screens/scrPicks.h"

namespace {

constexpr const char* kOnlyAdministrator = "Only pool administrators can export data.";
constexpr const char* kLockFirst =
    "The pool administrator needs to lock the picks in order to export them to a data file.";
constexpr const char* kOverwrite = "Do you want to overwrite that file?";
constexpr const char* kDialogTitle = "Export File";
constexpr const char* kFilterName = "Comma-Delimited File";
constexpr const char* kExtension = "csv";
constexpr const char* kSeparator = ", ";
constexpr const char* kSeparatorBeforeQuote = ",";
constexpr const char* kLineEnd = "\r\n";
constexpr const char* kMissingPick = "XXX";
constexpr int32_t kPickAway = 1;
constexpr int32_t kPickHome = 2;
constexpr int32_t kPickMissing = 3;

std::string TextOf(const vb::Variant& v) { return vb::Trim(v.Text()); }

// A field a spreadsheet would take for a formula: one that begins with "=",
// "+", "-", "@", a tab or a carriage return. A number ("-3", "+7.5") and the
// export's own mark for a game without a favourite ("---") compute nothing
// and stay as they are, so numbers remain numbers.
bool LooksLikeFormula(const std::string& Text) {
    if (Text.empty() || std::string_view("=+-@\t\r").find(Text.front()) == std::string_view::npos) return false;
    if (Text.find_first_not_of('-') == std::string::npos) return false;
    const bool number = Text.size() > 1 && Text.find_first_not_of("0123456789.", 1) == std::string::npos &&
                        Text.find_first_of("0123456789", 1) != std::string::npos &&
                        (Text.front() == '-' || Text.front() == '+');
    return !number;
}

// A field holding a comma, a quote or a line break is quoted as RFC 4180
// has it (inner quotes doubled), so a member named "Smith, John" stays one
// field. A field that looks like a formula is quoted with an apostrophe in
// front, which spreadsheets take as "this is text" (a member named
// "=HYPERLINK(...)" arrives as that text, not as a live link). Every other
// field goes out exactly as it is.
std::string Field(const std::string& Text) {
    const bool formula = LooksLikeFormula(Text);
    if (!formula && Text.find_first_of(",\"\r\n") == std::string::npos) return Text;
    std::string quoted = formula ? "\"'" : "\"";
    for (const char c : Text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

// The separator in front of a field as the file holds it. A blank before a
// quoted field would make the quote part of the text for a standard reader,
// which splits "Smith, John" at its comma; every other field keeps the blank
// the file has always had.
const char* SeparatorBefore(const std::string& FileField) {
    return !FileField.empty() && FileField.front() == '"' ? kSeparatorBeforeQuote : kSeparator;
}

// A field as the file holds it, with its separator, added to the line.
void AddField(std::string& Line, const std::string& FileField) {
    Line += SeparatorBefore(FileField);
    Line += FileField;
}

// Fields joined into one line of the file.
std::string Line(const std::vector<std::string>& Fields) {
    std::string line;
    for (size_t i = 0; i < Fields.size(); ++i) {
        if (i == 0)
            line += Field(Fields[i]);
        else
            AddField(line, Field(Fields[i]));
    }
    return line + kLineEnd;
}

std::string HeaderLine(bool UseRanking, bool UseSpread) {
    std::vector<std::string> fields = {"Week", "Schedule", "Member", "AwayTeam", "AwayScore", "HomeTeam", "HomeScore"};
    if (UseSpread) fields.emplace_back("Spread");
    fields.emplace_back("Pick");
    if (UseRanking) fields.emplace_back("Rank");
    return Line(fields);
}

// A team's score once the game is played, as stored.
std::string Score(dao::Recordset& Game, const char* Column) {
    const vb::Variant played = Game.Fields("IsPlayed").Value();
    if (played.IsNull() || !played.ToBool()) return {};
    return Game.Fields(Column).Value().Text();
}

// One entry game's part of every member's line, made once: the fields
// before the member (without the member's separator, which depends on the
// member) and those between the member and the pick with their separators,
// and the pick's possible texts.
struct ExportGame {
    int32_t GameID = 0;
    std::string Head, Tail, AwayPick, HomePick;
};

std::vector<ExportGame> ReadExportGames(dao::Recordset& Games, const std::string& Week, bool UseSpread) {
    std::vector<ExportGame> games;
    const std::string week = Field(Week);
    for (; !Games.Eof(); Games.MoveNext()) {
        ExportGame g;
        g.GameID = Games.Fields("GameID").Value().ToLong();
        g.Head = week;
        AddField(g.Head, Field(TextOf(Games.Fields("DateInfo").Value())));
        g.AwayPick = Field(TextOf(Games.Fields("AwayInit").Value()));
        g.HomePick = Field(TextOf(Games.Fields("HomeInit").Value()));
        for (const std::string& field :
             {g.AwayPick, Field(Score(Games, "AwayScore")), g.HomePick, Field(Score(Games, "HomeScore"))})
            AddField(g.Tail, field);
        if (UseSpread) AddField(g.Tail, Field(TextOf(Games.Fields("Latest Line").Value())));
        games.push_back(std::move(g));
    }
    return games;
}

const std::string& PickText(int32_t Pick, const ExportGame& Game) {
    static const std::string missing = kMissingPick;
    static const std::string none;
    if (Pick == kPickAway) return Game.AwayPick;
    if (Pick == kPickHome) return Game.HomePick;
    if (Pick == kPickMissing) return missing;
    return none;
}

// One member's lines, a line per entry game.
void AppendSheet(std::string& Text, const std::vector<ExportGame>& Games, const std::string& Member,
                 const std::string& Selections, bool UseRanking) {
    const modBase::SelectionItems sheet(Selections);
    for (const ExportGame& game : Games) {
        Text += game.Head;
        AddField(Text, Member);
        Text += game.Tail;
        AddField(Text, PickText(sheet.Pick(game.GameID), game));
        if (UseRanking) AddField(Text, std::to_string(sheet.Rank(game.GameID)));
        Text += kLineEnd;
    }
}

void ShowWarning(const char* Text) { modFile::ShowMessage(Text, modFile::vbExclamation, modFile::ProductTitle); }

}  // namespace

void scrPicks::ExportData() {
    if (!IsAdministrator()) {
        ShowWarning(kOnlyAdministrator);
        return;
    }
    if (modBase::IsNetworkOpen(WeekID())) {
        ShowWarning(kLockFirst);
        return;
    }
    try {
        const std::string folder =
            modBase::ReadIniValue(modBase::PoolIni::Settings::LastExportPath, modBase::PoolIniPath);
        frmMain* main = MainWindow();
        const std::string path =
            modFile::ShowSaveDialog(main ? main->hWnd() : 0, kDialogTitle, folder, kFilterName, kExtension);
        if (path.empty()) return;
        if (modBase::FileExists(path) && modFile::ShowMessage(kOverwrite, modFile::vbQuestion | modFile::vbYesNo,
                                                              modFile::ProductTitle) == modFile::vbNo)
            return;
        const std::string text =
            ExportText(standingstables::PoolOption("UseRanking"), standingstables::PoolOption("UseSpread"));
        dao::FileBuild build(path, dao::FileBuild::Replace::Allowed, dao::FileBuild::Content::Document);
        build.Put(text);
        build.Commit();
    } catch (const vb::Error& e) {
        ReportError(e);
    } catch (const std::exception& e) {
        ReportError(vb::FromException(e));
    }
}

std::string scrPicks::ExportText(bool UseRanking, bool UseSpread) const {
    std::string text = HeaderLine(UseRanking, UseSpread);
    const clsData catalogue;
    auto games = modBase::OpenQuery(catalogue.qryGamesByWeek(WeekID(), true));
    auto picks = modBase::OpenQuery(catalogue.qrySelections(WeekID()));
    frmMain* main = MainWindow();
    const std::string week = main ? main->weekSelector.WeekNum().Text() : std::string();
    // The games are read at the first sheet, so a week with no sheets reads none.
    std::vector<ExportGame> weekGames;
    bool gamesRead = false;
    for (; !picks->Eof(); picks->MoveNext()) {
        const std::string member = Field(TextOf(picks->Fields("Member").Value()));
        const std::string selections = TextOf(picks->Fields("Selections").Value());
        if (!gamesRead) {
            weekGames = ReadExportGames(*games, week, UseSpread);
            gamesRead = true;
        }
        AppendSheet(text, weekGames, member, selections, UseRanking);
    }
    picks->Close();
    games->Close();
    return textfile::Bytes(text);
}
