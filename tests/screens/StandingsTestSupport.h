#pragma once
// Reading the standings screens' tables back as text.
#include <string>
#include <vector>

#include "controls/wdTable.h"

namespace standingstest {

// One line per row: the key, then each cell's text, with the image key of a
// cell that draws one in brackets before its text.
inline std::vector<std::string> Rows(const wdTable& table) {
    std::vector<std::string> rows;
    for (int32_t r = 1; r <= table.RowCount(); ++r) {
        std::string line = table.ReturnKey(r) + ":";
        for (int32_t c = 1; c <= table.CellCount(r); ++c) {
            const std::string image = table.CellImage(r, c);
            line += " " + (image.empty() ? std::string() : "[" + image + "]") + table.CellText(r, c) + " |";
        }
        rows.push_back(line);
    }
    return rows;
}

// The texts of one column, row by row under the heading.
inline std::vector<std::string> Column(const wdTable& table, int32_t column) {
    std::vector<std::string> texts;
    for (int32_t r = 2; r <= table.RowCount(); ++r) texts.push_back(table.CellText(r, column));
    return texts;
}

// The row keys under the heading, in order.
inline std::vector<std::string> Keys(const wdTable& table) {
    std::vector<std::string> keys;
    for (int32_t r = 2; r <= table.RowCount(); ++r) keys.push_back(table.ReturnKey(r));
    return keys;
}

}  // namespace standingstest
