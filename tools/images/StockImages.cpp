/*
 * Parses a line-based text source into the stock images for ImagePack. A "palette" ... "end" block
 * maps single characters to six-hex-digit colours or to transparent. Each "image <key>" line
 * starts an image, and the lines after it are its pixel rows of kSize characters. Palette entries
 * stay in force for all later images and can be added in further palette blocks, but never
 * redefined. Each pixel yields a colour and a mask value, and any error throws InvalidCall naming
 * the file and current line.
 */
#include "tools/images/StockImages.h"

#include <array>
#include <charconv>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>

#include "platform/vb/Error.h"

namespace StockImages {
namespace {

constexpr int kSize = clsImages::kImageSize;
// A transparent pixel is stored as this colour with the transparent mask; an opaque pixel keeps
// its palette colour with the opaque mask.
constexpr uint32_t kTransparentImage = 0xFFFFFF;
constexpr uint32_t kTransparentMask = 0x000000;
constexpr uint32_t kOpaqueMask = 0xFFFFFF;

// A palette entry: the colour, or nothing for transparent.
using Colour = std::optional<uint32_t>;

class Reader {
public:
    explicit Reader(std::string path) : path_(std::move(path)) {}

    std::vector<ImagePack::Image> Run() {
        std::ifstream in(path_);
        if (!in) throw vb::Error(vb::err::FileNotFound, "StockImages", "Cannot open " + path_ + ".");
        std::string line;
        // lineNo_ counts every line, including comments and blanks, so messages point at the real
        // line.
        while (std::getline(in, line)) {
            ++lineNo_;
            if (!line.empty() && line.back() == '\r') line.pop_back();
            Take(line);
        }
        // The last image has no following "image" line to close it, so it is finished here.
        FinishImage();
        if (inPalette_) Fail("the palette has no \"end\"");
        return std::move(images_);
    }

private:
    [[noreturn]] void Fail(const std::string& what) const {
        throw vb::Error(vb::err::InvalidCall, "StockImages", path_ + ":" + std::to_string(lineNo_) + ": " + what);
    }

    void Take(const std::string& line) {
        if (line.empty() || line[0] == '#') return;
        // Inside a palette block, every non-comment line, even "image ...", is read as a palette
        // entry.
        if (inPalette_) return PaletteLine(line);
        if (line == "palette") {
            inPalette_ = true;
            return;
        }
        // The key is everything after "image ", spaces included.
        if (line.rfind("image ", 0) == 0) return StartImage(line.substr(6));
        RowLine(line);
    }

    void PaletteLine(const std::string& line) {
        if (line == "end") {
            inPalette_ = false;
            return;
        }
        std::istringstream words(line);
        std::string symbol, value;
        // Any words after the colour are ignored.
        words >> symbol >> value;
        if (symbol.size() != 1 || value.empty()) Fail("a palette line is a character and a colour");
        const auto code = static_cast<unsigned char>(symbol[0]);
        // A character may be defined only once, as a colour or as transparent, across all palette
        // blocks.
        if (palette_[code].has_value() || transparent_[code]) Fail("the character '" + symbol + "' is given twice");
        if (value == "transparent") {
            transparent_[code] = true;
            return;
        }
        uint32_t rgb = 0;
        const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), rgb, 16);
        // Base 16 accepts either case, so "FF8000" gives 0xFF8000, while five digits or a sign
        // fail.
        if (ec != std::errc() || end != value.data() + value.size() || value.size() != 6)
            Fail("\"" + value + "\" is not a colour of six hex digits");
        palette_[code] = rgb;
    }

    void StartImage(const std::string& key) {
        // The previous image must be complete before a new key starts, and keys must all differ
        // across the file.
        FinishImage();
        if (key.empty() || !keys_.insert(key).second) Fail("the key \"" + key + "\" is empty or given twice");
        current_ = ImagePack::Image{key, {}, {}};
        rows_ = 0;
    }

    void RowLine(const std::string& line) {
        if (!current_) Fail("a pixel row outside an image");
        // The width is checked before the row is counted, so a short row reports its width.
        if (static_cast<int>(line.size()) != kSize) Fail("a row holds " + std::to_string(kSize) + " pixels");
        if (++rows_ > kSize) Fail("the image \"" + current_->Key + "\" has too many rows");
        for (char c : line) {
            const auto code = static_cast<unsigned char>(c);
            // Transparent is tested first; a character cannot be both, since PaletteLine rejects a
            // second definition.
            if (transparent_[code]) {
                current_->Pixels.push_back(kTransparentImage);
                current_->Mask.push_back(kTransparentMask);
            } else if (palette_[code]) {
                current_->Pixels.push_back(*palette_[code]);
                current_->Mask.push_back(kOpaqueMask);
            } else {
                Fail(std::string("the character '") + c + "' is not in the palette");
            }
        }
    }

    void FinishImage() {
        if (!current_) return;
        // An image with too few rows is reported at the line that closes it: the next "image"
        // line, or the file's last line.
        if (rows_ != kSize) Fail("the image \"" + current_->Key + "\" has " + std::to_string(rows_) + " rows");
        images_.push_back(std::move(*current_));
        current_.reset();
    }

    std::string path_;
    int lineNo_ = 0;
    bool inPalette_ = false;
    // Indexed by the character's unsigned byte, so every char value has a slot.
    std::array<Colour, 256> palette_{};
    std::array<bool, 256> transparent_{};
    std::set<std::string> keys_;
    std::optional<ImagePack::Image> current_;
    int rows_ = 0;
    std::vector<ImagePack::Image> images_;
};

}  // namespace

std::vector<ImagePack::Image> Read(const std::string& path) { return Reader(path).Run(); }

}  // namespace StockImages
