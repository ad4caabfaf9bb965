// What a user puts into a text box by pasting or typing: never past the box's
// limit, and never a line break in a one-line box (it shows as a blank and is
// kept as one). Text set in code is kept as it is given.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <string>
#include <vector>

#include "platform/forms/Forms.h"
#include "platform/forms/Host.h"

using namespace forms;

namespace {

class frmHost : public Form {
public:
    frmHost() : Form("frmHost") {}
};

// The editor that takes the box's keys.
QWidget* EditorOf(TextBox& box) {
    QWidget* w = WidgetOf(box);
    if (qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w)) return w;
    if (auto* line = w->findChild<QLineEdit*>()) return line;
    return w->findChild<QPlainTextEdit*>();
}

void Key(QWidget* w, int key, Qt::KeyboardModifiers mods, const QString& text = {}) {
    QKeyEvent down(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &down);
    QKeyEvent up(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(w, &up);
    QApplication::processEvents();
}

// Ctrl+V, as a user pastes.
void Paste(TextBox& box, const std::string& clip) {
    QApplication::clipboard()->setText(QString::fromStdString(clip));
    Key(EditorOf(box), Qt::Key_V, Qt::ControlModifier);
}

struct PasteCase {
    const char* what;
    TextBox::Lines lines;
    int32_t maxLength;
    const char* password;
    std::string before;
    int32_t selStart, selLength;  // what the paste replaces
    std::string clip;
    std::string after;
};

}  // namespace

TEST(TextBoxInput, APasteKeepsTheLimitAndAOneLineBoxTakesNoLineBreak) {
    const std::string longText(300, 'x');
    const std::vector<PasteCase> cases = {
        {"300 characters into a 32-character title", TextBox::Lines::Single, 32, "", "", 0, 0, longText,
         std::string(32, 'x')},
        {"into a password box", TextBox::Lines::Single, 20, "*", "", 0, 0, longText, std::string(20, 'x')},
        {"over a selection: only the room left", TextBox::Lines::Single, 10, "", "abcdef", 2, 2, "123456789",
         "ab123456ef"},
        {"into a full box: nothing", TextBox::Lines::Single, 6, "", "abcdef", 6, 0, "123", "abcdef"},
        {"a line break becomes a blank", TextBox::Lines::Single, 0, "", "", 0, 0, "Smith\r\nJones\nRd\rX",
         "Smith Jones Rd X"},
        {"line breaks and the limit together", TextBox::Lines::Single, 5, "", "abc", 3, 0, "x\ny\nz", "abcx "},
        {"no limit takes it all", TextBox::Lines::Single, 0, "", "", 0, 0, longText, longText},
        {"a multi-line box counts a line break as two", TextBox::Lines::Multi, 10, "", "", 0, 0, "12345\r\n67890",
         "12345\r\n678"},
        {"a multi-line box keeps its line breaks", TextBox::Lines::Multi, 0, "", "a", 1, 0, "\r\nb\r\nc",
         "a\r\nb\r\nc"},
        {"a multi-line box cuts the paste, not its text", TextBox::Lines::Multi, 8, "", "begin", 0, 0, "123456",
         "123begin"},
    };
    for (const PasteCase& c : cases) {
        SCOPED_TRACE(c.what);
        frmHost f;
        TextBox box(f, "txtBox", -1, c.lines);
        box.MaxLength(c.maxLength);
        box.PasswordChar(c.password);
        box.Text(c.before);
        box.SelStart(c.selStart);
        box.SelLength(c.selLength);
        std::vector<std::string> changes;
        box.Change.Connect([&] { changes.push_back(box.Text()); });
        Paste(box, c.clip);
        EXPECT_EQ(box.Text(), c.after);
        // Whoever listens sees the text as kept, never the paste before it was cut.
        if (c.after != c.before) {
            ASSERT_FALSE(changes.empty());
            EXPECT_EQ(changes.back(), c.after);
            for (const std::string& seen : changes)
                EXPECT_LE(static_cast<int32_t>(QString::fromStdString(seen).size()),
                          c.maxLength > 0 ? c.maxLength : 1 << 20);
        }
    }
}

TEST(TextBoxInput, TypingStopsAtTheLimitAndTextFromCodeIsKeptWhole) {
    frmHost f;
    TextBox box(f, "txtMember");
    box.MaxLength(4);
    for (char c : std::string("abcdef")) Key(EditorOf(box), Qt::Key_A + (c - 'a'), Qt::NoModifier, QString(QChar(c)));
    EXPECT_EQ(box.Text(), "abcd");
    // A limit set below a text already there cuts nothing, and code may set more.
    box.Text("a longer name from the pool");
    EXPECT_EQ(box.Text(), "a longer name from the pool");
    box.Text("two\r\nlines");
    EXPECT_EQ(box.Text(), "two\r\nlines") << "code sets what it means to";
    box.SelStart(3);
    Paste(box, "more");
    EXPECT_EQ(box.Text(), "two\r\nlines") << "a full box takes no paste";
}
