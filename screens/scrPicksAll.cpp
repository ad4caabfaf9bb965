// The Enter Picks screen's table of everybody's picks for the week: four
// header rows with the entry games' initials read downwards and the line on
// the favourite's side, then one row per member with picks, in season-rank
// order. Until the week's picks are locked it holds only a warning row, so
// nobody sees the others' picks while they can still change their own.
#include <cstdint>
#include <string>
#include <vector>

#include "core/clsData.h"
#include "core/modBase.h"
#include "platform/dao/Dao.h"
#include "platform/forms/Constants.h"
#include "platform/vb/Strings.h"
#include "screens/StandingsTables.h"
#include "screens/scrPicks.h"

namespace {

constexpr const char* kGapRow = "gap1";
constexpr const char* kWarningRow = "keyWarning";
constexpr const char* kWarningImage = "sysWarning";
constexpr const char* kLockWarning = "The pool administrator needs to lock the picks for the week.";
constexpr const char* kHeaderPrefix = "top";
constexpr const char* kMemberPrefix = "dbM";
constexpr const char* kNoRank = "---";
constexpr const char* kPicked = "x";

// Widths in pixels.
constexpr int32_t kRankWidth = 48;
constexpr int32_t kMemberWidth = 152;
constexpr int32_t kTeamLetterWidth = 24;  // one team of a game in header rows 1 to 3
constexpr int32_t kGameWidth = 48;
constexpr int32_t kTieWidth = 48;
constexpr int32_t kWarningIndent = 32;
constexpr int32_t kWarningWidth = 300;

// Shaded columns: light grey (palette colour 7) with black text.
constexpr int32_t kShadeBack = 0xC0C0C0;
constexpr int32_t kShadeFore = 0x000000;
constexpr int32_t kWarningRed = 0x0000C0;  // RGB(192, 0, 0)

constexpr int kHeaderRows = 4;
constexpr int kLineRow = 4;  // the header row with the spread
constexpr int32_t kNoSeasonRank = 99999;
constexpr int32_t kFavAway = 1;
constexpr int32_t kFavHome = 2;
constexpr int32_t kPickAway = 1;
constexpr int32_t kPickHome = 2;

vb::Variant LeftAligned() { return vb::Variant(int16_t{wdTable::AlignLeft}); }
vb::Variant RightAligned() { return vb::Variant(int16_t{wdTable::AlignRight}); }
vb::Variant Centred() { return vb::Variant(int16_t{wdTable::AlignCenter}); }

std::string TextOf(const vb::Variant& v) { return vb::Trim(v.Text()); }
int32_t WholeOf(const vb::Variant& v) { return v.IsNull() || v.IsEmpty() ? 0 : v.ToLong(); }

// Adds a cell in the shade of its column (the default colours unshaded).
void AddShadedCell(wdTable& Table, const vb::Variant& Row, int32_t Width, bool Shaded) {
    if (Shaded) {
        Table.AddCell(Row, Width, kShadeBack, kShadeFore);
    } else {
        Table.AddCell(Row, Width);
    }
}

// The n-th letter of a team's initials, "" past their end.
std::string Letter(const std::string& Initials, int n) {
    return n <= vb::Len(Initials) ? vb::Mid(Initials, n, 1) : std::string();
}

std::string HeaderKey(int n) { return kHeaderPrefix + std::to_string(n); }

// The game's line in header row 4, on the favourite's side.
void FormatLineCell(wdTable& Table, const std::string& Row, int32_t Cell, dao::Recordset& Game) {
    const int32_t fav = WholeOf(Game.Fields("FavID").Value());
    if (fav != kFavAway && fav != kFavHome) return;
    Table.FormatCell(Row, Cell, fav == kFavAway ? LeftAligned() : RightAligned(), {},
                     modBase::FormatSpread(WholeOf(Game.Fields("Spread").Value()), false));
}

}  // namespace

void scrPicks::LoadAllPicks() {
    picFrame.Visible(false);
    if (modBase::IsNetworkOpen(WeekID())) {
        ShowLockWarning();
        return;
    }
    const bool useRanking = standingstables::PoolOption("UseRanking");
    lstPicks.AutoRefresh(false);
    lstPicks.Clear();
    std::vector<int32_t> games;
    int32_t members = 0;
    // A failing step leaves the rows added so far, hidden and not repainted.
    if (!standingstables::RunStep([&] { games = AddGameHeaders(); })) return;
    if (!standingstables::RunStep([&] { members = AddMemberRows(games, useRanking); })) return;
    lstPicks.AutoRefresh(true);
    lstPicks.Visible(true);
    SetStatus(members == 1 ? "1 selection" : std::to_string(members) + " selections", "");
}

void scrPicks::ShowLockWarning() {
    lstPicks.AutoRefresh(false);
    lstPicks.Clear();
    lstPicks.AddRow(kGapRow);
    lstPicks.AddRow(kWarningRow);
    lstPicks.AddCell(kWarningRow, kWarningIndent);
    lstPicks.AddCell(kWarningRow, kWarningWidth, forms::vbWindowBackground, kWarningRed);
    lstPicks.FormatCell(kWarningRow, 2, {}, kWarningImage, kLockWarning, {}, true);
    lstPicks.AutoRefresh(true);
    lstPicks.Visible(true);
}

std::vector<int32_t> scrPicks::AddGameHeaders() {
    std::vector<int32_t> gameIDs;
    const clsData catalogue;
    auto games = modBase::OpenQuery(catalogue.qryGamesByWeek(WeekID(), true));
    for (int n = 1; n <= kHeaderRows; ++n) {
        const std::string row = HeaderKey(n);
        lstPicks.AddRow(row);
        lstPicks.AddCell(row, kRankWidth);
        lstPicks.AddCell(row, kMemberWidth);
        if (n == kLineRow) {
            lstPicks.FormatCell(row, 1, Centred(), {}, "Rank");
            lstPicks.FormatCell(row, 2, Centred(), {}, "Member");
        }
        bool shaded = false;
        if (!games->Bof() || !games->Eof()) games->MoveFirst();
        for (; !games->Eof(); games->MoveNext()) {
            shaded = !shaded;
            if (n == 1) gameIDs.push_back(games->Fields("GameID").Value().ToLong());
            if (n == kLineRow) {
                AddShadedCell(lstPicks, row, kGameWidth, shaded);
                FormatLineCell(lstPicks, row, lstPicks.CellCount(row), *games);
                continue;
            }
            for (const char* team : {"AwayInit", "HomeInit"}) {
                AddShadedCell(lstPicks, row, kTeamLetterWidth, shaded);
                lstPicks.FormatCell(row, lstPicks.CellCount(row), Centred(), {},
                                    Letter(TextOf(games->Fields(team).Value()), n));
            }
        }
        AddShadedCell(lstPicks, row, kTieWidth, !shaded);
        const char* tieText = n == 2 ? "Tie" : n == 3 ? "Points" : "";
        if (n != kLineRow) lstPicks.FormatCell(row, lstPicks.CellCount(row), Centred(), {}, tieText);
    }
    games->Close();
    return gameIDs;
}

// A member's row names its key once for all its cells, and counts its
// cells itself: a thousand rows of twenty cells each would otherwise look
// the row up again for every cell.
int32_t scrPicks::AddMemberRows(const std::vector<int32_t>& GameIDs, bool UseRanking) {
    const clsData catalogue;
    auto picks = modBase::OpenQuery(catalogue.qrySelections(WeekID()));
    const vb::Variant centred = Centred();
    const vb::Variant left = LeftAligned();
    const vb::Variant right = RightAligned();
    int32_t count = 0;
    for (; !picks->Eof(); picks->MoveNext()) {
        ++count;
        const std::string key = kMemberPrefix + std::to_string(picks->Fields("MemID").Value().ToLong());
        const vb::Variant row(key);
        lstPicks.AddRow(key, true);
        lstPicks.AddCell(row, kRankWidth);
        lstPicks.AddCell(row, kMemberWidth);
        const int32_t rank = WholeOf(picks->Fields("MemRank").Value());
        lstPicks.FormatCell(row, 1, centred, {},
                            rank == kNoSeasonRank ? std::string(kNoRank) : standingstables::WholeText(rank));
        lstPicks.FormatCell(row, 2, {}, {}, TextOf(picks->Fields("Member").Value()));
        const modBase::SelectionItems sheet(TextOf(picks->Fields("Selections").Value()));
        bool shaded = false;
        int32_t cell = 2;
        for (const int32_t gameID : GameIDs) {
            shaded = !shaded;
            AddShadedCell(lstPicks, row, kGameWidth, shaded);
            ++cell;
            const int32_t pick = sheet.Pick(gameID);
            // A pick marked missing shows as no pick.
            if (pick != kPickAway && pick != kPickHome) continue;
            const std::string text = UseRanking ? std::to_string(sheet.Rank(gameID)) : std::string(kPicked);
            lstPicks.FormatCell(row, cell, pick == kPickAway ? left : right, {}, text);
        }
        AddShadedCell(lstPicks, row, kTieWidth, !shaded);
        lstPicks.FormatCell(row, cell + 1, centred, {}, picks->Fields("TiePoints").Value().Text());
    }
    picks->Close();
    return count;
}
