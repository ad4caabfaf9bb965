#pragma once
// The off-screen drawing surface: a memory device context holding a bitmap
// compatible with a target context. A control paints into it and copies the
// finished picture out in one step (Blast). Brushes, pens and fonts made by
// its members are cached, keyed by their parameters, for the surface's life.
//
// Sections of clsDC.cpp: set-up and release; caches and fonts; colours,
// copying out and measuring. clsDCDraw.cpp holds the drawing members and the
// word-wrapper.
#include <vector>

#include "platform/win/Types.h"
#include "winsupport/LibraryObject.h"

namespace Pewterkit {

class clsDC final : public _clsDC, private LibraryBase {
public:
    static com::HRESULT CreateInstance(const com::IID& iid, void** out);

    com::HRESULT QueryInterface(const com::IID& iid, void** out) override;
    uint32_t AddRef() override { return DoAddRef(); }
    uint32_t Release() override { return DoRelease(); }
    com::HRESULT Invoke(com::DISPID) override { return NoLateBinding(); }

    VBBool SetupDC(int32_t hDC, int32_t Width, int32_t Height) override;
    int32_t Width() override { return width_; }
    int32_t Height() override { return height_; }
    void Blast(int32_t Left, int32_t Top) override;
    void CopyPart(int32_t SourceLeft, int32_t SourceTop, int32_t SourceWidth, int32_t SourceHeight, int32_t DestDC,
                  int32_t DestLeft, int32_t DestTop) override;
    void ChangeFont(const std::string& FontName, float FontSize = 8, VBBool FontBold = kFalse,
                    VBBool FontItalic = kFalse, VBBool FontUnderline = kFalse, VBBool FontStrike = kFalse,
                    int32_t FontAngle = 0) override;
    int32_t Backcolor() override;
    void Backcolor(int32_t value) override;
    int32_t hDC() override { return memDC_; }
    int32_t TextColor() override;
    void TextColor(int32_t value) override;
    int32_t TextHeight(const std::string& Text) override;
    int32_t TextWidth(const std::string& Text) override;
    void DrawBorder(int32_t Left, int32_t Top, int32_t Width, int32_t Height, int32_t BorderType,
                    int32_t BorderFlags) override;
    void DrawControl(int32_t Left, int32_t Top, int32_t Width, int32_t Height, int32_t ControlType,
                     int32_t ControlFlags) override;
    void DrawArc(int32_t Left, int32_t Top, int32_t Width, int32_t Height, int32_t X1, int32_t Y1, int32_t X2,
                 int32_t Y2, int32_t Color, int32_t Thickness = 1) override;
    void DrawEllipse(int32_t Left, int32_t Top, int32_t Width, int32_t Height, int32_t BorderColor,
                     int32_t InsideColor) override;
    void DrawFill(int32_t Left, int32_t Top, int32_t Width, int32_t Height, int32_t Color) override;
    void DrawPattern(int32_t Left, int32_t Top, int32_t Width, int32_t Height) override;
    void DrawFloodFill(int32_t PointX, int32_t PointY, int32_t NewColor, int32_t OldColor,
                       VBBool ReplaceColor = kFalse) override;
    void DrawFocus(int32_t Left, int32_t Top, int32_t Width, int32_t Height) override;
    void DrawImage(int32_t Left, int32_t Top, int32_t Width, int32_t Height, int32_t SourceDC, int32_t SourceLeft = 0,
                   int32_t SourceTop = 0, int32_t MaskDC = 0, int32_t MaskLeft = 0, int32_t MaskTop = 0) override;
    void DrawLine(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t Color, int32_t Thickness = 1) override;
    void DrawGradient(int32_t StartColor, int32_t EndColor, int32_t Left, int32_t Top, int32_t Width, int32_t Height,
                      VBBool TopToBottom = kTrue) override;
    void DrawParagraph(int32_t Left, int32_t Top, int32_t Width, int32_t Height, const std::string& Text,
                       const int32_t& Alignment = DT_LEFT) override;
    void DrawPolygon(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t X3, int32_t Y3, int32_t X4, int32_t Y4,
                     int32_t BorderColor, int32_t InsideColor) override;
    int32_t AlphaColor(int32_t SourceColor, int32_t DestColor, int32_t Alpha = 128) override;
    void DrawProgress(int32_t Value, int32_t Total, int32_t Left, int32_t Top, int32_t Width, int32_t Height,
                      int32_t BackGround, int32_t ForeGround, VBBool Show3D = kTrue, VBBool ShowBoxes = kFalse,
                      int32_t BoxWidth = 0) override;
    void DrawPixel(int32_t PointX, int32_t PointY, int32_t Color) override;
    void DrawRectangle(int32_t Left, int32_t Top, int32_t Width, int32_t Height, int32_t BorderColor,
                       int32_t InsideColor) override;
    void DrawText(int32_t Left, int32_t Top, int32_t Width, int32_t Height, const std::string& Text,
                  int32_t Alignment = 0, VBBool Enabled = kTrue) override;
    std::vector<std::string> ReturnParagraph(const std::string& Text, int32_t Width, int32_t& LineCount) override;

    // For checks of the caches.
    size_t FontCount() const { return fonts_.entries.size(); }

private:
    clsDC() = default;
    ~clsDC() override;

    struct BrushEntry {
        int32_t handle;
        int32_t color;
    };
    struct PenEntry {
        int32_t handle;
        int32_t color;
        int32_t width;
    };
    struct FontEntry {
        int32_t handle;
        std::string name;
        float size;
        bool bold, italic, underline, strike;
        int32_t angle;
    };
    // One cache: entries, the selected index (0 = none yet) and the object the
    // context held before the first selection.
    template <class E>
    struct Cache {
        std::vector<E> entries;
        size_t selected = 0;
        int32_t initial = 0;
    };

    template <class E>
    void Select(Cache<E>& cache, size_t n);
    template <class E>
    void Release(Cache<E>& cache);
    void SelectBrush(int32_t color);
    void SelectPen(int32_t color, int32_t thickness);
    int32_t CreateFont(const FontEntry& f) const;
    // The scratch rectangle for Left, Top, Width, Height; overflow raises 6.
    void SetRect(int32_t Left, int32_t Top, int32_t Width, int32_t Height);
    bool Ready() const { return memDC_ != 0; }
    // The box a text drawn at Left, Top with Width, Height is kept to.
    win::RECT TextBox(int32_t Left, int32_t Top, int32_t Width, int32_t Height) const;
    static int32_t TextLeft(int32_t Left, int32_t Width, int32_t shown, int32_t Alignment);

    int32_t target_ = 0;
    int32_t memDC_ = 0;
    int32_t bitmap_ = 0;
    int32_t initialBitmap_ = 0;
    int32_t width_ = 0;
    int32_t height_ = 0;
    win::RECT rect_;
    // The box the last fill painted: a text that starts on it is kept
    // inside it, as the next cell's fill would cover what runs past it.
    win::RECT filled_{};
    Cache<BrushEntry> brushes_;
    Cache<PenEntry> pens_;
    Cache<FontEntry> fonts_;
};

}  // namespace Pewterkit
