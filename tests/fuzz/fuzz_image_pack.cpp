// The image pack reader and its bitmap decoder on any bytes: a pack or a
// bitmap is read or refused, never read past its end, and a decoded picture
// holds exactly the pixels its size says. Neither raises.
#include "core/clsImages.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

void CheckPicture(const ImagePack::Picture& p) {
    if (p.Width < 1 || p.Height < 1 || p.Pixels.size() != static_cast<size_t>(p.Width) * p.Height)
        fuzz::Violated("a decoded picture's size and pixels disagree");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        // Exactly the input's bytes, so that a read past the end is caught.
        if (const auto picture = ImagePack::DecodeBitmap(data, size)) CheckPicture(*picture);
        const std::vector<uint8_t> bytes(data, data + size);
        if (const auto pack = ImagePack::Decode(bytes)) {
            CheckPicture(pack->Strip);
            if (int64_t{pack->Strip.Width} < int64_t{pack->Count} * pack->ImageWidth)
                fuzz::Violated("a pack's strip is narrower than its images");
        }
    } catch (...) {
        fuzz::Violated("reading an image pack raised");
    }
    return 0;
}
