// A host that sits in a program folder and does there what the program does
// with the libraries it loads when first needed: it prints a small report on
// the "PDF File" printer into the file named, and connects with TLS from the
// first byte to 127.0.0.1 at the port named, trusting what SSL_CERT_FILE
// names. It prints one line for each:
//   "report <file>" when the file was written, else "report error <why>";
//   "tls <the peer's first line>" when the connection was encrypted, else
//   "tls error <number> <why>".
// Last it prints "mapped <path>" for every file of the program's own
// libraries in its memory.
// usage: probe <settings file> <pdf file> <port>
#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "core/modBase.h"
#include "core/modFile.h"
#include "platform/forms/Printer.h"
#include "platform/net/Winsock.h"
#include "platform/shell/Dialogs.h"
#include "platform/vb/Error.h"
#include "reports/clsReports.h"

namespace {

constexpr int kWaitMs = 30000;  // only bounds a peer that never answers

std::string messages;  // what the program would have shown, one line each

void PrintReport(const std::string& pdf) {
    shell::testhooks::AnswerDialogs([pdf](const shell::testhooks::DialogRequest&) {
        shell::testhooks::DialogReply reply;
        reply.accept = true;
        reply.path = pdf;
        return reply;
    });
    try {
        clsReports report;
        frmPage& page = report.Page();
        page.SetupPage(1, 0.5, 0.5, 0.5, 0.5, clsReports::VersionTitle(), "Probe");
        report.CreateReportHeader("Copied Folder Report", "", 1.5, 4.5, 1.5);
        page.CreateGrid(1, 1, 0, 0);
        page.ColumnWidth(1, 3.0);
        page.RowHeight(1, 0.3);
        page.AddText(1, 1, "Printed from the copy", 0, 10);
        report.CreateReportFooter(2.5, 2.5, 2.5);
        report.PrintReport(1);
    } catch (const std::exception& e) {
        messages += vb::FromException(e).Description();
    }
    if (std::filesystem::exists(pdf))
        std::printf("report %s\n", pdf.c_str());
    else
        std::printf("report error %s\n", messages.empty() ? "no file and no word why" : messages.c_str());
}

void Connect(int32_t port) {
    net::Winsock socket;
    std::string received;
    int32_t error = 0;
    std::string why;
    socket.DataArrival.Connect([&](int32_t) {
        std::string part;
        socket.GetData(part);
        received += part;
    });
    socket.ErrorEvent.Connect([&](int32_t number, const std::string& text) {
        error = number;
        why = text;
    });
    socket.ImplicitTLS(true);
    socket.RemoteHost("127.0.0.1");
    socket.RemotePort(port);
    socket.Connect();
    QElapsedTimer waited;
    waited.start();
    while (error == 0 && received.find('\n') == std::string::npos && waited.elapsed() < kWaitMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    if (error == 0 && socket.Encrypted() && received.find('\n') != std::string::npos)
        std::printf("tls %s\n", received.substr(0, received.find_first_of("\r\n")).c_str());
    else
        std::printf("tls error %d %s\n", error, why.empty() ? "no answer" : why.c_str());
    socket.Close();
}

void PrintMappedLibraries() {
    std::ifstream maps("/proc/self/maps");
    std::set<std::string> paths;
    for (std::string line; std::getline(maps, line);) {
        const auto slash = line.find('/');
        if (slash == std::string::npos) continue;
        for (const char* name : {"libtk_printing.so", "libtk_sockets.so"})
            if (line.find(name, slash) != std::string::npos) paths.insert(line.substr(slash));
    }
    for (const auto& path : paths) std::printf("mapped %s\n", path.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <settings file> <pdf file> <port>\n", argv[0]);
        return 2;
    }
    QApplication app(argc, argv);
    modFile::SetMessagePresenter([](const std::string& text, int32_t, const std::string&, int32_t) {
        messages += (messages.empty() ? "" : " / ") + text;
        return 1;
    });
    modBase::ProgramIniPath = argv[1];
    modBase::WriteIniValue("Settings", "LastPrinter", forms::kPdfPrinterName, modBase::ProgramIniPath);
    PrintReport(argv[2]);
    Connect(std::stoi(argv[3]));
    PrintMappedLibraries();
    std::fflush(stdout);
    return 0;
}
