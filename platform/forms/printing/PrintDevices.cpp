// libtk_printing.so: the print queues and print devices on Qt's print
// support, kept out of the program's start (see detail/PrintDevices.h).
#include "platform/forms/detail/PrintDevices.h"

#include <QPrinter>
#include <QPrinterInfo>
#include <memory>

namespace forms::detail {

namespace {

class QtPrintDevice final : public PrintDevice {
public:
    // An empty name chooses PDF file output; any other name chooses that queue.
    explicit QtPrintDevice(const QString& name) {
        if (name.isEmpty()) {
            printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
            printer_->setOutputFormat(QPrinter::PdfFormat);
            // Full page puts the painting origin at the paper's corner.
            printer_->setFullPage(true);
        } else {
            printer_ = std::make_unique<QPrinter>(QPrinterInfo::printerInfo(name), QPrinter::HighResolution);
        }
    }
    QPagedPaintDevice& Paged() override { return *printer_; }
    int Resolution() const override { return printer_->resolution(); }
    void SetCopyCount(int copies) override { printer_->setCopyCount(copies); }
    void SetOutputFileName(const QString& path) override { printer_->setOutputFileName(path); }
    QString OutputFileName() const override { return printer_->outputFileName(); }

private:
    // Held by unique_ptr, so the printer goes away with the device.
    std::unique_ptr<QPrinter> printer_;
};

QStringList PrinterNames() { return QPrinterInfo::availablePrinterNames(); }
QString DefaultPrinterName() { return QPrinterInfo::defaultPrinterName(); }
// The caller owns the new device.
PrintDevice* Open(const QString& name) { return new QtPrintDevice(name); }

// Built at compile time; the order is names, default name, open.
constexpr PrintDevices kDevices{PrinterNames, DefaultPrinterName, Open};

}  // namespace

}  // namespace forms::detail

// Looked up by this unmangled symbol; it returns the static table.
extern "C" __attribute__((visibility("default"))) const forms::detail::PrintDevices* tk_print_devices() {
    return &forms::detail::kDevices;
}
