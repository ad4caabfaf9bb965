#pragma once
// The report builders by name ("CreateStandings", "CreateGames", ...). The
// output dialog decides which builder a view key runs; each builder fills the
// report's page model from the pool and returns True when it is built, False
// after showing its own error.
//
// The builders are registered here from the report table (ReportTable); a
// name nobody registered is a report this version cannot print yet.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class clsReports;

namespace reports {

// What the output dialog hands every builder; each takes what it needs.
struct BuildRequest {
    int32_t WeekID = 0;
    std::string WeekString;
    int32_t MemID = 0;
    int32_t TeamID = 0;
    std::string ItemString;
    std::string Comment;
};

using Builder = std::function<bool(clsReports& report, const BuildRequest& request)>;

// What the week must allow before a report runs.
enum class ReportCheck { None, PicksLocked, WeekLocked, Forecast, Never };
// What the output dialog's title shows after its fixed text.
enum class CaptionInsert { Nothing, WeekString, ItemString };

// One report, described once: the view key (and sub-type) that asks for it,
// the output dialog's title, what the week must allow, and the builder under
// its name. The output dialog reads the entry; RegisterReports registers its
// builder.
struct ReportEntry {
    const char* View;     // nullptr: any view no other entry takes
    const char* SubView;  // nullptr: any sub-type
    const char* Caption;
    CaptionInsert Insert;
    const char* CaptionEnd;
    ReportCheck Check;
    const char* BuilderName;  // nullptr: no report for the view; "": nothing runs
    bool (*Build)(clsReports& report, const BuildRequest& request);
};

// Every report, in the order the first matching entry wins; the last entry
// takes every view the others do not.
const std::vector<ReportEntry>& ReportTable();

// Registers (or, with an empty builder, removes) the builder of that name.
void RegisterBuilder(const std::string& Name, Builder builder);
// The builder of that name; nullptr when none is registered.
const Builder* FindBuilder(const std::string& Name);

}  // namespace reports
