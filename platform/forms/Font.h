#pragma once
// The standard font object. A control's font is an object the control owns:
// changing its Bold (or any member) changes what the control shows at once,
// as the system's controls expect when they use the font as drawing state.
// Assigning one font to another copies the values, never the owner.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/gdi/Types.h"

namespace forms {

class Font {
public:
    // "MS Sans Serif" 8, regular: the default of every new surface.
    Font();
    Font(std::string name, float size, bool bold = false);
    Font(const Font& other);
    Font& operator=(const Font& other);
    ~Font();

    const std::string& Name() const { return name_; }
    void Name(const std::string& name);
    // Points. A size of 0 or less (or not finite) is refused with error 380
    // and the previous size stays.
    float Size() const { return size_; }
    void Size(float points);
    bool Bold() const { return weight_ > kNormalWeight; }
    void Bold(bool on);
    int16_t Weight() const { return weight_; }
    void Weight(int16_t weight);
    bool Italic() const { return italic_; }
    void Italic(bool on);
    bool Underline() const { return underline_; }
    void Underline(bool on);
    bool Strikethrough() const { return strikethrough_; }
    void Strikethrough(bool on);
    int16_t Charset() const { return charset_; }
    void Charset(int16_t charset);

    // The font as the drawing layer takes it: lfHeight is minus the pixel
    // height of Size at 96 dpi (rounded to nearest), lfWeight 700 or 400 (or
    // Weight), the flags, lfCharSet, and the face name cut to 31 bytes.
    win::LOGFONTA ToLogFont() const;
    // A font handle of the drawing layer for this font, made on first use
    // and remade after a change; owned by this object (do not delete it).
    gdi::HFONT Handle() const;

    // Values compared (not the owner).
    bool operator==(const Font& other) const;

    // For the runtime: called after every change of a member.
    void OnChange(std::function<void()> callback) { onChange_ = std::move(callback); }

private:
    static constexpr int16_t kNormalWeight = 400;
    static constexpr int16_t kBoldWeight = 700;
    void Changed();
    void DropHandle() const;

    std::string name_;
    float size_;
    int16_t weight_ = kNormalWeight;
    bool italic_ = false;
    bool underline_ = false;
    bool strikethrough_ = false;
    int16_t charset_ = 0;
    mutable gdi::HFONT handle_ = 0;
    std::function<void()> onChange_;
};

}  // namespace forms
