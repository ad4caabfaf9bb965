// Team logos: stored bitmap bytes become 16 × 16 images under "dbT" and the
// team ID; bytes that are no small bitmap give no image when saved, and the
// stock helmet when a pool loads, as an empty or missing logo does; closing
// the pool removes them all.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "platform/gdi/Gdi.h"
#include "tests/mainwindow/MainWindowHost.h"

namespace {

using namespace mwtest;

constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kBlue = 0x0000FF;
constexpr uint32_t kGreen = 0x00FF00;

void put16(std::string& s, uint32_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}
void put32(std::string& s, uint32_t v) {
    put16(s, v & 0xFFFF);
    put16(s, v >> 16);
}

// A 24-bit bitmap file of w × h pixels, colour(x, y) as 0xRRGGBB.
std::string bitmap(int w, int h, const std::function<uint32_t(int, int)>& colour) {
    const int row = (w * 3 + 3) & ~3;
    std::string s = "BM";
    put32(s, static_cast<uint32_t>(54 + row * h));
    put32(s, 0);
    put32(s, 54);
    put32(s, 40);
    put32(s, static_cast<uint32_t>(w));
    put32(s, static_cast<uint32_t>(h));
    put16(s, 1);
    put16(s, 24);
    for (int i = 0; i < 6; ++i) put32(s, 0);
    for (int y = h - 1; y >= 0; --y) {
        for (int x = 0; x < w; ++x) {
            const uint32_t c = colour(x, y);
            s += static_cast<char>(c & 0xFF);
            s += static_cast<char>((c >> 8) & 0xFF);
            s += static_cast<char>((c >> 16) & 0xFF);
        }
        s.append(static_cast<size_t>(row - w * 3), '\0');
    }
    return s;
}

std::string solid(int side, uint32_t rgb) {
    return bitmap(side, side, [rgb](int, int) { return rgb; });
}

// The logo image's pixel as 0xRRGGBB, or nothing without such an image.
std::optional<uint32_t> logoPixel(const std::string& key, int x, int y) {
    const int32_t index = modBase::ImageLibrary->ReturnIndex(key);
    if (index == 0) return std::nullopt;
    const uint32_t bgr = gdi::GetPixel(modBase::ImageLibrary->Item(index).ImageDC(), x, y);
    return ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
}

int logoCount(const clsImages& images) {
    int n = 0;
    for (int32_t i = 1; i <= images.ImageCount(); ++i) n += images.ImageKey(i).rfind("dbT", 0) == 0;
    return n;
}

struct LogoCase {
    const char* name;
    std::string bytes;
    std::optional<uint32_t> topLeft;     // the image's pixel (0, 0)
    std::optional<uint32_t> lastInside;  // its pixel (15, 15)
};

class frmMainLogos : public frmMainTest {};

TEST_F(frmMainLogos, OnlyAWellFormedBitmapBecomesALogo) {
    const std::string quarters = bitmap(32, 32, [](int x, int y) { return x < 16 && y < 16 ? kBlue : kGreen; });
    const std::string good = solid(16, kRed);
    const std::vector<LogoCase> cases = {
        {"Sixteen", good, kRed, kRed},
        {"LargerGivesItsTopLeft", quarters, kBlue, kBlue},
        {"AtTheLargestSize", solid(64, kGreen), kGreen, kGreen},
        {"BeyondTheLogoSize", solid(65, kGreen), kGreen, kGreen},
        {"Garbage", std::string(300, '\x7f'), std::nullopt, std::nullopt},
        {"Truncated", good.substr(0, 100), std::nullopt, std::nullopt},
        {"Huge", good + std::string(70000, '\0'), std::nullopt, std::nullopt},
        {"NotABitmap", std::string("\x89PNG\r\n\x1a\n", 8) + std::string(200, 'x'), std::nullopt, std::nullopt},
    };
    frmMain& m = Show();
    int32_t team = 100;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        const std::string key = "dbT" + std::to_string(++team);
        EXPECT_EQ(m.AddTeamLogo(team, c.bytes), c.topLeft.has_value());
        EXPECT_EQ(logoPixel(key, 0, 0), c.topLeft);
        EXPECT_EQ(logoPixel(key, 15, 15), c.lastInside);
        EXPECT_EQ(messages.size(), c.topLeft ? 0u : 1u);
        if (!c.topLeft && !messages.empty()) {
            EXPECT_EQ(messages[0].substr(0, 7), "Error #");
        }
    }
}

TEST_F(frmMainLogos, ANewLogoReplacesTheImageUnderItsKey) {
    frmMain& m = Show();
    const int before = modBase::ImageLibrary->ImageCount();
    ASSERT_TRUE(m.AddTeamLogo(7, solid(16, kRed)));
    ASSERT_TRUE(m.AddTeamLogo(7, solid(16, kBlue)));
    EXPECT_EQ(modBase::ImageLibrary->ImageCount(), before + 1);
    EXPECT_EQ(logoPixel("dbT7", 8, 8), kBlue);
}

TEST_F(frmMainLogos, APoolsLogosComeAndGoWithItAndBadOnesAreToldOnce) {
    frmMain& m = Show();
    const std::string path = SeasonPool();
    const int32_t teams = Value(path, "SELECT Count(*) FROM tblTeams").ToLong();
    const int32_t first = Value(path, "SELECT Min(TeamID) FROM tblTeams").ToLong();
    const auto id = [&](int n) { return std::to_string(first + n); };
    const auto name = [&](int n) {
        return Value(path, "SELECT City FROM tblTeams WHERE TeamID=" + id(n)).Text() + " " +
               Value(path, "SELECT Name FROM tblTeams WHERE TeamID=" + id(n)).Text();
    };
    Execute(path, "UPDATE tblTeams SET Logo=Null WHERE TeamID=" + id(1) + ";");
    Execute(path, "UPDATE tblTeams SET Logo='' WHERE TeamID=" + id(2) + ";");
    RawSql(path, "UPDATE tblTeams SET Logo=x'00010203' WHERE TeamID=" + id(0) + ";");
    // Pictures made for something else: their top-left corner is the logo.
    const auto store = [&](int n, const std::string& bytes) {
        static const char* const digits = "0123456789abcdef";
        std::string hex;
        for (unsigned char c : bytes) hex += {digits[c >> 4], digits[c & 15]};
        RawSql(path, "UPDATE tblTeams SET Logo=x'" + hex + "' WHERE TeamID=" + id(n) + ";");
    };
    store(3, solid(65, kBlue));
    store(4, bitmap(1000, 10, [](int x, int) { return x < 16 ? kRed : kGreen; }));

    ASSERT_TRUE(m.OpenDB(path));
    const auto images = modBase::ImageLibrary;
    EXPECT_EQ(logoCount(*images), teams);
    // The refused, the missing and the empty logo: the stock helmet, pixel
    // for pixel, as the team editor shows it.
    for (int n : {0, 1, 2}) {
        SCOPED_TRACE(n);
        for (auto [x, y] : {std::pair{0, 0}, std::pair{8, 8}, std::pair{15, 15}, std::pair{4, 12}}) {
            ASSERT_TRUE(logoPixel("dbT" + id(n), x, y).has_value());
            EXPECT_EQ(logoPixel("dbT" + id(n), x, y), logoPixel("sysTeam", x, y)) << x << "," << y;
        }
    }
    EXPECT_EQ(logoPixel("dbT" + id(3), 15, 15), kBlue);
    EXPECT_EQ(logoPixel("dbT" + id(4), 0, 0), kRed);
    // One message for each logo it cannot use whole, naming its team, in
    // the order the teams are read; the missing and empty ones say nothing.
    std::vector<std::string> shown = messages;
    std::sort(shown.begin(), shown.end());
    std::vector<std::string> expected = {
        "An error occurred while attempted to load a team image.  The logo of " + name(0) +
            " is not shown; the stock helmet stands in for it.",
        "The logo of " + name(3) + " is 65 by 65 pixels: only its top-left 16 by 16 pixels are shown.",
        "The logo of " + name(4) + " is 1000 by 10 pixels: only its top-left 16 by 16 pixels are shown."};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(shown, expected);
    EXPECT_NE(m.ShownScreen(), nullptr);
    EXPECT_TRUE(modBase::PoolOpen);

    // Opened again, the pool says nothing more about them.
    messages.clear();
    ASSERT_TRUE(m.OpenDB(path));
    EXPECT_TRUE(messages.empty()) << messages.front();
    EXPECT_EQ(logoCount(*images), teams);

    main->Unload();
    EXPECT_EQ(logoCount(*images), 0);
}

}  // namespace
