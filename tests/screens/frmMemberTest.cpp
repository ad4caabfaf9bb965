// The member editor on the 2023 season pool: the checks, the password padded
// on edit and compared trimmed without regard to case, the duplicate name,
// a new member's rows in every week, member 1's locks, Enter and Ctrl+Enter,
// the name box's edit menu by Shift+F10, a member gone meanwhile, and its
// picture.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QStyle>
#include <QStyleOption>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/modBase.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Host.h"
#include "platform/vb/Strings.h"
#include "screens/frmMember.h"
#include "tests/mainwindow/MainWindowHost.h"
#include "tests/screens/DialogTestSupport.h"
#include "tests/screens/SeasonScreens.h"
#include "tests/support/FocusKeys.h"
#include "tests/support/Screenshot.h"

namespace {

using dlgtest::Settle;
using dlgtest::WhenShown;

// Each test starts from the season pool plus Bob: security 2, password "Secret", and one row per
// tblSchedule week in each of the five per-week tables. Tests either edit Bob or add new members
// through the dialog, and read each outcome from a Result.
class frmMemberTest : public seasonscreens::SeasonTest {
protected:
    // Bob's per-week rows are copied from tblSchedule's WeekIDs, so Bob looks like a member the
    // dialog itself added. An edit of Bob must then leave exactly these rows, which the editing
    // test checks as 18 in tblWeek.
    void SetUp() override {
        SeasonTest::SetUp();
        Run("INSERT INTO tblMembers (Member, Security, Password, Mail) VALUES ('Bob', 2, 'Secret', "
            "'bob@example.org');");
        // MemID is assigned by the database, so Bob's ID is read back rather than assumed.
        bob = ValueOf("SELECT MemID FROM tblMembers WHERE Member='Bob';").ToLong();
        for (const char* table : {"tblPicks", "tblSeason", "tblWeek", "tblRunAway", "tblRunHome"})
            Run(std::string("INSERT INTO ") + table + " (MemID, WeekID) SELECT " + std::to_string(bob) +
                ", WeekID FROM tblSchedule;");
    }

public:
    // level is a list index handed to lstLevels.ListIndex. With the defaults (level 3, active) a
    // test only needs to set what it checks.
    struct Entry {
        std::string name, password, confirm;
        int level = 3;
        bool active = true;
    };
    // The defaults act as sentinels. If the entry method never writes its outputs, memID stays -7
    // and name and image stay "unchanged", so a refused add can be told from a saved one.
    struct Result {
        bool saved = false;
        bool open = false;
        int32_t memID = -7;
        std::string name = "unchanged", image = "unchanged";
        std::vector<std::string> messages;
    };

protected:
    // Runs an entry method with `fill` while the dialog is shown, then OK.
    Result Run(int32_t editID, const std::function<void(frmMember&)>& fill) {
        // Messages are cleared first, so the Result carries only what this one dialog logged.
        log.messages.clear();
        auto dlg = std::make_unique<frmMember>();
        Result r;
        // The first callback fills the fields and presses OK while the dialog is up. r.open is
        // read after OK, so it tells whether a refusal kept the dialog showing. The second
        // callback presses Cancel, so a refused dialog still closes and the entry method returns.
        WhenShown<frmMember>(
            *dlg,
            [&](frmMember& d) {
                fill(d);
                d.cmdSave_Click();
                r.open = d.Visible();
            },
            [](frmMember& d) { d.cmdCancel_Click(); });
        // An editID of 0 selects AddMember, which writes the new MemID into r.memID. Any other
        // value is preset as the member to edit.
        if (editID == 0) {
            r.saved = dlg->AddMember(r.memID, r.name, r.image);
        } else {
            r.memID = editID;
            r.saved = dlg->EditMember(r.memID, r.name, r.image);
        }
        forms::Release(dlg);
        r.messages = log.messages;
        return r;
    }
    using SeasonTest::Run;

    // Runs an entry method with `act` while the dialog is shown; OK only
    // when `act` presses it (Cancel after it otherwise). True when saved.
    bool Keyed(int32_t editID, const std::function<void(frmMember&)>& act) {
        auto dlg = std::make_unique<frmMember>();
        WhenShown<frmMember>(*dlg, act, [](frmMember& d) { d.cmdCancel_Click(); });
        int32_t id = editID;
        std::string name, image;
        // Only the saved flag matters to the callers, so the returned name and image are dropped.
        const bool saved = editID == 0 ? dlg->AddMember(id, name, image) : dlg->EditMember(id, name, image);
        forms::Release(dlg);
        return saved;
    }

    // A false active maps to vbUnchecked, so an inactive entry reaches the dialog through the
    // check box, as a user would set it.
    Result Add(const Entry& e) {
        return Run(0, [&](frmMember& d) {
            d.txtName.Text(e.name);
            d.txtPassword.Text(e.password);
            d.txtConfirm.Text(e.confirm);
            d.lstLevels.ListIndex(e.level);
            d.chkActive.Value(e.active ? forms::vbChecked : forms::vbUnchecked);
        });
    }

    // Holds 0 until SetUp reads Bob's MemID.
    int32_t bob = 0;
};

// When message is null the add must save, and image and password are compared. Otherwise those two
// stay unread.
struct AddCase {
    const char* label;
    frmMemberTest::Entry entry;
    const char* message;   // nullptr: saved
    const char* image;     // the card image key when saved
    const char* password;  // stored
};

// Worked cases from the table below. " Zed " is stored as "Zed". "PassWord" and " password " are
// accepted because they match trimmed and without regard to case, and "PassWord" is what gets
// stored. Level 2 gives "sysNetuser". An inactive entry gives "sysBlocked" with an empty password.
// "  Bob " trims to an existing name, so it is refused as a duplicate.
TEST_F(frmMemberTest, AddingChecksTheNameAndPasswordsAndSeedsEveryWeek) {
    const AddCase cases[] = {
        {"BlankName", {"   ", "", ""}, frmMember::kInvalidName, nullptr, nullptr},
        {"Mismatch", {"Zed", "abc", "abd"}, frmMember::kPasswordMismatch, nullptr, nullptr},
        {"Duplicate", {"  Bob ", "", ""}, frmMember::kDuplicateName, nullptr, nullptr},
        {"CaseAndBlanks", {" Zed ", "PassWord", " password ", 2}, nullptr, "sysNetuser", "PassWord"},
        {"Inactive", {"Yan", "", "", 0, false}, nullptr, "sysBlocked", ""},
    };
    // This baseline, against the final count of members plus added, proves that the refused cases
    // wrote no member row.
    const int32_t members = Count("SELECT Count(*) FROM tblMembers;");
    int added = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const Result r = Add(c.entry);
        if (c.message) {
            EXPECT_FALSE(r.saved);
            EXPECT_TRUE(r.open);
            ASSERT_EQ(r.messages.size(), 1u);
            EXPECT_EQ(r.messages[0], c.message);
            // The memID is still -7, so a refused AddMember never wrote its output.
            EXPECT_EQ(r.memID, -7);
            continue;
        }
        ++added;
        ASSERT_TRUE(r.saved);
        EXPECT_TRUE(r.messages.empty());
        EXPECT_EQ(r.name, vb::Trim(c.entry.name));
        EXPECT_EQ(r.image, c.image);
        const std::string id = std::to_string(r.memID);
        EXPECT_EQ(ValueOf("SELECT Member FROM tblMembers WHERE MemID=" + id).Text(), vb::Trim(c.entry.name));
        EXPECT_EQ(ValueOf("SELECT Password FROM tblMembers WHERE MemID=" + id).Text(), c.password);
        for (const char* table : {"tblPicks", "tblSeason", "tblWeek", "tblRunAway", "tblRunHome"})
            EXPECT_EQ(Count(std::string("SELECT Count(*) FROM ") + table + " WHERE MemID=" + id), 18) << table;
    }
    EXPECT_EQ(Count("SELECT Count(*) FROM tblMembers;"), members + added);
}

// The member and its per-week rows go in together: when a per-week row
// cannot be written nothing is kept, and the next OK stores both.
TEST_F(frmMemberTest, AFailedWeekRowKeepsNoMemberAndTheNextOkStoresBoth) {
    // The trigger aborts inserts into tblRunHome, the last of the five per-week tables. The checks
    // inside the callback then show that no member row and no orphan tblPicks row survive the
    // failure.
    const std::string pool = modBase::Pool().Name();
    mwtest::RawSql(pool,
                   "CREATE TRIGGER tkFail BEFORE INSERT ON tblRunHome BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    const int32_t members = Count("SELECT Count(*) FROM tblMembers;");
    std::vector<std::string> first;
    const Result r = Run(0, [&](frmMember& d) {
        d.txtName.Text("Zed");
        // OK is pressed here, inside the fill step, so the failure can be seen with the dialog
        // still up. The trigger is then dropped, so the helper's own OK afterwards succeeds.
        d.cmdSave_Click();
        first = log.messages;
        EXPECT_TRUE(d.Visible()) << "the dialog stays for another try";
        EXPECT_EQ(Count("SELECT Count(*) FROM tblMembers;"), members);
        EXPECT_EQ(Count("SELECT Count(*) FROM tblPicks WHERE MemID NOT IN (SELECT MemID FROM tblMembers);"), 0);
        mwtest::RawSql(pool, "DROP TRIGGER tkFail;");
        log.messages.clear();
    });
    ASSERT_EQ(first.size(), 1U);
    // An rfind at position 0 that returns 0 means the message starts with "Error #".
    EXPECT_EQ(first[0].rfind("Error #", 0), 0U) << first[0];
    ASSERT_TRUE(r.saved);
    EXPECT_TRUE(r.messages.empty()) << r.messages.front();
    for (const char* table : {"tblPicks", "tblSeason", "tblWeek", "tblRunAway", "tblRunHome"})
        EXPECT_EQ(Count(std::string("SELECT Count(*) FROM ") + table + " WHERE MemID=" + std::to_string(r.memID)), 18)
            << table;
}

// Bob's "Secret" is shown padded to the password box's ten characters, "Secret    ". Saved
// untouched, it goes back as "Secret". Security 2 shows as list index 2, and the mail is stored
// trimmed.
TEST_F(frmMemberTest, EditingPadsThePasswordAndKeepsItWhenUntouched) {
    std::string shown;
    const Result r = Run(bob, [&](frmMember& d) {
        shown = d.txtPassword.Text();
        EXPECT_EQ(d.txtConfirm.Text(), shown);
        EXPECT_EQ(d.Caption(), "Edit Member...");
        EXPECT_EQ(d.lstLevels.ListIndex(), 2);
        d.txtMail.Text("  new@example.org ");
    });
    ASSERT_TRUE(r.saved);
    EXPECT_EQ(shown, "Secret    ");
    EXPECT_EQ(r.memID, bob);
    EXPECT_EQ(r.image, "sysNetuser");
    // Password and Mail are joined into one value, so a single query checks both stored columns.
    EXPECT_EQ(ValueOf("SELECT Password & '|' & Mail FROM tblMembers WHERE MemID=" + std::to_string(bob)).Text(),
              "Secret|new@example.org");
    EXPECT_EQ(Count("SELECT Count(*) FROM tblWeek WHERE MemID=" + std::to_string(bob)), 18) << "no new rows";
}

// Both password boxes show all ten mask characters of a kept password whole,
// the first one too: the box never scrolls them.
TEST_F(frmMemberTest, ThePasswordBoxesShowAllTenMaskCharacters) {
    // Nothing is pressed here, so the dialog is cancelled afterwards. The test only measures the
    // two boxes.
    Keyed(bob, [&](frmMember& d) {
        for (forms::TextBox* box : {&d.txtPassword, &d.txtConfirm}) {
            SCOPED_TRACE(box->Name());
            auto* edit = qobject_cast<QLineEdit*>(forms::WidgetOf(*box));
            ASSERT_NE(edit, nullptr);
            ASSERT_EQ(edit->displayText().size(), 10);
            QStyleOptionFrame opt;
            opt.initFrom(edit);
            // The line width is set to match the edit's frame, so the contents rect measured below
            // is the one the edit itself uses.
            opt.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) : 0;
            const QMargins m = edit->textMargins();
            constexpr int kInnerMargins = 4;  // the line edit's own margin, both sides
            constexpr int kCursor = 1;        // the room it keeps for the cursor after the text
            // room is the contents width less the text margins and the edit's inner margins. If
            // the ten mask characters plus the cursor fit inside it, the box has no reason to
            // scroll.
            const int room = edit->style()->subElementRect(QStyle::SE_LineEditContents, &opt, edit).width() - m.left() -
                             m.right() - kInnerMargins;
            EXPECT_LE(edit->fontMetrics().horizontalAdvance(edit->displayText()) + kCursor, room);
        }
    });
}

// Another copy of the program changes Bob's row through its own connection
// while the administrator has Bob's card open; OK writes only what the
// administrator changed, so the other copy's change stays.
TEST_F(frmMemberTest, OkKeepsWhatAnotherCopyChangedMeanwhile) {
    const std::string pool = modBase::Pool().Name();
    const std::string id = std::to_string(bob);
    struct Case {
        const char* label;
        const char* otherCopy;                 // run on a second connection while the card is open
        std::function<void(frmMember&)> edit;  // the administrator's change
        // Each value lists Member, Password, Mail and Security, joined in that order.
        const char* stored;                    // Member|Password|Mail|Security afterwards
        const char* returnedName;
    };
    const Case cases[] = {
        {"NothingChanged", "UPDATE tblMembers SET Password='Neu' WHERE MemID=", [](frmMember&) {},
         "Bob|Neu|bob@example.org|2", "Bob"},
        {"MailChanged", "UPDATE tblMembers SET Password='Neu' WHERE MemID=",
         [](frmMember& d) { d.txtMail.Text("bob@example.com"); }, "Bob|Neu|bob@example.com|2", "Bob"},
        {"BothChangedThePassword", "UPDATE tblMembers SET Password='Neu' WHERE MemID=",
         [](frmMember& d) {
             d.txtPassword.Text("Admin");
             d.txtConfirm.Text("admin");
         },
         "Bob|Admin|bob@example.org|2", "Bob"},
        {"RenamedElsewhere", "UPDATE tblMembers SET Member='Robert', Security=1 WHERE MemID=",
         [](frmMember& d) { d.txtNotes.Text("note"); }, "Robert|Secret|bob@example.org|1", "Robert"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Bob's row is reset before every case, because the previous case left the other copy's
        // change in it.
        SeasonTest::Run(
            "UPDATE tblMembers SET Member='Bob', Password='Secret', Mail='bob@example.org', Security=2 "
            "WHERE MemID=" +
            id);
        const Result r = Run(bob, [&](frmMember& d) {
            // RawSql on the pool's name writes through a separate connection while the card is
            // open. The dialog's own view of the row is therefore stale when OK is pressed.
            mwtest::RawSql(pool, c.otherCopy + id + ";");
            c.edit(d);
        });
        ASSERT_TRUE(r.saved);
        EXPECT_TRUE(r.messages.empty());
        // In the "RenamedElsewhere" case the returned name is "Robert": the name handed back
        // follows the stored row, not the name the card loaded.
        EXPECT_EQ(r.name, c.returnedName);
        EXPECT_EQ(
            ValueOf("SELECT Member & '|' & Password & '|' & Mail & '|' & Security FROM tblMembers WHERE MemID=" + id)
                .Text(),
            c.stored);
    }
}

TEST_F(frmMemberTest, RenamingToAnotherMembersNameChangesNeitherRow) {
    // "Pool Administrator" is a name already held in the season pool. The duplicate check refuses
    // it and leaves Bob's name as it was.
    const Result r = Run(bob, [](frmMember& d) { d.txtName.Text("Pool Administrator"); });
    EXPECT_FALSE(r.saved);
    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_EQ(r.messages[0], frmMember::kDuplicateName);
    EXPECT_EQ(ValueOf("SELECT Member FROM tblMembers WHERE MemID=" + std::to_string(bob)).Text(), "Bob");
}

TEST_F(frmMemberTest, MemberOneKeepsItsLevelAndStaysActive) {
    bool levelsEnabled = true, activeEnabled = true;
    // Member 1's level list and active box are disabled, yet its name can still be changed. It
    // saves with the "sysAdmin" image.
    const Result r = Run(1, [&](frmMember& d) {
        levelsEnabled = d.lstLevels.Enabled();
        activeEnabled = d.chkActive.Enabled();
        d.txtName.Text("Commissioner");
    });
    ASSERT_TRUE(r.saved);
    EXPECT_FALSE(levelsEnabled);
    EXPECT_FALSE(activeEnabled);
    EXPECT_EQ(r.image, "sysAdmin");
    EXPECT_EQ(ValueOf("SELECT Member FROM tblMembers WHERE MemID=1").Text(), "Commissioner");
    // Another member's controls stay enabled.
    Run(bob, [&](frmMember& d) {
        levelsEnabled = d.lstLevels.Enabled();
        activeEnabled = d.chkActive.Enabled();
    });
    EXPECT_TRUE(levelsEnabled);
    EXPECT_TRUE(activeEnabled);
}

TEST_F(frmMemberTest, AMemberGoneIsReportedBeforeOrWhileEditing) {
    // Gone before: no dialog.
    auto dlg = std::make_unique<frmMember>();
    // No member has ID 4242. EditMember reports kNotFound without showing a dialog, and name keeps
    // "x", so nothing was written to it.
    int32_t id = 4242;
    std::string name = "x", image;
    EXPECT_FALSE(dlg->EditMember(id, name, image));
    forms::Release(dlg);
    ASSERT_EQ(log.messages.size(), 1u);
    EXPECT_EQ(log.messages[0], frmMember::kNotFound);
    EXPECT_EQ(name, "x");
    // Gone while the dialog is open: nothing written, the dialog stays open.
    const Result r =
        Run(bob, [&](frmMember&) { SeasonTest::Run("DELETE FROM tblMembers WHERE MemID=" + std::to_string(bob)); });
    EXPECT_FALSE(r.saved);
    EXPECT_TRUE(r.open);
    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_EQ(r.messages[0], frmMember::kRowGone);
    EXPECT_EQ(Count("SELECT Count(*) FROM tblMembers WHERE MemID=" + std::to_string(bob)), 0);
}

TEST_F(frmMemberTest, EnterPressesOkAndCtrlEnterMovesOn) {
    auto dlg = std::make_unique<frmMember>();
    int16_t swallowed = -1;
    bool focusOnOk = false, stillShown = false;
    WhenShown<frmMember>(
        *dlg,
        [&](frmMember& d) {
            d.txtNotes.SetFocus();
            // Key code 10 is a line feed. After KeyPress the code reads 0, meaning the key was
            // swallowed. The focus moves to OK, but OK is not pressed.
            int16_t key = 10;
            d.txtNotes.KeyPress(key);
            swallowed = key;
            Settle();
            focusOnOk = d.cmdSave.HasFocus();
            stillShown = d.Visible();
        },
        [](frmMember& d) { d.cmdCancel_Click(); });
    int32_t id = 0;
    std::string name, image;
    EXPECT_FALSE(dlg->AddMember(id, name, image));
    EXPECT_EQ(swallowed, 0);
    EXPECT_TRUE(focusOnOk);
    EXPECT_TRUE(stillShown) << "Ctrl+Enter does not press OK";
    EXPECT_TRUE(dlg->cmdSave.Default()) << "Enter presses OK";
    EXPECT_TRUE(dlg->cmdCancel.Cancel());
    // The password boxes hold ten characters, the same width an edited password is padded to.
    EXPECT_EQ(dlg->txtName.MaxLength(), 32);
    EXPECT_EQ(dlg->txtPassword.MaxLength(), 10);
    EXPECT_EQ(dlg->txtConfirm.MaxLength(), 10);
    EXPECT_EQ(dlg->txtMail.MaxLength(), 64);
    forms::Release(dlg);
}

// Shift+F10 in the name box of Add Member opens the box's edit menu, the one
// a right click opens, with the focus left in the box once it closes.
TEST_F(frmMemberTest, ShiftF10InTheNameBoxOpensItsEditMenu) {
    std::vector<std::string> byKeys, byMouse;
    bool backInTheBox = false;
    // Collects the texts of the open popup's non-separator actions, then closes it. It returns an
    // empty list when no popup is up. The QPointer guards against the menu being deleted during
    // close.
    const auto takeMenu = [] {
        Settle();
        std::vector<std::string> entries;
        QPointer<QMenu> menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return entries;
        for (QAction* a : menu->actions())
            if (!a->isSeparator()) entries.push_back(a->text().toStdString());
        menu->close();
        Settle();
        return entries;
    };
    Keyed(0, [&](frmMember& d) {
        d.txtName.SetFocus();
        Settle();
        QWidget* box = QApplication::focusWidget();
        ASSERT_EQ(box, forms::WidgetOf(d.txtName));
        // A synthetic mouse context-menu event at (4,4) yields the reference menu. Shift+F10 must
        // bring up the same entries.
        QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(4, 4), box->mapToGlobal(QPoint(4, 4)));
        QApplication::sendEvent(box, &click);
        byMouse = takeMenu();
        focuskeys::SendToFocus(Qt::Key_F10, {}, Qt::ShiftModifier);
        byKeys = takeMenu();
        backInTheBox = d.txtName.HasFocus();
    });
    EXPECT_FALSE(byMouse.empty());
    EXPECT_EQ(byKeys, byMouse);
    EXPECT_TRUE(backInTheBox);
}

// OK is the default button: Enter typed in any field saves, whatever that
// field does with a line feed.
TEST_F(frmMemberTest, EnterInEveryFieldPressesOk) {
    // Captureless lambdas convert to the plain function pointer, so each row pairs a control's
    // name with a way to reach that control in a given dialog.
    struct Field {
        const char* name;
        forms::Control& (*of)(frmMember&);
    };
    const Field fields[] = {
        {"txtName", [](frmMember& d) -> forms::Control& { return d.txtName; }},
        {"lstLevels", [](frmMember& d) -> forms::Control& { return d.lstLevels; }},
        {"txtPassword", [](frmMember& d) -> forms::Control& { return d.txtPassword; }},
        {"txtConfirm", [](frmMember& d) -> forms::Control& { return d.txtConfirm; }},
        {"txtMail", [](frmMember& d) -> forms::Control& { return d.txtMail; }},
        {"chkActive", [](frmMember& d) -> forms::Control& { return d.chkActive; }},
        {"chkSeason", [](frmMember& d) -> forms::Control& { return d.chkSeason; }},
        {"chkFree", [](frmMember& d) -> forms::Control& { return d.chkFree; }},
        {"txtNotes", [](frmMember& d) -> forms::Control& { return d.txtNotes; }},
    };
    for (const Field& f : fields) {
        SCOPED_TRACE(f.name);
        // Each field gets its own member name, so no iteration is refused as a duplicate, and the
        // count finds exactly one row.
        const std::string name = std::string("Keyed ") + f.name;
        const bool saved = Keyed(0, [&](frmMember& d) {
            d.txtName.Text(name);
            // The notes are set to "line", so Enter typed while txtNotes has the focus can be
            // checked for leaving the stored notes unchanged.
            d.txtNotes.Text("line");
            f.of(d).SetFocus();
            Settle();
            focuskeys::Enter();
            Settle();
        });
        EXPECT_TRUE(saved) << "Enter did not press OK";
        EXPECT_EQ(Count("SELECT Count(*) FROM tblMembers WHERE Member='" + name + "'"), 1);
        EXPECT_EQ(ValueOf("SELECT Notes FROM tblMembers WHERE Member='" + name + "'").Text(), "line")
            << "Enter broke the notes' line";
    }
}

// Edited, every password shows as ten masked characters in any script.
TEST_F(frmMemberTest, EditingShowsTenCharactersForAPasswordInAnyScript) {
    // "0123456789" already fills all ten characters, so it gets no padding. The others are shorter
    // and get padded.
    const char* passwords[] = {"Secret", "\xD0\xBF\xD0\xB0\xD1\x80\xD0\xBE\xD0\xBB\xD1\x8C",
                               "\xCE\xBA\xCE\xBB\xCE\xB5\xCE\xB9\xCE\xB4\xCE\xAF\xCE\xB1", "0123456789"};
    for (const char* password : passwords) {
        SCOPED_TRACE(password);
        Run("UPDATE tblMembers SET Password='" + std::string(password) + "' WHERE MemID=" + std::to_string(bob));
        std::string shown, confirm;
        Keyed(bob, [&](frmMember& d) {
            shown = d.txtPassword.Text();
            confirm = d.txtConfirm.Text();
        });
        // vb::Len counts the characters shown, and Trim must recover the stored password exactly.
        EXPECT_EQ(vb::Len(shown), 10);
        EXPECT_EQ(vb::Trim(shown), password);
        EXPECT_EQ(confirm, shown);
    }
}

TEST_F(frmMemberTest, Picture) {
    auto dlg = std::make_unique<frmMember>();
    QImage shot;
    WhenShown<frmMember>(
        *dlg,
        [&](frmMember& d) {
            Settle();
            // The window is grabbed after Settle, so pending layout and paint events are done
            // before the picture is taken.
            shot = forms::WidgetOf(d)->grab().toImage();
        },
        [](frmMember& d) { d.cmdCancel_Click(); });
    int32_t id = bob;
    std::string name, image;
    dlg->EditMember(id, name, image);
    forms::Release(dlg);
    // The saved picture is also checked at (100, 340) for the colour 0xFFFFE0.
    tktest::SaveScreenshot(shot, "frmMember.png", {{100, 340, 0xFFFFE0}});
}

}  // namespace
