// A multi-line text box answers the edit-control line messages: a line per
// hard break, words wrapped at its client width in its font, EM_GETLINE
// copying a line in the ANSI code page into a sized buffer.
#include <gtest/gtest.h>

#include <string>

#include "platform/forms/Forms.h"
#include "platform/win/Window.h"

using namespace forms;

namespace {

class frmHost : public Form {
public:
    // The box sits in this picture box, which measures in inches and stays hidden; the line
    // messages below are answered all the same.
    frmHost() : Form("frmHost") {
        picBox.ScaleMode(vbInches);
        picBox.Visible(false);
        txt.Font().Name("Arial");
        txt.Font().Size(8);
        // Two inches in the picture box's scale, at Arial 8, is the width the wrap test measures
        // against.
        txt.Width(2.0f);
    }
    PictureBox picBox{*this, "picBox"};
    // Multi-line, so hard breaks and wrapping each give separate lines.
    TextBox txt{picBox, "txt", -1, TextBox::Lines::Multi};
};

// The line through EM_GETLINE with a buffer of `size` bytes, its first two
// giving the size.
std::string GetLine(win::HWND h, int index, int size = 128) {
    std::string buffer(static_cast<size_t>(size), ' ');
    // The size goes in the first two bytes, low byte first: 128 gives 0x80 then 0x00; the rest of
    // the buffer is spaces.
    buffer[0] = static_cast<char>(size & 0xFF);
    buffer[1] = static_cast<char>(size >> 8);
    const win::LRESULT n = win::SendMessageA(h, win::EM_GETLINE, index, &buffer);
    // The reply is the number of bytes copied, so only that prefix is returned; a line longer than
    // the buffer comes back exactly size bytes long.
    return buffer.substr(0, static_cast<size_t>(n));
}

}  // namespace

TEST(TextBoxLines, HardBreaksAndEmptyLinesEachCountAsALine) {
    frmHost f;
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {""}},       {"one", {"one"}}, {"one\r\ntwo", {"one", "two"}}, {"one\r\n\r\nthree", {"one", "", "three"}},
        {"   ", {"   "}},
    };
    for (const Case& c : cases) {
        f.txt.Text(c.text);
        const win::HWND h = f.txt.hWnd();
        // An empty text and a text of only spaces still count as one line each; ASSERT ends the
        // test on a wrong count before any line is compared.
        ASSERT_EQ(win::SendMessageA(h, win::EM_GETLINECOUNT, 0, 0), static_cast<int>(c.lines.size())) << c.text;
        for (size_t i = 0; i < c.lines.size(); ++i) EXPECT_EQ(GetLine(h, static_cast<int>(i)), c.lines[i]) << c.text;
    }
}

TEST(TextBoxLines, WordsWrapAtTheClientWidthInTheBoxsFont) {
    frmHost f;
    const std::string text = "The quick brown fox jumps over the lazy dog and keeps running far away";
    f.txt.Text(text);
    const win::HWND h = f.txt.hWnd();
    const int narrow = win::SendMessageA(h, win::EM_GETLINECOUNT, 0, 0);
    EXPECT_GT(narrow, 1);
    std::string joined;
    // Joining the lines gives the text back exactly and no line starts with a space, so each wrap
    // point's space stays at the end of the earlier line.
    for (int i = 0; i < narrow; ++i) {
        const std::string line = GetLine(h, i);
        EXPECT_NE(line.front(), ' ') << "a wrapped line starts with a word";
        joined += line;
    }
    EXPECT_EQ(joined, text) << "wrapping loses and adds nothing";
    // Same text and width with a doubled font must give more lines than at size 8.
    f.txt.Font().Size(16);
    EXPECT_GT(win::SendMessageA(h, win::EM_GETLINECOUNT, 0, 0), narrow) << "a larger font wraps sooner";
    // Three times the width at the original size must give fewer lines.
    f.txt.Width(6.0f);
    f.txt.Font().Size(8);
    EXPECT_LT(win::SendMessageA(h, win::EM_GETLINECOUNT, 0, 0), narrow) << "a wider box wraps later";
}

TEST(TextBoxLines, GetLineCopiesAnsiBytesCutToTheBuffer) {
    frmHost f;
    // A 40-inch box keeps the 150 x's on one line, so the cut in the first line comes only from
    // GetLine's 128-byte buffer.
    f.txt.Width(40.0f);
    f.txt.Text(std::string(150, 'x') + "\r\n7\xC2\xBD points");
    const win::HWND h = f.txt.hWnd();
    EXPECT_EQ(GetLine(h, 0), std::string(128, 'x'));
    // The two input bytes after the 7 come back as a single byte in the ANSI code page.
    EXPECT_EQ(GetLine(h, 1), "7\xBD points");
    // An index past the last line copies nothing.
    EXPECT_EQ(GetLine(h, 5), "");
}
