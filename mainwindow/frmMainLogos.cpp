// Team logos in the image library: each team's stored bitmap, cut to its
// top-left 16 × 16 pixels, kept under "dbT" and the team ID with the helmet
// mask; a team without a usable logo gets the stock helmet there. Loading a
// pool tells once about each logo it cannot use whole.
#include <cstdint>
#include <exception>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/clsImages.h"
#include "core/modBase.h"
#include "core/modFile.h"
#include "mainwindow/frmMain.h"
#include "platform/dao/Dao.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Globals.h"
#include "platform/gdi/Types.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"

namespace {

constexpr const char* kLogoPrefix = "dbT";
constexpr const char* kStockHelmet = "sysTeam";
constexpr const char* kLogoLoadFailed = "An error occurred while attempted to load a team image.";
constexpr int kSide = 16;
// A logo is a small bitmap file: bytes beyond what such a file can hold are
// no logo; a picture larger than this many pixels a side is one made for
// something else, and its owner is told that only its corner is shown.
constexpr int kMaxLogoSide = 64;
constexpr size_t kMaxLogoBytes = 64 * 1024;
constexpr int32_t kWhite = 0xFFFFFF;
constexpr int32_t kBlack = 0x000000;
constexpr int32_t kInvalidPicture = 481;

// The helmet: one 16-bit row per line, the highest bit leftmost, 1 = inside.
constexpr uint16_t kHelmetRows[kSide] = {0x0FC0, 0x3FF0, 0x7FF8, 0x7FFC, 0xFFFC, 0xFFFE, 0xFFFE, 0xFFE0,
                                         0xFFE0, 0xFFE0, 0x7FFF, 0x1FFF, 0x0FF3, 0x07DB, 0x000F, 0x0007};

std::string logoKey(int32_t TeamID) { return kLogoPrefix + std::to_string(TeamID); }

// The stored logo as bytes: a byte array as it is, a text one byte per character.
std::string logoBytes(const vb::Variant& v) {
    if (v.Type() == vb::VarType::ByteArray) {
        const auto& bytes = v.Bytes();
        return std::string(bytes.begin(), bytes.end());
    }
    return vb::ToAnsi(v.Text());
}

// A decoded logo and whether it is larger than a logo is ever drawn.
struct DecodedLogo {
    forms::PicturePtr Picture;
    int Width = 0;
    int Height = 0;
    bool Oversized() const { return Width > kMaxLogoSide || Height > kMaxLogoSide; }
};

DecodedLogo decodeLogo(const std::string& Logo) {
    if (Logo.size() > kMaxLogoBytes)
        throw vb::Error(kInvalidPicture, "frmMain.AddTeamLogo", "The team logo is too large to be a logo.");
    const std::vector<uint8_t> bytes(Logo.begin(), Logo.end());
    // Whole files only: a header whose pixels are not all there is refused,
    // where a lenient reader would fill the rest in. The byte cap above
    // therefore also caps the pixels.
    if (!ImagePack::DecodeBitmap(bytes.data(), bytes.size()))
        throw vb::Error(kInvalidPicture, "frmMain.AddTeamLogo", "Invalid picture");
    auto picture = forms::LoadPictureFromBytes(bytes);
    if (!picture) throw vb::Error(kInvalidPicture, "frmMain.AddTeamLogo", "Invalid picture");
    return {picture, picture->PixelWidth(), picture->PixelHeight()};
}

// "City Name" of a team row.
std::string teamName(const dao::Recordset& rs) {
    auto text = [&](const char* column) {
        const vb::Variant v = rs.Fields(column).Value();
        return v.IsNull() ? std::string() : vb::Trim(v.Text());
    };
    return vb::Trim(text("City") + " " + text("Name"));
}

// Each bad logo is told about once a run, not at every open of its pool.
bool firstTimeFor(int32_t TeamID, const std::string& Logo) {
    static std::set<std::string> told;
    return told
        .insert(modBase::CurrentPoolID + "|" + std::to_string(TeamID) + "|" +
                std::to_string(std::hash<std::string>{}(Logo)))
        .second;
}

// The image under Key, in place of one already there; false when not stored.
bool putImage(clsImages& images, const std::string& Key, gdi::HDC ImageDC, gdi::HDC MaskDC) {
    return images.KeyExist(Key) ? images.UpdateImage(Key, ImageDC, MaskDC) : images.AddImage(Key, ImageDC, MaskDC);
}

// The stock helmet under the team's key: the team editor starts such a
// team from it, and every list and card then shows a helmet in line with the
// others instead of a gap.
void storeStockHelmet(int32_t TeamID) {
    if (!modBase::ImageLibrary) return;
    auto& images = *modBase::ImageLibrary;
    const int32_t stock = images.ReturnIndex(kStockHelmet);
    if (stock == 0) return;
    const clsBitmap& helmet = images.Item(stock);
    putImage(images, logoKey(TeamID), helmet.ImageDC(), helmet.MaskDC());
}

}  // namespace

void frmMain::DrawHelmetMask() {
    picMask.BackColor(kBlack);
    picMask.Cls();
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            picMask.PSet(static_cast<float>(x), static_cast<float>(y),
                         (kHelmetRows[y] >> (kSide - 1 - x)) & 1 ? kWhite : kBlack);
}

void frmMain::StoreTeamLogo(int32_t TeamID, const forms::PicturePtr& Picture) {
    if (!modBase::ImageLibrary) throw vb::Error(vb::err::ObjectVariableNotSet);
    const std::string key = logoKey(TeamID);
    picLoad.Picture(Picture);
    picDraw.Picture(nullptr);
    picDraw.BackColor(kWhite);
    picDraw.Cls();
    picDraw.PaintPicture(picMask.Image(), 0, 0, kSide, kSide, 0, 0, kSide, kSide, gdi::SRCPAINT);
    picDraw.PaintPicture(picLoad.Picture(), 0, 0, kSide, kSide, 0, 0, kSide, kSide, gdi::SRCAND);
    if (!putImage(*modBase::ImageLibrary, key, picDraw.hDC(), picMask.hDC()))
        throw vb::Error(vb::err::InvalidCall, "frmMain.AddTeamLogo", "The team logo was not stored.");
}

bool frmMain::AddTeamLogo(int32_t TeamID, const std::string& Logo) {
    try {
        // Decoded in memory as a bitmap and nothing else, so bytes from
        // another pool file never reach any other image reader.
        StoreTeamLogo(TeamID, decodeLogo(Logo).Picture);
        return true;
    } catch (const std::exception& e) {
        modBase::ShowError(vb::FromException(e));
        return false;
    }
}

void frmMain::LoadTeamLogos() {
    auto rs = modBase::OpenQuery("SELECT * FROM tblTeams;");
    for (; !rs->Eof(); rs->MoveNext()) {
        const vb::Variant logo = rs->Fields("Logo").Value();
        const int32_t teamID = rs->Fields("TeamID").Value().ToLong();
        // A team without a logo shows the stock helmet, and nobody is told.
        const std::string bytes = logo.IsNull() || logo.IsEmpty() ? std::string() : logoBytes(logo);
        if (bytes.empty()) {
            storeStockHelmet(teamID);
            continue;
        }
        // One message for a bad logo, naming its team; the pool opens.
        std::string problem;
        try {
            const DecodedLogo decoded = decodeLogo(bytes);
            StoreTeamLogo(teamID, decoded.Picture);
            if (decoded.Oversized())
                problem = "The logo of " + teamName(*rs) + " is " + std::to_string(decoded.Width) + " by " +
                          std::to_string(decoded.Height) + " pixels: only its top-left 16 by 16 pixels are shown.";
        } catch (const std::exception&) {
            storeStockHelmet(teamID);
            problem = std::string(kLogoLoadFailed) + "  The logo of " + teamName(*rs) +
                      " is not shown; the stock helmet stands in for it.";
        }
        if (!problem.empty() && firstTimeFor(teamID, bytes)) {
            forms::Screen.MousePointer(forms::vbDefault);
            modFile::ShowMessage(problem, modFile::vbExclamation, modFile::ProductTitle);
        }
    }
    rs->Close();
}

void frmMain::ClearTeamLogos() {
    if (!modBase::ImageLibrary) return;
    auto& images = *modBase::ImageLibrary;
    try {
        for (int32_t i = images.ImageCount(); i >= 1; --i) {
            const std::string key = images.ImageKey(i);
            if (key.rfind(kLogoPrefix, 0) == 0) images.DeleteImage(key);
        }
    } catch (const std::exception&) {
        // Whatever stays is replaced when the next pool loads its logos.
    }
}
