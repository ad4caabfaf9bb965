#pragma once
// The print system lives in a module of its own, libTallykeepPrint.so, mapped
// when the printer object or the list of printers is first asked for: Qt's
// print support and the print system's client library are not loaded at
// every start by users who never print.
//
// What crosses is this header's interfaces, standard strings and the paged
// paint device the printer object draws on with QPainter.
#include <string>
#include <vector>

class QPagedPaintDevice;

namespace forms::detail {

// One printer: the installed print queue or the PDF file device, at its
// high resolution.
class PrintDevice {
public:
    virtual ~PrintDevice() = default;
    // Page layout, new pages, QPainter and font metrics work on this.
    virtual QPagedPaintDevice& Device() = 0;
    // Device pixels per inch.
    virtual int Resolution() const = 0;
    virtual void SetCopyCount(int copies) = 0;
    virtual void SetOutputFileName(const std::string& path) = 0;
    virtual std::string OutputFileName() const = 0;
};

struct PrintModule {
    // The system's print queues and the default one ("" when none).
    std::vector<std::string> (*QueueNames)();
    std::string (*DefaultQueueName)();
    // The PDF file device: the whole page printable.
    PrintDevice* (*NewPdfDevice)();
    PrintDevice* (*NewQueueDevice)(const std::string& name);
};

inline constexpr const char* kPrintModuleFile = "libTallykeepPrint.so";
inline constexpr const char* kPrintModuleEntry = "tk_print_module";

}  // namespace forms::detail
