#pragma once
// The report builders by name ("CreateStandings", "CreateGames", ...). The
// output dialog decides which builder a view key runs; each builder fills the
// report's page model from the pool and returns True when it is built, False
// after showing its own error.
//
// The builders register themselves here; a name nobody registered is a
// report this version cannot print yet.
#include <cstdint>
#include <functional>
#include <string>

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

// Registers (or, with an empty builder, removes) the builder of that name.
void RegisterBuilder(const std::string& Name, Builder builder);
// The builder of that name; nullptr when none is registered.
const Builder* FindBuilder(const std::string& Name);

}  // namespace reports
