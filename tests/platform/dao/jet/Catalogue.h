/*
 * Reads the labelled query texts once from the catalogue fixture and fills their {Name}
 * placeholders before a test runs them. Catalogue parses the fixture on its first call and keeps
 * the entries for the whole process, and CatalogueText finds one of them by its label.
 * FillArguments substitutes the defaults and any overrides, and throws if a placeholder is left.
 */
#pragma once
// The program's query texts (tests/fixtures/jet/catalogue.txt) with their
// arguments filled in.
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "tests/platform/dao/jet/PoolDb.h"

namespace jettest {

// One fixture line: the label is everything before the first tab, and the text is everything after
// it, later tabs included.
struct CatalogueEntry {
    std::string label;
    std::string text;  // with {Name} arguments
};

inline const std::vector<CatalogueEntry>& Catalogue() {
    // This lambda runs on the first call only, because a static local is initialised once even
    // with several threads.
    static const std::vector<CatalogueEntry> entries = [] {
        std::vector<CatalogueEntry> v;
        std::istringstream in(ReadFixture("catalogue.txt"));
        for (std::string line; std::getline(in, line);) {
            const size_t tab = line.find('\t');
            // Blank lines, lines starting with '#' and lines without a tab are skipped, so a
            // malformed line drops out without failing.
            if (line.empty() || line[0] == '#' || tab == std::string::npos) continue;
            v.push_back({line.substr(0, tab), line.substr(tab + 1)});
        }
        return v;
    }();
    return entries;
}

// Returns the first entry with that label, so a repeated label hides the later one. An unknown
// label throws rather than giving an empty text.
inline std::string CatalogueText(const std::string& label) {
    for (const auto& e : Catalogue()) {
        if (e.label == label) return e.text;
    }
    throw std::runtime_error("no catalogue text " + label);
}

// Rows the default arguments name but the small pool lacks: a member and a
// team without per-week rows, so the inserts for a new member or team succeed.
inline constexpr const char* kCatalogueSetup =
    "INSERT INTO tblMembers (MemID, Member) VALUES (6, 'Newcomer');"
    "INSERT INTO tblTeams (TeamID, City, Name, Init, Division) VALUES (5, 'New', 'Team', 'NEW', 'West');";

// Fills {Name} arguments: the defaults, overridden by "Name=value ..." pairs.
inline std::string FillArguments(std::string text, const std::string& overrides = {}) {
    std::map<std::string, std::string> args = {{"GameID", "1"},
                                               {"WeekID", "2"},
                                               {"MemID", "6"},
                                               {"TeamID", "5"},
                                               {"Hours", "-3"},
                                               {"W", "6"},
                                               {"n", "6"},
                                               {"Table", "tblRunHome"},
                                               {"NumGames", "2"},
                                               {"NumEntries", "1"},
                                               {"True|False", "True"},
                                               {"Amount", "12.5"},
                                               {"Description", "Trophy"},
                                               {"FeeID", "1"},
                                               {"c", "3"},
                                               {"StartRank", "1"},
                                               {"EndRank", "2"},
                                               {"Rank", "2"}};
    std::istringstream in(overrides);
    // Overrides are split on whitespace, so a value cannot contain a blank. Each token splits at
    // its first '=' and replaces or adds a default: "WeekID=1" turns {WeekID} into 1 instead of 2.
    for (std::string pair; in >> pair;) {
        const size_t eq = pair.find('=');
        args[pair.substr(0, eq)] = pair.substr(eq + 1);
    }
    for (const auto& [name, value] : args) {
        const std::string key = "{" + name + "}";
        for (size_t at; (at = text.find(key)) != std::string::npos;) text.replace(at, key.size(), value);
    }
    // Any '{' left over throws, whether it is an unknown placeholder or a literal brace, so a
    // half-filled text never reaches a test.
    if (text.find('{') != std::string::npos) throw std::runtime_error("unfilled argument in " + text);
    return text;
}

}  // namespace jettest
