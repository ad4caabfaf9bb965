#pragma once
// What the report builders share: the frame's page set-up, the pool options
// they read, a reader of the current row by column name, the texts several
// reports print alike, and the 16-bit grid counts.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vb/Variant.h"

class clsReports;
class frmPage;

namespace dao {
class Recordset;
}

namespace reports {

inline constexpr int16_t kPortrait = 1;
inline constexpr int16_t kLandscape = 2;
inline constexpr double kReportMargin = 0.5;
inline constexpr double kBodyFont = 8;
inline constexpr double kCaptionFont = 10;
inline constexpr double kSmallFont = 7;

// Cell alignment codes of the page model.
enum Align : int32_t {
    TopLeft = 0,
    TopCentre = 1,
    TopRight = 2,
    MiddleLeft = 3,
    MiddleCentre = 4,
    MiddleRight = 5,
    BottomLeft = 6,
    BottomCentre = 7,
    BottomRight = 8
};

// The borders of a cell, each edge 0 (none) or a line width.
struct Borders {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// One cell's text and style, for AddText.
struct CellStyle {
    int32_t alignment = TopLeft;
    double fontSize = kBodyFont;
    bool bold = false, italic = false, strike = false;
    Borders borders{};
};
void Put(frmPage& page, int16_t column, int16_t row, const std::string& text, const CellStyle& style);

// The frame's page set-up: the orientation, half-inch margins, the version
// as the foot title and the report's short name.
void SetupReportPage(clsReports& report, int16_t orientation, const std::string& headTitle);

// A pool option read as a flag: an empty or Null value is false.
bool PoolFlag(std::string_view name);
// The pool's title as stored.
std::string PoolTitle();

// A count that must fit the page model's 16-bit rows and columns: error 6
// (overflow) when it does not.
int16_t GridCount(int64_t count);

// The current row of a recordset read by column name; Null reads as 0 or "".
class RowReader {
public:
    explicit RowReader(dao::Recordset& rs) : rs_(rs) {}
    vb::Variant Value(std::string_view column) const;
    int32_t Whole(std::string_view column) const;
    double Number(std::string_view column) const;
    std::string Text(std::string_view column) const;  // trimmed
    bool Flag(std::string_view column) const;

private:
    dao::Recordset& rs_;
};

// "#,##0"
std::string WholeText(int32_t value);
// Won "#,##0", " - ", lost "#,##0", two blanks, the stored fraction "0.000" and "%".
std::string RecordText(int32_t won, int32_t lost, double fraction);

}  // namespace reports
