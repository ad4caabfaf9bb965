// libTallykeepPrint.so: the printers on QPrinter. Loaded by the program at
// first use; it calls nothing of the program's.
#include <QPrinter>
#include <QPrinterInfo>
#include <QString>

#include "platform/forms/PrinterDevice.h"

namespace forms::detail {

namespace {

// Wraps a single QPrinter that either writes a PDF file or feeds a named print queue, chosen by
// the constructor used.
class QueueOrFile final : public PrintDevice {
public:
    // PDF output uses full-page mode, so painting starts at the paper's corner rather than at the
    // printable area.
    QueueOrFile() : printer_(QPrinter::HighResolution) {
        printer_.setOutputFormat(QPrinter::PdfFormat);
        printer_.setFullPage(true);
    }
    // The queue's own QPrinterInfo picks the output, with the same high resolution as the PDF
    // device.
    explicit QueueOrFile(const QPrinterInfo& queue) : printer_(queue, QPrinter::HighResolution) {}

    QPagedPaintDevice& Device() override { return printer_; }
    int Resolution() const override { return printer_.resolution(); }
    void SetCopyCount(int copies) override { printer_.setCopyCount(copies); }
    void SetOutputFileName(const std::string& path) override {
        printer_.setOutputFileName(QString::fromStdString(path));
    }
    std::string OutputFileName() const override { return printer_.outputFileName().toStdString(); }

private:
    QPrinter printer_;
};

// Names are turned into std::string, the type the PrintModule table works in.
std::vector<std::string> queueNames() {
    std::vector<std::string> names;
    for (const QString& n : QPrinterInfo::availablePrinterNames()) names.push_back(n.toStdString());
    return names;
}

std::string defaultQueueName() { return QPrinterInfo::defaultPrinterName().toStdString(); }

// The caller takes the returned device; nothing here keeps or deletes it.
PrintDevice* newPdfDevice() { return new QueueOrFile(); }

PrintDevice* newQueueDevice(const std::string& name) {
    return new QueueOrFile(QPrinterInfo::printerInfo(QString::fromStdString(name)));
}

// Entry order is fixed by PrintModule: names, default name, PDF device, queue device.
const PrintModule kModule{&queueNames, &defaultQueueName, &newPdfDevice, &newQueueDevice};

}  // namespace

}  // namespace forms::detail

// The unmangled, default-visible name lets the program find the table by symbol after loading the
// library. The table is static, so the pointer stays valid while the library is loaded.
extern "C" __attribute__((visibility("default"))) const forms::detail::PrintModule* tk_print_module() {
    return &forms::detail::kModule;
}
