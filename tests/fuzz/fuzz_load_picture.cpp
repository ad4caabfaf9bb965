// The picture loader on any file: a bitmap loads, anything else is error 481
// (never another error, never a crash), and nothing larger than the file can
// account for is allocated (the sanitizer's allocation limit catches that).
#include <QGuiApplication>
#include <cstdlib>

#include "platform/forms/Picture.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {
constexpr int32_t kInvalidPicture = 481;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::WriteScratch("fuzz.bmp", data, size);
    try {
        const forms::PicturePtr picture = forms::LoadPicture(path);
        if (!picture || picture->PixelWidth() < 1 || picture->PixelHeight() < 1)
            fuzz::Violated("a loaded picture has no pixels");
    } catch (const vb::Error& e) {
        if (e.Number() != kInvalidPicture) fuzz::Violated("a bad picture raised another error than 481");
    }
    return 0;
}
