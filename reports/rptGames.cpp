// The game schedule report: every game of the week, on the entry form or
// not, with its kick-off, both teams, the scores once played and the line
// when the pool shows it; the tie-breaker game is starred and its total
// points stand in a footnote under the table.
#include "core/clsData.h"
#include "core/modBase.h"
#include "platform/dao/Dao.h"
#include "reports/ReportFrame.h"
#include "reports/clsReports.h"
#include "reports/rptBuilders.h"
#include "reports/rptSupport.h"

namespace reports {

namespace {

constexpr double kRowHeight = 0.25;
constexpr int32_t kRule = 1;
constexpr int16_t kFootnoteColumn = 5;

// Both layouts come to the same width: with the line, 0.5+2.0+1.25+1.0+1.25+1.0+0.5 = 7.5; without
// it, the teams widen to 1.5 and 0.5+2.0+1.5+1.0+1.5+1.0 = 7.5. A count of 6 leaves out the last
// entry, the line column.
void PutCaptions(frmPage& page, bool showSpread) {
    const double teamWidth = showSpread ? 1.25 : 1.5;
    const struct {
        const char* caption;
        double width;
    } columns[] = {{"#", 0.5},     {"Schedule", 2.0},        {"Away Team", teamWidth},
                   {"Score", 1.0}, {"Home Team", teamWidth}, {"Score", 1.0},
                   {"Line", 0.5}};
    const int16_t count = showSpread ? 7 : 6;
    for (int16_t c = 1; c <= count; ++c) {
        page.ColumnWidth(c, columns[c - 1].width);
        Put(page, c, 1, columns[c - 1].caption,
            {.alignment = MiddleCentre, .fontSize = kCaptionFont, .bold = true, .borders = {0, kRule, 0, kRule}});
    }
}

void PutLine(frmPage& page, int16_t row, const RowReader& game) {
    const std::string spread = modBase::FormatSpread(game.Whole("Spread"), false);
    std::string text;
    // A favourite of 0 prints the spread alone, and 1 or 2 prefixes the away or home initials. Any
    // other value leaves the line cell empty.
    switch (game.Whole("FavID")) {
        case 0: text = spread; break;
        case 1: text = game.Value("AwayInit").Text() + " " + spread; break;
        case 2: text = game.Value("HomeInit").Text() + " " + spread; break;
        default: return;
    }
    Put(page, 7, row, text, {BottomCentre});
}

}  // namespace

bool CreateGames(clsReports& report, int32_t WeekID, const std::string& WeekDescription, const std::string& Comment) {
    return ReportFrame("CreateGames", ReportFrame::Function).Run([&](ReportFrame&) {
        SetupReportPage(report, kPortrait, "Games");
        report.CreateReportHeader(PoolTitle() + " Game Results - " + WeekDescription, Comment, 1.0, 5.5, 1.0);
        const bool showSpread = PoolFlag("ShowSpread");
        auto games = modBase::OpenQuery(clsData().qryGamesByWeek(WeekID, false));
        const int16_t count = GridCount(int64_t{games->RecordCount()});
        frmPage& page = report.Page();
        // Row 1 holds the captions, rows 2 to count+1 the games, and the last row the footnote.
        // For example, 14 games give 16 rows, with the games in rows 2 to 15 and the footnote in
        // row 16.
        const int16_t rows = GridCount(int64_t{count} + 2);
        page.CreateGrid(showSpread ? 7 : 6, rows, 0, 1);
        PutCaptions(page, showSpread);
        for (int16_t r = 1; r <= rows; ++r) page.RowHeight(r, kRowHeight);

        const RowReader game(*games);
        std::string footnote;
        int16_t row = 1;
        for (; !games->Eof(); games->MoveNext()) {
            ++row;
            std::string number = std::to_string(row - 1);
            // Any tie-breaker text but "---" stars the game. With several such games, the footnote
            // describes the last one. An unplayed tie-breaker leaves the label without a total.
            if (game.Value("TieBreaker").Text() != "---") {
                number = "*" + number;
                footnote = "*Tie Breaker Total Points: ";
                if (game.Flag("IsPlayed"))
                    footnote += vb::Variant(game.Number("AwayScore") + game.Number("HomeScore")).ToString();
            }
            // Unplayed games leave both score cells blank.
            const bool played = game.Flag("IsPlayed");
            Put(page, 1, row, number, {BottomCentre});
            Put(page, 2, row, game.Value("DateInfo").Text(), {BottomCentre});
            Put(page, 3, row, game.Text("AwayTeam"), {BottomLeft});
            if (played) Put(page, 4, row, std::to_string(game.Whole("AwayScore")), {BottomCentre});
            Put(page, 5, row, game.Text("HomeTeam"), {BottomLeft});
            if (played) Put(page, 6, row, std::to_string(game.Whole("HomeScore")), {BottomCentre});
            if (showSpread) PutLine(page, row, game);
        }
        // When the week has no tie-breaker game, the footnote stays empty and the last row shows
        // nothing.
        Put(page, kFootnoteColumn, rows, footnote, {BottomRight});
        report.CreateReportFooter(2.0, 3.5, 2.0);
    });
}

}  // namespace reports
