#pragma once
// "Pool Accounting": the pool's money for the whole season in one ledger, a
// row per week with its unpaid entries, the fees collected, the winnings paid
// out and the balance after that week; then the season row, the
// miscellaneous fees and the final balance. The balance runs on from row to
// row and is never reset. The administrator opens the week, season or fee
// dialog on a row; the row is rewritten from what the dialog saved and the
// balances from that row down are computed again.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "controls/wdTable.h"
#include "screens/ScreenFrame.h"

class scrAccounting : public ScreenFrame {
public:
    // The dialogs a ledger row opens; each returns true when the user saved,
    // with the new figures in the by-reference results. One is made for each
    // edit and released after it.
    class FinanceDialogs {
    public:
        virtual ~FinanceDialogs() = default;
        virtual bool CheckWeekFinances(int32_t WeekID, const std::string& WeekDescription, int32_t& Paid,
                                       int32_t& Unpaid, double& Payout) = 0;
        virtual bool CheckSeasonFinances(int32_t WeekID, const std::string& WeekDescription, int32_t& Paid,
                                         int32_t& Unpaid, double& Payout) = 0;
        virtual bool CheckMiscFees(int32_t WeekID, const std::string& WeekDescription, double& Amount) = 0;
    };
    using DialogFactory = std::function<std::unique_ptr<FinanceDialogs>()>;
    // Where the dialogs come from; without a factory an edit says they are missing.
    static void UseFinanceDialogs(DialogFactory Factory);

    scrAccounting(forms::ControlContainer& container, std::string name);
    ~scrAccounting() override;

    void LoadScreen(int32_t WeekID, const std::string& WeekDescription) override;

    // The highlighted row through its dialog (administrator only).
    void EditSelectedItem();

    double WeekMoney() const { return weekMoney_; }
    double SeasonMoney() const { return seasonMoney_; }
    bool Narrow() const { return narrow_; }

    wdTable lstPayouts;

    static constexpr const char* kNoHighlight = "Highlight an item in order to edit the contents.";
    static constexpr const char* kNoDialogs = "The finance dialogs are not available in this version.";
    // Row keys besides the weeks' "dbW" and the WeekID.
    static constexpr const char* kSeasonRow = "dbS";
    static constexpr const char* kFeeRow = "dbM";
    static constexpr const char* kTotalRow = "total";

protected:
    void UserControl_Initialize() override;
    void OnMenuClicked(const std::string& Key) override;
    void PlaceContent(const Rect& Area) override;

private:
    int32_t LabelWidth() const;
    int32_t MoneyWidth() const;
    void LoadAccountingTable();
    void BuildLedger();
    void UpdateTotals();
    void AddMoneyCell(const std::string& Row, int32_t Cell, double Amount);
    void AddBalanceCell(const std::string& Row, double Balance);
    void WriteBalance(const std::string& Row, int32_t Cell, double Balance);
    void RewriteCounts(const std::string& Row, int32_t Paid, int32_t Unpaid, double Payout, double Fee);
    void RewriteFees(double Amount);

    double weekMoney_ = 0;
    double seasonMoney_ = 0;
    // The ledger is laid out in its narrow columns.
    bool narrow_ = false;
};
