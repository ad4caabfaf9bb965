#pragma once
// What the printer object takes from Qt's print support, which lives in the
// program's own library libtk_printing.so, loaded when a printer is first
// used (platform/win/OwnLibrary.h): the print queues installed and a print
// device for one of them or for a PDF file. Pages, their layout and the
// painting go through the device as Qt's paged paint device; the rest of
// what a printer is, is asked of the device here.
#include <QPagedPaintDevice>
#include <QString>
#include <QStringList>

namespace forms::detail {

inline constexpr const char* kPrintingLibrary = "libtk_printing.so";
// Its entry point, handing out the PrintDevices below.
inline constexpr const char* kPrintingEntry = "tk_print_devices";

class PrintDevice {
public:
    virtual ~PrintDevice() = default;
    virtual QPagedPaintDevice& Paged() = 0;
    // Device pixels per inch.
    virtual int Resolution() const = 0;
    virtual void SetCopyCount(int copies) = 0;
    virtual void SetOutputFileName(const QString& path) = 0;
    virtual QString OutputFileName() const = 0;
};

struct PrintDevices {
    QStringList (*printerNames)();
    QString (*defaultPrinterName)();  // "" when the system names none
    // A device at high resolution for the print queue named, or for a PDF
    // file that takes the whole paper when the name is empty. The caller
    // owns it.
    PrintDevice* (*open)(const QString& name);
};

}  // namespace forms::detail
