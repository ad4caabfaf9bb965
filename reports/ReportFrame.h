#pragma once
// The frame every report builder runs its statements in. A statement that
// meets no current record is passed over and the builder goes on with the
// next one; any other error shows "Error #", the number, ": " and the
// description titled "Function: " or "Sub: " and the builder's name, and the
// builder ends with False.
//
//     ReportFrame frame("CreateStandings", ReportFrame::Function);
//     return frame.Run([&](ReportFrame& step) {
//         step([&] { ... one statement ... });
//         ...
//     });
//
// Statements that can meet an empty recordset go through `step`; an error
// thrown outside a step ends the builder like any other.
#include <exception>
#include <string>
#include <utility>

#include "platform/dao/Errors.h"
#include "platform/vb/Error.h"

class ReportFrame {
public:
    enum Kind { Function, Sub };

    ReportFrame(std::string name, Kind kind) : name_(std::move(name)), kind_(kind) {}

    // One statement of the builder.
    template <class F>
    void operator()(F&& statement) {
        try {
            statement();
        } catch (const std::exception& e) {
            vb::Error error = vb::FromException(e);
            if (error.Number() != dao::err::NoCurrentRecord) throw error;
        }
    }

    // The whole builder: true when it ran to its end, false after its error was shown.
    template <class F>
    bool Run(F&& body) {
        try {
            body(*this);
            return true;
        } catch (const std::exception& e) {
            Report(vb::FromException(e));
            return false;
        }
    }

    // "Function: " or "Sub: " and the builder's name.
    std::string Title() const;

private:
    void Report(const vb::Error& error) const;

    std::string name_;
    Kind kind_;
};
