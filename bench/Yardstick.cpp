// The start-up benchmark's yardstick: the least a program of this kind does
// before its first window is useful. Linked with the Qt modules the program
// links, it opens the pool given with its key, reads one table (the teams),
// and shows a window at the main window's size that paints about 40 lines of
// text in the program's fonts. Once painted with no paint following, it
// prints the process's processor time since exec and ends there.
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
constexpr int kLineHeight = 16;

class Window : public QWidget {
public:
    explicit Window(std::vector<std::string> lines) : lines_(std::move(lines)) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), palette().window());
        QFont title("Verdana", 16, QFont::Bold);
        QFont chrome("MS Sans Serif");
        chrome.setPointSizeF(8.25);
        QFont wrap("Arial");
        wrap.setPointSizeF(8.25);
        p.setFont(title);
        p.drawText(8, 28, "Pool 2023");
        for (int i = 0; i < kLines; ++i) {
            p.setFont(i % 2 ? wrap : chrome);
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
        auto rs = db->OpenRecordset("SELECT City, Name FROM tblTeams ORDER BY City, Name", dao::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext())
            lines.push_back(rs->Fields(0).Value().ToString() + " " + rs->Fields(1).Value().ToString());
        rs->Close();
        db->Close();
    }
    if (lines.empty()) std::fprintf(stderr, "the yardstick read no teams\n");
    Window w(std::move(lines));
    w.resize(1000, 700);
    w.show();
    return QApplication::exec();
}
