// The commands that fill or reorder a whole pick sheet: Clear, Random, All
// Away, All Home, By Favorite, Order By Ranking, Move Up and Down, and Mark
// As Missing. Each works on the rows and redisplays the grid from them;
// nothing is written to the pool until the sheet is saved.
#include <chrono>
#include <random>
#include <utility>

#include "core/modFile.h"
#include "screens/frmSelect.h"

namespace {

constexpr int32_t Rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }
constexpr int32_t kMissingRed = Rgb(128, 0, 0);

// Random Selections' draws: the skipped start, the tie points' range.
constexpr int32_t kSkipRange = 20;
constexpr int32_t kTieRange = 35;
constexpr int32_t kTieBase = 20;
// All Away and All Home guess this many tie points.
constexpr const char* kAllSideTiePoints = "40";
// A home pick outranks an away pick with the same line.
constexpr double kHomeEdge = 0.25;

// Uniform draws in [0, 1), seeded from the clock.
class Draws {
public:
    Draws() : engine_(static_cast<uint32_t>(std::chrono::system_clock::now().time_since_epoch().count())) {}
    // A whole number from 1 to k.
    int32_t Scaled(int32_t k) { return static_cast<int32_t>(uniform_(engine_) * k) + 1; }

private:
    std::mt19937 engine_;
    std::uniform_real_distribution<double> uniform_{0.0, 1.0};
};

}  // namespace

void frmSelect::Redisplay() { ShowSelections(BuildSelections(), true); }

void frmSelect::ClearSelections(bool Redisplay) {
    for (SelectionRow& row : SheetRows) {
        row.Pick = kNoPick;
        row.Rank = 0;
    }
    if (Redisplay) this->Redisplay();
    if (txtPoints.Visible()) txtPoints.Text("0");
    UpdatePointsStatus();
    if (Redisplay) isDirty_ = true;
}

void frmSelect::RandomSelections() {
    Draws draws;
    for (int32_t skip = draws.Scaled(kSkipRange); skip > 0; --skip) draws.Scaled(1);
    ClearSelections(false);
    const int32_t n = GameCount();
    for (SelectionRow& row : SheetRows) {
        row.Pick = draws.Scaled(2);
        if (!useRanking_) continue;
        int32_t rank = 0;
        do rank = draws.Scaled(n);
        while (IsRankUsed(rank));
        row.Rank = rank;
    }
    if (txtPoints.Visible()) txtPoints.Text(std::to_string(draws.Scaled(kTieRange) + kTieBase));
    Redisplay();
    if (n >= 1) Grid.SelectRow(1);
    UpdatePointsStatus();
    isDirty_ = true;
}

void frmSelect::SelectAll(int32_t Pick) {
    const int32_t n = GameCount();
    for (int32_t i = 1; i <= n; ++i) {
        At(i).Pick = Pick;
        if (useRanking_) At(i).Rank = n - i + 1;
    }
    Redisplay();
    if (txtPoints.Visible()) txtPoints.Text(kAllSideTiePoints);
    UpdatePointsStatus();
    isDirty_ = true;
}

void frmSelect::SelectByFavorite() {
    std::vector<SelectionRow> work;
    for (SelectionRow& row : SheetRows) {
        if (row.FavID == kAwayPick)
            row.Pick = kAwayPick;
        else if (row.FavID == 0 || row.FavID == kHomePick)
            row.Pick = kHomePick;
        row.SortKey = row.Pick == kHomePick ? row.Spread + kHomeEdge : row.Spread;
        work.push_back(row);
    }
    // Largest key first; neighbours change places only when strictly
    // smaller, so equal keys keep their sheet order.
    const size_t n = work.size();
    for (size_t pass = 1; pass < n; ++pass)
        for (size_t j = 0; j + 1 < n; ++j)
            if (work[j].SortKey < work[j + 1].SortKey) std::swap(work[j], work[j + 1]);
    for (size_t i = 0; i < n; ++i)
        for (SelectionRow& row : SheetRows)
            if (row.GameID == work[i].GameID) row.Rank = static_cast<int32_t>(n - i);
    Redisplay();
    UpdatePointsStatus();
    isDirty_ = true;
}

void frmSelect::OrderByRanking() {
    const bool wasDirty = isDirty_;
    const size_t n = SheetRows.size();
    for (size_t pass = 1; pass < n; ++pass)
        for (size_t j = 0; j + 1 < n; ++j)
            if (SheetRows[j].Rank < SheetRows[j + 1].Rank) std::swap(SheetRows[j], SheetRows[j + 1]);
    Redisplay();
    isDirty_ = wasDirty;
}

void frmSelect::MoveRanking(int32_t Direction) {
    const int32_t current = Grid.RowSelected();
    if (current == 0) {
        modFile::ShowMessage(kHighlightToMove, modFile::vbExclamation, modFile::ProductTitle,
                             static_cast<int32_t>(hWnd()));
        return;
    }
    if ((Direction < 0 && current == 1) || (Direction > 0 && current == GameCount())) return;
    const int32_t target = current + (Direction < 0 ? -1 : 1);
    // Each position keeps its rank; the games change places.
    std::swap(At(current).Rank, At(target).Rank);
    std::swap(At(current), At(target));
    Grid.SelectRow(target);
    Redisplay();
    isDirty_ = true;
}

void frmSelect::MarkAsMissing() {
    const int32_t row = Grid.RowSelected();
    if (row == 0) {
        modFile::ShowMessage(kHighlightToMiss, modFile::vbExclamation, modFile::ProductTitle,
                             static_cast<int32_t>(hWnd()));
        return;
    }
    ClearRow(row);
    Grid.FormatCell(kColSelection, row, std::string(kMissingText), std::string("sysBlocked"), {}, kMissingRed);
    At(row).Pick = kMissingPick;
    isDirty_ = true;
    if (Grid.ColumnCount() == 5) {
        Grid.FormatCell(kColRank, row, {}, {}, {}, kMissingRed);
        Grid.ShowTextBox(kColRank, row);
    }
}
