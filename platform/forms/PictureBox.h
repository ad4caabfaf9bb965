#pragma once
// A picture box: a surface with its own scale that the program draws on,
// and a container for controls.
//
// AutoRedraw off: each repaint clears to BackColor, shows Picture and raises
// Paint; drawing outside Paint lasts until the next repaint. AutoRedraw on:
// drawing goes into a persistent image that repaints by itself (Paint is not
// raised), Point reads it, and Image hands it out as a picture.
#include "platform/forms/Control.h"
#include "platform/forms/DrawSurface.h"
#include "platform/forms/Picture.h"
#include "platform/gdi/Types.h"

namespace forms {

class PictureBox : public StandardControl, public ScaledContainer, public DrawSurface {
public:
    PictureBox(ControlContainer& container, std::string name, int16_t index = -1);
    ~PictureBox() override;

    bool AutoRedraw() const { return autoRedraw_; }
    void AutoRedraw(bool on);
    // Sizes the box to its picture.
    void AutoSize(bool on);
    int16_t BorderStyle() const { return borderStyle_; }
    void BorderStyle(int16_t style);
    // The client area (the box less its border) in pixels.
    int ClientWidthPixels() const { return ClientPixelWidth(); }
    int ClientHeightPixels() const { return ClientPixelHeight(); }

    const PicturePtr& Picture() const { return picture_; }
    void Picture(PicturePtr picture);
    // The persistent image as a picture (a copy).
    PicturePtr Image() const;

    // A DC drawing where the box's drawing goes: the persistent image with
    // AutoRedraw, the window otherwise. Kept for the box's life.
    gdi::HDC hDC();

    // ---- drawing, in the box's scale ----
    // Clears to BackColor (and the picture), CurrentX/Y back to the origin.
    void Cls();
    // A line from (x1, y1) to (x2, y2) in `color` (-1 = ForeColor), DrawWidth
    // wide, its end point not drawn; Box draws the outline and FilledBox fills
    // the rectangle with both corners inside it.
    enum class LineShape { Line, Box, FilledBox };
    void Line(float x1, float y1, float x2, float y2, int32_t color = -1, LineShape shape = LineShape::Line);
    void PSet(float x, float y, int32_t color = -1);
    // The colour of the pixel at (x, y); -1 outside the surface.
    int32_t Point(float x, float y) const;
    // Text with its top-left corner at CurrentX/CurrentY in the box's font and
    // ForeColor, not wrapped, cut at the clip rectangle when one is set;
    // afterwards CurrentX is back at ScaleLeft and CurrentY one line further down.
    void Print(const std::string& text) override;
    void ClipText(float left, float top, float width, float height) override;
    void FitText(float width) override;
    void NoClip() override;
    float TextWidth(const std::string& text) const override;
    float TextHeight(const std::string& text) const override;
    float CurrentX() const { return currentX_; }
    void CurrentX(float x) override { currentX_ = x; }
    float CurrentY() const { return currentY_; }
    void CurrentY(float y) override { currentY_ = y; }
    // Pixels; 0 or less raises 380 and keeps the width.
    int16_t DrawWidth() const { return drawWidth_; }
    void DrawWidth(int16_t pixels) override;
    // DrawSurface.
    forms::Font& DrawFont() override { return Font(); }
    void DrawLine(float x1, float y1, float x2, float y2, int32_t color) override { Line(x1, y1, x2, y2, color); }
    // The picture stretched to (x, y, width, height); width/height < 0 keep its size.
    void PaintPicture(const PicturePtr& picture, float x, float y, float width = -1, float height = -1);
    // The part (srcX, srcY, srcWidth, srcHeight) of the picture, in the box's
    // scale, onto (x, y, width, height), combined with what the box shows by
    // a raster operation: SRCCOPY, SRCPAINT (or), SRCAND (and) or SRCINVERT
    // (exclusive or); any other raises 5.
    void PaintPicture(const PicturePtr& picture, float x, float y, float width, float height, float srcX, float srcY,
                      float srcWidth, float srcHeight, uint32_t rasterOp);

    vb::Event<> Paint;
    vb::Event<> Resize;

    // ControlContainer: children in the box's scale.
    Form* ParentForm() const override { return Parent(); }
    const forms::Font& ContainerFont() const override { return Font(); }
    int32_t ContainerBackColor() const override { return BackColor(); }
    int32_t ContainerForeColor() const override { return ForeColor(); }
    win::HWND ContainerHandle() const override { return hWnd(); }
    QWidget* Surface() const override;

protected:
    void ChildPlaced() override;
    void OnPaint() override;
    void OnResize() override;
    bool ClickFromMouse() const override { return true; }
    float MouseX(int px) const override { return PixelsToX(static_cast<float>(px)); }
    float MouseY(int py) const override { return PixelsToY(static_cast<float>(py)); }
    void ApplyColors() override;
    void CopyFrom(const Control& source) override;
    int ClientPixelWidth() const override;
    int ClientPixelHeight() const override;

private:
    struct Impl;
    void Changed();
    bool autoRedraw_ = false;
    bool autoSize_ = false;
    int16_t borderStyle_ = vbBorderSingle;
    PicturePtr picture_;
    float currentX_ = 0;
    float currentY_ = 0;
    int16_t drawWidth_ = 1;
    std::unique_ptr<Impl> impl_;
};

}  // namespace forms
