// The pick sheet's save: the Selections text, the pool's rules on ranks and
// on partly picked sheets, and the member's tblPicks row written in one
// transaction with the mark that the week's forecast is stale, followed by
// the Enter Picks screen's count.
#include <cctype>
#include <exception>
#include <set>

#include "core/modBase.h"
#include "core/modFile.h"
#include "mainwindow/frmMain.h"
#include "platform/dao/Dao.h"
#include "platform/dao/Transaction.h"
#include "platform/forms/Constants.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Error.h"
#include "screens/PickScreenLink.h"
#include "screens/DialogSupport.h"
#include "screens/frmSelect.h"

namespace {

// The thousands separator the tie-points box writes between digit groups.
constexpr char kGroupSeparator = ',';
constexpr const char* kPicksMenuKey = "keyPicks";

}  // namespace

std::string frmSelect::BuildSelections() const {
    std::string text;
    for (const SelectionRow& row : SheetRows) {
        if (row.Pick <= 0) continue;
        text += "[" + std::to_string(row.GameID) + "=" + std::to_string(row.Pick) + ",";
        text += useRanking_ ? std::to_string(row.Rank) + "]" : std::string("0]");
    }
    return text;
}

// ---- the checks ----------------------------------------------------------------------

int32_t frmSelect::MissingRankRow() const {
    if (!useRanking_) return 0;
    for (int32_t r = 1; r <= GameCount(); ++r)
        if (At(r).Pick > 0 && At(r).Rank <= 0) return r;
    return 0;
}

int32_t frmSelect::HighRankRow() const {
    if (allowHighRanking_ || !useRanking_) return 0;
    for (int32_t r = 1; r <= GameCount(); ++r)
        if (At(r).Rank > GameCount()) return r;
    return 0;
}

bool frmSelect::HasRankSumOverflow() const {
    if (!useRanking_) return false;
    int64_t sum = 0;
    for (const SelectionRow& row : SheetRows) sum += row.Rank;
    const int64_t n = GameCount();
    return sum > n * (n + 1) / 2;
}

// The later of the first two picked rows that share a rank.
int32_t frmSelect::DuplicateRankRow() const {
    std::set<int32_t> seen;
    for (int32_t r = 1; r <= GameCount(); ++r)
        if (At(r).Pick > 0 && !seen.insert(At(r).Rank).second) return r;
    return 0;
}

bool frmSelect::CheckFormComplete() const {
    bool picked = false;
    bool unpicked = false;
    for (const SelectionRow& row : SheetRows) (row.Pick > 0 ? picked : unpicked) = true;
    if (picked && unpicked) {
        modFile::ShowMessage(kPartialSheet, modFile::vbExclamation, modFile::ProductTitle,
                             static_cast<int32_t>(hWnd()));
        return false;
    }
    return true;
}

bool frmSelect::IsRankUsed(int32_t Rank) const {
    for (const SelectionRow& row : SheetRows)
        if (row.Rank == Rank) return true;
    return false;
}

frmSelect::RankRefusal frmSelect::FailedRankCheck() const {
    if (!useRanking_) return {};
    if (const int32_t row = MissingRankRow()) return {kMissingRanks, row};
    if (const int32_t row = HighRankRow()) return {kHighRanks, row};
    if (allowDuplicate_) return HasRankSumOverflow() ? RankRefusal{kRankSum, 0} : RankRefusal{};
    if (const int32_t row = DuplicateRankRow()) return {kDuplicateRanks, row};
    return {};
}

// A refusal is no help unless the user can find the game among the rows.
std::string frmSelect::RefusalNamingRow(const RankRefusal& Refusal) const {
    std::string text = Refusal.message;
    if (Refusal.row < 1 || Refusal.row > GameCount()) return text;
    const SelectionRow& row = At(Refusal.row);
    return text + "\n\nGame " + std::to_string(Refusal.row) + ": " + row.AwayTeam + " at " + row.HomeTeam + ".";
}

int32_t frmSelect::RankLimit() const { return allowHighRanking_ ? static_cast<int32_t>(kMaxRank) : GameCount(); }

int32_t frmSelect::PickCount() const {
    int32_t count = 0;
    for (const SelectionRow& row : SheetRows)
        if (row.Pick > 0) ++count;
    return count;
}

// The number at the start of the box's text, digit groups allowed; 0 when
// the text does not start with one.
double frmSelect::TiePointsValue() const {
    const std::string& text = txtPoints.Text();
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    std::string digits;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) digits += text[i++];
    auto isDigit = [&](size_t at) { return at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); };
    while (isDigit(i) || (text[i] == kGroupSeparator && i > 0 && isDigit(i - 1) && isDigit(i + 1))) {
        if (text[i] != kGroupSeparator) digits += text[i];
        ++i;
    }
    if (i < text.size() && text[i] == '.' && isDigit(i + 1)) {
        digits += text[i++];
        while (isDigit(i)) digits += text[i++];
    }
    if (digits.empty() || digits == "-" || digits == "+") return 0;
    return vb::Val(digits);
}

// The scoring reads the guess as a 32-bit whole number; a negative guess of
// a game's total is no guess. A box the user cannot see is not judged.
bool frmSelect::TiePointsFit() const {
    if (!txtPoints.Visible()) return true;
    const double value = TiePointsValue();
    return value >= 0 && value <= kMaxTiePoints;
}

// The sheet's week may have been deleted since the sheet was opened.
bool frmSelect::WeekExists() const {
    return !modBase::OpenQuery("SELECT WeekID FROM tblSchedule WHERE WeekID=" + std::to_string(weekID_) + ";")->Eof();
}

// ---- the save -------------------------------------------------------------------------

bool frmSelect::SaveSelections() {
    const auto owner = static_cast<int32_t>(hWnd());
    try {
        if (!WeekExists()) {
            modFile::ShowMessage(kWeekGone, modFile::vbExclamation, modFile::ProductTitle, owner);
            return false;
        }
        if (!modBase::IsNetworkOpen(weekID_)) {
            modFile::ShowMessage(kLockedSave, modFile::vbExclamation, modFile::ProductTitle, owner);
            return false;
        }
        if (!TiePointsFit()) {
            dialogs::RefuseAt(*this, txtPoints, kTiePointsRange, modFile::vbExclamation);
            return false;
        }
        if (const RankRefusal refusal = FailedRankCheck(); refusal.message) {
            if (refusal.row > 0) Grid.SelectRow(refusal.row);
            dialogs::RefuseAt(*this, Grid, RefusalNamingRow(refusal), modFile::vbInformation);
            return false;
        }
        const vb::Variant saveAll = modBase::GetPoolSetting("SaveAllSelections");
        if (!saveAll.IsNull() && !saveAll.IsEmpty() && saveAll.ToBool() && !CheckFormComplete()) return false;

        const std::string selections = BuildSelections();
        const int32_t count = PickCount();
        {
            // The sheet and the week's mark that its forecast is stale are one
            // change: a sheet is never kept without the mark that has it counted.
            dao::TransactionGuard transaction(modBase::ProgramWorkspace());
            WritePicksRow(selections, count);
            modBase::Pool().Execute("UPDATE tblSchedule SET RunningOK=0 WHERE WeekID=" + std::to_string(weekID_) + ";",
                                    dao::dbFailOnError);
            transaction.Commit();
        }
        TellPicksScreen(count);
        isDirty_ = false;
        return true;
    } catch (const vb::Error& e) {
        modBase::ShowError(e);
    } catch (const std::exception& e) {
        modBase::ShowError(vb::FromException(e));
    }
    return false;
}

// The member's row, added first when it has gone missing, so that a save
// never reports success having stored nothing.
void frmSelect::WritePicksRow(const std::string& Selections, int32_t Count) {
    auto rs = modBase::Pool().OpenRecordset("tblPicks", dao::dbOpenTable);
    rs->Index("PrimaryKey");
    rs->Seek("=", weekID_, memID_);
    if (rs->NoMatch()) {
        rs->AddNew();
        rs->Fields("WeekID").Value(vb::Variant(weekID_));
        rs->Fields("MemID").Value(vb::Variant(memID_));
    } else {
        rs->Edit();
    }
    rs->Fields("Selections").Value(vb::Variant(Selections));
    rs->Fields("NumSelections").Value(vb::Variant(Count));
    rs->Fields("TiePoints").Value(vb::Variant(TiePointsValue()));
    // A box the user never saw leaves the stored flag as the administrator set it.
    if (paidShown_) rs->Fields("Paid").Value(vb::Variant(chkPaid.Value() == forms::vbChecked));
    rs->Update();
    rs->Close();
}

void frmSelect::TellPicksScreen(int32_t Count) const {
    if (!picklink::MoveMember) return;
    for (forms::Form* f : forms::Forms()) {
        auto* main = dynamic_cast<frmMain*>(f);
        if (!main) continue;
        if (main->actionMenu.MenuSelected() == kPicksMenuKey && main->weekSelector.WeekID() == weekID_)
            picklink::MoveMember(memID_, static_cast<int16_t>(Count), static_cast<int16_t>(Grid.RowCount()));
        return;
    }
}
