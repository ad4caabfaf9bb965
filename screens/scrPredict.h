#pragma once
// "Possible Winners": a what-if view of one week. The week's entry games sit
// in two result grids, straight up and (in a pool scored against the line)
// against the line, ticked with the stored results; every tick the user
// changes ranks all members again in memory for the assumed results and
// shows them beside the grids. Nothing is written to the pool: a new load
// starts from the stored results again.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "controls/wdSelect.h"
#include "controls/wdTable.h"
#include "controls/wdTabs.h"
#include "platform/forms/Label.h"
#include "scoring/clsRankings.h"
#include "scoring/modData.h"
#include "screens/ScreenFrame.h"
#include "screens/StandingsTables.h"

class scrPredict : public ScreenFrame {
public:
    scrPredict(forms::ControlContainer& container, std::string name);
    ~scrPredict() override;

    void LoadScreen(int32_t WeekID, const std::string& WeekDescription) override;

    wdTabs usrGames;
    wdSelect lstGames;
    wdSelect lstLines;
    wdTable lstStandings;
    forms::Label lblWarning;

    // The games with the results assumed now; item n is row n of both grids.
    const GameCollection& WeekGames() const { return weekGames_; }
    bool TieGamePlayed() const { return tieGamePlayed_; }
    // How many times the members were ranked since the screen was made.
    int32_t Rankings() const { return rankings_; }
    // How many times the standings table was cleared and filled since the
    // screen was made: once per ranking, and again when a new page width
    // changes its columns.
    int32_t Fills() const { return fills_; }
    // Whether the page is too narrow for the grids and the whole table side
    // by side: the grids then narrow their columns and the table shows each
    // member's points and games straight after the name.
    bool Narrow() const { return narrow_; }

    static constexpr const char* kWarningText =
        "The Pool Administrator needs to lock the picks in order to make this screen available.";

protected:
    void UserControl_Initialize() override;
    void PlaceContent(const Rect& Area) override;
    void OnMenuClicked(const std::string& Key) override;

private:
    enum class Grid { Games, Lines };

    void SetUpGrid(wdSelect& grid, const char* lastCaption);
    void ShowWarning(const std::string& Text);
    void ShowGrids(bool Visible);
    void BuildGameTabs();
    // Whether the games strip shows exactly these tabs (key, caption), enabled, in order.
    bool HasTabs(const std::vector<std::pair<std::string, std::string>>& Tabs) const;
    void LoadGames();
    void AddGameRow(const clsGame& game, int32_t row);
    std::string TeamText(const clsGame& game, int32_t side) const;
    void RankStandings();
    // The table's columns for the page as it is laid out.
    standingstables::Columns StandingsColumns() const;
    // The last ranking again in columns that fit a new page width.
    void FillStandings();
    void FitGrids();
    void ViewSelections();

    void GridValueChanged(Grid grid, int32_t RowNum);
    void GamesValueChanged(int32_t RowNum);
    void LinesValueChanged(int32_t RowNum);
    void GridKeyDown(Grid grid, int16_t KeyCode);
    void usrGames_TabClicked(const std::string& TabKey);

    wdSelect& GridOf(Grid grid) { return grid == Grid::Games ? lstGames : lstLines; }

    bool rankingEnabled_ = false;
    bool showSpread_ = false;
    bool useRanking_ = false;
    bool useSpread_ = false;
    bool tieGamePlayed_ = false;
    GameCollection weekGames_;
    int32_t rankings_ = 0;
    int32_t fills_ = 0;
    Rect area_{};  // the page as last placed
    bool narrow_ = false;
    int32_t standingsRoom_ = 0;  // the table's inner width, in pixels
    // The last ranking, kept so that a new page width lays it out again
    // without ranking anew; the columns it is shown in.
    std::shared_ptr<PointsCollection> ranked_;
    standingstables::Columns shownColumns_;
};
