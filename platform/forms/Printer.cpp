// The printer object on Qt's print devices (libtk_printing.so, loaded at the
// first use of a printer): the installed print queues and the PDF file
// device, page measurements, a document drawn with QPainter.
//
// Sections: the printers, choosing one, page and units, text and lines,
// the document.
#include "platform/forms/Printer.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <functional>
#include <string>

#include "platform/forms/Constants.h"
#include "platform/forms/Form.h"
#include "platform/forms/detail/Internal.h"
#include "platform/forms/detail/PrintDevices.h"
#include "platform/forms/Host.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Host.h"
#include "platform/shell/Dialogs.h"
#include "platform/vb/Error.h"
#include "platform/win/OwnLibrary.h"

namespace forms {

namespace {
constexpr float kPointsPerInch = 72.0f;
constexpr uint32_t kPdfPathLimit = 4096;
constexpr const char* kPdfDialogTitle = "Print to PDF File";
// The save dialog's filter: pairs of NUL-ended texts, ended by one more NUL.
constexpr char kPdfFilter[] = "PDF Files (*.pdf)\0*.pdf\0\0";

void Refuse() { vb::Raise(vb::err::InvalidPropertyValue, "Printer"); }

// Qt's print support, loaded once; a library that cannot be loaded makes
// every printer unavailable, saying why.
const detail::PrintDevices& Devices() {
    std::string why;
    const auto* devices =
        win::OwnLibraryTable<detail::PrintDevices>(detail::kPrintingLibrary, detail::kPrintingEntry, why);
    if (!devices) vb::Raise(vb::err::DeviceUnavailable, "Printer", "Printing is not available: " + why);
    return *devices;
}
}  // namespace

// ---- the printers -------------------------------------------------------------------

std::vector<std::string> Printers() {
    std::vector<std::string> names;
    for (const QString& n : Devices().printerNames()) names.push_back(n.toStdString());
    names.emplace_back(kPdfPrinterName);
    return names;
}

enum class DocState { None, Open, Dropped };

// What one page of a "PDF File" document drew, kept so that the file can
// hold the copies a print queue would make: the device has no copy count.
struct RecordedPage {
    QPageLayout::Orientation orientation;
    std::vector<std::function<void(QPainter&)>> drawing;
};

struct PrinterObject::Impl {
    std::unique_ptr<detail::PrintDevice> device;
    std::unique_ptr<QPainter> painter;
    DocState state = DocState::None;
    bool pdf = true;
    std::vector<RecordedPage> pages;

    QPagedPaintDevice& Paged() const { return device->Paged(); }

    // Draws on the current page and, on the PDF device, remembers it.
    void Draw(std::function<void(QPainter&)> work) {
        work(*painter);
        if (pdf && !pages.empty()) pages.back().drawing.push_back(std::move(work));
    }
    void StartPage() {
        if (pdf) pages.push_back({Paged().pageLayout().orientation(), {}});
    }
    // Appends copies 2..n of the recorded pages, collated.
    void RepeatCopies(int copies) {
        for (int copy = 1; copy < copies; ++copy) {
            for (const RecordedPage& page : pages) {
                Paged().setPageOrientation(page.orientation);
                Paged().newPage();
                for (const auto& work : page.drawing) work(*painter);
            }
        }
        pages.clear();
    }
};

PrinterObject::PrinterObject() : scaleMode_(vbTwips), impl_(std::make_unique<Impl>()) {
    const QString preferred = Devices().defaultPrinterName();
    Select(preferred.isEmpty() ? std::string(kPdfPrinterName) : preferred.toStdString());
}

PrinterObject::~PrinterObject() {
    if (impl_->painter) impl_->painter->end();
}

PrinterObject& Printer() {
    static PrinterObject* printer = new PrinterObject;  // lives for the run, as the platform's does
    return *printer;
}

// ---- choosing one ---------------------------------------------------------------------

void PrinterObject::Select(const std::string& deviceName) {
    const std::vector<std::string> names = Printers();
    if (std::find(names.begin(), names.end(), deviceName) == names.end()) vb::Raise(vb::err::InvalidCall, "Printer");
    if (impl_->state != DocState::None) EndDoc();
    impl_->pdf = deviceName == kPdfPrinterName;
    impl_->device.reset(Devices().open(impl_->pdf ? QString() : QString::fromStdString(deviceName)));
    deviceName_ = deviceName;
    ApplyPageLayout();
}

// ---- page and units ------------------------------------------------------------------------

void PrinterObject::ApplyPageLayout() {
    QPagedPaintDevice& p = impl_->Paged();
    if (impl_->pdf) {
        p.setPageSize(QPageSize(QPageSize::Letter));
        p.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Inch);
    }
    p.setPageOrientation(orientation_ == vbPRORLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    impl_->device->SetCopyCount(copies_);
}

void PrinterObject::Orientation(int16_t orientation) {
    if (orientation != vbPRORPortrait && orientation != vbPRORLandscape) Refuse();
    orientation_ = orientation;
    impl_->Paged().setPageOrientation(orientation == vbPRORLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

void PrinterObject::Copies(int16_t copies) {
    if (copies < 1) Refuse();
    copies_ = copies;
    impl_->device->SetCopyCount(copies);
}

void PrinterObject::ScaleMode(int16_t mode) {
    if (mode != vbTwips && mode != vbPoints && mode != vbPixels && mode != vbInches) Refuse();
    scaleMode_ = mode;
}

float PrinterObject::UnitsPerInch() const {
    switch (scaleMode_) {
        case vbInches: return 1.0f;
        case vbPoints: return kPointsPerInch;
        case vbPixels: return static_cast<float>(impl_->device->Resolution());
        default: return static_cast<float>(kTwipsPerInch);
    }
}

namespace {
QRectF PaperInches(const QPagedPaintDevice& p) { return p.pageLayout().fullRect(QPageLayout::Inch); }
QRectF PrintableInches(const QPagedPaintDevice& p, bool pdf) {
    return pdf ? PaperInches(p) : p.pageLayout().paintRect(QPageLayout::Inch);
}
}  // namespace

float PrinterObject::Width() const {
    return static_cast<float>(PaperInches(impl_->Paged()).width()) * static_cast<float>(kTwipsPerInch);
}
float PrinterObject::Height() const {
    return static_cast<float>(PaperInches(impl_->Paged()).height()) * static_cast<float>(kTwipsPerInch);
}
float PrinterObject::ScaleWidth() const {
    return static_cast<float>(PrintableInches(impl_->Paged(), impl_->pdf).width()) * UnitsPerInch();
}
float PrinterObject::ScaleHeight() const {
    return static_cast<float>(PrintableInches(impl_->Paged(), impl_->pdf).height()) * UnitsPerInch();
}

namespace {
// The installed families and the faces the windows name that print through
// a look-alike, so that a report asked for in "Arial" finds "Arial" here.
std::vector<std::string> PrinterFonts() {
    std::vector<std::string> names = gdi::LookAlikeFaces();
    for (const QString& family : QFontDatabase::families()) {
        std::string name = family.toStdString();
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(std::move(name));
    }
    return names;
}
}  // namespace

int32_t PrinterObject::FontCount() const { return static_cast<int32_t>(PrinterFonts().size()); }

std::string PrinterObject::Fonts(int32_t index) const {
    const std::vector<std::string> names = PrinterFonts();
    if (index < 0 || index >= static_cast<int32_t>(names.size())) vb::Raise(vb::err::SubscriptOutOfRange, "Printer");
    return names[static_cast<size_t>(index)];
}

// ---- text and lines ------------------------------------------------------------------------

namespace {
// Faces whose emoji and symbols are outlines. A page is drawn with outlines
// only: the colour emoji faces a system prefers hold pictures, which print
// as nothing, so these come before the system's own choice.
const QStringList& OutlineSymbolFaces() {
    static const QStringList faces{QStringLiteral("Symbola"), QStringLiteral("Noto Emoji")};
    return faces;
}

QFont PrinterFont(const Font& font) {
    QFont f = QFontOf(font);
    f.setPointSizeF(font.Size());
    // The face and its look-alikes first: a face in the list is tried before
    // any look-alike of the one ahead of it.
    f.setFamilies(QStringList{f.family()} + QFont::substitutes(f.family()) + OutlineSymbolFaces());
    return f;
}

// The printer's font for `text`, narrowed to the inches FitText allows
// (-1: any width).
QFont TextFont(const Font& font, float fitInches, QPaintDevice& device, double dpi, const std::string& text) {
    const QFont f = PrinterFont(font);
    if (fitInches < 0) return f;
    const QString line = QString::fromStdString(text);
    const qreal room = fitInches * dpi;
    if (QFontMetricsF(f, &device).horizontalAdvance(line) <= room) return f;
    return gdi::NarrowedFont(f, line, room, &device);
}
}  // namespace

float PrinterObject::TextWidth(const std::string& text) const {
    const double dpi = impl_->device->Resolution();
    const QFontMetricsF fm(TextFont(font_, fit_, impl_->Paged(), dpi, text), &impl_->Paged());
    const double px = fm.horizontalAdvance(QString::fromStdString(text));
    return static_cast<float>(px / dpi) * UnitsPerInch();
}

float PrinterObject::TextHeight(const std::string& text) const {
    const QFontMetricsF fm(PrinterFont(font_), &impl_->Paged());
    const int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    return static_cast<float>(fm.height() * lines / impl_->device->Resolution()) * UnitsPerInch();
}

void PrinterObject::Print(const std::string& text) {
    const float lineHeight = TextHeight("");
    if (BeginDocument()) {
        const double dpi = impl_->device->Resolution();
        const QFont f = TextFont(font_, fit_, impl_->Paged(), dpi, text);
        const QFontMetricsF fm(f, &impl_->Paged());
        const QPointF at(currentX_ / UnitsPerInch() * dpi, currentY_ / UnitsPerInch() * dpi + fm.ascent());
        const QRectF clip(clip_[0] * dpi, clip_[1] * dpi, clip_[2] * dpi, clip_[3] * dpi);
        impl_->Draw([f, at, clip, line = QString::fromStdString(text)](QPainter& p) {
            p.setFont(f);
            p.setPen(Qt::black);
            if (clip.width() >= 0) p.setClipRect(clip);
            p.drawText(at, line);
            p.setClipping(false);
        });
    }
    currentX_ = 0;
    currentY_ += lineHeight;
}

void PrinterObject::ClipText(float left, float top, float width, float height) {
    const float perInch = UnitsPerInch();
    clip_[0] = left / perInch;
    clip_[1] = top / perInch;
    clip_[2] = std::max(0.0f, width / perInch);
    clip_[3] = std::max(0.0f, height / perInch);
}

void PrinterObject::FitText(float width) { fit_ = std::max(0.0f, width / UnitsPerInch()); }

void PrinterObject::NoClip() {
    clip_[2] = clip_[3] = -1;
    fit_ = -1;
}

void PrinterObject::DrawWidth(int16_t pixels) {
    if (pixels <= 0) Refuse();
    drawWidth_ = pixels;
}

void PrinterObject::DrawLine(float x1, float y1, float x2, float y2, int32_t color) {
    if (BeginDocument()) {
        const double k = impl_->device->Resolution() / UnitsPerInch();
        const QPen pen(QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF), drawWidth_, Qt::SolidLine,
                       Qt::FlatCap);
        impl_->Draw([pen, from = QPointF(x1 * k, y1 * k), to = QPointF(x2 * k, y2 * k)](QPainter& p) {
            p.setPen(pen);
            p.drawLine(from, to);
        });
    }
    currentX_ = x2;
    currentY_ = y2;
}

// ---- the document ---------------------------------------------------------------------------

// Starts the document on first drawing. The PDF device asks for its file
// first; a cancel drops the document's drawing until EndDoc.
bool PrinterObject::BeginDocument() {
    if (impl_->state == DocState::Open) return true;
    if (impl_->state == DocState::Dropped) return false;
    impl_->state = DocState::Dropped;
    lastOutput_.clear();
    if (impl_->pdf) {
        shell::OPENFILENAMEA ofn;
        ofn.lpstrFilter = std::string(kPdfFilter, sizeof kPdfFilter - 1);
        ofn.nMaxFile = kPdfPathLimit;
        ofn.lpstrTitle = kPdfDialogTitle;
        ofn.lpstrDefExt = "pdf";
        ofn.Flags = shell::OFN_OVERWRITEPROMPT | shell::OFN_PATHMUSTEXIST | shell::OFN_HIDEREADONLY;
        // The file dialog opens over the window that is printing.
        if (Form* active = detail::ActiveFormSlot(); active && active->Visible()) ofn.hwndOwner = active->hWnd();
        if (!shell::GetSaveFileNameA(&ofn)) return false;
        impl_->device->SetOutputFileName(QString::fromStdString(ofn.lpstrFile));
    }
    ApplyPageLayout();
    impl_->painter = std::make_unique<QPainter>();
    if (!impl_->painter->begin(&impl_->Paged())) {
        impl_->painter.reset();
        vb::Raise(vb::err::DeviceUnavailable, "Printer");
    }
    impl_->state = DocState::Open;
    impl_->pages.clear();
    impl_->StartPage();
    return true;
}

void PrinterObject::NewPage() {
    if (!BeginDocument()) return;
    impl_->Paged().setPageOrientation(orientation_ == vbPRORLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    impl_->Paged().newPage();
    impl_->StartPage();
    currentX_ = 0;
    currentY_ = 0;
}

void PrinterObject::EndDoc() {
    const DocState was = impl_->state;
    impl_->state = DocState::None;
    if (impl_->painter) {
        if (was == DocState::Open && impl_->pdf) impl_->RepeatCopies(copies_);
        impl_->painter->end();
        impl_->painter.reset();
    }
    if (was == DocState::Open && impl_->pdf) lastOutput_ = impl_->device->OutputFileName().toStdString();
    currentX_ = 0;
    currentY_ = 0;
}

}  // namespace forms
