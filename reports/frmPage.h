#pragma once
// The report page window: the page model every report is composed into (a
// body grid, a page header and a page footer of cells measured in inches and
// points) and its break into printer pages.
//
// A builder calls SetupPage, CreateGrid with the body's widths, heights and
// cells, CreateHeader and CreateFooter with theirs, then SetupInformation;
// after that every output may run.
#include <cstdint>
#include <string>
#include <vector>

#include "controls/wdToolBar.h"
#include "platform/com/Events.h"
#include "platform/forms/DrawSurface.h"
#include "platform/forms/Form.h"
#include "platform/forms/ListControls.h"
#include "platform/forms/PictureBox.h"
#include "winsupport/Pewterkit.h"

// One cell of any grid. Flags are stored as -1/0 (true = -1).
struct PageCell {
    int16_t PageColumn = 0;  // 0: repeated on every page column
    int16_t PageRow = 0;     // 0: repeated on every page row
    std::string Text;
    double Width = 0;     // inches
    double Height = 0;    // inches
    double FontSize = 0;  // points
    int16_t Bold = 0;
    int16_t Italic = 0;
    int16_t Underline = 0;
    int16_t Strike = 0;
    uint8_t Alignment = 0;   // 0..8: top/middle/bottom by left/centre/right
    int16_t LeftBorder = 0;  // 0 none, 1..3 a line that wide, 4 a double line
    int16_t TopBorder = 0;
    int16_t RightBorder = 0;
    int16_t BottomBorder = 0;
    // The text may run on over the empty cells to its right (a group title
    // over its columns); any other text keeps to its own cell.
    bool RunsOn = false;
};

// A rectangular array of cells addressed (column, row) from 1.
class PageGrid {
public:
    void Create(int16_t columns, int16_t rows);
    int16_t Columns() const { return columns_; }
    int16_t Rows() const { return rows_; }
    bool Contains(int16_t column, int16_t row) const {
        return column >= 1 && column <= columns_ && row >= 1 && row <= rows_;
    }
    PageCell& At(int16_t column, int16_t row) { return cells_[Index(column, row)]; }
    const PageCell& At(int16_t column, int16_t row) const { return cells_[Index(column, row)]; }
    void ColumnWidth(int16_t column, double width);
    void RowHeight(int16_t row, double height);
    // The sum of the row heights (column 1), 0 for an empty grid.
    double TotalHeight() const;

private:
    size_t Index(int16_t column, int16_t row) const {
        return static_cast<size_t>(row - 1) * static_cast<size_t>(columns_) + static_cast<size_t>(column - 1);
    }
    int16_t columns_ = 0;
    int16_t rows_ = 0;
    std::vector<PageCell> cells_;
};

// The window is also the print preview: one page at a time at 100, 75 or
// 50 per cent under a toolbar to page, zoom, print, save as text and close.
class frmPage : public forms::Form {
public:
    frmPage();
    ~frmPage() override;

    // ---- the preview window ----
    wdToolBar ToolBar{*this, "wdToolBar"};
    forms::ComboBox ZoomList{ToolBar, "ZoomList"};
    forms::PictureBox Frame{*this, "Frame"};          // the scrolled viewport, in pixels
    forms::PictureBox PageFrame{Frame, "PageFrame"};  // the page with a grey margin, in pixels
    forms::PictureBox Page{PageFrame, "Page"};        // the drawn page, in paper inches
    // The scroll bars of Frame (empty until the window loads).
    Pewterkit::_clsScrollbar* PageScroll() const { return PageScroll_.Get(); }
    double Zoom() const { return zoom_; }
    // How many times a page was drawn into the preview's image.
    int32_t PreviewDrawings() const { return previewDrawings_; }
    // The toolbar's actions by button key.
    void wdToolBar_ButtonPressed(const std::string& Key);

    // ---- the page model ----
    void SetupPage(int16_t ReportOrientation, double PageLeftMargin, double PageTopMargin, double PageRightMargin,
                   double PageBottomMargin, const std::string& FootTitle, const std::string& HeadTitle);
    void CreateGrid(int16_t Columns, int16_t Rows, int16_t ColumnsRepeated, int16_t RowsRepeated);
    void CreateHeader(int16_t Columns, int16_t Rows);
    void CreateFooter(int16_t Columns, int16_t Rows);
    void ColumnWidth(int16_t Column, double Width);
    void RowHeight(int16_t Row, double Height);
    void HeaderColumnWidth(int16_t Column, double Width);
    void HeaderRowHeight(int16_t Row, double Height);
    void FooterColumnWidth(int16_t Column, double Width);
    void FooterRowHeight(int16_t Row, double Height);
    // The body cell's text may run on over the empty cells to its right.
    void LetTextRunOn(int16_t Column, int16_t Row);
    // Alignment and the border codes are stored in a byte: a value outside
    // 0..255 raises overflow (6) to the caller.
    void AddText(int16_t Column, int16_t Row, const std::string& Text, int32_t Alignment, double FontSize,
                 bool FontBold = false, bool FontItalic = false, bool FontUnderline = false, bool FontStrike = false,
                 int32_t LeftBorder = 0, int32_t TopBorder = 0, int32_t RightBorder = 0, int32_t BottomBorder = 0);
    void AddHeaderText(int16_t Column, int16_t Row, const std::string& Text, int32_t Alignment, double FontSize,
                       bool FontBold = false, bool FontItalic = false, bool FontUnderline = false,
                       bool FontStrike = false, int32_t LeftBorder = 0, int32_t TopBorder = 0, int32_t RightBorder = 0,
                       int32_t BottomBorder = 0);
    void AddFooterText(int16_t Column, int16_t Row, const std::string& Text, int32_t Alignment, double FontSize,
                       bool FontBold = false, bool FontItalic = false, bool FontUnderline = false,
                       bool FontStrike = false, int32_t LeftBorder = 0, int32_t TopBorder = 0, int32_t RightBorder = 0,
                       int32_t BottomBorder = 0);
    // Chooses the printer, measures its paper and breaks the body into pages;
    // every error on the way is passed over and the next step runs.
    void SetupInformation(int16_t Copies);
    // Prints every page on the current printer, pages across then down; the
    // document is ended even after errors.
    void PrintReport();
    // Lays out one page on a surface whose coordinates are paper inches less
    // (OriginX, OriginY); Zoom scales fonts, clearances and line widths (the
    // preview), 1 on the printer.
    void DrawPage(forms::DrawSurface& Surface, int16_t PageNumber, int16_t PageColumn, int16_t PageRow, double OriginX,
                  double OriginY, double Zoom) const;
    // The cell's text as drawn: the placeholders replaced.
    std::string DrawnText(const std::string& Text, int16_t PageNumber) const;

    // The font of every cell ([Settings] PrinterFont when the window loads).
    const std::string& DrawFontName() const { return fontName_; }
    void DrawFontName(const std::string& name) { fontName_ = name; }

    // Writes the report as fixed-width text with CR LF line ends (all ASCII as
    // it is, any other text in UTF-8 behind a byte order mark): to FileName,
    // or (when it is "") to the file the user chooses.
    void CreateTextFile(const std::string& FileName);
    // The text file's bytes; Separator is 1 or 2 empty lines.
    std::string TextFileContent(int Separator) const;
    // Sets the current page column and page row from a page number (pages run
    // across, then down).
    void LocatePage(int16_t Page);

    // ---- what the outputs read ----
    const PageGrid& Body() const { return body_; }
    const PageGrid& Header() const { return header_; }
    const PageGrid& Footer() const { return footer_; }
    int16_t ColumnsRepeated() const { return columnsRepeated_; }
    int16_t RowsRepeated() const { return rowsRepeated_; }
    int16_t Orientation() const { return orientation_; }
    double LeftMargin() const { return leftMargin_; }
    double TopMargin() const { return topMargin_; }
    double RightMargin() const { return rightMargin_; }
    double BottomMargin() const { return bottomMargin_; }
    const std::string& FootTitle() const { return footTitle_; }
    const std::string& HeadTitle() const { return headTitle_; }
    double PaperWidth() const { return paperWidth_; }
    double PaperHeight() const { return paperHeight_; }
    double PrinterOffsetX() const { return offsetX_; }
    double PrinterOffsetY() const { return offsetY_; }
    double HeaderHeight() const { return headerHeight_; }
    double FooterHeight() const { return footerHeight_; }
    int16_t PageColumns() const { return pageColumns_; }
    int16_t PageRows() const { return pageRows_; }
    int16_t PageCount() const { return pageCount_; }
    int16_t CurrentPage() const { return currentPage_; }
    int16_t CurrentPageColumn() const { return currentPageColumn_; }
    int16_t CurrentPageRow() const { return currentPageRow_; }
    bool GridCreated() const { return gridCreated_; }
    bool PagesSetUp() const { return pagesSetUp_; }

protected:
    // Called when SetupInformation finds more than one page: the preview
    // enables its next-page button.
    virtual void PagesAvailable();
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Resize() override;
    void Form_QueryUnload(int16_t& Cancel, int16_t UnloadMode) override;
    void Form_Unload(int16_t& Cancel) override;

private:
    win::HWND DialogOwner() const;
    void PreparePreview();
    void AddButtons();
    void PlaceWindow();
    void CreateScrollBars();
    void ShowCaption();
    void ZoomList_Click();
    void SetZoom(double z);
    void RefreshPreview();
    void FitScrollBar(int32_t bar, int32_t overflow, int32_t inner);
    void PageScroll_Change();
    void Step(int16_t by);

    com::Ptr<Pewterkit::_clsScrollbar> PageScroll_;
    com::Ptr<com::EventSink> scrollSink_;
    com::EventConnection scrollEvents_;
    bool firstActivation_ = true;
    double zoom_ = 1.0;
    int32_t previewDrawings_ = 0;

    void StoreText(PageGrid& grid, int16_t column, int16_t row, const std::string& text, int32_t alignment,
                   double fontSize, bool bold, bool italic, bool underline, bool strike, int32_t left, int32_t top,
                   int32_t right, int32_t bottom);
    void ChoosePrinter(int16_t copies);
    // A cell at (x, y) whose text may take `span` inches from x: its own
    // width, or more over the empty cells after a text let run on.
    void DrawCell(forms::DrawSurface& s, const PageCell& cell, double x, double y, double span, int16_t pageNumber,
                  double zoom) const;
    struct PlacedCell {
        const PageCell* cell;
        double x;
    };
    void DrawRow(forms::DrawSurface& s, const std::vector<PlacedCell>& row, double y, int16_t pageNumber,
                 double zoom) const;
    void DrawGrid(forms::DrawSurface& s, const PageGrid& grid, double top, double originX, double originY,
                  int16_t pageNumber, double zoom) const;
    std::string fontName_ = "Arial";
    void BreakIntoPages();

    PageGrid body_;
    PageGrid header_;
    PageGrid footer_;
    int16_t columnsRepeated_ = 0;
    int16_t rowsRepeated_ = 0;
    int16_t orientation_ = 1;
    double leftMargin_ = 0;
    double topMargin_ = 0;
    double rightMargin_ = 0;
    double bottomMargin_ = 0;
    std::string footTitle_ = "Pickwarden";
    std::string headTitle_;
    double paperWidth_ = 0;
    double paperHeight_ = 0;
    double printableWidth_ = 0;
    double printableHeight_ = 0;
    double offsetX_ = 0;
    double offsetY_ = 0;
    double headerHeight_ = 0;
    double footerHeight_ = 0;
    int16_t pageColumns_ = 0;
    int16_t pageRows_ = 0;
    int16_t pageCount_ = 0;
    int16_t currentPage_ = 0;
    int16_t currentPageColumn_ = 0;
    int16_t currentPageRow_ = 0;
    bool gridCreated_ = false;
    bool pagesSetUp_ = false;
};
