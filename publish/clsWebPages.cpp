// The week pages of the site writer: the entry form, all selections, the week
// and season standings and the forecast.
#include <exception>
#include <string>

#include "core/clsData.h"
#include "core/modBase.h"
#include "platform/dao/Dao.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Error.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"
#include "platform/vb/Variant.h"
#include "publish/HtmlText.h"
#include "publish/PageFile.h"
#include "publish/clsWeb.h"

namespace {

using publish::Html;
using publish::PageFile;

// A member's rank equal to this value is printed as "-" in the selections grid instead of the
// number.
constexpr int32_t kNoRank = 99999;
// Alignment codes passed to DataCell: 0 adds no alignment, 1 right, 2 centred.
constexpr int16_t kPlain = 0;
constexpr int16_t kRight = 1;
constexpr int16_t kCentre = 2;

// Uses the catalogue set in modBase::QueryCatalogue when that pointer is set; otherwise it falls
// back to a function-local static instance that is built on the first call and kept for the rest
// of the program.
const clsData& catalogue() {
    static const clsData own;
    return modBase::QueryCatalogue ? *modBase::QueryCatalogue : own;
}

// A pool setting counts as on only when it is present, not null and converts to true; an empty or
// null setting reads as off.
bool option(const char* name) {
    const vb::Variant v = modBase::GetPoolSetting(name);
    return !v.IsEmpty() && !v.IsNull() && v.ToBool();
}

// These three readers turn a null or empty field into "", 0 or 0.0, so the conversion is only ever
// applied to a real value.
std::string text(dao::Recordset& rs, const char* field) {
    const vb::Variant v = rs.Fields(field).Value();
    return v.IsNull() || v.IsEmpty() ? std::string() : v.ToString();
}
int32_t number(dao::Recordset& rs, const char* field) {
    const vb::Variant v = rs.Fields(field).Value();
    return v.IsNull() || v.IsEmpty() ? 0 : v.ToLong();
}
double fraction(dao::Recordset& rs, const char* field) {
    const vb::Variant v = rs.Fields(field).Value();
    return v.IsNull() || v.IsEmpty() ? 0.0 : v.ToDouble();
}

// A width of 0 leaves out the width attribute; 640, for example, gives "<table width=640
// cellspacing=0 ...".
std::string tableOpen(int32_t width) {
    const std::string w = width != 0 ? "width=" + std::to_string(width) + " " : "";
    return "<table " + w + "cellspacing=0 cellpadding=0 border=0 class=default>";
}

// "won - lost", the gap and the fraction with three decimals and "%".
std::string record(int32_t won, int32_t lost, double perc, const char* gap, bool grouped) {
    // With grouped set, counts use the "#,##0" format with thousands grouping; otherwise they are
    // plain digits. Example: record(1234, 5, 0.5, "  ", true) gives "1,234 - 5  0.500%". The
    // fraction is printed as given, with "%" appended.
    const auto count = [grouped](int32_t n) {
        return grouped ? vb::Format(static_cast<double>(n), "#,##0") : std::to_string(n);
    };
    return count(won) + " - " + count(lost) + gap + vb::Format(perc, "0.000") + "%";
}

}  // namespace

// ---- entry form ------------------------------------------------------------------------

bool clsWeb::WebEntry(int32_t WeekID, int16_t WeekNumber, const std::string& DateRange) {
    // The page is produced through WritePage, and its result is returned. The lambda writes its
    // own header and footer, so its file is complete when it returns.
    return WritePage(PageName("pkwEntry", WeekID), "Sub: WebEntry", [&](PageFile& file) {
        const bool ranks = option("UseRanking");
        const bool spread = option("ShowSpread");
        const bool favouritesFirst =
            modBase::ReadIniFlag(modBase::ProgramIni::Settings::FavoritesFirst, modBase::ProgramIniPath);
        // Base width is 640, plus 48 with ranking and 74 with the line column. With both options
        // on, the width is 688 + 74 = 762.
        const int32_t width = (ranks ? 688 : 640) + (spread ? 74 : 0);
        WritePageHeader(file, "Pickwarden", Subtitle(" Entry Form - Week #", WeekNumber, DateRange),
                        modBase::GetWeekField("vwEntry", WeekID), "#00CC00", "#FFFFFF", width);
        file.Line(tableOpen(width));
        file.Line("<tr><td>&nbsp;</td></tr>");
        file.Line("<tr><td align=center>Member Name:____________________________________</td></tr>");
        file.Line("<tr><td>&nbsp;</td></tr>");
        file.Line("</table>");
        file.Line(tableOpen(width));
        // In favourites-first mode the two team columns are headed Favorite and Underdog rather
        // than Away Team and Home Team.
        const char* t1 = favouritesFirst ? "Favorite" : "Away Team";
        const char* t2 = favouritesFirst ? "Underdog" : "Home Team";
        std::string header = "<tr height=36>" + HeaderCell("#", ranks ? 24 : 36) +
                             HeaderCell("Schedule", ranks ? 158 : 194) + HeaderCell(t1, 205) + HeaderCell(t2, 205);
        if (spread) header += HeaderCell("Line", 74);
        if (ranks) header += HeaderCell("Rank", 48);
        file.Line(header + "</tr>");

        // This holds the text for the last game whose TieBreaker is not "---". When no game has
        // one, no tie-breaker line is printed after the table.
        std::string tieBreaker;
        auto rs = modBase::OpenQuery(catalogue().qryGamesByWeek(WeekID, true));
        int n = 0;
        for (; !rs->Eof(); rs->MoveNext()) {
            ++n;
            const std::string tie = text(*rs, "TieBreaker");
            // The text is overwritten on every qualifying game, so the last one in query order
            // decides the line.
            if (tie != "---") tieBreaker = "Tie Breaker Total Points (" + Html(tie) + "):";
            const int32_t favID = number(*rs, "FavID");
            const std::string away = Html(text(*rs, "AwayTeam"));
            const std::string home = Html(text(*rs, "HomeTeam"));
            // Capitals before escaping: character references are case-sensitive.
            const std::string homeCapitals = Html(vb::UCase(text(*rs, "HomeTeam")));
            std::string row = "<tr height=36>" + DataCell(std::to_string(n), kCentre) +
                              DataCell(Html(text(*rs, "DateInfo")), kCentre);
            // Without favourites first, the order is away then home. With it, FavID 1 puts away
            // first and the capitalised home team second. Any other FavID, including 0, puts the
            // capitalised home team first. In favourites-first mode the home team is always
            // capitalised.
            if (!favouritesFirst) {
                row += DataCell(away, kPlain) + DataCell(home, kPlain);
            } else if (favID == 1) {
                row += DataCell(away, kPlain) + DataCell(homeCapitals, kPlain);
            } else {
                row += DataCell(homeCapitals, kPlain) + DataCell(away, kPlain);
            }
            // The line is prefixed with the favourite's escaped initials: away for FavID 1, home
            // for FavID 2. For any other FavID the line stands alone.
            if (spread) {
                const std::string line = modBase::FormatSpread(number(*rs, "Spread"), false);
                std::string cell = line;
                if (favID == 1) cell = Html(text(*rs, "AwayInit")) + " " + line;
                if (favID == 2) cell = Html(text(*rs, "HomeInit")) + " " + line;
                row += DataCell(cell, kCentre);
            }
            // The rank column is left as a blank to be filled in by hand.
            if (ranks) row += DataCell("____", kCentre);
            file.Line(row + "</tr>");
        }
        rs->Close();
        file.Line("</table>");
        if (!tieBreaker.empty()) file.Line("<br><br>" + tieBreaker + "  ______");
        file.Line("<br><br>");
        WritePageFooter(file);
    });
}

// ---- all selections --------------------------------------------------------------------

namespace {

// Returns the quoted colour for a bgcolor attribute: grey #C0C0C0 or white.
const char* stripe(bool grey) { return grey ? "'#C0C0C0'" : "'#FFFFFF'"; }

// The i-th letter (1-based) of initials, "" past their end.
std::string letter(const std::string& initials, int i) {
    // The index is 1-based: initials "NYG" with i = 2 give "Y", and with i = 4 give "". The
    // callers pass i from 1 to 3 only.
    return static_cast<int>(initials.size()) >= i ? Html(initials.substr(i - 1, 1)) : std::string();
}

}  // namespace

// Builds a grid in which each game takes two 24-wide columns, away then home. The games recordset
// is walked once for every header row, for the spread row and for every member.
bool clsWeb::WebPicks(int32_t WeekID, int16_t WeekNumber, const std::string& DateRange) {
    return WritePage(PageName("pkwPicks", WeekID), "Sub: WebPicks", [&](PageFile& file) {
        const bool ranks = option("UseRanking");
        const bool spread = option("ShowSpread");
        WritePageHeader(file, "Pool Selections", Subtitle(" Selections - Week #", WeekNumber, DateRange),
                        modBase::GetWeekField("vwAllPicks", WeekID), "#FFFFFF", "#000000", 0);
        auto games = modBase::OpenQuery(catalogue().qryGamesByWeek(WeekID, true));
        file.Line(tableOpen(0));
        // A week without games has no first row: each grid row keeps its fixed cells only.
        const auto eachGame = [&](const auto& cell) {
            bool grey = false;
            if (games->RecordCount() == 0) return;
            for (games->MoveFirst(); !games->Eof(); games->MoveNext()) {
                grey = !grey;
                cell(grey);
            }
        };
        // The three header rows spell each team's initials downward, one letter per row; "NYG"
        // shows N, Y and G in rows 1 to 3. Row 3 also labels the "#" and "Member" columns, and row
        // 2 labels the TB column.
        for (int i = 1; i <= 3; ++i) {
            std::string row = "<tr>";
            row += i == 3 ? "<td width=36 align=center>#</td><td width=170 align=center><b>Member</b></td>"
                          : "<td width=36>&nbsp;</td><td width=170>&nbsp;</td>";
            eachGame([&](bool grey) {
                const std::string open = std::string("<td width=24 align=center bgcolor=") + stripe(grey) + ">";
                row += open + letter(text(*games, "AwayInit"), i) + "</td>";
                row += open + letter(text(*games, "HomeInit"), i) + "</td>";
            });
            row += i == 2 ? "<td width=48 align=center>TB</td></tr>" : "<td width=48>&nbsp;</td></tr>";
            file.Line(row);
        }
        // Each game gets one cell spanning both of its columns. The line is aligned toward the
        // favourite: left for away (FavID 1) and right for home (FavID 2). With no favourite, only
        // the first four characters are kept, trimmed and centred.
        if (spread) {
            std::string row = "<tr><td width=36>&nbsp;</td><td width=170>&nbsp;</td>";
            eachGame([&](bool grey) {
                const std::string s = modBase::FormatSpread(number(*games, "Spread"), false);
                const std::string colour = std::string("bgcolor=") + stripe(grey);
                switch (number(*games, "FavID")) {
                    case 1:
                        row += "<td width=48 colspan=2 align=left " + colour + " class=spread>&nbsp;" + s + "</td>";
                        break;
                    case 2:
                        row += "<td width=48 colspan=2 align=right " + colour + " class=spread>" + s + "&nbsp;</td>";
                        break;
                    default:
                        row += "<td width=48 colspan=2 align=center " + colour + " class=spread>" +
                               vb::Trim(vb::Left(s, 4)) + "</td>";
                }
            });
            file.Line(row + "</tr>");
        }
        // One grid row per member, in the order the selections query returns them.
        auto picks = modBase::OpenQuery(catalogue().qrySelections(WeekID));
        for (; !picks->Eof(); picks->MoveNext()) {
            const int32_t rank = number(*picks, "MemRank");
            std::string row = rank == kNoRank ? std::string("<tr><td width=36 align=center>-</td>")
                                              : "<tr><td width=36 align=center>" + std::to_string(rank) + "</td>";
            row += "<td width=170>" + Html(vb::Trim(text(*picks, "Member"))) + "</td>";
            const std::string selections = vb::Trim(text(*picks, "Selections"));
            // GetSelectionPick finds this game in the member's selection string. A result of 1
            // puts the mark on the left, away, side; 2 puts it on the right, home, side; anything
            // else leaves the cell blank. The mark is the rank from GetSelectionRank when ranking
            // is on, else "X".
            eachGame([&](bool grey) {
                const int32_t gameID = number(*games, "GameID");
                const std::string mark =
                    ranks ? std::to_string(modBase::GetSelectionRank(gameID, selections)) : std::string("X");
                row += std::string("<td width=48 colspan=2 bgcolor=") + stripe(grey) + " ";
                switch (modBase::GetSelectionPick(gameID, selections)) {
                    case 1: row += "align=left>&nbsp;" + mark; break;
                    case 2: row += "align=right>" + mark + "&nbsp;"; break;
                    default: row += "align=center>&nbsp;";
                }
                row += "</td>";
            });
            row += "<td width=48 align=center>" + text(*picks, "TiePoints") + "</td></tr>";
            file.Line(row);
        }
        // The games recordset is closed last because eachGame walked it inside the member loop.
        picks->Close();
        games->Close();
        file.Line("</table>");
        WritePageFooter(file);
    });
}

// ---- week and season standings ---------------------------------------------------------

bool clsWeb::WebWeek(int32_t WeekID, int16_t WeekNumber, const std::string& DateRange) {
    // Writes one row per member in the order the week standings query returns them. The rank is
    // taken from the Rank field, not counted.
    return WritePage(PageName("pkwWeek", WeekID), "Sub: WebWeek", [&](PageFile& file) {
        const bool ranks = option("UseRanking");
        WritePageHeader(file, "Pickwarden", Subtitle(" Week Standings - Week #", WeekNumber, DateRange),
                        modBase::GetWeekField("vwStandings", WeekID), "#00CCCC", "#FFFFFF", 0);
        file.Line(tableOpen(0));
        file.Line("<tr height=24>" + HeaderCell("#", 36) + HeaderCell("Member", 158) + HeaderCell("Lead", 64) +
                  HeaderCell(ranks ? "Points" : "&nbsp;", 167) + HeaderCell("Games", 167) + HeaderCell("TB", 48) +
                  "</tr>");
        auto rs = modBase::OpenQuery(catalogue().qryWeekStandings(WeekID));
        for (; !rs->Eof(); rs->MoveNext()) {
            // A TieDiff of 0 shows "--". Otherwise TieUnder chooses the sign: a difference of 3
            // under the total shows "-3", and 3 over shows "+3".
            const int32_t tieDiff = number(*rs, "TieDiff");
            const bool under = rs->Fields("TieUnder").Value().ToBool();
            const std::string tie = tieDiff == 0 ? "--" : (under ? "-" : "+") + std::to_string(tieDiff);
            // With ranking off, the Points column becomes a blank cell, which keeps the columns
            // under the "&nbsp;" header. Records here use a four-space gap without thousands
            // grouping.
            file.Line("<tr height=24>" + DataCell(std::to_string(number(*rs, "Rank")), kCentre) +
                      DataCell(Html(text(*rs, "Member")), kPlain) + DataCell(Html(text(*rs, "Trail")), kCentre) +
                      (ranks ? DataCell(record(number(*rs, "PointsWon"), number(*rs, "PointsLost"),
                                               fraction(*rs, "PointsPerc"), "    ", false),
                                        kRight)
                             : DataCell("&nbsp;", kCentre)) +
                      DataCell(record(number(*rs, "GamesWon"), number(*rs, "GamesLost"), fraction(*rs, "GamesPerc"),
                                      "    ", false),
                               kRight) +
                      DataCell(tie, kCentre) + "</tr>");
        }
        rs->Close();
        file.Line("</table>");
        WritePageFooter(file);
    });
}

// Same layout as the week page, plus an LW column with the LastRank field and a tie average
// instead of the signed difference.
bool clsWeb::WebSeason(int32_t WeekID, int16_t WeekNumber, const std::string& DateRange) {
    return WritePage(PageName("pkwSeason", WeekID), "Sub: WebSeason", [&](PageFile& file) {
        const bool ranks = option("UseRanking");
        WritePageHeader(file, "Pickwarden", Subtitle(" Season Standings - Week #", WeekNumber, DateRange),
                        modBase::GetWeekField("vwStandings", WeekID), "#CC00CC", "#FFFFFF", 0);
        file.Line(tableOpen(0));
        file.Line("<tr height=36>" + HeaderCell("Rank", 36) + HeaderCell("LW", 36) + HeaderCell("Member", 182) +
                  HeaderCell("Lead", 64) + HeaderCell(ranks ? "Points" : "&nbsp;", 137) + HeaderCell("Games", 137) +
                  HeaderCell("TB", 48) + "</tr>");
        auto rs = modBase::OpenQuery(catalogue().qrySeasonStandings(WeekID));
        for (; !rs->Eof(); rs->MoveNext()) {
            const int32_t lastRank = number(*rs, "LastRank");
            // A LastRank of 0 is printed as "---" rather than as a rank.
            file.Line("<tr height=24>" + DataCell(std::to_string(number(*rs, "Rank")), kCentre) +
                      DataCell(lastRank == 0 ? "---" : std::to_string(lastRank), kCentre) +
                      DataCell(Html(text(*rs, "Member")), kPlain) + DataCell(Html(text(*rs, "Trail")), kCentre) +
                      (ranks ? DataCell(record(number(*rs, "PointsWon"), number(*rs, "PointsLost"),
                                               fraction(*rs, "PointsPerc"), "    ", false),
                                        kRight)
                             : DataCell("&nbsp;", kCentre)) +
                      DataCell(record(number(*rs, "GamesWon"), number(*rs, "GamesLost"), fraction(*rs, "GamesPerc"),
                                      "    ", false),
                               kRight) +
                      DataCell(vb::Format(fraction(*rs, "TieAverage"), "0.00"), kCentre) + "</tr>");
        }
        rs->Close();
        file.Line("</table>");
        WritePageFooter(file);
    });
}

// ---- forecast --------------------------------------------------------------------------

namespace {

// The game the forecast is about, by the forecast screen's rule.
void headingTeams(int32_t WeekID, std::string& away, std::string& home) {
    // Only the query's first row is read. A query with no rows raises NoCurrentRecord, so the
    // forecast page stops before its table is written.
    auto rs = modBase::OpenQuery(modBase::ForecastGameSql(WeekID));
    if (rs->Eof()) vb::Raise(dao::err::NoCurrentRecord);
    away = modBase::GetTeamName(number(*rs, "AwayID"), false);
    home = modBase::GetTeamName(number(*rs, "HomeID"), false);
    rs->Close();
}

// The span is 6 with ranking and 5 without, the same number of cells forecastHalf writes for one
// half.
std::string titleCell(int span, const std::string& team) {
    return "<td colspan=" + std::to_string(span) + " bgcolor=#FF0000><font color=#FFFFFF><b>&nbsp;&nbsp;If " +
           Html(team) + " wins...</b></font></td>";
}

// One half of a forecast row; blank cells past the end of its table.
std::string forecastHalf(dao::Recordset& rs, bool ranks) {
    // The count must match the half's header columns: Rank, Member, Lead, the optional Points,
    // Games and Tie #.
    const int cells = ranks ? 6 : 5;
    if (rs.Eof()) {
        std::string blank;
        for (int i = 0; i < cells; ++i) blank += clsWeb::DataCell("&nbsp;", kPlain);
        return blank;
    }
    std::string half = clsWeb::DataCell(std::to_string(number(rs, "Rank")), kCentre) +
                       clsWeb::DataCell(Html(text(rs, "Member")), kPlain) +
                       clsWeb::DataCell(Html(text(rs, "Trail")), kCentre);
    if (ranks)
        half += clsWeb::DataCell(
            record(number(rs, "PointsWon"), number(rs, "PointsLost"), fraction(rs, "PointsPerc"), "  ", true), kRight);
    half += clsWeb::DataCell(
        record(number(rs, "GamesWon"), number(rs, "GamesLost"), fraction(rs, "GamesPerc"), "  ", true), kRight);
    half += clsWeb::DataCell(rs.Fields("TieDiff").Value().ToString(), kCentre);
    return half;
}

}  // namespace

// Puts two standings tables side by side in one HTML table, for an away win and a home win,
// separated by a 16-wide spacer cell.
bool clsWeb::WebRunning(int32_t WeekID, int16_t WeekNumber, const std::string& DateRange) {
    return WritePage(PageName("pkwRunning", WeekID), "Sub: WebRunning", [&](PageFile& file) {
        const bool ranks = option("UseRanking");
        WritePageHeader(file, "Pickwarden", Subtitle(" Forecast Winners - Week #", WeekNumber, DateRange),
                        modBase::GetWeekField("vwRunning", WeekID), "#FFFFFF", "#000000", 0);
        std::string away;
        std::string home;
        headingTeams(WeekID, away, home);
        file.Line(tableOpen(0));
        const int span = ranks ? 6 : 5;
        file.Line("<tr height=36>" + titleCell(span, away) + "<td width=16>&nbsp;</td>" + titleCell(span, home) +
                  "</tr>");
        std::string headers = HeaderCell("Rank", 48) + HeaderCell("Member", 182) + HeaderCell("Lead", 72);
        if (ranks) headers += HeaderCell("Points", 167);
        headers += HeaderCell("Games", 167) + HeaderCell("Tie #", 64);
        // The header row is written over three file lines: "<tr>" with the first headers, the
        // spacer cell, then the second headers with "</tr>". Together they form a single table
        // row.
        file.Line("<tr height=24>" + headers);
        file.Line("<td width=16>&nbsp;</td>");
        file.Line(headers + "</tr>");
        // The two forecasts are read in step, one row of each per table row.
        auto awayRows = modBase::OpenQuery(catalogue().qryRunAway(WeekID));
        auto homeRows = modBase::OpenQuery(catalogue().qryRunHome(WeekID));
        // Both forecasts to the end of the longer one: neither loses its last rows.
        while (!awayRows->Eof() || !homeRows->Eof()) {
            file.Line("<tr height=24>" + forecastHalf(*awayRows, ranks) + "<td width=16>&nbsp;</td>" +
                      forecastHalf(*homeRows, ranks) + "</tr>");
            // Only a side that has not ended is advanced; a side already at its end gets blank
            // cells from forecastHalf. With 5 away rows and 3 home rows, the page has 5 rows, and
            // the last 2 have a blank right half.
            if (!awayRows->Eof()) awayRows->MoveNext();
            if (!homeRows->Eof()) homeRows->MoveNext();
        }
        // Both recordsets are closed only after the loop, because each was read until the longer
        // one ended.
        awayRows->Close();
        homeRows->Close();
        file.Line("</table>");
        WritePageFooter(file);
    });
}
