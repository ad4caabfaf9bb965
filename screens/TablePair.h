#pragma once
// Two member tables one above the other, each under its caption, sharing one
// page and one chosen member (the standings and forecast screens).
//
// Each table remembers the row last chosen in it, and the pair the row last
// chosen in either. At most one table shows a highlighted row: a table that
// gets the focus takes the other's highlight away (remembering that row) and
// highlights its own remembered row again. A double click on a member row
// chooses it and runs the pair's action.
#include <cstdint>
#include <functional>
#include <string>

#include "controls/wdTable.h"
#include "platform/forms/Label.h"

class TablePair {
public:
    TablePair(forms::Label& FirstCaption, wdTable& First, forms::Label& SecondCaption, wdTable& Second,
              std::function<void()> OpenAction);
    ~TablePair();
    TablePair(const TablePair&) = delete;
    TablePair& operator=(const TablePair&) = delete;

    // Forgets every remembered row (a new load).
    void Reset();
    const std::string& SelectedKey() const { return selectedKey_; }
    const std::string& FirstRowKey() const { return rowKey_[0]; }
    const std::string& SecondRowKey() const { return rowKey_[1]; }

    // Places captions and tables on a page of Width × Height pixels: two
    // equal tables, an 8-pixel gap above the second caption. A placement that
    // cannot be made (a page lower than the captions and the gap) is skipped
    // and leaves its control where it was.
    void Place(int32_t Width, int32_t Height);
    // The height each table gets on a page: half of what the captions and the
    // gap leave, a half going to the even neighbour.
    static int32_t TableHeight(int32_t PageHeight, int32_t CaptionsHeight);

    static constexpr int32_t kGap = 8;

private:
    wdTable& Table(int which) { return which == 0 ? first_ : second_; }
    void Selected(int which, const std::string& key);
    void DoubleClicked(int which, const std::string& key);
    void Focused(int which);

    forms::Label& firstCaption_;
    wdTable& first_;
    forms::Label& secondCaption_;
    wdTable& second_;
    std::function<void()> open_;
    std::string selectedKey_;
    std::string rowKey_[2];
    int connections_[6] = {};
};
