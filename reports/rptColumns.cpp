/*
 * Numbers the columns from 1 in the vector's order, so the grid must already hold that many
 * columns; row 1's height is left to the caller.
 */
#include "reports/rptColumns.h"

#include "reports/frmPage.h"

namespace reports {

namespace {
constexpr int32_t kRule = 1;
}

void PutColumns(frmPage& page, const std::vector<Column>& columns, double captionFont) {
    int16_t c = 0;
    for (const Column& column : columns) {
        ++c;
        page.ColumnWidth(c, column.width);
        Put(page, c, 1, column.caption,
            {.alignment = MiddleCentre, .fontSize = captionFont, .bold = true, .borders = {0, kRule, 0, kRule}});
    }
}

}  // namespace reports
