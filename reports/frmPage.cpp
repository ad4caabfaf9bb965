// The page model of the report page window: grids, the page set-up and the
// break of the body into page columns and page rows.
//
// Sections: grids, the page set-up, filling cells, the page break.
#include "reports/frmPage.h"

#include <algorithm>

#include "core/modBase.h"
#include "core/modFile.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Globals.h"
#include "platform/forms/Printer.h"
#include "platform/vb/Error.h"

namespace {
// AddText shows this when CreateGrid has not been called.
constexpr const char* kGridNotCreated = "The printer grid has not been created. Unable to process printing routine.";
// Cell alignment and borders must each fit in a byte.
constexpr int32_t kByteMax = 255;
// Cell font flags are stored as -1 for true and 0 for false.
constexpr int16_t kStoredTrue = -1;
// Letter paper, in inches: the page without a printer.
constexpr double kLetterShort = 8.5;
// ChoosePrinter uses these when no printer object can be had, swapping them for landscape.
constexpr double kLetterLong = 11.0;

uint8_t ToByte(int32_t value) {
    // For example, 255 passes and 256 or -1 raises Overflow.
    if (value < 0 || value > kByteMax) vb::Raise(vb::err::Overflow);
    return static_cast<uint8_t>(value);
}
int16_t Flag(bool on) { return on ? kStoredTrue : 0; }

// Ignores an error, as the page break does with every step.
template <class F>
void PassOver(F&& step) {
    // Only vb::Error and std::exception are swallowed; any other exception type still propagates.
    try {
        step();
    } catch (const vb::Error&) {
    } catch (const std::exception&) {}
}
}  // namespace

// ---- grids ------------------------------------------------------------------------------------

void PageGrid::Create(int16_t columns, int16_t rows) {
    // A negative count becomes 0. Recreating a grid discards every earlier cell, so for example 3
    // columns by 5 rows gives 15 default cells.
    columns_ = std::max<int16_t>(0, columns);
    rows_ = std::max<int16_t>(0, rows);
    cells_.assign(static_cast<size_t>(columns_) * static_cast<size_t>(rows_), PageCell{});
}

void PageGrid::ColumnWidth(int16_t column, double width) {
    // An out-of-range column is ignored. The width is stored in every row's cell of that column.
    if (column < 1 || column > columns_) return;
    for (int16_t r = 1; r <= rows_; ++r) At(column, r).Width = width;
}

void PageGrid::RowHeight(int16_t row, double height) {
    // An out-of-range row is ignored. The height is stored in every cell of that row.
    if (row < 1 || row > rows_) return;
    for (int16_t c = 1; c <= columns_; ++c) At(c, row).Height = height;
}

double PageGrid::TotalHeight() const {
    // The total is summed from column 1's cells; an empty grid gives 0.
    if (columns_ < 1 || rows_ < 1) return 0;
    double h = 0;
    for (int16_t r = 1; r <= rows_; ++r) h += At(1, r).Height;
    return h;
}

// ---- the page set-up ------------------------------------------------------------------------------

frmPage::frmPage() : forms::Form("frmPage") { PreparePreview(); }
frmPage::~frmPage() = default;

void frmPage::SetupPage(int16_t ReportOrientation, double PageLeftMargin, double PageTopMargin, double PageRightMargin,
                        double PageBottomMargin, const std::string& FootTitle, const std::string& HeadTitle) {
    // These values are only stored here; they take effect in SetupInformation.
    orientation_ = ReportOrientation;
    leftMargin_ = PageLeftMargin;
    topMargin_ = PageTopMargin;
    rightMargin_ = PageRightMargin;
    bottomMargin_ = PageBottomMargin;
    footTitle_ = FootTitle;
    headTitle_ = HeadTitle;
}

void frmPage::CreateGrid(int16_t Columns, int16_t Rows, int16_t ColumnsRepeated, int16_t RowsRepeated) {
    body_.Create(Columns, Rows);
    // At least one column and one row are never repeated.
    columnsRepeated_ = std::clamp<int16_t>(ColumnsRepeated, 0, std::max<int16_t>(0, Columns - 1));
    rowsRepeated_ = std::clamp<int16_t>(RowsRepeated, 0, std::max<int16_t>(0, Rows - 1));
    // AddText and LetTextRunOn check this flag; the header and footer grids have no such flag.
    gridCreated_ = true;
}

void frmPage::CreateHeader(int16_t Columns, int16_t Rows) { header_.Create(Columns, Rows); }
void frmPage::CreateFooter(int16_t Columns, int16_t Rows) { footer_.Create(Columns, Rows); }
void frmPage::ColumnWidth(int16_t Column, double Width) { body_.ColumnWidth(Column, Width); }
void frmPage::RowHeight(int16_t Row, double Height) { body_.RowHeight(Row, Height); }
void frmPage::HeaderColumnWidth(int16_t Column, double Width) { header_.ColumnWidth(Column, Width); }
void frmPage::HeaderRowHeight(int16_t Row, double Height) { header_.RowHeight(Row, Height); }
void frmPage::FooterColumnWidth(int16_t Column, double Width) { footer_.ColumnWidth(Column, Width); }
void frmPage::FooterRowHeight(int16_t Row, double Height) { footer_.RowHeight(Row, Height); }

// ---- filling cells ------------------------------------------------------------------------------------

void frmPage::StoreText(PageGrid& grid, int16_t column, int16_t row, const std::string& text, int32_t alignment,
                        double fontSize, bool bold, bool italic, bool underline, bool strike, int32_t left, int32_t top,
                        int32_t right, int32_t bottom) {
    // The values are converted before the cell is checked, so an out-of-range value raises even
    // for a cell outside the grid.
    const uint8_t align = ToByte(alignment);
    const int16_t borders[] = {ToByte(left), ToByte(top), ToByte(right), ToByte(bottom)};
    if (!grid.Contains(column, row)) return;  // no builder addresses a cell outside its grid
    PageCell& cell = grid.At(column, row);
    cell.Text = text;
    cell.Alignment = align;
    cell.FontSize = fontSize;
    cell.Bold = Flag(bold);
    cell.Italic = Flag(italic);
    cell.Underline = Flag(underline);
    cell.Strike = Flag(strike);
    cell.LeftBorder = borders[0];
    cell.TopBorder = borders[1];
    cell.RightBorder = borders[2];
    cell.BottomBorder = borders[3];
}

void frmPage::LetTextRunOn(int16_t Column, int16_t Row) {
    // A call before CreateGrid, or for a cell outside the grid, is ignored without a message.
    if (gridCreated_ && body_.Contains(Column, Row)) body_.At(Column, Row).RunsOn = true;
}

void frmPage::AddText(int16_t Column, int16_t Row, const std::string& Text, int32_t Alignment, double FontSize,
                      bool FontBold, bool FontItalic, bool FontUnderline, bool FontStrike, int32_t LeftBorder,
                      int32_t TopBorder, int32_t RightBorder, int32_t BottomBorder) {
    // With no body grid, nothing is stored. The pointer is set back to default before the message
    // box appears.
    if (!gridCreated_) {
        forms::Screen.MousePointer(forms::vbDefault);
        modFile::ShowMessage(kGridNotCreated, modFile::vbCritical, modFile::ProductTitle);
        return;
    }
    StoreText(body_, Column, Row, Text, Alignment, FontSize, FontBold, FontItalic, FontUnderline, FontStrike,
              LeftBorder, TopBorder, RightBorder, BottomBorder);
}

void frmPage::AddHeaderText(int16_t Column, int16_t Row, const std::string& Text, int32_t Alignment, double FontSize,
                            bool FontBold, bool FontItalic, bool FontUnderline, bool FontStrike, int32_t LeftBorder,
                            int32_t TopBorder, int32_t RightBorder, int32_t BottomBorder) {
    // Unlike AddText, this does not depend on gridCreated_.
    StoreText(header_, Column, Row, Text, Alignment, FontSize, FontBold, FontItalic, FontUnderline, FontStrike,
              LeftBorder, TopBorder, RightBorder, BottomBorder);
}

void frmPage::AddFooterText(int16_t Column, int16_t Row, const std::string& Text, int32_t Alignment, double FontSize,
                            bool FontBold, bool FontItalic, bool FontUnderline, bool FontStrike, int32_t LeftBorder,
                            int32_t TopBorder, int32_t RightBorder, int32_t BottomBorder) {
    StoreText(footer_, Column, Row, Text, Alignment, FontSize, FontBold, FontItalic, FontUnderline, FontStrike,
              LeftBorder, TopBorder, RightBorder, BottomBorder);
}

// ---- the page break ------------------------------------------------------------------------------------

void frmPage::SetupInformation(int16_t Copies) {
    // Order matters: ChoosePrinter sets the paper size and the header and footer heights that
    // BreakIntoPages uses.
    ChoosePrinter(Copies);
    BreakIntoPages();
    pagesSetUp_ = true;
}

// Steps 1 to 4: the printer named in the settings (exact name), its units,
// orientation and copies, and the paper's measurements. Without a printer
// (printing could not be loaded) the page is a whole sheet of letter paper
// in the report's orientation: the text file and the mail, which need no
// printer, still run, and the page break still has a page to fill.
void frmPage::ChoosePrinter(int16_t copies) {
    forms::PrinterObject* printer = nullptr;
    // If forms::Printer() fails, printer stays null.
    PassOver([&] { printer = &forms::Printer(); });
    if (printer)
        PassOver([&] {
            // The printer is switched only on an exact name match. Otherwise the current printer
            // stays selected.
            const std::string wanted = modBase::ReadIniValue(modBase::ProgramIni::Settings::LastPrinter,
                                                             printer->DeviceName(), modBase::ProgramIniPath);
            for (const std::string& name : forms::Printers())
                if (name == wanted) printer->Select(name);
        });
    // Read here, so the heights include every header and footer row the builder set up before
    // output.
    headerHeight_ = header_.TotalHeight();
    footerHeight_ = footer_.TotalHeight();
    if (!printer) {
        // For example, portrait gives 8.5 by 11 inches, and landscape gives 11 by 8.5.
        const bool landscape = orientation_ == forms::vbPRORLandscape;
        paperWidth_ = printableWidth_ = landscape ? kLetterLong : kLetterShort;
        paperHeight_ = printableHeight_ = landscape ? kLetterShort : kLetterLong;
        offsetX_ = offsetY_ = 0;
        return;
    }
    // Each step passes over its own error. If the measurement fails, the paper fields keep
    // whatever values they held before.
    PassOver([&] { printer->ScaleMode(forms::vbInches); });
    PassOver([&] { printer->Orientation(orientation_); });
    PassOver([&] { printer->Copies(copies); });
    PassOver([&] {
        // Width is in twips, so dividing by twips per inch gives inches. ScaleWidth is already in
        // inches because of the ScaleMode set above.
        paperWidth_ = printer->Width() / static_cast<double>(forms::kTwipsPerInch);
        paperHeight_ = printer->Height() / static_cast<double>(forms::kTwipsPerInch);
        printableWidth_ = printer->ScaleWidth();
        printableHeight_ = printer->ScaleHeight();
        // The unprintable border is split evenly between the two sides. For example, paper 8.5
        // wide and printable 8.0 gives an offset of 0.25.
        offsetX_ = (paperWidth_ - printableWidth_) / 2;
        offsetY_ = (paperHeight_ - printableHeight_) / 2;
    });
}

namespace {
// Splits lengths [first..count] into pages; the test is strict, so a length
// that fills the page exactly stays on it, and one wider than the page always
// starts a page of its own. Returns the page of every index (0 for the repeated ones).
std::vector<int16_t> Break(const std::vector<double>& lengths, int16_t repeated, double usable) {
    std::vector<int16_t> page(lengths.size(), 0);
    int16_t p = 1;
    double used = 0;
    // For example, lengths {1, 2, 2, 3} with 1 repeated and usable 4 give pages {0, 1, 1, 2}.
    // Index 2 reaches exactly 4 and stays on page 1; index 3 would make 7, so it starts page 2.
    for (size_t i = static_cast<size_t>(repeated); i < lengths.size(); ++i) {
        if (used + lengths[i] > usable) {
            ++p;
            used = lengths[i];
        } else {
            used += lengths[i];
        }
        page[i] = p;
    }
    return page;
}
}  // namespace

void frmPage::BreakIntoPages() {
    std::vector<double> widths, heights;
    // Column widths come from row 1's cells and row heights from column 1's cells. This relies on
    // ColumnWidth and RowHeight writing every cell.
    for (int16_t c = 1; c <= body_.Columns(); ++c) widths.push_back(body_.Rows() ? body_.At(c, 1).Width : 0);
    for (int16_t r = 1; r <= body_.Rows(); ++r) heights.push_back(body_.Columns() ? body_.At(1, r).Height : 0);
    double repeatedWidth = 0, repeatedHeight = 0;
    for (int16_t c = 0; c < columnsRepeated_ && c < static_cast<int16_t>(widths.size()); ++c)
        repeatedWidth += widths[c];
    for (int16_t r = 0; r < rowsRepeated_ && r < static_cast<int16_t>(heights.size()); ++r)
        repeatedHeight += heights[r];
    // Printable plus twice the offset is the whole paper. For example, 8.0 + 0.5 = 8.5, minus
    // margins of 0.5 each side and 1.5 of repeated columns, leaves 6.0.
    const double usableWidth = printableWidth_ + 2 * offsetX_ - (leftMargin_ + rightMargin_ + repeatedWidth);
    const double usableHeight =
        printableHeight_ + 2 * offsetY_ - (topMargin_ + bottomMargin_ + headerHeight_ + footerHeight_ + repeatedHeight);
    const std::vector<int16_t> columnPage = Break(widths, columnsRepeated_, usableWidth);
    const std::vector<int16_t> rowPage = Break(heights, rowsRepeated_, usableHeight);
    // Page numbers only grow, so the last entry is the highest page. There is always at least one
    // page column and one page row.
    pageColumns_ = columnPage.empty() ? 1 : std::max<int16_t>(1, columnPage.back());
    pageRows_ = rowPage.empty() ? 1 : std::max<int16_t>(1, rowPage.back());
    // Pages are counted as page columns times page rows in 16 bits.
    pageCount_ = static_cast<int16_t>(pageColumns_ * pageRows_);
    currentPage_ = 1;
    currentPageColumn_ = 1;
    currentPageRow_ = 1;
    // PagesAvailable runs only for more than one page, and its errors are ignored.
    if (pageCount_ > 1) PassOver([this] { PagesAvailable(); });
    for (int16_t r = 1; r <= body_.Rows(); ++r)
        for (int16_t c = 1; c <= body_.Columns(); ++c) {
            PageCell& cell = body_.At(c, r);
            // Every cell takes the page column of its column and the page row of its row. Repeated
            // ones get 0.
            cell.PageColumn = columnPage[static_cast<size_t>(c - 1)];
            cell.PageRow = rowPage[static_cast<size_t>(r - 1)];
        }
}

// Pages run across the page columns first. For example, with 3 page columns, page 5 is page column
// 2 of page row 2. Nothing happens until pageColumns_ is at least 1.
void frmPage::LocatePage(int16_t Page) {
    if (pageColumns_ < 1) return;
    currentPageColumn_ = static_cast<int16_t>((Page - 1) % pageColumns_ + 1);
    currentPageRow_ = static_cast<int16_t>((Page - 1) / pageColumns_ + 1);
}
