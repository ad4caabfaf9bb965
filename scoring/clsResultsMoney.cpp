// The week's payouts split by rank.
#include <memory>
#include <string>

#include "core/clsData.h"
#include "core/modBase.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Format.h"
#include "scoring/ScoringSupport.h"
#include "scoring/clsResults.h"

namespace {

// The catalogue the main window made, or one of our own: it keeps no state.
clsData& Catalogue() {
    static clsData own;
    return modBase::QueryCatalogue ? *modBase::QueryCatalogue : own;
}

// Each of `members` tied members' share of the payouts of the places they
// occupy together, rounded to cents as the money is shown.
double Share(double total, int32_t members) { return vb::CDbl(vb::Format(total / members, "0.00")); }

}  // namespace

bool clsResults::CalculateWeekWinnings(int32_t WeekID) {
    try {
        scoring::RunAction("UPDATE tblWeek SET Winnings=0 WHERE WeekID=?;", {vb::Variant(WeekID)});
        const int32_t payingRanks = Catalogue().GetNumRankingsPayingOut();
        for (int32_t rank = 1; rank <= payingRanks;) {
            const int32_t tied = Catalogue().CountRankingsInWeek(WeekID, rank);
            if (tied == 0) break;
            const double amount = Share(Catalogue().GetRankingPayoutRange(rank, rank + tied - 1), tied);
            scoring::RunAction("UPDATE tblWeek SET Winnings=? WHERE WeekID=? AND Rank=?;",
                               {vb::Variant(amount), vb::Variant(WeekID), vb::Variant(rank)});
            rank += tied;
        }
        return true;
    } catch (const std::exception& e) {
        modBase::ShowError(vb::FromException(e), modFile::vbExclamation, modFile::ProductTitle);
        return false;
    }
}
