// Builds the image pack pkwTools.img from the stock images' source text.
// Usage: tk_image_pack_builder <output pkwTools.img> <stock images source>
#include <cstdio>
#include <string>

#include "core/clsImages.h"
#include "platform/vb/Error.h"
#include "tools/images/StockImages.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <output pkwTools.img> <stock images source>\n", argv[0]);
        return 2;
    }
    try {
        const auto images = StockImages::Read(argv[2]);
        ImagePack::Write(argv[1], images);
        std::printf("%s: %zu images\n", argv[1], images.size());
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", vb::ErrorMessage(vb::FromException(e)).c_str());
        return 1;
    }
}
