#pragma once
// A pool file holding the bundled season, built by the same schema script and
// new-pool routines as a pool the user creates (frmNew): the 32 teams with
// their helmet logos, one week per week of the season with its per-week rows,
// and every game on the entry form, the last kick-off of each week marked as
// its tie-breaker game.
//
// Without results this is pkwPack.dat, a schedule still to be played. With
// results every game carries its final score (IsPlayed), its closing line
// (Spread in half points, FavID 1 away / 2 home) and both teams' tblResults
// rows, as the game editor leaves them; the weeks stay open.
#include <string>

namespace SeasonPack {

struct Options {
    bool withResults = false;
    std::string schemaScript;      // empty: resources/pkwData.tkb of the source tree
    std::string seasonDir;         // empty: resources/season of the source tree
    bool replaceExisting = false;  // replace a file already at the path (else 3204)
    // The pack that ships beside the program: every account that runs the
    // program copies it at its first run, so it is readable by all (0644)
    // rather than private like a pool.
    bool shipped = false;
};

// Builds a new pool at path. The pool is built under a private temporary
// name beside it and takes the path only when complete. Raises vb::Error (the
// schema's own failure is also shown through modFile::ShowMessage); a failed
// build leaves the path as it was (absent, or the old file untouched).
void BuildPool(const std::string& path, const Options& options = {});

std::string DefaultSchemaScript();
std::string DefaultSeasonDir();

}  // namespace SeasonPack
