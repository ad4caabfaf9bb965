#pragma once
// Program-wide state and the small helpers every window uses.
//
// Sections:
//   1. Globals (set by the start-up and by opening a pool)
//   2. Settings files: reader, writer, the catalogue of keys, recent files
//   3. Text scrambler for the passwords kept in settings files
//   4. Selections and Analysis texts
//   5. Tie-breaker criteria lists and their names
//   6. Display, file, colour and rectangle helpers
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/modFile.h"
#include "platform/vb/Error.h"
#include "platform/win/Types.h"

class clsImages;
class clsData;
namespace dao {
class Workspace;
class Database;
}  // namespace dao

namespace modBase {

// ---- 1. Globals -----------------------------------------------------------

// The key every pool file is created and opened with. It lives in one place;
// start-up copies it into DatabasePassword, which a setting may later replace.
std::string_view DefaultDatabasePassword();

inline int32_t SeasonYear = 2023;
inline std::string DatabasePassword{DefaultDatabasePassword()};
inline std::string LineBreak = "\r\n";
inline std::string DoubleLineBreak = "\r\n\r\n";
inline std::string DataFolder;      // ends with "/"
inline std::string ProgramFolder;   // ends with "/"
inline std::string ProgramIniPath;  // DataFolder + "pkw.ini"
inline bool AdminSwitch = false;
inline bool NetworkClient = false;

inline std::shared_ptr<clsImages> ImageLibrary;
inline std::shared_ptr<clsData> QueryCatalogue;
inline std::shared_ptr<dao::Workspace> PoolWorkspace;
inline std::shared_ptr<dao::Database> PoolDatabase;

// Meaningful only while PoolOpen is true.
inline bool PoolOpen = false;
inline std::string CurrentPoolID;
inline std::string PoolIniPath;  // DataFolder + CurrentPoolID + ".ini"
inline int32_t CurrentMemID = 0;
inline int16_t CurrentSecurity = 0;
inline std::string CurrentUserName;

// The command-line text the program was started with (its arguments, joined
// by spaces); the program's entry sets it before it calls Main.
inline std::string CommandLine;

// Where the start-up looks for the program folder: empty means the folder of
// the program file. Tests point it at a scratch copy of that folder.
inline std::string ProgramFolderOverride;

// The first-run wizard and the main window are built above the core; the
// program's entry hands them to the start-up before it calls Main.
struct StartupWindows {
    // The first-run wizard, modal: true on OK, with the choices in the
    // arguments; false when cancelled. Shown again after an unpack that
    // found no room, it gets that answer (Unpack true and the path) to
    // propose the path again.
    std::function<bool(bool& IsManager, bool& Unpack, std::string& FileName)> ShowProgramSetup;
    // Shows the main window modeless and returns at once.
    std::function<void()> ShowMainWindow;
};
inline StartupWindows Startup;

// The program's start-up: sets the globals above, builds the data folder,
// loads the image library from pkwTools.img, runs the first-run setup when it
// is due and shows the main window. Every failure is shown in a message box
// and leaves no window open, so the program ends; false then (and when the
// first-run wizard was cancelled), for the program's exit status.
bool Main();

// The end of the run, called by the program's entry after the event loop and
// before the window runtime goes: closes the open pool (PoolOpen false) and
// releases the program-wide objects (ImageLibrary, QueryCatalogue,
// PoolDatabase, PoolWorkspace), so none of them is left for the destruction
// of statics, which runs in an order nobody chooses. Raises nothing.
void EndProgram() noexcept;

// Runs the first-run wizard when [Settings] RunSetup is exactly "Yes" or
// Force is true, copies the season pack for a pool manager who asked for it
// and records the choice. False when the wizard was cancelled or an error
// (shown here) occurred.
bool RunProgramSetup(bool Force);

// Told how far a long action has come (Done of Total, in the units named by
// What), so that the main window can show it in its status bar; Done equal
// to Total ends the display. Empty when nobody shows it.
inline std::function<void(const std::string& What, int32_t Done, int32_t Total)> Progress;

// The statement an action is about to run; carries nothing between statements.
inline std::string SqlText;

// A pick sheet's copied Selections text and tie points.
inline std::string PickClipboard;
inline int32_t PickClipboardTiePoints = 0;

// ---- 2. Settings files ------------------------------------------------------

// The value of Key in Section of FilePath, trimmed; Default when the file,
// section or key is missing; "" for a key present with an empty value.
std::string ReadIniValue(std::string_view Section, std::string_view Key, std::string_view Default,
                         const std::string& FilePath);
// Writes Key=Value, creating the file, section or key. A file that cannot be
// written (a full disk, a read-only file or folder) keeps the value in the
// program for the rest of the run: every read gives it back, and the next
// write to that file that goes through stores it too. The user is told once
// per run and file what stands in the way, naming the file. A name or value
// the file cannot hold (a line break, an empty key) is left out.
void WriteIniValue(std::string_view Section, std::string_view Key, std::string_view Value, const std::string& FilePath);

// A settings file is a regular file or none: what else stands at its name (a
// folder, a named pipe) is read as no file and never written. The message
// that refuses it by name, "" for a regular file or none.
std::string SettingsFileRefusal(const std::string& FilePath);

// Where a key's default comes from when it is not a fixed text.
enum class DefaultFrom {
    Text,            // the Default text below
    DataFolder,      // the data folder
    Today,           // today as "mm/dd/yyyy"
    CurrentPrinter,  // the current printer's device name: the caller supplies it
};

// What a key holds. A Number is a whole number within the Long range; a
// Switch is one too (0 off, anything else on) or True/False in any case.
enum class IniValue {
    Text,
    Number,
    Switch,
};

// One key of a settings file with its default. A Section of kPoolIDSection
// names the section after the open pool's PoolID. A Number key holds only
// the whole numbers from Min to Max (a key code a character, a width a
// positive pixel count, a colour a colour), and of those only what Rule
// keeps when the key has one: any other reads as its default.
struct IniKey {
    std::string_view Section;
    std::string_view Key;
    std::string_view Default;
    IniValue Holds = IniValue::Text;
    DefaultFrom From = DefaultFrom::Text;
    int32_t Min = INT32_MIN;
    int32_t Max = INT32_MAX;
    bool (*Rule)(int32_t) = nullptr;
};
// Key, holding only the numbers from Min to Max.
constexpr IniKey Within(IniKey Key, int32_t Min, int32_t Max) {
    Key.Min = Min;
    Key.Max = Max;
    return Key;
}
// Key, holding only the numbers Rule keeps.
constexpr IniKey Only(IniKey Key, bool (*Rule)(int32_t)) {
    Key.Rule = Rule;
    return Key;
}
// Whether a Number key holds Number: within its Min to Max and kept by its Rule.
constexpr bool IniTakes(const IniKey& Key, int32_t Number) {
    return Number >= Key.Min && Number <= Key.Max && (Key.Rule == nullptr || Key.Rule(Number));
}
inline constexpr IniValue kNumber = IniValue::Number;
inline constexpr IniValue kSwitch = IniValue::Switch;
inline constexpr std::string_view kPoolIDSection = "<PoolID>";

// The tables that hold a row for every member in every week: a new member
// gets one in each for every week, a new week one in each for every member.
inline constexpr const char* kMemberWeekTables[] = {"tblPicks", "tblSeason", "tblWeek", "tblRunAway", "tblRunHome"};
// The statement that gives a new member its row in Table (one of the above)
// for every week; for tblResults, a new team its rows.
std::string RowsForEveryWeek(const char* Table, int32_t OwnerID);
// The statement that gives a new week its row in Table for every member; for
// tblResults, for every team.
std::string RowsForNewWeek(const char* Table, int32_t WeekID);

std::string SectionName(const IniKey& Key);   // kPoolIDSection resolved to CurrentPoolID
std::string DefaultValue(const IniKey& Key);  // the resolved default
// The value of a Text key as it stands. A Number or Switch key whose value is
// not one (a word typed in by hand, a number beyond the Long range or the
// key's own range) reads as the key's default, and the user is told once per run, file, section and key
// which setting was passed over; an empty value is the default without a word.
std::string ReadIniValue(const IniKey& Key, const std::string& FilePath);
// As above with another default for a missing key (a Text key's only).
std::string ReadIniValue(const IniKey& Key, std::string_view Default, const std::string& FilePath);
void WriteIniValue(const IniKey& Key, std::string_view Value, const std::string& FilePath);

// A switch kept in a settings file, read as ReadIniValue reads a Switch key:
// a number (0 off, anything else on) or True/False in any case.
bool ReadIniFlag(const IniKey& Key, const std::string& FilePath);
// A Number key as a Long.
int32_t ReadIniLong(const IniKey& Key, const std::string& FilePath);
// Whether Value, written to Key, is read back as itself (trimmed): an
// empty value (the key's default, without a word), or for a Number or Switch
// key one that the reads above take rather than pass over. A dialog refuses
// at Save what this refuses, so that no read later tells of a setting its
// user typed.
bool IniHolds(const IniKey& Key, std::string_view Value);
// A Number key whose numbers depend on what else is stored (one of the
// pool's weeks, a count of what the file holds): a value Accepts refuses, or
// one that is no number, reads as Fallback, with the one message a
// passed-over setting gives naming Fallback as the value used. An empty or
// missing value is the key's default when Accepts takes it, else Fallback,
// without a word.
int32_t ReadIniLong(const IniKey& Key, const std::string& FilePath, const std::function<bool(int32_t)>& Accepts,
                    int32_t Fallback);
// A window's stored place and size in twips, read from its four Number keys.
// A width or height that cannot make a window (under a pixel) gives the
// keys' defaults for all four, the placement of a first start.
struct StoredPlacement {
    float Left = 0;
    float Top = 0;
    float Width = 0;
    float Height = 0;
};
StoredPlacement ReadPlacement(const IniKey& Left, const IniKey& Top, const IniKey& Width, const IniKey& Height,
                              const std::string& FilePath);

// The message a passed-over setting gives: the key's default is used, or Used
// when given (named as the default only when it is the key's default).
std::string BadSettingMessage(const IniKey& Key, const std::string& FilePath);
std::string BadSettingMessage(const IniKey& Key, const std::string& FilePath, std::string_view Used);

// Keys of the program settings file (ProgramIniPath).
namespace ProgramIni {
// A window state: 0 normal, 1 minimised, 2 maximised.
inline constexpr int32_t kMaxWindowState = 2;
namespace Settings {
inline constexpr std::string_view Name = "Settings";
inline constexpr IniKey RunSetup{Name, "RunSetup", "Yes"};
inline constexpr IniKey Client{Name, "Client", "Yes"};
inline constexpr IniKey AutoDB{Name, "AutoDB", ""};
inline constexpr IniKey Left{Name, "Left", "720", kNumber};
inline constexpr IniKey Top{Name, "Top", "720", kNumber};
inline constexpr IniKey Width{Name, "Width", "12000", kNumber};   // 800 pixels at 15 twips
inline constexpr IniKey Height{Name, "Height", "9000", kNumber};  // 600 pixels at 15 twips
inline constexpr IniKey State = Within({Name, "State", "0", kNumber}, 0, kMaxWindowState);
// The screens' action menu: 0 a panel at the left, 1 a strip under the title.
inline constexpr IniKey Layout = Within({Name, "Layout", "0", kNumber}, 0, 1);
inline constexpr IniKey PrinterFont{Name, "PrinterFont", "Arial"};
inline constexpr IniKey LastPrinter{Name, "LastPrinter", "", IniValue::Text, DefaultFrom::CurrentPrinter};
inline constexpr IniKey FavoritesFirst{Name, "FavoritesFirst", "0", kSwitch};
inline constexpr IniKey DefaultFont{Name, "DefaultFont", "Tahoma"};
// The key pool files are opened with; empty or missing means DefaultDatabasePassword().
inline constexpr IniKey DatabasePassword{Name, "DatabasePassword", ""};
}  // namespace Settings
namespace FileList {
inline constexpr std::string_view Name = "FileList";
// Read through RecentFiles, which holds it to the entries the file has.
inline constexpr IniKey FileCount{Name, "FileCount", "0", kNumber};
std::string FileKey(int32_t n);  // "File" followed by n
}  // namespace FileList
namespace Preview {
inline constexpr std::string_view Name = "Preview";
inline constexpr IniKey Left{Name, "Left", "720", kNumber};
inline constexpr IniKey Top{Name, "Top", "720", kNumber};
inline constexpr IniKey Width{Name, "Width", "9600", kNumber};
inline constexpr IniKey Height{Name, "Height", "7200", kNumber};
inline constexpr IniKey State = Within({Name, "State", "0", kNumber}, 0, kMaxWindowState);
inline constexpr IniKey Zoom{Name, "Zoom", "0", kNumber};
}  // namespace Preview
namespace Reports {
inline constexpr std::string_view Name = "Reports";
inline constexpr IniKey LastTextPath{Name, "LastTextPath", "", IniValue::Text, DefaultFrom::DataFolder};
}  // namespace Reports
// A column width in pixels; a key code, the code of a character.
inline constexpr int32_t kMaxPixels = 32767;
inline constexpr int32_t kMaxCharacterCode = 255;
// A key code that types a character: no control code (Tab 9, Enter 13, Delete
// 127 and the rest of 0 to 31), which is a key of its own in the pick grid.
constexpr bool IsCharacterCode(int32_t Code) {
    constexpr int32_t kFirstCharacter = 32;
    constexpr int32_t kDelete = 127;
    return Code >= kFirstCharacter && Code <= kMaxCharacterCode && Code != kDelete;
}
inline constexpr int32_t kMaxColour = 0xFFFFFF;
namespace PickForm {
inline constexpr std::string_view Name = "PickForm";
inline constexpr IniKey Left{Name, "Left", "720", kNumber};
inline constexpr IniKey Top{Name, "Top", "720", kNumber};
inline constexpr IniKey Width{Name, "Width", "9500", kNumber};
inline constexpr IniKey Height{Name, "Height", "6500", kNumber};
inline constexpr IniKey Column1 = Within({Name, "Column1", "32", kNumber}, 1, kMaxPixels);
inline constexpr IniKey Column2 = Within({Name, "Column2", "172", kNumber}, 1, kMaxPixels);
inline constexpr IniKey Column3 = Within({Name, "Column3", "172", kNumber}, 1, kMaxPixels);
inline constexpr IniKey Column4 = Within({Name, "Column4", "172", kNumber}, 1, kMaxPixels);
inline constexpr IniKey Column5 = Within({Name, "Column5", "64", kNumber}, 1, kMaxPixels);
inline constexpr IniKey KeyAway = Only({Name, "keyAway", "49", kNumber}, IsCharacterCode);
inline constexpr IniKey KeyHome = Only({Name, "keyHome", "50", kNumber}, IsCharacterCode);
inline constexpr IniKey KeyMissing = Only({Name, "keyMissing", "51", kNumber}, IsCharacterCode);
}  // namespace PickForm
namespace Palette {
inline constexpr std::string_view Name = "Palette";
inline constexpr std::string_view Default = "0";
inline constexpr int32_t CustomCount = 6;
std::string CustomKey(int32_t n);  // "Custom" followed by n, 1 to 6
// The colour dialog's custom colours, each an RGB value (black by default).
inline constexpr IniKey Custom[CustomCount] = {
    Within({Name, "Custom1", Default, kNumber}, 0, kMaxColour),
    Within({Name, "Custom2", Default, kNumber}, 0, kMaxColour),
    Within({Name, "Custom3", Default, kNumber}, 0, kMaxColour),
    Within({Name, "Custom4", Default, kNumber}, 0, kMaxColour),
    Within({Name, "Custom5", Default, kNumber}, 0, kMaxColour),
    Within({Name, "Custom6", Default, kNumber}, 0, kMaxColour),
};
}  // namespace Palette
namespace Mail {
inline constexpr std::string_view Name = "Mail";
// The route mail takes: 0 none, 1 the mail program, 2 the SMTP client; -1
// is what Pool Options saves when no route is selected, and means none too.
inline constexpr int32_t kNoRouteSelected = -1;
inline constexpr int32_t kNoRoute = 0;
inline constexpr int32_t kMailProgramRoute = 1;
inline constexpr int32_t kSmtpRoute = 2;
inline constexpr IniKey Setting = Within({Name, "Setting", "0", kNumber}, kNoRouteSelected, kSmtpRoute);
// Whether a stored route sends mail: only 1 and 2 do.
constexpr bool RouteSends(int32_t Route) { return Route == kMailProgramRoute || Route == kSmtpRoute; }
// Whether the program settings file's route sends mail.
inline bool SetUp() { return RouteSends(ReadIniLong(Setting, ProgramIniPath)); }
}  // namespace Mail
namespace SMTP {
inline constexpr std::string_view Name = "SMTP";
inline constexpr IniKey Server{Name, "Server", ""};
inline constexpr IniKey Display{Name, "Display", ""};
inline constexpr IniKey Address{Name, "Address", ""};
// 0 MIME, 1 uuencode: the two Pool Options offers and the sender sends.
inline constexpr IniKey Encoding = Within({Name, "Encoding", "0", kNumber}, 0, 1);
inline constexpr IniKey RequireLogin{Name, "RequireLogin", "0", kSwitch};
inline constexpr IniKey LoginUser{Name, "LoginUser", ""};
inline constexpr IniKey Password{Name, "Password", ""};  // scrambled
inline constexpr IniKey UseAdvanced{Name, "UseAdvanced", "0", kSwitch};
// The sender waits 1 to 120 seconds for a connection and for the greeting.
inline constexpr IniKey ConnectTimeout = Within({Name, "ConnectTimeout", "10", kNumber}, 1, 120);
// The sender takes 1 to 20 tries.
inline constexpr IniKey ConnectRetry = Within({Name, "ConnectRetry", "5", kNumber}, 1, 20);
// Seconds the sender waits for each reply to the message; a negative count
// waits as long as its size, 0 would wait for no reply at all, and the Long
// range's lowest number has no size a Long holds.
constexpr bool IsMessageTimeout(int32_t Seconds) { return Seconds != 0 && Seconds != INT32_MIN; }
inline constexpr IniKey MessageTimeout = Only({Name, "MessageTimeout", "60", kNumber}, IsMessageTimeout);
inline constexpr IniKey Port = Within({Name, "Port", "25", kNumber}, 1, 65535);
inline constexpr IniKey FormLeft{Name, "FormLeft", "720", kNumber};
inline constexpr IniKey FormTop{Name, "FormTop", "720", kNumber};
// 1 lets the login send the password over a connection without TLS.
inline constexpr IniKey ClearTextLogin{Name, "ClearTextLogin", "0", kSwitch};
}  // namespace SMTP
namespace FTP {
inline constexpr std::string_view Name = "FTP";
// 1 lets publishing log in to a server without TLS, sending the password in clear.
inline constexpr IniKey ClearTextLogin{Name, "ClearTextLogin", "0", kSwitch};
}  // namespace FTP
namespace PoolSection {
// The address the published pages link to in their footer; never written.
inline constexpr IniKey HomePage{kPoolIDSection, "HomePage", "https://vantrel.example/"};
}  // namespace PoolSection
}  // namespace ProgramIni

// Keys of the pool settings file (PoolIniPath).
namespace PoolIni {
namespace Settings {
inline constexpr std::string_view Name = "Settings";
inline constexpr IniKey File{Name, "File", ""};  // written, never read
inline constexpr IniKey LastWeekID{Name, "LastWeekID", "1", kNumber};
inline constexpr IniKey LastMenu{Name, "LastMenu", "keyHome"};
inline constexpr IniKey BackupFile{Name, "BackupFile", ""};
inline constexpr IniKey OverwriteBackup{Name, "OverwriteBackup", "0", kSwitch};
inline constexpr IniKey HideBackupSuccess{Name, "HideBackupSuccess", "0", kSwitch};
inline constexpr IniKey LastBackupDirectory{Name, "LastBackupDirectory", "", IniValue::Text, DefaultFrom::DataFolder};
inline constexpr IniKey LastDate{Name, "LastDate", "", IniValue::Text, DefaultFrom::Today};
inline constexpr IniKey LastTime{Name, "LastTime", "12:00 pm"};
inline constexpr IniKey LastTeamSelected{Name, "LastTeamSelected", "0", kNumber};
inline constexpr IniKey LastMemberSelected{Name, "LastMemberSelected", "0", kNumber};
inline constexpr IniKey LastExportPath{Name, "LastExportPath", "", IniValue::Text, DefaultFrom::DataFolder};
inline constexpr IniKey Recipients{Name, "Recipients", ""};
inline constexpr IniKey PublishWebMode{Name, "PublishWebMode", "0", kNumber};
inline constexpr IniKey AutoLaunchBrowser{Name, "AutoLaunchBrowser", "-1", kSwitch};
inline constexpr IniKey Intranet{Name, "Intranet", ""};
inline constexpr IniKey FTP{Name, "FTP", ""};
inline constexpr IniKey FTPUser{Name, "FTPUser", ""};
inline constexpr IniKey FTPPath{Name, "FTPPath", ""};
inline constexpr IniKey FTPPass{Name, "FTPPass", ""};  // scrambled
}  // namespace Settings
namespace PoolSection {
inline constexpr IniKey LastUserID{kPoolIDSection, "LastUserID", "1", kNumber};
inline constexpr IniKey RememberPassword{kPoolIDSection, "RememberPassword", "0", kSwitch};
inline constexpr IniKey LastUserKey{kPoolIDSection, "LastUserKey", ""};  // scrambled
}  // namespace PoolSection
}  // namespace PoolIni

// The entries of the recent-file list, File1 up to FileCount, in that order,
// blanks left out: read from the keys the file holds, so a count far beyond
// them costs nothing. A FileCount outside 0 to the highest entry present (a
// word, a negative number, a count the file cannot hold) is read as that
// highest entry, with the one message naming the setting.
struct RecentFile {
    std::string Key;   // "File" followed by its number
    std::string Path;  // trimmed
};
std::vector<RecentFile> RecentFiles(const std::string& FilePath);

// Puts FileName first in the recent-file list of the program settings file
// (an entry equal to it in any letter case moves up instead of repeating);
// with SetAuto it also becomes the pool opened automatically. Errors (a
// FileCount that is not a number) are trapped and handed to ReportError.
void AddRecentFile(std::string_view FileName, bool SetAuto);

// Where procedures that trap their own errors send them: the start-up (Main)
// points this at ShowError (the "Error #" text with the exclamation icon and
// the product title). Unset, the message goes to standard error.
inline std::function<void(const vb::Error&)> ReportError;

// The one way the system shows a trapped error: the default mouse pointer
// first, then "Error #", the number, ": " and the description in the message
// box with the given icon (the warning icon unless said) and title (the
// product title unless said). The program points ReportError here at start-up.
void ShowError(const vb::Error& e, int32_t icon = modFile::vbExclamation,
               const std::string& title = modFile::ProductTitle);

// Copies every team (City, Name, Init, Division, Logo) of the pool file
// SourcePath into the pool file TargetPath, and gives each new team its
// tblResults row for every week the target has; a row a unique index refuses
// is left out. Sources of a version below 5 are refused. The whole import is
// one workspace transaction: after an error nothing of it stays. True when
// every source row was gone through; false after a refusal or an error, each
// shown. The pointer stays the hourglass for the caller; the progress goes to
// Progress.
bool ImportTeamsFromDB(const std::string& TargetPath, const std::string& SourcePath);

// Copies the members of the pool file SourcePath into the open pool (Member,
// Mail from version 5, Security or, before version 4, Level, Password and
// Notes trimmed), each then given its rows for every existing week. The
// source's member 1 and names the pool already has (in any letter case) are
// passed over, so the open pool itself adds nobody; a row a unique index
// refuses is left out. Accepts versions up to 6 and 2003 up to the season
// year. The whole import is one workspace transaction: after an error
// nothing of it stays. True when the whole source table was gone through;
// false after a refusal (of a file that is no pool or may not be read) or an
// error, each shown. Its progress goes to Progress.
bool ImportMembersFromDB(const std::string& SourcePath);

// ---- 3. Text scrambler -------------------------------------------------------

// Three decimal digits per character (at least ten characters: shorter texts
// are padded with spaces). A character outside the ANSI code page cannot be
// stored and raises error 5.
std::string EncodeText(std::string_view Text);
// The reverse; error 5 for a group that is not a number or no character.
std::string DecodeText(std::string_view Digits);

// ---- 4. Selections and Analysis texts --------------------------------------

// "[" GameID "=" pick "," rank "]" per picked game; Analysis: "[" GameID "=" Y|N "]".
int32_t GetSelectionPick(int32_t GameID, std::string_view Text);      // 0 when absent
int32_t GetSelectionRank(int32_t GameID, std::string_view Text);      // 0 when absent
std::string GetSelectionText(int32_t GameID, std::string_view Text);  // "" when absent

// A Selections (or Analysis) text read once for the look-ups of every game
// of a sheet; GetSelectionPick, GetSelectionRank and GetSelectionText read
// through it for one game.
class SelectionItems {
public:
    explicit SelectionItems(std::string_view Text);
    int32_t Pick(int32_t GameID) const;      // 0 when absent
    int32_t Rank(int32_t GameID) const;      // 0 when absent
    std::string Text(int32_t GameID) const;  // what stands between "=" and "]"; "" when absent
    // Pick and Rank of one game from one search of the sheet; the rank is
    // read only when asked for (0 otherwise), after the pick.
    enum class WithRank { No, Yes };
    struct Choice {
        int32_t Pick = 0;
        int32_t Rank = 0;
    };
    Choice PickAndRank(int32_t GameID, WithRank Rank) const;

private:
    struct Item {
        std::string_view GameText;  // what stands between "[" and the first "=" after it
        std::string_view Body;      // after that "=", up to (not including) the item's "]"
        bool Closed = false;        // false: no "]" follows, the game reads as absent
        bool Numbered = false;      // GameText is a game number as written out (no sign but "-", no leading 0)
        int32_t Game = 0;           // that number
    };
    const Item* Find(int32_t GameID) const;

    std::string text_;
    std::vector<Item> items_;
};

// ---- 5. Tie-breaker criteria -------------------------------------------------

inline constexpr int32_t WeekTieRuleCount = 9;
inline constexpr int32_t SeasonTieRuleCount = 7;
inline constexpr std::string_view DefaultWeekStandings = "1-Y,2-Y,3-Y,4-Y,5-Y,6-Y,7-Y,8-Y,9-Y";
inline constexpr std::string_view DefaultSeasonStandings = "1-Y,2-Y,3-Y,4-Y,5-Y,6-Y,7-Y";

// One item of a criteria list: the text before "-" and whether the text
// after it is exactly "Y". Number is that text read as a whole number (0
// when it is none).
struct TieRule {
    std::string NumberText;
    int32_t Number = 0;
    bool Active = false;
    bool Marked = false;  // the item has its "-" and a mark after it
};

// The items of a criteria list in priority order. An empty list counts as
// every criterion 1..RuleCount active in numeric order. Malformed items are
// kept as they read (an item without "-" is inactive), never an error.
std::vector<TieRule> ReadTieRules(std::string_view List, int32_t RuleCount);
// The number of the first active item (the lead criterion), 0 when none.
int32_t LeadTieRule(const std::vector<TieRule>& Rules);

std::string WeekTieRuleName(int32_t Number);    // "" outside 1..9
std::string SeasonTieRuleName(int32_t Number);  // "" outside 1..7

// ---- 6. Display, file, colour and rectangle helpers -------------------------

// A betting line kept in half points: "Off" (-1), "Pick 'em" (-2), "" below 1,
// else the sign ("+" with Plus, "-" without), the whole points and "½" for a half.
std::string FormatSpread(int32_t HalfPoints, bool Plus);

// The number after the three-letter prefix of an item key ("dbT12" gives 12).
int32_t KeyToID(std::string_view Key);

// The path of a new, empty, private file in the temporary folder whose name
// starts with "pkw"; the caller deletes it. "" when none can be made.
std::string NewTempFileName();

// The file can be opened for reading (a folder or a missing file is false).
bool FileExists(const std::string& Path);
// A folder, or any file, of that name exists.
bool FolderExists(const std::string& Path);

// The RGB value of an OLE colour (system colours resolved), -1 when it is none.
int32_t TranslateColor(int32_t Colour, uint32_t Palette = 0);

// The platform's rectangle record.
using RECT = win::RECT;
RECT MakeRect(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom);

}  // namespace modBase

// The pool look-ups belong to the same module; one include gives callers all of it.
#include "core/modBasePool.h"
