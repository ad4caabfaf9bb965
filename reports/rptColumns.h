#pragma once
// The caption row the table reports share: each column's width and its
// caption in row 1, centred and bold between a top and a bottom rule.
#include <vector>

#include "reports/rptSupport.h"

namespace reports {

struct Column {
    double width;
    const char* caption;
};

void PutColumns(frmPage& page, const std::vector<Column>& columns, double captionFont);

}  // namespace reports
