#include "mainwindow/frmMain.h"

#include <memory>

#include "core/clsData.h"
#include "core/clsImages.h"
#include "core/modBase.h"
#include "core/modFile.h"
#include "platform/forms/Constants.h"

namespace {

// The placement a first start uses, in twips (800 × 600 pixels).
constexpr float kDefaultLeft = 720;
constexpr float kDefaultTop = 720;
constexpr float kDefaultWidth = 12000;
constexpr float kDefaultHeight = 9000;
// The notice line, in pixels.
constexpr int kNoticeHeight = 24;
constexpr float kNoticePoints = 10;

constexpr const char* kNotice = "The pool screens are not built yet.";

}  // namespace

frmMain::frmMain() : forms::Form("frmMain") {}

frmMain::~frmMain() = default;

void frmMain::Form_Load() {
    modBase::QueryCatalogue = std::make_shared<clsData>();
    Caption(modFile::ProductTitle);
    ScaleMode(forms::vbPixels);
    Move(kDefaultLeft, kDefaultTop, kDefaultWidth, kDefaultHeight);
    lblNotice.Caption(kNotice);
    lblNotice.Alignment(forms::vbCenter);
    lblNotice.BackStyle(forms::vbTransparent);
    lblNotice.Font().Size(kNoticePoints);
}

void frmMain::Form_Resize() { lblNotice.Move(0, (ScaleHeight() - kNoticeHeight) / 2, ScaleWidth(), kNoticeHeight); }

void frmMain::Form_Unload(int16_t& Cancel) {
    modBase::QueryCatalogue.reset();
    modBase::ImageLibrary.reset();
}
