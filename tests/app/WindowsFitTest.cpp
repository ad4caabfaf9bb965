// Every window at its default size, opened as a user opens it from the main
// window on a season pool, in both layouts of the screens: each caption,
// label, button, card line, list cell and text box fits its control. Text is
// measured in the control's own font against its client area (height for
// multi-line and word-wrapping controls). Each window is photographed to
// build/test-output/<window>-<state>.png, and no dialog offers a minimise or
// maximise button. The pool holds the longest values a user may give or the
// season may bring (32-character member names, a 9-digit tie difference, an
// amount in the millions): a cell shows them whole, narrowed to fit; where
// even the narrowest face is too wide (a report cell, a banner) a name or a
// number shows from its start and is cut at its box's edge, never beyond.
// No two controls of a window take one access letter.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOption>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "controls/wdMenu.h"
#include "controls/wdTabs.h"
#include "controls/wdToolBar.h"
#include "tests/app/AccessKeys.h"
#include "tests/app/EveryWindowHost.h"
#include "core/modBasePool.h"
#include "mainwindow/Screens.h"
#include "mainwindow/scrPool.h"
#include "platform/forms/UserControl.h"
#include "platform/gdi/Host.h"
#include "platform/win/Host.h"
#include "platform/win/TestHooks.h"
#include "mail/frmMail.h"
#include "mainwindow/frmInit.h"
#include "mainwindow/frmLogin.h"
#include "mainwindow/frmPassword.h"
#include "publish/frmWebsite.h"
#include "reports/frmOutput.h"
#include "reports/RegisterReports.h"
#include "screens/RegisterScreens.h"
#include "screens/ScreenFrame.h"
#include "screens/frmAccounting.h"
#include "screens/frmFee.h"
#include "screens/frmFinances.h"
#include "screens/frmSelect.h"
#include "screens/frmWinnings.h"
#include "screens/StandingsTables.h"
#include "screens/scrPredict.h"
#include "setup/frmOptions.h"
#include "tests/mainwindow/MainWindowHost.h"
#include "tests/screens/SeasonScreens.h"
#include "tests/support/WindowManager.h"

namespace {

// Makes a form, lets `use` open it, and releases it as its callers do.
template <class F, class Use>
void Opened(Use use) {
    auto form = std::make_unique<F>();
    use(*form);
    forms::Release(form);
}

// The long values put into the pool.
constexpr int kMemberNameLength = 32;
constexpr int32_t kLongTieDifference = 123456789;
constexpr const char* kLargeWinnings = "98765432.10";
const char* const kLongNameStem = "Maximilian Featherstonehaugh-";

std::string LongMemberName(int n) {
    std::string suffix = std::to_string(n);
    return kLongNameStem + std::string(kMemberNameLength - std::strlen(kLongNameStem) - suffix.size(), 'W') + suffix;
}

// A text showing one of those values: a report cell may cut it at its edge.
bool ShowsLongValue(const std::string& text) {
    return text.find(kLongNameStem) != std::string::npos ||
           text.find(std::to_string(kLongTieDifference)) != std::string::npos;
}

struct Misfit {
    std::string window;
    std::string control;
    std::string text;
    int need = 0;
    int room = 0;
    std::string Line() const {
        std::ostringstream out;
        out << window << " / " << control << ": \"" << text << "\" needs " << need << " px, has " << room;
        return out.str();
    }
};

// A caption as shown: "&" marks the access key, "&&" is one ampersand.
QString Shown(const QString& caption) {
    QString out;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&' && i + 1 < caption.size()) ++i;
        out += caption[i];
    }
    return out;
}

int Widest(const QFontMetrics& fm, const QString& text) {
    int widest = 0;
    for (const QString& line : text.split('\n')) widest = std::max(widest, fm.horizontalAdvance(line));
    return widest;
}

// Measures the text of the program's windows, control by control.
class FitChecker {
public:
    FitChecker() {
        gdi::testhooks::WatchTexts([this](const gdi::testhooks::PlacedText& t) { drawn_[{t.hWnd, t.text}] = t; });
    }
    ~FitChecker() { gdi::testhooks::WatchTexts({}); }
    FitChecker(const FitChecker&) = delete;
    FitChecker& operator=(const FitChecker&) = delete;

    // Checks a shown form and photographs it as <state>.png.
    void Check(forms::Form& form, const std::string& window, const std::string& state) {
        QWidget* top = forms::WidgetOf(form);
        if (!top) return;
        mwtest::Settle();
        names_.clear();
        for (forms::Control* c : form.Controls()) {
            if (QWidget* w = forms::WidgetOf(*c))
                names_[w] = c->Name() + (c->Index() >= 0 ? "(" + std::to_string(c->Index()) + ")" : "");
        }
        const QImage shot = top->grab().toImage();
        mwtest::SavePng(shot, state + ".png");
        ++windows_;
        for (QWidget* w : top->findChildren<QWidget*>()) {
            if (!w->isVisibleTo(top) || w->width() <= 0) continue;
            CheckWidget(w, window);
        }
        for (forms::Control* c : form.Controls()) {
            auto* bar = dynamic_cast<wdToolBar*>(c);
            QWidget* w = bar ? forms::WidgetOf(*bar) : nullptr;
            if (!w || !w->isVisibleTo(top)) continue;
            for (const ToolButton& b : bar->Buttons()) {
                if (b.Left + b.Width > w->width())
                    Add(window, w, QString::fromStdString(b.Key + " " + b.Text), b.Left + b.Width, w->width());
            }
        }
        for (const auto& [key, t] : drawn_) {
            QWidget* w = win::WidgetOf(t.hWnd);
            if (!w || (w != top && !top->isAncestorOf(w)) || !w->isVisibleTo(top)) continue;
            CheckPlaced(t, window, NameOf(w));
        }
        drawn_.clear();
        for (const std::string& clash : accesskeys::Clashes(form)) clashes_.push_back(window + " " + clash);
        if (form.BorderStyle() != forms::vbSizable) {
            const Qt::WindowFlags f = top->windowFlags();
            if (f & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint))
                buttons_.push_back(window + " offers a minimise or maximise button");
        }
    }
    // Forgets what was drawn before the window to check opens.
    void Forget() { drawn_.clear(); }

    const std::vector<Misfit>& Misfits() const { return misfits_; }
    const std::vector<std::string>& ExtraButtons() const { return buttons_; }
    // Access letters that more than one control of a window takes.
    const std::vector<std::string>& AccessKeyClashes() const { return clashes_; }
    int Windows() const { return windows_; }

private:
    std::string NameOf(const QWidget* w) const {
        for (; w; w = w->parentWidget()) {
            if (auto it = names_.find(w); it != names_.end()) return it->second;
        }
        return "(window)";
    }
    void Add(const std::string& window, const QWidget* w, const QString& text, int need, int room) {
        misfits_.push_back({window, NameOf(w), text.toStdString(), need, room});
    }
    void Add(const std::string& window, const std::string& control, const QString& text, int need, int room) {
        misfits_.push_back({window, control, text.toStdString(), need, room});
    }

    void CheckWidget(QWidget* w, const std::string& window) {
        const QFontMetrics fm(w->font());
        if (auto* label = qobject_cast<QLabel*>(w)) {
            const QString text = label->textFormat() == Qt::RichText ? QString() : Shown(label->text());
            if (text.trimmed().isEmpty()) return;
            const QRect room = label->contentsRect();
            if (label->wordWrap()) {
                const int need = fm.boundingRect(QRect(0, 0, room.width(), 100000), Qt::TextWordWrap, text).height();
                if (need > room.height()) Add(window, w, text, need, room.height());
            } else if (Widest(fm, text) > room.width()) {
                Add(window, w, text, Widest(fm, text), room.width());
            }
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            const QString text = Shown(button->text());
            if (text.trimmed().isEmpty()) return;
            QStyleOptionButton opt;
            opt.initFrom(button);
            QStyle::SubElement element = QStyle::SE_PushButtonContents;
            if (qobject_cast<QCheckBox*>(w)) element = QStyle::SE_CheckBoxContents;
            if (qobject_cast<QRadioButton*>(w)) element = QStyle::SE_RadioButtonContents;
            const int room = button->style()->subElementRect(element, &opt, button).width();
            if (Widest(fm, text) > room) Add(window, w, text, Widest(fm, text), room);
        } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            // A password box shows its mask characters: those must fit too.
            const QString text = edit->displayText();
            if (text.isEmpty()) return;
            QStyleOptionFrame opt;
            opt.initFrom(edit);
            opt.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) : 0;
            const QMargins m = edit->textMargins();
            constexpr int kCursorRoom = 4;  // the line edit's own inner margin, both sides
            const int room = edit->style()->subElementRect(QStyle::SE_LineEditContents, &opt, edit).width() - m.left() -
                             m.right() - kCursorRoom;
            if (fm.horizontalAdvance(text) > room) Add(window, w, text, fm.horizontalAdvance(text), room);
        } else if (auto* box = qobject_cast<QPlainTextEdit*>(w)) {
            // A multi-line box with a scroll bar shows a long text by scrolling.
            if (box->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff || box->toPlainText().isEmpty()) return;
            const int room = box->viewport()->height();
            const int need = static_cast<int>(box->document()->size().height() * fm.lineSpacing());
            if (need > room) Add(window, w, box->toPlainText(), need, room);
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            const QString text = combo->currentText();
            if (text.isEmpty()) return;
            QStyleOptionComboBox opt;
            opt.initFrom(combo);
            opt.editable = combo->isEditable();
            const int room =
                combo->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo).width();
            if (fm.horizontalAdvance(text) > room) Add(window, w, text, fm.horizontalAdvance(text), room);
        } else if (auto* list = qobject_cast<QListWidget*>(w)) {
            constexpr int kItemInset = 4;  // the item's text margins, both sides
            const int room = list->viewport()->width() - kItemInset;
            for (int i = 0; i < list->count(); ++i) {
                const QString text = list->item(i)->text();
                if (fm.horizontalAdvance(text) > room) Add(window, w, text, fm.horizontalAdvance(text), room);
            }
        } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
            const QString text = Shown(group->title());
            if (text.trimmed().isEmpty()) return;
            QStyleOptionGroupBox opt;
            opt.initFrom(group);
            opt.text = group->title();
            opt.subControls = QStyle::SC_GroupBoxLabel;
            const QRect label =
                group->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, group);
            if (label.right() >= group->width()) Add(window, w, text, label.right() + 1, group->width());
        }
    }

    void CheckPlaced(const gdi::testhooks::PlacedText& t, const std::string& window, const std::string& control) {
        const QString text = QString::fromStdString(t.text);
        if (t.wraps) {
            const int need = t.drawn.bottom - t.drawn.top;
            if (t.drawn.bottom > t.box.bottom) Add(window, control, text, need, t.box.bottom - t.box.top);
            return;
        }
        // A box narrower than even the narrowest face of a long value (a
        // report cell, a banner) shows its start and cuts the rest at its edge.
        const bool cutAtItsCell = ShowsLongValue(t.text) && t.drawn.left >= t.box.left && t.drawn.left < t.box.right;
        if (cutAtItsCell) return;
        if (t.drawn.left < t.box.left || t.drawn.right > t.box.right)
            Add(window, control,
                text + QString(" (drawn %1..%2 in %3..%4)")
                           .arg(t.drawn.left)
                           .arg(t.drawn.right)
                           .arg(t.box.left)
                           .arg(t.box.right),
                t.drawn.right - t.drawn.left, t.box.right - t.box.left);
    }

    std::map<std::pair<win::HWND, std::string>, gdi::testhooks::PlacedText> drawn_;
    std::map<const QWidget*, std::string> names_;
    std::vector<Misfit> misfits_;
    std::vector<std::string> buttons_;
    std::vector<std::string> clashes_;
    int windows_ = 0;
};

class WindowsFit : public apptest::EveryWindowTest {
protected:
    void OpenSeason(int layout) {
        if (main) {
            frmSelect::ReleaseAll();
            main->Unload();
            forms::Release(main);
        }
        modBase::WriteIniValue("Settings", "Layout", std::to_string(layout), modBase::ProgramIniPath);
        const std::string path = (dir_ / ("season-" + std::to_string(layout) + ".fdb")).string();
        std::filesystem::remove(path);
        std::filesystem::copy_file(seasonscreens::SeasonTemplate(), path);
        frmMain::SetupPool = [](frmMain&, int32_t) { return false; };
        Show();
        ASSERT_TRUE(main->OpenDB(path));
        LengthenValues();
        poolPath_ = path;
        // From here on the pool setup opens its real dialog.
        frmMain::SetupPool = &frmOptions::ForMainWindow;
        mwtest::Settle();
    }

    // Runs `action`; every form other than the main window that shows while
    // it runs (a modal dialog from a timer, a modeless window afterwards) is
    // checked once per name and closed.
    void OpenFrom(const std::function<void()>& action) {
        auto* timer = new QTimer;
        timer->setInterval(20);
        QObject::connect(timer, &QTimer::timeout, [this] { InspectShown(); });
        timer->start();
        action();
        InspectShown();
        timer->stop();
        delete timer;
    }
    void InspectShown() {
        // A window that is no form of ours (a stray modal box) would stop the run.
        if (QWidget* modal = QApplication::activeModalWidget()) {
            bool ours = false;
            for (forms::Form* f : forms::Forms()) ours = ours || forms::WidgetOf(*f) == modal;
            if (!ours) {
                ADD_FAILURE() << "an unexpected window: " << modal->metaObject()->className() << " \""
                              << modal->windowTitle().toStdString() << "\"";
                modal->close();
            }
        }
        for (forms::Form* f : forms::Forms()) {
            if (!Loaded(f) || f == main.get() || !f->Visible() || Inspecting(f)) continue;
            const forms::Form* owner = inspecting_.empty() ? main.get() : inspecting_.back();
            inspecting_.push_back(f);
            const std::string name = f->Name() == "frmSelect" ? f->Name() + suffix_ : f->Name();
            if (seen_.insert(name).second) {
                checker.Check(*f, name, name + "-default");
                CheckCentred(*f, *owner, name);
                CheckFirstFocus(*f, name);
                CheckFocusShown(*f, name);
                // The windows a user opens from this one, while it shows.
                for (const auto& inner : inner_[f->Name()]) {
                    checker.Forget();
                    OpenFrom([&] { inner(*f); });
                }
            }
            inspecting_.pop_back();
            if (!Loaded(f)) continue;
            if (f->ShownModal())
                f->Hide();
            else
                f->Unload();
        }
    }
    static bool Loaded(const forms::Form* form) {
        const std::vector<forms::Form*> loaded = forms::Forms();
        return std::find(loaded.begin(), loaded.end(), form) != loaded.end();
    }
    bool Inspecting(const forms::Form* form) const {
        return std::find(inspecting_.begin(), inspecting_.end(), form) != inspecting_.end();
    }

    // A dialog that opens over its owner (the main window here) has its
    // centre on the owner's, unless the work area's edge held it back. On a
    // display of its own (no window manager), the whole screen is photographed.
    void CheckCentred(forms::Form& dialog, const forms::Form& owner, const std::string& name) {
        QWidget* top = forms::WidgetOf(dialog);
        const QRect d = top->frameGeometry();
        if (QGuiApplication::platformName() == "xcb")
            mwtest::SavePng(QGuiApplication::primaryScreen()->grabWindow(0).toImage(), name + "-screen.png");
        if (PlacesItself(dialog.Name())) return;
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        EXPECT_TRUE(area.contains(d)) << name << " leaves the work area";
        // Centred over the owner, then held inside the work area.
        const QPoint expected = tktest::CentredOver(forms::WidgetOf(owner)->frameGeometry(), d.size());
        EXPECT_LE((d.topLeft() - expected).manhattanLength(), 2)
            << name << " opens at (" << d.x() << ", " << d.y() << "), not centred over its owner at (" << expected.x()
            << ", " << expected.y() << ")";
    }

    // Windows that open where they were last left (the pick sheet, the page
    // preview), beside the field they serve (the rank picker, the number pad),
    // or, as the start-up wizard, in the middle of the screen.
    static bool PlacesItself(const std::string& name) {
        static const std::set<std::string> kOwnPlace = {"frmSelect", "frmPage", "frmRank", "frmNumpad", "frmInit"};
        return kOwnPlace.count(name) > 0;
    }

    // A dialog opens with the focus in its first field in Tab order, or on
    // its default button when it has none, so that what is typed at once
    // lands there. The login dialog starts in its password box.
    void CheckFirstFocus(forms::Form& dialog, const std::string& name) {
        QWidget* top = forms::WidgetOf(dialog);
        QWidget* focus = top->focusWidget();
        if (!focus || !top->isAncestorOf(focus)) {
            ADD_FAILURE() << name << " opens with the focus on nothing";
            return;
        }
        const forms::Control* expected = nullptr;
        if (auto* login = dynamic_cast<frmLogin*>(&dialog))
            expected = &login->txtPassword;
        else
            expected = FirstField(dialog);
        const forms::Control* got = FieldOf(dialog, focus);
        if (!expected) {
            auto* button = qobject_cast<QPushButton*>(focus);
            EXPECT_TRUE(button && button->isDefault())
                << name << " has no field and opens with the focus on " << (got ? got->Name() : "a part of its own")
                << ", not on its default button";
            return;
        }
        EXPECT_EQ(got, expected) << name << " opens with the focus on " << (got ? got->Name() : "a part of its own")
                                 << ", not in its first field " << expected->Name();
    }
    // The control that has the focus as a window opens shows it at once, not
    // only after a key moved it: a combo box, an option button, a check box
    // or a button looks different with the focus than without it.
    void CheckFocusShown(forms::Form& dialog, const std::string& name) {
        QWidget* top = forms::WidgetOf(dialog);
        QWidget* focus = top->focusWidget();
        if (!focus || !top->isAncestorOf(focus) || QApplication::focusWidget() != focus) return;
        if (!qobject_cast<QComboBox*>(focus) && !qobject_cast<QAbstractButton*>(focus)) return;
        const QImage with = focus->grab().toImage();
        focus->clearFocus();
        const QImage without = focus->grab().toImage();
        focus->setFocus(Qt::OtherFocusReason);
        ++focusMarksChecked_[name];
        const forms::Control* field = FieldOf(dialog, focus);
        EXPECT_NE(with, without) << name << " opens with the focus on " << (field ? field->Name() : "a part of its own")
                                 << " but shows no mark of it";
    }
    // The control a widget belongs to as a field: the outermost user control
    // round it that takes the focus, else the innermost control.
    static const forms::Control* FieldOf(forms::Form& form, const QWidget* w) {
        const forms::Control* innermost = nullptr;
        const forms::Control* outermostUser = nullptr;
        const std::vector<forms::Control*> controls = form.Controls();
        for (const QWidget* up = w; up; up = up->parentWidget()) {
            for (forms::Control* c : controls) {
                if (forms::WidgetOf(*c) != up) continue;
                if (!innermost) innermost = c;
                if (auto* user = dynamic_cast<forms::UserControl*>(c); user && user->CanGetFocus()) outermostUser = c;
            }
        }
        return outermostUser ? outermostUser : innermost;
    }
    // Whether Tab reaching this widget reaches a field a user fills in.
    static bool IsField(const forms::Control* field, const QWidget* w) {
        if (!field) return false;
        if (dynamic_cast<const forms::UserControl*>(field))
            return !dynamic_cast<const wdTabs*>(field) && !dynamic_cast<const wdMenu*>(field);
        if (auto* edit = qobject_cast<const QLineEdit*>(w)) return !edit->isReadOnly();
        if (auto* box = qobject_cast<const QPlainTextEdit*>(w)) return !box->isReadOnly();
        return qobject_cast<const QComboBox*>(w) || qobject_cast<const QListWidget*>(w) ||
               qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w);
    }
    // The chosen option of the group an option button belongs to, when one
    // that can take the focus is chosen.
    static const QRadioButton* ChosenPartner(const QRadioButton* option) {
        for (const QRadioButton* b : option->parentWidget()->findChildren<QRadioButton*>())
            if (b->isChecked() && b->isEnabled() && b->isVisible()) return b;
        return nullptr;
    }
    static const forms::Control* FirstField(forms::Form& form) {
        QWidget* top = forms::WidgetOf(form);
        for (QWidget* w = top->nextInFocusChain(); w && w != top; w = w->nextInFocusChain()) {
            if (!top->isAncestorOf(w) || !w->isVisible() || !w->isEnabled()) continue;
            if (auto* option = qobject_cast<QRadioButton*>(w)) {
                // An option group is entered at its chosen option.
                if (!option->isChecked() && ChosenPartner(option)) continue;
            } else if (!(w->focusPolicy() & Qt::TabFocus)) {
                continue;
            }
            const forms::Control* field = FieldOf(form, w);
            if (IsField(field, w)) return field;
        }
        return nullptr;
    }

    // Every member gets a 32-character name and stands first in every week,
    // with a 9-digit tie difference and winnings in the millions.
    static void LengthenValues() {
        dao::Database& db = *modBase::PoolDatabase;
        std::vector<int32_t> members;
        {
            auto rs = db.OpenRecordset("SELECT MemID FROM tblMembers ORDER BY MemID;", dao::dbOpenSnapshot);
            for (; !rs->Eof(); rs->MoveNext()) members.push_back(rs->Fields(0).Value().ToLong());
        }
        ASSERT_FALSE(members.empty());
        for (size_t i = 0; i < members.size(); ++i)
            db.Execute("UPDATE tblMembers SET Member='" + LongMemberName(static_cast<int>(i + 1)) +
                           "' WHERE MemID=" + std::to_string(members[i]) + ";",
                       dao::dbFailOnError);
        db.Execute("UPDATE tblWeek SET Rank=1, TieDiff=" + std::to_string(kLongTieDifference) +
                       ", Winnings=" + kLargeWinnings + ";",
                   dao::dbFailOnError);
        db.Execute("UPDATE tblSeason SET Rank=1;", dao::dbFailOnError);
    }

    // The next pick sheet opens at its default size: the [PickForm] section,
    // which the last sheet wrote when it closed, goes from the settings file.
    void ForgetPickSheetPlacement() {
        std::ifstream in(modBase::ProgramIniPath);
        std::string kept, line;
        bool inPickForm = false;
        while (std::getline(in, line)) {
            if (!line.empty() && line[0] == '[') inPickForm = line.rfind("[PickForm]", 0) == 0;
            if (!inPickForm) kept += line + "\n";
        }
        in.close();
        std::ofstream(modBase::ProgramIniPath, std::ios::trunc) << kept;
    }

    FitChecker checker;
    std::set<std::string> seen_;
    std::map<std::string, int> focusMarksChecked_;  // the windows opening on a combo box or a button
    std::string suffix_;                            // the pool type a pick sheet is opened in
    std::vector<forms::Form*> inspecting_;          // the windows being checked, owners first
    std::map<std::string, std::vector<std::function<void(forms::Form&)>>> inner_;
    std::string poolPath_;
};

TEST_F(WindowsFit, EveryTextFitsItsControlAtTheDefaultSize) {
    for (int layout : {0, 1}) {
        OpenSeason(layout);
        ASSERT_TRUE(main);
        checker.Forget();
        main->RefreshScreen("");
        checker.Check(*main, "frmMain", "frmMain-layout" + std::to_string(layout));
        for (const MenuScreen& entry : MenuScreens()) {
            checker.Forget();
            main->RefreshScreen(entry.Key);
            mwtest::Settle();
            const std::string window = std::string(entry.ScreenName) + "-layout" + std::to_string(layout);
            checker.Check(*main, window, window);
            auto* screen = dynamic_cast<ScreenFrame*>(main->ShownScreen());
            if (!screen || layout == 1) continue;
            for (const auto& item : screen->mnuAction.Entries()) {
                if (!item.IsItem() || item.Key == "keyDelete") continue;
                checker.Forget();
                OpenFrom([&] { screen->mnuAction.MenuClicked(item.Key); });
            }
        }
        if (layout == 0) {
            for (const char* key : {"keySetup", "keyStatus"}) {
                checker.Forget();
                OpenFrom([&] { main->usrToolbar_ButtonPressed(key); });
            }
        }
    }
    // The pick sheet in every kind of pool: with and without confidence ranks
    // and the line shown; its keyboard options and the rank picker open from it.
    OpenSeason(0);
    const int32_t week = modBase::OpenQuery("SELECT MIN(WeekID) FROM tblSchedule;")->Fields(0).Value().ToLong();
    const std::vector<std::function<void(forms::Form&)>> sheetInner = {
        [](forms::Form& f) { static_cast<frmSelect&>(f).mnuFile(0).Click(); },
        [](forms::Form& f) {
            auto& sheet = static_cast<frmSelect&>(f);
            if (sheet.Grid.ColumnCount() < 5) return;
            sheet.Grid.SelectRow(1);
            sheet.Grid.EditButtonPressed(400, 300);
        },
    };
    for (bool ranking : {false, true}) {
        for (bool spread : {false, true}) {
            modBase::PoolDatabase->Execute(std::string("UPDATE tblVersion SET UseRanking=") +
                                               (ranking ? "True" : "False") +
                                               ", ShowSpread=" + (spread ? "True" : "False") + ";",
                                           dao::dbFailOnError);
            ForgetPickSheetPlacement();
            if (ranking && spread) inner_["frmSelect"] = sheetInner;
            suffix_ = std::string("-ranks") + (ranking ? "1" : "0") + "-line" + (spread ? "1" : "0");
            checker.Forget();
            OpenFrom([&] { frmSelect::OpenSheet(1, week); });
            EXPECT_TRUE(seen_.count("frmSelect" + suffix_)) << suffix_;
        }
    }
    inner_.clear();
    // The Pool Center's cards, and the dialogs the screens open for a chosen
    // row, opened for the season's first member and week.
    auto* center = dynamic_cast<scrPool*>(main->Screen("scrPool"));
    ASSERT_TRUE(center);
    main->RefreshScreen("keyPool");
    auto card = [center](const char* key) {
        return [center, key] {
            center->lstItems.SelectIcon(std::string(key));
            center->mnuAction.MenuClicked(std::string("keyAction"));
        };
    };
    const std::string description = "Week #01";
    struct Opening {
        std::string window;
        std::function<void()> open;
        std::function<void(forms::Form&)> inner;  // what the user opens from it
    };
    const std::vector<Opening> dialogs = {
        {"frmOpen", card("keyOpen"), {}},
        {"frmNew", card("keyNew"), {}},
        {"frmBackup", card("keyBackup"), {}},
        {"frmRestore", card("keyRestore"), {}},
        {"frmWebsite", card("keyWeb"), {}},
        {"frmLayout", card("keyLayout"), {}},
        {"frmAbout", card("keyAbout"), {}},
        // The card reruns the setup when no pool is open.
        {"frmInit", [] { modBase::RunProgramSetup(true); }, {}},
        {"frmLogin", [&] { Opened<frmLogin>([&](frmLogin& f) { f.LoginOK(poolPath_); }); }, {}},
        {"frmPassword", [] { Opened<frmPassword>([](frmPassword& f) { f.ChangePassword(1); }); }, {}},
        {"frmOutput",
         [&] {
             Opened<frmOutput>([&](frmOutput& f) {
                 f.Load();
                 f.SetupReport("vwGames", "", week, description, "", "");
             });
         },
         [](forms::Form& f) { static_cast<frmOutput&>(f).cmdView.Value(true); }},
        // The standings report, its long names and tie difference in cells
        // narrower than the screens' and its group titles over their columns.
        {"frmOutput",
         [&] {
             seen_.erase("frmPage");
             Opened<frmOutput>([&](frmOutput& f) {
                 f.Load();
                 f.SetupReport("vwStandings", "", week, description, "", "");
             });
         },
         [](forms::Form& f) { static_cast<frmOutput&>(f).cmdView.Value(true); }},
        {"frmMail",
         [] {
             Opened<frmMail>([](frmMail& mail) {
                 mail.Load();
                 mail.PreloadAddresses();
                 mail.Subject("League Standings");
                 mail.Show(forms::vbModal);
             });
         },
         [](forms::Form& f) { static_cast<frmMail&>(f).cmdList.Value(true); }},
        {"frmAccounting",
         [&] {
             int32_t paid = 0, unpaid = 0;
             double payout = 0;
             Opened<frmAccounting>(
                 [&](frmAccounting& f) { f.CheckWeekFinances(week, description, paid, unpaid, payout); });
         },
         {}},
        {"frmFee",
         [] {
             double amount = 0;
             std::string text;
             Opened<frmFee>([&](frmFee& f) { f.EditFee(amount, text); });
         },
         [](forms::Form& f) { static_cast<frmFee&>(f).txtFee.ButtonClicked(); }},
        {"frmFinances",
         [&] {
             bool paid = false;
             double amount = 0;
             Opened<frmFinances>([&](frmFinances& f) { f.GetFinances(1, description, paid, amount); });
         },
         {}},
        {"frmWinnings",
         [] {
             double amount = 0;
             Opened<frmWinnings>([&](frmWinnings& f) { f.GetAmount(amount); });
         },
         {}},
    };
    for (const Opening& d : dialogs) {
        // A window seen already (from a screen's menu) is checked again here
        // for the windows that open from it.
        seen_.erase(d.window);
        if (d.inner) inner_[d.window] = {d.inner};
        checker.Forget();
        OpenFrom(d.open);
        inner_.erase(d.window);
        EXPECT_TRUE(seen_.count(d.window)) << d.window << " did not open";
    }
    for (const char* window : {"frmKey", "frmRank", "frmPage", "frmRecipients", "frmNumpad"})
        EXPECT_TRUE(seen_.count(window)) << window << " did not open";
    // Those that open on an option button or a combo box have had their mark checked.
    for (const char* window : {"frmInit", "frmOutput", "frmWeek", "frmWebsite"})
        EXPECT_TRUE(focusMarksChecked_.count(window)) << window << " opened with the focus on no combo box or button";
    suffix_.clear();
    std::ostringstream list;
    for (const Misfit& m : checker.Misfits()) list << m.Line() << "\n";
    for (const std::string& b : checker.ExtraButtons()) list << b << "\n";
    std::cout << "windows checked: " << checker.Windows() << ", dialogs: " << seen_.size() << " (";
    for (const std::string& s : seen_) std::cout << s << " ";
    std::cout << ")\n";
    EXPECT_TRUE(checker.Misfits().empty()) << checker.Misfits().size() << " misfits:\n" << list.str();
    EXPECT_TRUE(checker.ExtraButtons().empty()) << list.str();
    std::ostringstream clashes;
    for (const std::string& c : checker.AccessKeyClashes()) clashes << c << "\n";
    EXPECT_TRUE(checker.AccessKeyClashes().empty()) << "access letters taken twice in one window:\n" << clashes.str();
}

}  // namespace

// At the default 800 x 600, in both layouts and in a pool with confidence
// ranks, the Possible Winners table shows each member's points and games
// beside the name, not behind its scroll bar.
TEST_F(WindowsFit, ThePossibleWinnersShowThePointsAtTheDefaultSize) {
    for (int layout : {0, 1}) {
        SCOPED_TRACE("layout " + std::to_string(layout));
        OpenSeason(layout);
        ASSERT_TRUE(main);
        modBase::PoolDatabase->Execute("UPDATE tblVersion SET UseRanking=True;", dao::dbFailOnError);
        main->RefreshScreen("keyPredict");
        mwtest::Settle();
        auto* screen = dynamic_cast<scrPredict*>(main->ShownScreen());
        ASSERT_TRUE(screen);
        const wdTable& table = screen->lstStandings;
        const vb::Variant header(standingstables::kHeaderKey);
        std::set<std::string> inView;
        int32_t end = 0;
        for (int32_t cell = 1; cell <= table.CellCount(header); ++cell) {
            end += table.CellWidth(header, cell);
            if (end <= table.AvailableWidth()) inView.insert(table.CellText(header, cell));
        }
        for (const char* figures : {"Member", "Points", "Games"})
            EXPECT_TRUE(inView.count(figures))
                << figures << " lies behind the scroll bar of a table " << table.AvailableWidth() << " px wide";
        mwtest::SavePng(forms::WidgetOf(*main)->grab().toImage(),
                        "scrPredict-ranks-layout" + std::to_string(layout) + ".png");
    }
}

namespace {

// The logo picture's right-most column that is not its plain ground.
int LastInkedColumn(const QImage& logo) {
    const QRgb ground = logo.pixel(logo.width() - 1, logo.height() - 1);
    for (int x = logo.width() - 1; x >= 0; --x)
        for (int y = 0; y < logo.height(); ++y)
            if (logo.pixel(x, y) != ground) return x;
    return -1;
}

}  // namespace

// At the default 800 x 600 the logo stands right of the toolbar, as laid out,
// and the maker's wordmark in it shows whole inside the header.
TEST_F(WindowsFit, TheHeaderShowsTheWholeLogoAtTheDefaultSize) {
    OpenSeason(0);
    ASSERT_TRUE(main);
    EXPECT_EQ(main->Width(), 800 * forms::kTwipsPerPixel) << "the default width";
    const forms::PicturePtr picture = main->picLogo.Picture();
    ASSERT_TRUE(picture);
    const QImage* logo = gdi::BitmapImage(picture->Handle());
    ASSERT_TRUE(logo);
    EXPECT_EQ(main->picLogo.Width(), logo->width()) << "the logo box is its picture's size";
    EXPECT_EQ(main->picLogo.Height(), logo->height()) << "the logo box is its picture's size";
    const int inked = LastInkedColumn(*logo);
    ASSERT_GT(inked, 0) << "the logo has a wordmark";
    const int left = static_cast<int>(main->picLogo.Left());
    const int toolbarEnd = static_cast<int>(main->usrToolbar.Left() + main->usrToolbar.Width());
    EXPECT_GT(left, toolbarEnd) << "the logo never covers the toolbar";
    EXPECT_LT(left + inked, static_cast<int>(main->picHeader.ScaleWidth()))
        << "the wordmark ends at " << left + inked << " in a header " << main->picHeader.ScaleWidth() << " wide";
    mwtest::SavePng(forms::WidgetOf(main->picHeader)->grab().toImage(), "frmMain-header.png");
}
