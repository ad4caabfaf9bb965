#pragma once
// "Game Schedule": the games of the week chosen in the main window, one card
// per game in kick-off order with the date and time, the latest line (when
// the pool shows it), both teams with their helmets and, once played, both
// scores with the winner in bold; the week's tie-breaker card carries "* ".
//
// The Pool Administrator adds games (and with them new weeks), edits them in
// the game editor and deletes them; deleting the last game of a week deletes
// the week. Every other user sees the cards and may print them.
#include <cstdint>
#include <string>

#include "controls/wdIcons.h"
#include "screens/ScreenFrame.h"

namespace dao {
class Recordset;
}  // namespace dao

class scrGames : public ScreenFrame {
public:
    scrGames(forms::ControlContainer& container, std::string name);
    ~scrGames() override;

    void LoadScreen(int32_t WeekID, const std::string& WeekDescription) override;

    // The actions; each checks the user's level itself.
    void AddGame();
    void EditGame();
    void DeleteGame();
    void EditComment();
    void PrintGames();

    // Builds every card of the screen's week.
    void LoadGames();
    // Re-reads one game and writes its card, adding it when missing.
    void RefreshGame(int32_t GameID);

    wdIcons lstGames{*this, "lstGames"};

    // Card template, in pixels.
    static constexpr int32_t kCardWidth = 200;
    static constexpr int32_t kCardHeight = 56;
    static constexpr int32_t kCardGap = 8;

    static constexpr const char* kViewKey = "vwGames";
    static constexpr const char* kNoEditWhileLocked = "Games cannot be edited while the current week is locked.";
    static constexpr const char* kNoDeleteWhileLocked = "Games cannot be deleted whie the current week is locked.";
    static constexpr const char* kSelectToEdit = "A game needs to be selected.";
    static constexpr const char* kSelectToDelete = "A game needs to be selected in order to continue.";
    static constexpr const char* kConfirmDelete = "Are you sure you want to delete this game?";

protected:
    void OnMenuClicked(const std::string& Key) override;
    void AddAction() override { AddGame(); }
    void EditAction() override { EditGame(); }
    void DeleteAction() override { DeleteGame(); }

private:
    void BuildMenuItems();
    void BuildHelp();
    void BuildTemplate();
    // Writes a card's cells from the current row of a games query.
    void WriteCard(const dao::Recordset& Row, bool ShowSpread);
    void lstGames_IconSelected(const std::string& IconKey);
    // The delete's database work in one transaction; true when the week went with the game.
    bool RemoveGame(int32_t GameID);
    // The main window's week selector moved to a week (it reloads this screen).
    void UpdateWeek(int32_t WeekID);
};
