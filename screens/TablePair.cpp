/*
 * Routes both tables' row-selected, double-click and focus events into one pair that remembers a
 * row key per table plus the key last chosen in either, and lays the captions and tables out on a
 * page. The constructor connects six handlers that capture this, and the destructor disconnects
 * them from the tables by the stored connection ids, so both tables must still exist when the pair
 * is destroyed.
 */
#include "screens/TablePair.h"

#include <cmath>
#include <utility>

#include "controls/modChrome.h"

TablePair::TablePair(forms::Label& FirstCaption, wdTable& First, forms::Label& SecondCaption, wdTable& Second,
                     std::function<void()> OpenAction)
    : firstCaption_(FirstCaption),
      first_(First),
      secondCaption_(SecondCaption),
      second_(Second),
      open_(std::move(OpenAction)) {
    // Connection ids sit at which*3: +0 for the selection, +1 for the double click, +2 for the
    // focus; the destructor reads the same slots.
    for (int which = 0; which < 2; ++which) {
        wdTable& t = Table(which);
        connections_[which * 3] = t.RowSelected.Connect([this, which](const std::string& k) { Selected(which, k); });
        connections_[which * 3 + 1] =
            t.RowDblClicked.Connect([this, which](const std::string& k) { DoubleClicked(which, k); });
        connections_[which * 3 + 2] = t.GotFocus.Connect([this, which] { Focused(which); });
    }
}

TablePair::~TablePair() {
    for (int which = 0; which < 2; ++which) {
        wdTable& t = Table(which);
        t.RowSelected.Disconnect(connections_[which * 3]);
        t.RowDblClicked.Disconnect(connections_[which * 3 + 1]);
        t.GotFocus.Disconnect(connections_[which * 3 + 2]);
    }
}

void TablePair::Reset() {
    selectedKey_.clear();
    rowKey_[0].clear();
    rowKey_[1].clear();
}

void TablePair::Selected(int which, const std::string& key) {
    selectedKey_ = key;
    rowKey_[which] = key;
}

void TablePair::DoubleClicked(int which, const std::string& key) {
    Selected(which, key);
    if (open_) open_();
}

void TablePair::Focused(int which) {
    const int other = 1 - which;
    // The other table gives up its highlight only if it has a remembered row and still shows one;
    // its current key is kept first, so focusing it again restores that row.
    if (!rowKey_[other].empty() && !Table(other).CurrentKey().empty()) {
        rowKey_[other] = Table(other).CurrentKey();
        Table(other).SelectRow(vb::Variant(""));  // no event: the chosen member stays
    }
    if (!rowKey_[which].empty()) Table(which).SelectRow(vb::Variant(rowKey_[which]));
}

// Example: page 401, captions 34: (401 - 42) / 2 = 179.5 rounds to 180; page 399 gives 178.5,
// rounded to 178.
int32_t TablePair::TableHeight(int32_t PageHeight, int32_t CaptionsHeight) {
    // nearbyint rounds in the default mode, halves to even.
    return static_cast<int32_t>(std::nearbyint((PageHeight - (CaptionsHeight + kGap)) / 2.0));
}

void TablePair::Place(int32_t Width, int32_t Height) {
    const auto firstCaptionHeight = static_cast<int32_t>(firstCaption_.Height());
    const auto secondCaptionHeight = static_cast<int32_t>(secondCaption_.Height());
    const int32_t h = TableHeight(Height, firstCaptionHeight + secondCaptionHeight);
    const auto w = static_cast<float>(Width);
    const auto fh = static_cast<float>(h);
    modChrome::PassOver([&] { firstCaption_.Move(0, 0, w); });
    modChrome::PassOver([&] { first_.Move(0, static_cast<float>(firstCaptionHeight), w, fh); });
    // With 17-pixel captions on a 400-pixel page: h = 179, the second caption starts at 17 + 179 +
    // 8 = 204 and its table at 221, ending at 400.
    const auto secondTop = static_cast<float>(firstCaptionHeight + h + kGap);
    modChrome::PassOver([&] { secondCaption_.Move(0, secondTop, w); });
    modChrome::PassOver([&] { second_.Move(0, secondTop + static_cast<float>(secondCaptionHeight), w, fh); });
}
