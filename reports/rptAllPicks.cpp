// The all picks report: every member's picks of the week side by side, one
// row per member who handed in a sheet (by the season rank of the week
// before), two narrow columns per entry-form game under the teams' initials
// standing upright, and the tie-breaker guess at the end of the row. The rank
// and member columns and the four caption rows repeat on every page.
#include <vector>

#include "core/clsData.h"
#include "core/modBase.h"
#include "platform/dao/Dao.h"
#include "reports/ReportFrame.h"
#include "reports/clsReports.h"
#include "reports/rptBuilders.h"
#include "reports/rptSupport.h"

namespace reports {

namespace {

// Rows 1–3 hold up to three letters of each team's initials, one per row, so the initials read
// downward; row 4 holds the favourite's line.
constexpr int16_t kCaptionRows = 4;
// The rank and member columns stay fixed while the game columns run on.
constexpr int16_t kFixedColumns = 2;
constexpr double kRankWidth = 0.36;
constexpr double kMemberWidth = 1.18;
// Each game takes two columns of this width, the away pick and the home pick.
constexpr double kPickWidth = 0.175;
constexpr double kTieWidth = 0.36;
constexpr double kCaptionRowHeight = 0.135;
constexpr double kMemberRowHeight = 0.188;
constexpr int32_t kLandscapeGames = 17;  // 16 games still fit a portrait page
// A member whose MemRank equals this value is shown with "---" in place of a rank.
constexpr int32_t kNoRank = 99999;
constexpr int32_t kR = 1;  // every rule is one wide

// This draws the rank, member and tie columns as boxes four rows deep. Row 1 has the top rule,
// rows 2 and 3 have only side rules, and row 4 has the bottom rule. The labels sit on rows 2 and 3
// ("Tie" over "Points").
void PutFixedCaptions(frmPage& page, int16_t tieColumn) {
    page.ColumnWidth(1, kRankWidth);
    page.ColumnWidth(2, kMemberWidth);
    const CellStyle plain{TopLeft};
    Put(page, 1, 1, "", {.alignment = TopLeft, .fontSize = kBodyFont, .borders = {kR, kR, kR, 0}});
    // The member cell has no left rule because the rank cell's right rule already draws that line.
    Put(page, 2, 1, "", {.alignment = TopLeft, .fontSize = kBodyFont, .borders = {0, kR, kR, 0}});
    Put(page, tieColumn, 1, "", {.alignment = TopLeft, .fontSize = kBodyFont, .borders = {kR, kR, kR, 0}});
    const Borders sides{kR, 0, kR, 0};
    Put(page, 1, 2, "", {.alignment = TopLeft, .fontSize = kBodyFont, .borders = sides});
    Put(page, 2, 2, "", {.alignment = TopLeft, .fontSize = kBodyFont, .borders = sides});
    Put(page, tieColumn, 2, "Tie", {.alignment = MiddleCentre, .fontSize = kBodyFont, .borders = sides});
    Put(page, 1, 3, "Rank", {.alignment = MiddleCentre, .fontSize = kBodyFont, .borders = sides});
    Put(page, 2, 3, "Member", {.alignment = MiddleCentre, .fontSize = kBodyFont, .borders = sides});
    Put(page, tieColumn, 3, "Points", {.alignment = MiddleCentre, .fontSize = kBodyFont, .borders = sides});
    for (int16_t c : {int16_t{1}, int16_t{2}, tieColumn})
        Put(page, c, 4, "", {.alignment = plain.alignment, .fontSize = kBodyFont, .borders = {kR, 0, kR, kR}});
}

// This returns one character of the initials, or an empty string past the end. For example, "NE"
// gives "" at i = 2, so the third caption row stays blank.
std::string Letter(const std::string& initials, size_t i) { return i < initials.size() ? initials.substr(i, 1) : ""; }

// The away team's column gets the pair's left rule and the home team's column gets its right rule,
// so each game appears as one boxed pair. Only row 1 gets a top rule.
void PutGameCaptions(frmPage& page, int16_t away, const RowReader& game, bool showSpread) {
    const auto home = static_cast<int16_t>(away + 1);
    page.ColumnWidth(away, kPickWidth);
    page.ColumnWidth(home, kPickWidth);
    const std::string awayInit = game.Value("AwayInit").Text();
    const std::string homeInit = game.Value("HomeInit").Text();
    for (int16_t r = 1; r <= 3; ++r) {
        const int32_t top = r == 1 ? kR : 0;
        Put(page, away, r, Letter(awayInit, r - 1),
            {.alignment = MiddleCentre, .fontSize = kBodyFont, .borders = {kR, top, 0, 0}});
        Put(page, home, r, Letter(homeInit, r - 1),
            {.alignment = MiddleCentre, .fontSize = kBodyFont, .borders = {0, top, kR, 0}});
    }
    const int32_t favourite = game.Whole("FavID");
    const int32_t spread = game.Whole("Spread");
    const std::string line = modBase::FormatSpread(spread, false);
    CellStyle awayLine{.alignment = TopLeft, .fontSize = kBodyFont, .borders = {kR, 0, 0, kR}};
    CellStyle homeLine{.alignment = TopLeft, .fontSize = kBodyFont, .borders = {0, 0, kR, kR}};
    std::string awayText, homeText;
    // The favourite's cell in row 4 gets a small font, aligned against the pair's outer edge. Its
    // spread text appears only when the pool shows spreads.
    if (favourite == 1) {
        awayLine.alignment = MiddleLeft;
        awayLine.fontSize = kSmallFont;
        if (showSpread) awayText = line;
    } else if (favourite == 2) {
        homeLine.alignment = MiddleRight;
        homeLine.fontSize = kSmallFont;
        if (showSpread) homeText = line;
    } else if (favourite == 0 && showSpread && spread < 0) {
        awayText = " -" + line.substr(0, 4) + "-";
    }
    Put(page, away, 4, awayText, awayLine);
    Put(page, home, 4, homeText, homeLine);
}

// Game i (counting from 0) uses columns 2(i + 1) + 1 and the one after it, so the first game sits
// in columns 3–4. This matches the columns that PutGameCaptions was given.
void PutMember(frmPage& page, int16_t row, const RowReader& member, const std::vector<int32_t>& games,
               bool useRanking) {
    page.RowHeight(row, kMemberRowHeight);
    const Borders box{kR, kR, kR, kR};
    const int32_t rank = member.Whole("MemRank");
    Put(page, 1, row, rank == kNoRank ? "---" : std::to_string(rank),
        {.alignment = MiddleCentre, .fontSize = kBodyFont, .borders = box});
    Put(page, 2, row, member.Text("Member"), {.alignment = MiddleLeft, .fontSize = kBodyFont, .borders = box});
    const std::string selections = member.Value("Selections").Text();
    for (size_t i = 0; i < games.size(); ++i) {
        const auto away = static_cast<int16_t>(2 * (i + 1) + 1);
        const int32_t pick = modBase::GetSelectionPick(games[i], selections);
        // A pick of 1 marks the away cell and 2 marks the home cell. A pick of 0 or 3 draws both
        // cells boxed but empty.
        if (pick < 0 || pick > 3) continue;  // no cell of the game is written
        std::string mark;
        if (pick == 1 || pick == 2)
            mark = useRanking ? std::to_string(modBase::GetSelectionRank(games[i], selections)) : "x";
        Put(page, away, row, pick == 1 ? mark : "",
            {.alignment = MiddleLeft, .fontSize = kBodyFont, .borders = {kR, kR, 0, kR}});
        Put(page, static_cast<int16_t>(away + 1), row, pick == 2 ? mark : "",
            {.alignment = MiddleRight, .fontSize = kBodyFont, .borders = {0, kR, kR, kR}});
    }
    const vb::Variant tie = member.Value("TiePoints");
    // The tie column comes straight after the last game pair; a Null guess leaves the cell empty.
    Put(page, static_cast<int16_t>(2 * games.size() + 3), row, tie.IsNull() ? std::string() : tie.ToString(),
        {.alignment = MiddleCentre, .fontSize = kBodyFont, .borders = box});
}

}  // namespace

bool CreateAllSelections(clsReports& report, int32_t WeekID, const std::string& WeekDescription,
                         const std::string& Comment) {
    return ReportFrame("CreateAllSelections", ReportFrame::Function).Run([&](ReportFrame&) {
        const bool useRanking = PoolFlag("UseRanking");
        const bool showSpread = PoolFlag("ShowSpread");
        const clsData catalogue;
        auto members = modBase::OpenQuery(catalogue.qrySelections(WeekID));
        auto games = modBase::OpenQuery(catalogue.qryGamesByWeek(WeekID, true));
        const int32_t gameCount = games->RecordCount();
        // At 17 or more games the report switches to a landscape page, and the header and footer
        // widths are set to suit it.
        const bool landscape = gameCount >= kLandscapeGames;
        SetupReportPage(report, landscape ? kLandscape : kPortrait, "Pool Selections");
        const std::string title = PoolTitle() + " Selections - " + WeekDescription;
        if (landscape)
            report.CreateReportHeader(title, Comment, 1.5, 7.0, 1.5);
        else
            report.CreateReportHeader(title, Comment, 1.0, 5.5, 1.0);

        frmPage& page = report.Page();
        // Two columns per game plus rank and member put the tie column at 2n + 3. For example, 14
        // games put the last pair in columns 29–30 and the tie guess in column 31.
        const int16_t tieColumn = GridCount(2 * int64_t{gameCount} + 3);
        page.CreateGrid(GridCount(2 * int64_t{gameCount} + 5),
                        GridCount(int64_t{members->RecordCount()} + kCaptionRows), kFixedColumns, kCaptionRows);
        PutFixedCaptions(page, tieColumn);
        std::vector<int32_t> gameIDs;
        const RowReader game(*games);
        for (; !games->Eof(); games->MoveNext()) {
            gameIDs.push_back(game.Whole("GameID"));
            // The size after push_back is the game's number from 1, so the first game starts at
            // column 3, as PutMember expects.
            PutGameCaptions(page, static_cast<int16_t>(2 * gameIDs.size() + 1), game, showSpread);
        }
        // The tie width is set only after the game loop, once all the pick columns have their
        // widths.
        page.ColumnWidth(tieColumn, kTieWidth);
        for (int16_t r = 1; r <= kCaptionRows; ++r) page.RowHeight(r, kCaptionRowHeight);

        const RowReader member(*members);
        // The count starts at the last caption row and is raised before each use, so the first
        // member goes on row 5.
        int16_t row = kCaptionRows;
        for (; !members->Eof(); members->MoveNext()) PutMember(page, ++row, member, gameIDs, useRanking);
        if (landscape)
            report.CreateReportFooter(1.0, 8.0, 1.0);
        else
            report.CreateReportFooter(1.0, 5.5, 1.0);
    });
}

}  // namespace reports
