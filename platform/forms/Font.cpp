/*
 * Font keeps a font's properties, builds a drawing-layer font handle from them on first use, and
 * drops that handle when a property really changes. After dropping it, the font calls its change
 * callback so the owner can show the new font. Setters return early on an equal value, so that
 * case rebuilds nothing and calls nothing. QFontOf turns the same properties into a Qt font whose
 * pixel size comes from ToLogFont.
 */
#include "platform/forms/Font.h"

#include <QFont>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/forms/Host.h"
#include "platform/gdi/Gdi.h"
#include "platform/vb/Error.h"

namespace forms {
namespace {
constexpr const char* kDefaultFace = "MS Sans Serif";
constexpr float kDefaultSize = 8.0f;
constexpr float kPointsPerInch = 72.0f;
}  // namespace

Font::Font() : name_(kDefaultFace), size_(kDefaultSize) {}

Font::Font(std::string name, float size, bool bold) : name_(std::move(name)), size_(size) {
    if (bold) weight_ = kBoldWeight;
}

// Copies the properties only, taking neither the cached handle nor the change callback, so the
// copy builds its own handle.
Font::Font(const Font& other)
    : name_(other.name_),
      size_(other.size_),
      weight_(other.weight_),
      italic_(other.italic_),
      underline_(other.underline_),
      strikethrough_(other.strikethrough_),
      charset_(other.charset_) {}

// Keeps this font's own callback and calls Changed even when every value is equal, so an
// assignment always drops the handle and notifies the owner.
Font& Font::operator=(const Font& other) {
    if (this == &other) return *this;
    name_ = other.name_;
    size_ = other.size_;
    weight_ = other.weight_;
    italic_ = other.italic_;
    underline_ = other.underline_;
    strikethrough_ = other.strikethrough_;
    charset_ = other.charset_;
    Changed();
    return *this;
}

Font::~Font() { DropHandle(); }

void Font::Name(const std::string& name) {
    if (name == name_) return;
    name_ = name;
    Changed();
}

// NaN, infinite, zero or negative sizes raise before anything changes, so the old size stays.
void Font::Size(float points) {
    if (!std::isfinite(points) || points <= 0) vb::Raise(vb::err::InvalidPropertyValue, "Font");
    if (points == size_) return;
    size_ = points;
    Changed();
}

// Turning bold off sets the normal weight, even when the weight was some other value.
void Font::Bold(bool on) { Weight(on ? kBoldWeight : kNormalWeight); }

void Font::Weight(int16_t weight) {
    if (weight == weight_) return;
    weight_ = weight;
    Changed();
}

void Font::Italic(bool on) {
    if (on == italic_) return;
    italic_ = on;
    Changed();
}

void Font::Underline(bool on) {
    if (on == underline_) return;
    underline_ = on;
    Changed();
}

void Font::Strikethrough(bool on) {
    if (on == strikethrough_) return;
    strikethrough_ = on;
    Changed();
}

void Font::Charset(int16_t charset) {
    if (charset == charset_) return;
    charset_ = charset;
    Changed();
}

win::LOGFONTA Font::ToLogFont() const {
    win::LOGFONTA lf{};
    // A negative height asks for character height rather than cell height; at 96 pixels per inch,
    // 8 points gives 8*96/72 = 10.67, rounded to 11, so the height is -11.
    lf.lfHeight = -static_cast<int32_t>(std::lround(size_ * kPixelsPerInch / kPointsPerInch));
    lf.lfWeight = weight_;
    lf.lfItalic = italic_ ? 1 : 0;
    lf.lfUnderline = underline_ ? 1 : 0;
    lf.lfStrikeOut = strikethrough_ ? 1 : 0;
    lf.lfCharSet = static_cast<uint8_t>(charset_);
    // Copies at most LF_FACESIZE-1 characters into the zeroed struct, so a long face name is cut
    // but stays terminated.
    std::strncpy(lf.lfFaceName, name_.c_str(), win::LF_FACESIZE - 1);
    return lf;
}

gdi::HFONT Font::Handle() const {
    if (!handle_) {
        const win::LOGFONTA lf = ToLogFont();
        handle_ = gdi::CreateFontIndirectA(&lf);
    }
    return handle_;
}

bool Font::operator==(const Font& o) const {
    return name_ == o.name_ && size_ == o.size_ && weight_ == o.weight_ && italic_ == o.italic_ &&
           underline_ == o.underline_ && strikethrough_ == o.strikethrough_ && charset_ == o.charset_;
}

void Font::Changed() {
    DropHandle();
    if (onChange_) onChange_();
}

void Font::DropHandle() const {
    // A handle still selected into a DC cannot be deleted; the drawing
    // layer keeps it until the DC lets go, which costs one small record.
    if (handle_) gdi::DeleteObject(handle_);
    handle_ = 0;
}

QFont QFontOf(const Font& font) {
    font.Handle();  // makes the drawing layer install its look-alike faces
    QFont f(QString::fromStdString(font.Name()));
    f.setStyleStrategy(QFont::PreferMatch);
    // The pixel size reuses the LOGFONT height so Qt and the drawing layer agree, with a minimum
    // of 1; the weight is clamped into Qt's 100 to 900 range.
    f.setPixelSize(std::max(1, -font.ToLogFont().lfHeight));
    f.setWeight(static_cast<QFont::Weight>(std::clamp<int>(font.Weight(), 100, 900)));
    f.setItalic(font.Italic());
    f.setUnderline(font.Underline());
    f.setStrikeOut(font.Strikethrough());
    return f;
}

}  // namespace forms
