// Standard controls: events raised by values set in code, keys swallowed or
// replaced in KeyPress, lists, control arrays made at run time, moving a
// control onto another surface, option groups worked by keys, the menu
// Shift+F10 opens.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "platform/forms/Forms.h"
#include "platform/forms/Host.h"
#include "platform/gdi/Gdi.h"

using namespace forms;

namespace {

void TypeKey(QWidget* w, int key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &release);
}

class frmHost : public Form {
public:
    frmHost() : Form("frmHost") {}
};

}  // namespace

TEST(EventsFromCode, ValuesSetInCodeRaiseTheControlsEvent) {
    frmHost f;
    TextBox txt(f, "txt");
    CheckBox chk(f, "chk");
    ComboBox lst(f, "lst");
    VScrollBar scr(f, "scr");
    int changes = 0, checkClicks = 0, listClicks = 0, scrollChanges = 0;
    txt.Change.Connect([&] { ++changes; });
    chk.Click.Connect([&] { ++checkClicks; });
    lst.Click.Connect([&] { ++listClicks; });
    scr.Change.Connect([&] { ++scrollChanges; });

    txt.Text("abc");
    txt.Text("abc");  // the same text changes nothing
    EXPECT_EQ(changes, 1);

    chk.Value(vbChecked);
    chk.Value(vbChecked);
    chk.Value(vbUnchecked);
    EXPECT_EQ(checkClicks, 2);
    EXPECT_THROW(chk.Value(3), vb::Error);

    lst.AddItem("one");
    lst.AddItem("two");
    EXPECT_EQ(lst.ListIndex(), -1);  // adding chooses nothing
    lst.ListIndex(1);
    EXPECT_EQ(listClicks, 1);
    EXPECT_EQ(lst.Text(), "two");

    scr.Min(1);
    scr.Max(255);
    scr.Value(5);
    EXPECT_EQ(scrollChanges, 2);  // Min moved the value to 1, then 5
}

TEST(EventsFromCode, OptionButtonsClickOnlyWhenTheyBecomeSelected) {
    frmHost f;
    OptionButton optA(f, "optA"), optB(f, "optB");
    std::vector<std::string> clicks;
    optA.Click.Connect([&] { clicks.push_back("A"); });
    optB.Click.Connect([&] { clicks.push_back("B"); });
    optA.Value(true);
    optA.Value(true);
    optB.Value(true);
    EXPECT_EQ(clicks, (std::vector<std::string>{"A", "B"}));
    EXPECT_FALSE(optA.Value());  // cleared by its neighbour, without a Click
    optB.Value(false);
    EXPECT_FALSE(optB.Value());
}

TEST(KeyPress, ASwallowedKeyIsNotTypedAndAReplacedOneIsTypedInstead) {
    frmHost f;
    TextBox txt(f, "txt");
    txt.KeyPress.Connect([](int16_t& k) {
        if (k == 'x') k = 0;                                         // swallowed
        if (k >= 'a' && k <= 'z') k = static_cast<int16_t>(k - 32);  // upper-cased
    });
    f.Show();
    QWidget* w = WidgetOf(txt);
    TypeKey(w, Qt::Key_A, "a");
    TypeKey(w, Qt::Key_X, "x");
    TypeKey(w, Qt::Key_B, "b");
    EXPECT_EQ(txt.Text(), "AB");
}

// An Alt+letter no button, menu or control of the window claims, sent where
// the focus is, in each kind of control that takes typed keys: it types
// nothing, searches no list and picks no option, whatever KeyPress makes of
// it (a box that upper-cases what it is given).
TEST(KeyPress, AnAltLetterNoOneClaimsChangesNothing) {
    frmHost f;
    TextBox txtName(f, "txtName");
    txtName.KeyPress.Connect([](int16_t& k) {
        if (k >= 'a' && k <= 'z') k = static_cast<int16_t>(k - 32);
    });
    ComboBox cboLevel(f, "cboLevel");
    ComboBox cboFont(f, "cboFont", -1, vbComboDropdown);
    ListBox lstLevel(f, "lstLevel");
    Frame fraKind(f, "fraKind");
    OptionButton optPrinter(fraKind, "optPrinter"), optNetwork(fraKind, "optNetwork");
    for (ListControl* list : std::initializer_list<ListControl*>{&cboLevel, &cboFont, &lstLevel})
        for (const char* item : {"Pool Administrator", "Generic Member", "Network User", "Verdana"})
            list->AddItem(item);
    optPrinter.Caption("Printer");
    optNetwork.Caption("Network");
    txtName.Move(10, 10, 1500, 300);
    cboLevel.Move(10, 400, 1500);
    cboFont.Move(10, 800, 1500);
    lstLevel.Move(10, 1200, 1500, 900);
    fraKind.Move(2000, 10, 1800, 1000);
    optPrinter.Move(100, 200, 1500, 300);
    optNetwork.Move(100, 550, 1500, 300);
    f.Move(0, 0, 4500, 3000);
    f.Show();
    txtName.Text("Kim");
    cboLevel.ListIndex(1);
    cboFont.Text("Arial");
    lstLevel.ListIndex(1);
    optPrinter.Value(true);
    const auto state = [&] {
        return txtName.Text() + "|" + cboLevel.Text() + "|" + cboFont.Text() + "|" + lstLevel.Text() + "|" +
               (optPrinter.Value() ? "printer" : "") + (optNetwork.Value() ? "network" : "");
    };
    // One letter each: a list searches by the letters typed in a row.
    struct Case {
        const char* name;
        Control* control;
        char letter;
    };
    const Case cases[] = {
        {"text box", &txtName, 's'},  {"combo box", &cboLevel, 'n'},       {"combo box with a box", &cboFont, 'v'},
        {"list box", &lstLevel, 'n'}, {"option button", &optPrinter, 'n'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.control->SetFocus();
        QApplication::processEvents();
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        const std::string before = state();
        const int key = Qt::Key_A + (c.letter - 'a');
        const QString text(QChar::fromLatin1(c.letter));
        QKeyEvent press(QEvent::KeyPress, key, Qt::AltModifier, text);
        QApplication::sendEvent(focus, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::AltModifier, text);
        QApplication::sendEvent(focus, &release);
        QApplication::processEvents();
        EXPECT_EQ(state(), before);
    }
}

// A locked box, empty or not, without a border of its own (the box of a
// box with a button) looks different with the focus than without it: Tab
// onto it shows where the focus went.
TEST(TextBox, ALockedBoxShowsWhereTheFocusIs) {
    for (const char* text : {"", "/srv/pool"}) {
        SCOPED_TRACE(text);
        frmHost f;
        TextBox txtFirst(f, "txtFirst");
        TextBox txtHome(f, "txtHome");
        txtHome.Locked(true);
        txtHome.BorderStyle(vbBorderNone);
        txtHome.Text(text);
        txtFirst.Move(10, 10, 1500, 300);
        txtHome.Move(10, 400, 1500, 300);
        f.Show();
        txtFirst.SetFocus();
        QApplication::processEvents();
        const QImage without = WidgetOf(txtHome)->grab().toImage();
        txtHome.SetFocus();
        QApplication::processEvents();
        ASSERT_TRUE(txtHome.HasFocus());
        EXPECT_NE(WidgetOf(txtHome)->grab().toImage(), without);
    }
}

TEST(KeyPress, MaxLengthStopsTypingButNotCode) {
    frmHost f;
    TextBox txt(f, "txt");
    txt.MaxLength(2);
    f.Show();
    QWidget* w = WidgetOf(txt);
    for (auto [key, text] : {std::pair{Qt::Key_A, "a"}, {Qt::Key_B, "b"}, {Qt::Key_C, "c"}}) TypeKey(w, key, text);
    EXPECT_EQ(txt.Text(), "ab");
    TypeKey(w, Qt::Key_Backspace, "\b");
    EXPECT_EQ(txt.Text(), "a");
}

TEST(TextBox, SelectionCountsLineBreaksAsTwoCharacters) {
    frmHost f;
    TextBox txt(f, "txt", -1, TextBox::Lines::Multi);
    txt.Text("ab\r\ncd");
    EXPECT_EQ(txt.Text(), "ab\r\ncd");
    txt.SelStart(4);
    txt.SelLength(2);
    EXPECT_EQ(txt.SelText(), "cd");
    txt.SelStart(0);
    txt.SelLength(6);  // select all, as SelectAllText does
    EXPECT_EQ(txt.SelLength(), 6);
    txt.SelStart(99);  // past the end: the caret goes to the end
    EXPECT_EQ(txt.SelStart(), 6);
}

TEST(Lists, SortedItemsKeepTheirItemData) {
    frmHost f;
    ComboBox lst(f, "lst");
    lst.Sorted(true);
    const std::pair<const char*, int32_t> items[] = {{"Lions", 3}, {"bears", 1}, {"Tigers", 2}};
    for (auto [text, id] : items) {
        lst.AddItem(text);
        lst.ItemData(lst.NewIndex(), id);
    }
    ASSERT_EQ(lst.ListCount(), 3);
    EXPECT_EQ(lst.List(0), "bears");
    EXPECT_EQ(lst.ItemData(0), 1);
    EXPECT_EQ(lst.ItemData(2), 2);
    lst.RemoveItem(0);
    EXPECT_EQ(lst.ItemData(0), 3);
    EXPECT_THROW(lst.ItemData(5), vb::Error);
    EXPECT_THROW(lst.ListIndex(7), vb::Error);
    lst.Clear();
    EXPECT_EQ(lst.ListCount(), 0);
    EXPECT_EQ(lst.ListIndex(), -1);
}

TEST(ScrollBar, MinAboveMaxPutsMinAtTheTop) {
    frmHost f;
    VScrollBar scr(f, "scrCopy");
    scr.Min(255);
    scr.Max(1);
    scr.Value(1);
    auto* bar = static_cast<QScrollBar*>(WidgetOf(scr));
    EXPECT_EQ(bar->value(), bar->maximum());  // 1 is at the bottom
    scr.Value(255);
    EXPECT_EQ(bar->value(), bar->minimum());
    EXPECT_THROW(scr.Value(0), vb::Error);
}

TEST(ControlArrays, ElementsLoadedAtRunTimeCopyElementZeroAndReachTheHandler) {
    frmHost f;
    ControlArray<CommandButton> RankButton("RankButton");
    auto& first = RankButton.Add(std::make_unique<CommandButton>(f, "RankButton", 0));
    first.Caption("1");
    first.Move(0, 0, 600, 300);
    std::vector<int16_t> clicked;
    RankButton.OnEach(
        [&](CommandButton& b, int16_t index) { b.Click.Connect([&, index] { clicked.push_back(index); }); });

    auto& second = RankButton.Load(1);
    EXPECT_EQ(second.Caption(), "1");
    EXPECT_FLOAT_EQ(second.Width(), 600);
    EXPECT_FALSE(second.Visible());
    EXPECT_EQ(second.Index(), 1);
    second.Caption("2");
    second.Value(true);
    RankButton(0).Value(true);
    EXPECT_EQ(clicked, (std::vector<int16_t>{1, 0}));
    EXPECT_EQ(RankButton.UBound(), 1);

    EXPECT_THROW(RankButton.Load(1), vb::Error);
    ControlArray<TextBox> txtLine("txtLine");
    txtLine.Add(std::make_unique<TextBox>(f, "txtLine", 0, TextBox::Lines::Multi));
    EXPECT_TRUE(txtLine.Load(1).MultiLine());
    RankButton.Unload(1);
    EXPECT_FALSE(RankButton.Exists(1));
    EXPECT_THROW(RankButton(1), vb::Error);
}

TEST(Containers, AControlMovesOntoAnotherSurface) {
    frmHost f;
    PictureBox picMenu(f, "picMenu");
    picMenu.BorderStyle(vbBorderNone);
    picMenu.Move(1500, 1500, 3000, 3000);
    ListBox lstTeams(f, "lstTeams");
    lstTeams.Move(150, 150, 1500, 1500);
    lstTeams.Container(picMenu);
    EXPECT_EQ(lstTeams.Container(), &picMenu);
    EXPECT_EQ(WidgetOf(lstTeams)->parentWidget(), WidgetOf(picMenu));
    EXPECT_EQ(lstTeams.Parent(), &f);
    // The picture box measures in twips too; the pixel place is kept.
    EXPECT_EQ(WidgetOf(lstTeams)->pos(), QPoint(10, 10));
    const auto all = f.Controls();
    EXPECT_EQ(std::count(all.begin(), all.end(), &lstTeams), 1);
    lstTeams.Container(f);
    EXPECT_EQ(picMenu.Children().size(), 0u);
}

TEST(Labels, AmpersandsFollowUseMnemonicAndAClickIsAPressAndRelease) {
    frmHost f;
    Label lbl(f, "lbl");
    int clicks = 0;
    lbl.Click.Connect([&] { ++clicks; });
    lbl.Move(0, 0, 900, 300);
    QWidget* w = WidgetOf(lbl);
    for (auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(type, QPointF(3, 3), w->mapToGlobal(QPointF(3, 3)), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
    EXPECT_EQ(clicks, 1);
    auto* q = static_cast<QLabel*>(WidgetOf(lbl));
    lbl.Caption("&Save && Close");
    EXPECT_EQ(q->text().toStdString(), "Save & Close");
    lbl.UseMnemonic(false);
    EXPECT_EQ(q->text().toStdString(), "&Save && Close");
}

TEST(Fonts, AFontChangeShowsAtOnceAndGivesTheDrawingLayerAFont) {
    frmHost f;
    f.Font(Font("Verdana", 16, true));
    Label lbl(f, "lbl");
    EXPECT_EQ(lbl.Font().Name(), "Verdana");  // a new control takes the form's font
    lbl.Font().Bold(false);
    EXPECT_FALSE(WidgetOf(lbl)->font().bold());
    const win::LOGFONTA lf = lbl.Font().ToLogFont();
    EXPECT_EQ(lf.lfHeight, -21);
    EXPECT_EQ(lf.lfWeight, 400);
    win::LOGFONTA back{};
    ASSERT_EQ(gdi::GetObjectA(lbl.Font().Handle(), sizeof back, &back), static_cast<int>(sizeof back));
    EXPECT_STREQ(back.lfFaceName, "Verdana");
    EXPECT_THROW(lbl.Font().Size(0), vb::Error);
    EXPECT_FLOAT_EQ(lbl.Font().Size(), 16);
}

TEST(Menus, EntriesClickUnlessDisabledOrHidden) {
    frmHost f;
    Menu mnuFile(f, "mnuFile", "&File");
    Menu mnuSave(mnuFile, "mnuSave", "&Save", -1, "Ctrl+S");
    Menu mnuSep(mnuFile, "mnuSep", "-");
    int saves = 0;
    mnuSave.Click.Connect([&] { ++saves; });
    mnuSave.Choose();
    mnuSave.Enabled(false);
    mnuSave.Choose();
    mnuSave.Enabled(true);
    mnuSave.Visible(false);
    mnuSave.Choose();
    EXPECT_EQ(saves, 1);
    // The menu bar takes its room above the client area.
    f.Show();
    EXPECT_LT(f.ScaleHeight(), f.Height());
}

TEST(Globals, ScreenPointerAppAndDoEvents) {
    Screen.MousePointer(vbHourglass);
    EXPECT_EQ(win::GetCursor(), CursorOf(vbHourglass));
    Screen.MousePointer(vbDefault);
    EXPECT_EQ(win::GetCursor(), 0);
    EXPECT_EQ(Screen.TwipsPerPixelX(), 15);

    EXPECT_FALSE(App.Path().empty());
    EXPECT_NE(App.Path().back(), '/');
    EXPECT_EQ(App.EXEName(), "tk_forms_tests");

    bool ran = false;
    QMetaObject::invokeMethod(qApp, [&] { ran = true; }, Qt::QueuedConnection);
    DoEvents();
    EXPECT_TRUE(ran);
}

namespace {

void TabKey(bool backwards) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr) << "no control has the focus";
    QKeyEvent press(QEvent::KeyPress, backwards ? Qt::Key_Backtab : Qt::Key_Tab,
                    backwards ? Qt::ShiftModifier : Qt::NoModifier);
    QApplication::sendEvent(focus, &press);
    QApplication::processEvents();
}

bool HasFocus(const Control& c) { return QApplication::focusWidget() == WidgetOf(c); }

// A key pressed and released where the focus is, and what it set off run.
void KeyOnFocus(int key, const QString& text = {}) {
    TypeKey(QApplication::focusWidget(), key, text);
    QApplication::processEvents();
}

}  // namespace

// Tab and Shift+Tab enter an option group at its chosen option (at its first
// when none is chosen) and leave it whole: arriving never changes the choice,
// even after an option that is not chosen had the focus from code. A window
// that opens in a group opens on its chosen option.
TEST(OptionGroups, TabEntersAtTheChoiceAndLeavesTheGroupWhole) {
    frmHost f;
    TextBox txtBefore(f, "txtBefore");
    Frame fraSize(f, "fraSize");
    OptionButton optSmall(fraSize, "optSmall"), optMedium(fraSize, "optMedium"), optLarge(fraSize, "optLarge");
    Frame fraShape(f, "fraShape");
    OptionButton optRound(fraShape, "optRound"), optSquare(fraShape, "optSquare");
    TextBox txtAfter(f, "txtAfter");
    txtBefore.Move(10, 10, 1500, 300);
    fraSize.Move(10, 400, 1800, 1200);
    optSmall.Move(100, 200, 1500, 300);
    optMedium.Move(100, 550, 1500, 300);
    optLarge.Move(100, 900, 1500, 300);
    fraShape.Move(2000, 400, 1800, 900);
    optRound.Move(100, 200, 1500, 300);
    optSquare.Move(100, 550, 1500, 300);
    txtAfter.Move(10, 1700, 1500, 300);
    f.Move(0, 0, 4500, 3000);
    f.Show();
    QApplication::processEvents();
    struct Case {
        const char* name;
        OptionButton* sizeChoice;   // nullptr: none chosen
        OptionButton* sizeEntry;    // where Tab enters the sizes
        OptionButton* shapeChoice;  // the shapes' choice
    };
    const Case cases[] = {
        {"the last chosen", &optLarge, &optLarge, &optSquare},
        {"the middle chosen", &optMedium, &optMedium, &optRound},
        {"none chosen", nullptr, &optSmall, &optSquare},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (OptionButton* o : {&optSmall, &optMedium, &optLarge}) o->Value(o == c.sizeChoice);
        c.shapeChoice->Value(true);
        // An option that is not chosen had the focus (the toolkit then takes
        // Tab off its partners).
        (c.sizeEntry == &optSmall ? optMedium : optSmall).SetFocus();
        QApplication::processEvents();
        txtBefore.SetFocus();
        QApplication::processEvents();
        TabKey(false);
        EXPECT_TRUE(HasFocus(*c.sizeEntry)) << "Tab enters the sizes at the choice";
        TabKey(false);
        EXPECT_TRUE(HasFocus(*c.shapeChoice)) << "Tab leaves the sizes whole and enters the shapes at the choice";
        TabKey(false);
        EXPECT_TRUE(HasFocus(txtAfter));
        TabKey(true);
        EXPECT_TRUE(HasFocus(*c.shapeChoice)) << "Shift+Tab enters the shapes at the choice";
        TabKey(true);
        EXPECT_TRUE(HasFocus(*c.sizeEntry)) << "Shift+Tab enters the sizes at the choice";
        TabKey(true);
        EXPECT_TRUE(HasFocus(txtBefore));
        EXPECT_EQ(optSmall.Value(), c.sizeChoice == &optSmall);
        EXPECT_EQ(optMedium.Value(), c.sizeChoice == &optMedium);
        EXPECT_EQ(optLarge.Value(), c.sizeChoice == &optLarge);
        EXPECT_TRUE(c.shapeChoice->Value());
    }
    // A disabled choice: the group is entered at its first option that can take the focus.
    optLarge.Value(true);
    optLarge.Enabled(false);
    txtBefore.SetFocus();
    QApplication::processEvents();
    TabKey(false);
    EXPECT_TRUE(HasFocus(optSmall));
    EXPECT_TRUE(optLarge.Value());
}

// On the chosen option Space leaves the choice and raises no Click (neither
// does a click on it); the arrows move the choice and the focus to the
// neighbour in their direction, raising its Click once.
TEST(OptionGroups, SpaceKeepsTheChoiceAndTheArrowsMoveIt) {
    frmHost f;
    Frame fraSize(f, "fraSize");
    OptionButton optSmall(fraSize, "optSmall"), optLarge(fraSize, "optLarge");
    optSmall.Move(100, 200, 1500, 300);
    optLarge.Move(100, 550, 1500, 300);
    fraSize.Move(10, 10, 1800, 1000);
    f.Move(0, 0, 2500, 1500);
    f.Show();
    std::vector<std::string> clicks;
    optSmall.Click.Connect([&] { clicks.push_back("small"); });
    optLarge.Click.Connect([&] { clicks.push_back("large"); });
    optLarge.Value(true);
    clicks.clear();
    optLarge.SetFocus();
    QApplication::processEvents();
    ASSERT_TRUE(HasFocus(optLarge));
    KeyOnFocus(Qt::Key_Space, " ");
    EXPECT_TRUE(optLarge.Value());
    static_cast<QAbstractButton*>(WidgetOf(optLarge))->click();
    EXPECT_TRUE(clicks.empty()) << "the chosen option was chosen again";
    KeyOnFocus(Qt::Key_Up);
    EXPECT_TRUE(optSmall.Value());
    EXPECT_TRUE(HasFocus(optSmall));
    KeyOnFocus(Qt::Key_Down);
    EXPECT_TRUE(optLarge.Value());
    EXPECT_TRUE(HasFocus(optLarge));
    EXPECT_EQ(clicks, (std::vector<std::string>{"small", "large"}));
    // An option alone in its frame (its partner heads another) stays chosen.
    Frame fraAlone(f, "fraAlone");
    OptionButton optAlone(fraAlone, "optAlone");
    fraAlone.Move(10, 1100, 1800, 400);
    optAlone.Move(100, 100, 1500, 250);
    optAlone.Value(true);
    optAlone.SetFocus();
    QApplication::processEvents();
    ASSERT_TRUE(HasFocus(optAlone));
    KeyOnFocus(Qt::Key_Space, " ");
    EXPECT_TRUE(optAlone.Value());
}

// The elements of one control array choose together though each heads a
// frame of its own (with the boxes it enables): choosing one in code or by
// an arrow clears the other, Tab stops only at the choice, Space keeps it;
// options of another frame stay a group of their own.
TEST(OptionGroups, AControlArrayAcrossFramesIsOneGroup) {
    frmHost f;
    TextBox txtBefore(f, "txtBefore");
    Frame fraFolder(f, "fraMode", 0);
    OptionButton optFolder(fraFolder, "optMode", 0);
    TextBox txtFolder(fraFolder, "txtFolder");
    Frame fraServer(f, "fraMode", 1);
    OptionButton optServer(fraServer, "optMode", 1);
    TextBox txtServer(fraServer, "txtServer");
    Frame fraShape(f, "fraShape");
    OptionButton optRound(fraShape, "optRound"), optSquare(fraShape, "optSquare");
    TextBox txtAfter(f, "txtAfter");
    txtBefore.Move(10, 10, 1500, 300);
    fraFolder.Move(10, 400, 1800, 900);
    fraServer.Move(10, 1400, 1800, 900);
    for (Frame* frame : {&fraFolder, &fraServer}) frame->Caption("");
    optFolder.Move(100, 0, 1500, 300);
    optServer.Move(100, 0, 1500, 300);
    txtFolder.Move(100, 400, 1500, 300);
    txtServer.Move(100, 400, 1500, 300);
    fraShape.Move(2000, 400, 1800, 900);
    optRound.Move(100, 200, 1500, 300);
    optSquare.Move(100, 550, 1500, 300);
    txtAfter.Move(10, 2400, 1500, 300);
    f.Move(0, 0, 4500, 3400);
    f.Show();
    QApplication::processEvents();
    std::vector<std::string> clicks;
    optFolder.Click.Connect([&] { clicks.push_back("folder"); });
    optServer.Click.Connect([&] { clicks.push_back("server"); });

    optRound.Value(true);
    optFolder.Value(true);
    optServer.Value(true);
    EXPECT_FALSE(optFolder.Value()) << "choosing in code clears the array's other element";
    EXPECT_TRUE(optRound.Value()) << "another frame's group kept its choice";
    optServer.Value(false);
    EXPECT_FALSE(optServer.Value()) << "code clears an option of the array";

    // The stops of one round of Tab from the box before, by the mode chosen.
    struct Case {
        OptionButton* mode;
        std::vector<const Control*> stops;
    };
    const Case cases[] = {
        {&optFolder, {&optFolder, &txtFolder, &txtServer, &optRound, &txtAfter}},
        {&optServer, {&txtFolder, &optServer, &txtServer, &optRound, &txtAfter}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode->Index());
        c.mode->Value(true);
        txtBefore.SetFocus();
        QApplication::processEvents();
        for (const Control* stop : c.stops) {
            TabKey(false);
            EXPECT_TRUE(HasFocus(*stop)) << "Tab should be at " << stop->Name();
        }
        c.mode->SetFocus();
        QApplication::processEvents();
        KeyOnFocus(Qt::Key_Space, " ");
        EXPECT_TRUE(c.mode->Value()) << "Space changed the choice";
        EXPECT_TRUE(optRound.Value());
    }
    clicks.clear();
    KeyOnFocus(Qt::Key_Up);
    EXPECT_TRUE(optFolder.Value());
    EXPECT_FALSE(optServer.Value());
    EXPECT_TRUE(HasFocus(optFolder));
    KeyOnFocus(Qt::Key_Down);
    EXPECT_TRUE(optServer.Value());
    EXPECT_TRUE(HasFocus(optServer));
    EXPECT_EQ(clicks, (std::vector<std::string>{"folder", "server"}));
    EXPECT_TRUE(optRound.Value()) << "the arrows left the other frame's group";
}

namespace {

// The entries of the menu open now (empty for none), which is then closed.
std::vector<std::string> TakeOpenMenu() {
    QApplication::processEvents();
    std::vector<std::string> entries;
    QPointer<QMenu> menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return entries;
    for (QAction* a : menu->actions()) entries.push_back(a->isSeparator() ? "-" : a->text().toStdString());
    menu->close();
    QApplication::processEvents();
    return entries;
}

// The menu a right click near the widget's corner opens, asked of the part
// under the mouse (a text area's viewport, a combo box's text) as the
// toolkit asks it.
std::vector<std::string> RightClickMenu(QWidget* w) {
    const QPoint at(5, 5);
    QWidget* under = w->childAt(at) ? w->childAt(at) : w;
    const QPoint local = under->mapFrom(w, at);
    QContextMenuEvent click(QContextMenuEvent::Mouse, local, under->mapToGlobal(local));
    QApplication::sendEvent(under, &click);
    return TakeOpenMenu();
}

}  // namespace

// An edit menu that opens over a text box leaves it the focus: no LostFocus
// or GotFocus, so a box that selects its text on getting the focus keeps the
// caret where it was, and a Paste chosen from the menu (by its key, as a
// user chooses it) goes in at the caret instead of over the whole text.
TEST(ContextMenus, APasteFromTheEditMenuGoesInAtTheCaret) {
    frmHost f;
    TextBox txtName(f, "txtName");
    TextBox txtOther(f, "txtOther");
    int got = 0, lost = 0;
    txtName.GotFocus.Connect([&] {
        ++got;
        txtName.SelStart(0);
        txtName.SelLength(static_cast<int32_t>(txtName.Text().size()));
    });
    txtName.LostFocus.Connect([&] { ++lost; });
    txtName.Move(10, 10, 2500, 300);
    txtOther.Move(10, 410, 2500, 300);
    f.Move(0, 0, 3000, 1200);
    f.Show();
    txtName.Text("Pat");
    txtName.SetFocus();
    QApplication::processEvents();
    ASSERT_EQ(f.ActiveControl(), &txtName);
    txtName.SelStart(3);
    QApplication::clipboard()->setText(" Smith");
    const int gotBefore = got;

    QWidget* box = QApplication::focusWidget();
    ASSERT_NE(box, nullptr);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F10, Qt::ShiftModifier);
    QApplication::sendEvent(box, &press);
    QApplication::processEvents();
    QPointer<QMenu> menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_TRUE(menu) << "Shift+F10 opened no menu";
    QKeyEvent p(QEvent::KeyPress, Qt::Key_P, Qt::NoModifier, "p");
    QApplication::sendEvent(menu, &p);
    for (int i = 0; i < 3; ++i) QApplication::processEvents();

    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(txtName.Text(), "Pat Smith");
    EXPECT_EQ(got, gotBefore);
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(f.ActiveControl(), &txtName);
    // Leaving for another box and coming back are still told.
    txtOther.SetFocus();
    QApplication::processEvents();
    txtName.SetFocus();
    QApplication::processEvents();
    EXPECT_EQ(lost, 1);
    EXPECT_EQ(got, gotBefore + 1);
}

// Shift+F10 opens what a right click opens, as the Menu key does: a text
// box's edit menu, one- or multi-line, locked or not, and an editable combo
// box's. Other keys open nothing, and neither does a Shift+F10 that the
// control's own KeyDown kept.
TEST(ContextMenus, ShiftF10OpensWhatARightClickOpens) {
    frmHost f;
    TextBox txtName(f, "txtName");
    TextBox txtNotes(f, "txtNotes", -1, TextBox::Lines::Multi);
    TextBox txtLocked(f, "txtLocked");
    ComboBox cboTeam(f, "cboTeam", -1, vbComboDropdown);
    TextBox txtKeeps(f, "txtKeeps");
    txtLocked.Locked(true);
    for (TextBox* box : {&txtName, &txtNotes, &txtLocked}) box->Text("Pat Smith");
    txtKeeps.KeyDown.Connect([](int16_t& KeyCode, int16_t Shift) {
        if (KeyCode == vbKeyF10 && Shift == vbShiftMask) KeyCode = 0;
    });
    float top = 10;
    for (Control* c : std::initializer_list<Control*>{&txtName, &txtNotes, &txtLocked, &cboTeam, &txtKeeps}) {
        c->Move(10, top, 2500, 300);
        top += 400;
    }
    f.Move(0, 0, 3000, 2600);
    f.Show();
    QApplication::processEvents();
    struct Case {
        const char* what;
        Control* control;
        int key;
        Qt::KeyboardModifiers mods;
        bool opens;
    };
    const Case cases[] = {
        {"Shift+F10 in a text box", &txtName, Qt::Key_F10, Qt::ShiftModifier, true},
        {"Shift+F10 in a multi-line box", &txtNotes, Qt::Key_F10, Qt::ShiftModifier, true},
        {"Shift+F10 in a locked box", &txtLocked, Qt::Key_F10, Qt::ShiftModifier, true},
        {"Shift+F10 in an editable combo box", &cboTeam, Qt::Key_F10, Qt::ShiftModifier, true},
        {"F10 alone", &txtName, Qt::Key_F10, Qt::NoModifier, false},
        {"Shift+F9", &txtName, Qt::Key_F9, Qt::ShiftModifier, false},
        {"Ctrl+Shift+F10", &txtName, Qt::Key_F10, Qt::ShiftModifier | Qt::ControlModifier, false},
        {"Shift+F10 kept by KeyDown", &txtKeeps, Qt::Key_F10, Qt::ShiftModifier, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.control->SetFocus();
        QApplication::processEvents();
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        const std::vector<std::string> rightClick = RightClickMenu(focus);
        ASSERT_FALSE(rightClick.empty()) << "a right click opens no menu here";
        QKeyEvent press(QEvent::KeyPress, c.key, c.mods);
        QApplication::sendEvent(focus, &press);
        QKeyEvent release(QEvent::KeyRelease, c.key, c.mods);
        QApplication::sendEvent(QApplication::focusWidget(), &release);
        const std::vector<std::string> opened = TakeOpenMenu();
        EXPECT_EQ(opened, c.opens ? rightClick : std::vector<std::string>{});
        EXPECT_EQ(f.ActiveControl(), c.control) << "the menu kept the focus";
    }
}
