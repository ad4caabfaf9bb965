// Drawing a page of the model on a surface (the preview page or the
// printer) and printing the whole report.
//
// Sections: placeholders, one cell, one page, printing.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/modFile.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Globals.h"
#include "platform/forms/Printer.h"
#include "platform/vb/Date.h"
#include "platform/vb/Error.h"
#include "platform/vb/Format.h"
#include "reports/frmPage.h"

namespace {

// PrintReport shows this message when either the grid or the page break has not been set up, and
// then prints nothing.
constexpr const char* kNotFormatted = "The report has not been properly formated to perform this action.";
constexpr double kClearance = 0.02;  // inches between a bordered edge and the text
// Border code 4 is drawn as two lines, each 1 wide, the inner one shifted inward by that side's
// clearance.
constexpr int16_t kDoubleLine = 4;
constexpr int32_t kBlack = 0;

// Runs one drawing or printer step and swallows vb::Error and std::exception, so that the next
// step still runs. Any other exception type still propagates.
template <class F>
void PassOver(F&& step) {
    try {
        step();
    } catch (const vb::Error&) {
    } catch (const std::exception&) {}
}

// Device pixels of a border: the width times the zoom to the nearest whole
// pixel, halves to even; a rule that would come to 0 is drawn 1 pixel wide
// so that no rule vanishes at 50 %.
int16_t LineWidth(int16_t code, double zoom) {
    // For example, code 3 at 75 % gives 2.25, which becomes 2 pixels. Code 1 at 50 % gives 0.5,
    // which rounds to 0 and is raised to 1.
    const double width = code == kDoubleLine ? 1.0 : static_cast<double>(code);
    return static_cast<int16_t>(std::max(1.0, std::nearbyint(width * zoom)));
}

// Only spaces are stripped. A text made of nothing but spaces gives "", and the drawing code
// treats such a cell as blank.
std::string Trimmed(const std::string& s) {
    const size_t a = s.find_first_not_of(' ');
    return a == std::string::npos ? std::string() : s.substr(a, s.find_last_not_of(' ') - a + 1);
}

}  // namespace

// ---- placeholders ---------------------------------------------------------------------------------

std::string frmPage::DrawnText(const std::string& Text, int16_t PageNumber) const {
    // Only an exact match of the whole text is replaced, so "Page #:" is drawn as it stands. The
    // date is read on each call, so pages drawn at different times can show different times. The
    // page count comes from pageCount_ as the page break left it.
    if (Text == "Printed D") return "Printed: " + vb::Format(vb::Now(), "mm/dd/yyyy");
    if (Text == "Printed D T") return "Printed: " + vb::Format(vb::Now(), "mm/dd/yyyy hh:mm am/pm");
    if (Text == "Page #") return "Page " + std::to_string(PageNumber);
    if (Text == "Page # of ?") return "Page " + std::to_string(PageNumber) + " of " + std::to_string(pageCount_);
    return Text;
}

// ---- one cell ------------------------------------------------------------------------------------------

void frmPage::DrawCell(forms::DrawSurface& s, const PageCell& cell, double x, double y, double span, int16_t pageNumber,
                       double zoom) const {
    // The placeholders are resolved before the blank test, so a placeholder cell is never taken as
    // empty.
    const std::string text = DrawnText(cell.Text, pageNumber);
    const double c = kClearance * zoom;
    const double cl = cell.LeftBorder >= 1 ? c : 0;
    const double ct = cell.TopBorder >= 1 ? c : 0;
    const double cr = cell.RightBorder >= 1 ? c : 0;
    const double cb = cell.BottomBorder >= 1 ? c : 0;
    const double w = cell.Width;
    const double h = cell.Height;
    // A blank cell skips the font and the text but still gets its borders.
    if (!Trimmed(text).empty()) {
        PassOver([&] {
            forms::Font& f = s.DrawFont();
            f.Name(fontName_);
            // The size has its own PassOver, so a size the surface rejects still leaves the weight
            // and style settings applied. At 50 %, a 10 pt cell is set at 5 pt.
            PassOver([&] { f.Size(static_cast<float>(cell.FontSize * zoom)); });
            f.Bold(cell.Bold != 0);
            f.Italic(cell.Italic != 0);
            f.Underline(cell.Underline != 0);
            f.Strikethrough(cell.Strike != 0);
            // A text longer than its room is narrowed to it, as a grid cell's
            // text is; what even then does not fit is cut at the cell, not
            // printed over the next one, and shows its beginning.
            s.ClipText(static_cast<float>(x), static_cast<float>(y), static_cast<float>(span), static_cast<float>(h));
            // The room is the span less the clearance of the cell's own left and right borders.
            // For a text that runs on, the right clearance still follows this cell's right border,
            // not the border of the last cell it covers.
            const double room = span - cl - cr;
            double tw = s.TextWidth(text);
            if (tw > room) {
                s.FitText(static_cast<float>(std::max(room, 0.0)));
                tw = s.TextWidth(text);
            }
            const double th = s.TextHeight(text);
            double dx = 0, dy = 0;
            // Alignment is read as row = value / 3 and column = value % 3. For example, 5 gives
            // row 1 and column 2, which is middle and right. Values above 8 leave dx and dy at 0,
            // so the text starts at the cell's corner with no clearance.
            if (cell.Alignment <= 8) {
                const int column = cell.Alignment % 3;
                const int row = cell.Alignment / 3;
                // Centre and right are measured on the cell's own width w, not on the span. For
                // example, w 2, tw 0.5 and a right clearance of 0.02 put right-aligned text at dx
                // 1.48. A text still wider than the room after fitting is set against the left
                // edge, so its beginning shows.
                dx = column == 0 || tw > room ? cl : column == 1 ? w / 2 - tw / 2 : w - tw - cr;
                dy = row == 0 ? ct : row == 1 ? h / 2 - th / 2 : h - th - cb;
            }
            s.CurrentX(static_cast<float>(x + dx));
            s.CurrentY(static_cast<float>(y + dy));
            s.Print(text);
        });
        // The clip is lifted outside the PassOver, so it is undone even when a font or print step
        // threw.
        s.NoClip();
    }
    // Borders follow the cell's own width and height, even when its text ran on. The inner-line
    // shifts are negative on the right and bottom so that the second line lies inside the cell.
    struct Edge {
        int16_t code;
        double x1, y1, x2, y2;  // the edge
        double ix, iy;          // the inner line's shift
    } edges[] = {
        {cell.LeftBorder, x, y, x, y + h, cl, 0},
        {cell.TopBorder, x, y, x + w, y, 0, ct},
        {cell.RightBorder, x + w, y, x + w, y + h, -cr, 0},
        {cell.BottomBorder, x, y + h, x + w, y + h, 0, -cb},
    };
    for (const Edge& e : edges) {
        if (e.code <= 0) continue;
        // Each edge has its own PassOver, so an edge that fails does not stop the others. Codes 1
        // to 3 draw one line and code 4 draws two.
        PassOver([&] {
            s.DrawWidth(LineWidth(e.code, zoom));
            s.DrawLine(static_cast<float>(e.x1), static_cast<float>(e.y1), static_cast<float>(e.x2),
                       static_cast<float>(e.y2), kBlack);
            if (e.code == kDoubleLine)
                s.DrawLine(static_cast<float>(e.x1 + e.ix), static_cast<float>(e.y1 + e.iy),
                           static_cast<float>(e.x2 + e.ix), static_cast<float>(e.y2 + e.iy), kBlack);
        });
    }
}

// ---- one page ---------------------------------------------------------------------------------------------

// A text let run on (a group title) may take the empty cells to its right.
void frmPage::DrawRow(forms::DrawSurface& s, const std::vector<PlacedCell>& row, double y, int16_t pageNumber,
                      double zoom) const {
    // The run-on span grows over the cells that follow for as long as their drawn text is blank.
    // For example, widths 1.5, 1 and 1 with the last two cells blank give a span of 3.5. The
    // covered cells are still drawn afterwards, borders included.
    for (size_t i = 0; i < row.size(); ++i) {
        const PageCell& cell = *row[i].cell;
        double span = cell.Width;
        if (cell.RunsOn) {
            for (size_t j = i + 1; j < row.size() && Trimmed(DrawnText(row[j].cell->Text, pageNumber)).empty(); ++j)
                span += row[j].cell->Width;
        }
        DrawCell(s, cell, row[i].x, y, span, pageNumber, zoom);
    }
}

// Header and footer grids place every cell, with no page-row or page-column filter. x starts at
// the left margin, and each row's height is taken from its column-1 cell.
void frmPage::DrawGrid(forms::DrawSurface& s, const PageGrid& grid, double top, double originX, double originY,
                       int16_t pageNumber, double zoom) const {
    double y = top;
    std::vector<PlacedCell> row;
    for (int16_t r = 1; r <= grid.Rows(); ++r) {
        row.clear();
        double x = leftMargin_;
        for (int16_t c = 1; c <= grid.Columns(); ++c) {
            const PageCell& cell = grid.At(c, r);
            row.push_back({&cell, x - originX});
            x += cell.Width;
        }
        DrawRow(s, row, y - originY, pageNumber, zoom);
        // At(1, r) exists only when the grid has a column, so a grid with no columns never
        // advances y.
        if (grid.Columns() > 0) y += grid.At(1, r).Height;
    }
}

// A body cell is drawn only on its own page column and page row, or on every page when the
// matching field is 0. Filtered-out cells do not advance x, so this page's columns close up
// against the repeated ones.
void frmPage::DrawPage(forms::DrawSurface& Surface, int16_t PageNumber, int16_t PageColumn, int16_t PageRow,
                       double OriginX, double OriginY, double Zoom) const {
    if (headerHeight_ > 0) DrawGrid(Surface, header_, topMargin_, OriginX, OriginY, PageNumber, Zoom);
    double y = topMargin_ + headerHeight_;
    std::vector<PlacedCell> row;
    for (int16_t r = 1; r <= body_.Rows(); ++r) {
        row.clear();
        double x = leftMargin_;
        for (int16_t c = 1; c <= body_.Columns(); ++c) {
            const PageCell& cell = body_.At(c, r);
            const bool onColumn = cell.PageColumn == 0 || cell.PageColumn == PageColumn;
            const bool onRow = cell.PageRow == 0 || cell.PageRow == PageRow;
            if (!onColumn || !onRow) continue;
            row.push_back({&cell, x - OriginX});
            x += cell.Width;
        }
        DrawRow(Surface, row, y - OriginY, PageNumber, Zoom);
        // Column 1's cell alone decides whether the row takes height on this page row.
        const PageCell& first = body_.At(1, r);
        if (first.PageRow == 0 || first.PageRow == PageRow) y += first.Height;
    }
    // The footer's bottom edge sits on the bottom margin. For example, paper 11, margin 0.5 and
    // footer 0.75 give a top of 9.75.
    if (footerHeight_ > 0)
        DrawGrid(Surface, footer_, paperHeight_ - bottomMargin_ - footerHeight_, OriginX, OriginY, PageNumber, Zoom);
}

// ---- printing -------------------------------------------------------------------------------------------------

void frmPage::PrintReport() {
    if (!gridCreated_ || !pagesSetUp_) {
        forms::Screen.MousePointer(forms::vbDefault);
        modFile::ShowMessage(kNotFormatted, modFile::vbCritical, modFile::ProductTitle);
        return;
    }
    // Orientation and inch scale are set before the first page is drawn, each in its own PassOver.
    forms::PrinterObject& printer = forms::Printer();
    PassOver([&] { printer.Orientation(orientation_); });
    PassOver([&] { printer.ScaleMode(forms::vbInches); });
    // Sheets are numbered with page rows outer and page columns inner. With 3 page columns, page
    // row 2, column 1 is sheet 4.
    int16_t sheet = 1;
    for (int16_t row = 1; row <= pageRows_; ++row)
        for (int16_t column = 1; column <= pageColumns_; ++column) {
            // Every page after the first starts a new sheet, and the orientation is applied again
            // on it.
            if (row > 1 || column > 1) {
                PassOver([&] { printer.NewPage(); });
                PassOver([&] { printer.Orientation(orientation_); });
                ++sheet;
            }
            // Passing the printer's offsets as the origin puts paper-inch positions where they
            // fall on the physical sheet. Zoom 1 keeps fonts and lines at full size.
            PassOver([&] { DrawPage(printer, sheet, column, row, offsetX_, offsetY_, 1.0); });
        }
    PassOver([&] { printer.EndDoc(); });
    forms::Screen.MousePointer(forms::vbDefault);
}
