// The entry form: the week's blank pick sheet to fill in by hand, each
// entry-form game with its date, both teams (away and home, or favourite and
// underdog when the program settings ask for it), the teams' records so far,
// the line and a blank for the confidence value when the pool uses them, and
// a closing blank for the tie-breaker total.
#include <map>

#include "core/clsData.h"
#include "core/modBase.h"
#include "platform/dao/Dao.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"
#include "reports/ReportFrame.h"
#include "reports/clsReports.h"
#include "reports/rptBuilders.h"
#include "reports/rptSupport.h"

namespace reports {

namespace {

constexpr int16_t kColumns = 6;
constexpr double kNameRowHeight = 0.35;
constexpr double kGapRowHeight = 0.115;
constexpr double kCaptionRowHeight = 0.35;
constexpr double kGameRowHeight = 0.185;
constexpr double kRecordRowHeight = 0.135;
constexpr double kTieLineHeight = 0.35;
constexpr const char* kNameLine = "_______________________________";
constexpr const char* kBlank = "______";
constexpr const char* kTieLabel = "* Total Tie Breaker Points:";
constexpr int32_t kRule = 1;

struct Options {
    bool showSpread = false;
    bool favoritesFirst = false;
    bool useRanking = false;
};

// The program settings' favourite-first switch. The program never writes the
// key: an emptied value, or a word typed in by hand, is the default order.
bool FavoritesFirst() {
    return modBase::ReadIniFlag(modBase::ProgramIni::Settings::FavoritesFirst, modBase::ProgramIniPath);
}

// Each team's record so far: wins-losses[-ties], the winning fraction and the points.
std::map<int32_t, std::string> TeamRecords(int32_t WeekID) {
    std::map<int32_t, std::string> records;
    auto rs = modBase::OpenQuery(clsData().qryDivisions(WeekID));
    const RowReader row(*rs);
    for (; !rs->Eof(); rs->MoveNext())
        records.emplace(
            row.Whole("TeamID"),
            row.Text("Record") + "  " + vb::Format(row.Number("RecPerc") / 100, "0.000%") + "  " + row.Text("Points"));
    return records;
}

void PutCaptions(frmPage& page, const Options& o) {
    const double widths[kColumns] = {0.5, 1.5, 2.0, 2.0, 1.0, 0.5};
    const char* captions[kColumns] = {"#",
                                      "Schedule",
                                      o.favoritesFirst ? "Favorite" : "Away Team",
                                      o.favoritesFirst ? "Underdog" : "Home Team",
                                      o.showSpread ? "Line" : "",
                                      o.useRanking ? "Rank" : ""};
    for (int16_t c = 1; c <= kColumns; ++c) {
        page.ColumnWidth(c, widths[c - 1]);
        Put(page, c, 3, captions[c - 1],
            {.alignment = MiddleCentre, .fontSize = kBodyFont, .bold = true, .borders = {0, kRule, 0, kRule}});
    }
}

std::string TeamText(const std::string& name, const std::string& initials) {
    return name + " (" + vb::Trim(initials) + ")";
}

std::string LineText(const RowReader& game) {
    const std::string spread = modBase::FormatSpread(game.Whole("Spread"), false);
    switch (game.Whole("FavID")) {
        case 0: return spread;
        case 1: return game.Value("AwayInit").Text() + " " + spread;
        case 2: return game.Value("HomeInit").Text() + " " + spread;
        default: return {};
    }
}

void PutTeams(frmPage& page, int16_t row, const RowReader& game, const Options& o) {
    const CellStyle style{BottomLeft};
    std::string away = TeamText(game.Text("AwayTeam"), game.Text("AwayInit"));
    std::string home = TeamText(game.Text("HomeTeam"), game.Text("HomeInit"));
    if (!o.favoritesFirst) {
        Put(page, 3, row, away, style);
        Put(page, 4, row, home, style);
        return;
    }
    home = TeamText(vb::UCase(game.Text("HomeTeam")), game.Text("HomeInit"));
    switch (game.Whole("FavID")) {
        case 1:
            Put(page, 3, row, away, style);
            Put(page, 4, row, home, style);
            break;
        case 0:
        case 2:
            Put(page, 3, row, home, style);
            Put(page, 4, row, away, style);
            break;
        default: break;
    }
}

void PutRecords(frmPage& page, int16_t row, const RowReader& game, const std::map<int32_t, std::string>& records) {
    const std::pair<int16_t, const char*> teams[] = {{3, "AwayID"}, {4, "HomeID"}};
    for (const auto& [column, field] : teams) {
        const auto found = records.find(game.Whole(field));
        if (found != records.end()) Put(page, column, row, found->second, {TopLeft, kSmallFont});
    }
}

}  // namespace

bool CreatePickSheet(clsReports& report, int32_t WeekID, const std::string& WeekDescription,
                     const std::string& Comment) {
    return ReportFrame("CreatePickSheet", ReportFrame::Sub).Run([&](ReportFrame&) {
        Options o;
        o.showSpread = PoolFlag("ShowSpread");
        o.favoritesFirst = FavoritesFirst();
        SetupReportPage(report, kPortrait, "Entry Form");
        report.CreateReportHeader(PoolTitle() + " Entry Form - " + WeekDescription, Comment, 1.5, 4.5, 1.5);
        o.useRanking = PoolFlag("UseRanking");
        const auto records = TeamRecords(WeekID);
        auto games = modBase::OpenQuery(clsData().qryGamesByWeek(WeekID, true));
        const int16_t n = GridCount(games->RecordCount());
        frmPage& page = report.Page();
        page.CreateGrid(kColumns, GridCount(3 * int64_t{n} + 5), 0, 1);
        page.RowHeight(1, kNameRowHeight);
        Put(page, 2, 1, "Name: ", {MiddleRight});
        Put(page, 3, 1, kNameLine, {MiddleLeft});
        page.RowHeight(2, kGapRowHeight);
        page.RowHeight(3, kCaptionRowHeight);
        PutCaptions(page, o);
        page.RowHeight(4, kGapRowHeight);

        const RowReader game(*games);
        int16_t row = 4;
        int16_t number = 0;
        bool tieBreaker = false;
        for (; !games->Eof(); games->MoveNext()) {
            ++row;
            ++number;
            page.RowHeight(row, kGameRowHeight);
            std::string label = std::to_string(number);
            if (game.Value("TieBreaker").Text() != "---") {
                label = "*" + label;
                tieBreaker = true;
            }
            Put(page, 1, row, label, {BottomCentre});
            Put(page, 2, row, game.Value("DateInfo").Text(), {BottomCentre});
            PutTeams(page, row, game, o);
            if (o.showSpread) Put(page, 5, row, LineText(game), {BottomCentre});
            if (o.useRanking) Put(page, 6, row, kBlank, {BottomCentre});
            if (!o.favoritesFirst) {
                ++row;
                page.RowHeight(row, kRecordRowHeight);
                PutRecords(page, row, game, records);
            }
            ++row;
            page.RowHeight(row, kGapRowHeight);
        }
        if (tieBreaker) {
            // Below the last game in either order: three rows a game put the
            // last spacer there; two rows a game leave the rows between at
            // height 0, taking no room on paper.
            const auto tieRow = static_cast<int16_t>(3 * n + 4);
            page.RowHeight(tieRow, kTieLineHeight);
            Put(page, 3, tieRow, std::string(kTieLabel) + "    ", {BottomRight});
            Put(page, 4, tieRow, kBlank, {BottomLeft});
        }
        report.CreateReportFooter(2.0, 3.5, 2.0);
    });
}

}  // namespace reports
