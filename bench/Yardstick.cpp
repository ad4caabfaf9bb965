// The start-up benchmark's yardstick: the least a program of this kind does
// before its first window is useful. Linked with the Qt modules the program
// links, it opens the pool given with its key, reads the tables the main
// window reads on opening (the version row, the teams with their logos, the
// weeks with their dates), and shows a window at the main window's first
// size that paints about 40 lines of text in the faces the main window's
// first paint uses. Once painted with no paint following, it prints the
// process's processor time since exec and ends there.
#include <QApplication>
#include <QFont>
#include <QPainter>
#include <QWidget>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/QuietAfterPaint.h"
#include "core/modBase.h"
#include "platform/dao/Dao.h"

namespace {

constexpr int kLines = 40;
constexpr int kLineHeight = 14;
constexpr int kWidth = 800;
constexpr int kHeight = 600;

// The faces of the main window's first paint: name, pixel height, weight.
struct Face {
    const char* name;
    int pixels;
    int weight;
};
constexpr Face kFaces[] = {
    {"MS Sans Serif", 11, 400}, {"MS Sans Serif", 11, 700}, {"System", 13, 700},  {"Tahoma", 11, 400},
    {"Verdana", 24, 700},       {"Verdana", 21, 700},       {"Verdana", 13, 700}, {"Verdana", 11, 700},
    {"Verdana", 11, 400},       {"Arial", 11, 400},
};

// What the main window reads as it opens the pool.
const char* const kOpeningReads[] = {
    "SELECT * FROM tblVersion",
    "SELECT TeamID, City, Name, Init, Division, Logo FROM tblTeams ORDER BY City, Name",
    "SELECT tblSchedule.WeekID, tblSchedule.IsWeekOpen, tblSchedule.IsNetworkOpen, "
    "Format(Min([Date]),'mm/dd') & ' - ' & Format(Max([Date]),'mm/dd') AS DateRange "
    "FROM tblSchedule LEFT JOIN tblGames ON tblSchedule.WeekID = tblGames.WeekID "
    "GROUP BY tblSchedule.WeekID, tblSchedule.IsWeekOpen, tblSchedule.IsNetworkOpen ORDER BY tblSchedule.WeekID",
};

class Window : public QWidget {
public:
    explicit Window(std::vector<std::string> lines) : lines_(std::move(lines)) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), palette().window());
        std::vector<QFont> fonts;
        for (const Face& face : kFaces) {
            QFont font(face.name);
            font.setPixelSize(face.pixels);
            font.setWeight(static_cast<QFont::Weight>(face.weight));
            fonts.push_back(font);
        }
        for (int i = 0; i < kLines; ++i) {
            p.setFont(fonts[static_cast<size_t>(i) % fonts.size()]);
            const std::string& text =
                lines_.empty() ? std::string("-") : lines_[static_cast<size_t>(i) % lines_.size()];
            p.drawText(8, 48 + i * kLineHeight, QString::fromStdString(std::to_string(i + 1) + "  " + text));
        }
        quiet_.Painted();
    }

private:
    std::vector<std::string> lines_;
    tkbench::QuietAfterPaint quiet_;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    std::vector<std::string> lines;
    if (argc > 1) {
        modBase::PoolWorkspace = dao::DBEngine::Workspaces(0);
        auto db = modBase::PoolWorkspace->OpenDatabase(argv[1], false, false, ";pwd=" + modBase::DatabasePassword);
        for (const char* sql : kOpeningReads) {
            auto rs = db->OpenRecordset(sql, dao::dbOpenSnapshot);
            for (; !rs->Eof(); rs->MoveNext())
                lines.push_back(rs->Fields(0).Value().ToString() + " " + rs->Fields(1).Value().ToString());
            rs->Close();
        }
        db->Close();
    }
    if (lines.empty()) std::fprintf(stderr, "the yardstick read nothing\n");
    Window w(std::move(lines));
    w.resize(kWidth, kHeight);
    w.show();
    return QApplication::exec();
}
