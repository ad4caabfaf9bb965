#pragma once
// The printer object and the list of installed printers.
//
// The installed printers are the system's print queues plus the device
// "PDF File", which is always there and is the current printer when no other
// is installed. "PDF File" prints on Letter paper, all of it printable, into
// a PDF file that the save dialog asks for when a document starts; Cancel
// there prints nothing (the document's drawing is dropped until EndDoc).
//
// Drawing starts a document on the first page; NewPage ends a page and starts
// the next; EndDoc sends the document. Coordinates are in ScaleMode units
// from the printable area's top-left corner. A value the printer refuses
// (copies below 1, a font size of 0 or less, a line width of 0) raises error
// 380 and the previous value stays.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/DrawSurface.h"

namespace forms {

inline constexpr const char* kPdfPrinterName = "PDF File";
inline constexpr int16_t vbPRORPortrait = 1;
inline constexpr int16_t vbPRORLandscape = 2;

// The device names of the installed printers, "PDF File" last.
std::vector<std::string> Printers();

class PrinterObject : public DrawSurface {
public:
    PrinterObject();
    ~PrinterObject() override;

    const std::string& DeviceName() const { return deviceName_; }
    // Makes the printer of that device name current (Set Printer = Printers(i));
    // error 5 for a name no installed printer has. Ends a running document.
    void Select(const std::string& deviceName);

    int16_t Orientation() const { return orientation_; }
    void Orientation(int16_t orientation);
    int16_t Copies() const { return copies_; }
    void Copies(int16_t copies);
    // vbTwips, vbPoints, vbPixels (device pixels) or vbInches.
    int16_t ScaleMode() const { return scaleMode_; }
    void ScaleMode(int16_t mode);

    // The whole paper in twips.
    float Width() const;
    float Height() const;
    // The printable area in ScaleMode units.
    float ScaleWidth() const;
    float ScaleHeight() const;

    // The fonts the printer offers, in its order.
    int32_t FontCount() const;
    std::string Fonts(int32_t index) const;

    // DrawSurface.
    forms::Font& DrawFont() override { return font_; }
    float TextWidth(const std::string& text) const override;
    float TextHeight(const std::string& text) const override;
    float CurrentX() const { return currentX_; }
    float CurrentY() const { return currentY_; }
    void CurrentX(float x) override { currentX_ = x; }
    void CurrentY(float y) override { currentY_ = y; }
    void Print(const std::string& text) override;
    void ClipText(float left, float top, float width, float height) override;
    void FitText(float width) override;
    void NoClip() override;
    int16_t DrawWidth() const { return drawWidth_; }
    void DrawWidth(int16_t pixels) override;
    void DrawLine(float x1, float y1, float x2, float y2, int32_t color) override;

    void NewPage();
    void EndDoc();

    // The file the last finished "PDF File" document went to ("" when none).
    const std::string& LastOutputFile() const { return lastOutput_; }

private:
    struct Impl;
    float UnitsPerInch() const;
    bool BeginDocument();
    void ApplyPageLayout();

    std::string deviceName_;
    int16_t orientation_ = vbPRORPortrait;
    int16_t copies_ = 1;
    int16_t scaleMode_;
    forms::Font font_;
    float currentX_ = 0;
    float currentY_ = 0;
    int16_t drawWidth_ = 1;
    std::string lastOutput_;
    // The text clip in inches (x, y, width, height); width < 0 when none.
    float clip_[4] = {0, 0, -1, -1};
    float fit_ = -1;  // inches a text may take (FitText); -1 when any
    std::unique_ptr<Impl> impl_;
};

// The program's printer (made on first use, after the application starts).
PrinterObject& Printer();

}  // namespace forms
