#pragma once
// The runtime's numeric constants, with the values the system's code uses.
#include <cstdint>

namespace forms {

// Screen units: 96 dots per inch, 15 twips per pixel.
inline constexpr int32_t kTwipsPerPixel = 15;
inline constexpr int32_t kTwipsPerInch = 1440;
inline constexpr int32_t kPixelsPerInch = 96;
inline constexpr int32_t kHimetricPerInch = 2540;

// Show.
inline constexpr int16_t vbModeless = 0;
inline constexpr int16_t vbModal = 1;

// QueryUnload's UnloadMode: why the form is closing.
inline constexpr int16_t vbFormControlMenu = 0;  // the close box / Alt+F4
inline constexpr int16_t vbFormCode = 1;         // Unload in code
inline constexpr int16_t vbAppWindows = 2;       // the session ends
inline constexpr int16_t vbAppTaskManager = 3;
inline constexpr int16_t vbFormMDIForm = 4;
inline constexpr int16_t vbFormOwner = 5;  // the owner form is closing

// WindowState.
inline constexpr int16_t vbNormal = 0;
inline constexpr int16_t vbMinimized = 1;
inline constexpr int16_t vbMaximized = 2;

// Form BorderStyle.
inline constexpr int16_t vbBSNone = 0;
inline constexpr int16_t vbFixedSingle = 1;
inline constexpr int16_t vbSizable = 2;
inline constexpr int16_t vbFixedDialog = 3;
inline constexpr int16_t vbFixedToolWindow = 4;
inline constexpr int16_t vbSizableToolWindow = 5;

// StartUpPosition.
inline constexpr int16_t vbStartUpManual = 0;
inline constexpr int16_t vbStartUpOwner = 1;
inline constexpr int16_t vbStartUpScreen = 2;
inline constexpr int16_t vbStartUpWindowsDefault = 3;

// ScaleMode.
inline constexpr int16_t vbUser = 0;
inline constexpr int16_t vbTwips = 1;
inline constexpr int16_t vbPoints = 2;
inline constexpr int16_t vbPixels = 3;
inline constexpr int16_t vbInches = 5;
inline constexpr int16_t vbMillimeters = 6;
inline constexpr int16_t vbCentimeters = 7;
inline constexpr int16_t vbHimetric = 8;

// MousePointer.
inline constexpr int16_t vbDefault = 0;
inline constexpr int16_t vbArrow = 1;
inline constexpr int16_t vbCrosshair = 2;
inline constexpr int16_t vbIbeam = 3;
inline constexpr int16_t vbSizeNESW = 6;
inline constexpr int16_t vbSizeNS = 7;
inline constexpr int16_t vbSizeNWSE = 8;
inline constexpr int16_t vbSizeWE = 9;
inline constexpr int16_t vbUpArrow = 10;
inline constexpr int16_t vbHourglass = 11;
inline constexpr int16_t vbNoDrop = 12;
inline constexpr int16_t vbArrowHourglass = 13;
inline constexpr int16_t vbSizeAll = 15;
inline constexpr int16_t vbCustom = 99;  // the control's MouseIcon

// Mouse buttons and shift states of mouse and key events.
inline constexpr int16_t vbLeftButton = 1;
inline constexpr int16_t vbRightButton = 2;
inline constexpr int16_t vbMiddleButton = 4;
inline constexpr int16_t vbShiftMask = 1;
inline constexpr int16_t vbCtrlMask = 2;
inline constexpr int16_t vbAltMask = 4;

// Key codes (KeyDown / KeyUp) and characters (KeyPress).
inline constexpr int16_t vbKeyBack = 8;
inline constexpr int16_t vbKeyTab = 9;
inline constexpr int16_t vbKeyReturn = 13;
inline constexpr int16_t vbKeyEscape = 27;
inline constexpr int16_t vbKeySpace = 32;
inline constexpr int16_t vbKeyPageUp = 33;
inline constexpr int16_t vbKeyPageDown = 34;
inline constexpr int16_t vbKeyEnd = 35;
inline constexpr int16_t vbKeyHome = 36;
inline constexpr int16_t vbKeyLeft = 37;
inline constexpr int16_t vbKeyUp = 38;
inline constexpr int16_t vbKeyRight = 39;
inline constexpr int16_t vbKeyDown = 40;
inline constexpr int16_t vbKeyInsert = 45;
inline constexpr int16_t vbKeyDelete = 46;
inline constexpr int16_t vbKeyF1 = 112;
inline constexpr int16_t vbKeyF2 = 113;
inline constexpr int16_t vbKeyF3 = 114;
inline constexpr int16_t vbKeyF4 = 115;
inline constexpr int16_t vbKeyF5 = 116;
inline constexpr int16_t vbKeyF6 = 117;
inline constexpr int16_t vbKeyF7 = 118;
inline constexpr int16_t vbKeyF8 = 119;
inline constexpr int16_t vbKeyF9 = 120;
inline constexpr int16_t vbKeyF10 = 121;
inline constexpr int16_t vbKeyF11 = 122;
inline constexpr int16_t vbKeyF12 = 123;

// CheckBox Value.
inline constexpr int16_t vbUnchecked = 0;
inline constexpr int16_t vbChecked = 1;
inline constexpr int16_t vbGrayed = 2;

// Alignment of labels and text boxes.
inline constexpr int16_t vbLeftJustify = 0;
inline constexpr int16_t vbRightJustify = 1;
inline constexpr int16_t vbCenter = 2;

// BackStyle of labels.
inline constexpr int16_t vbTransparent = 0;
inline constexpr int16_t vbOpaque = 1;

// BorderStyle of controls.
inline constexpr int16_t vbBorderNone = 0;
inline constexpr int16_t vbBorderSingle = 1;

// TextBox ScrollBars.
inline constexpr int16_t vbSBNone = 0;
inline constexpr int16_t vbHorizontal = 1;
inline constexpr int16_t vbVertical = 2;
inline constexpr int16_t vbBoth = 3;

// ComboBox Style.
inline constexpr int16_t vbComboDropdown = 0;
inline constexpr int16_t vbComboSimple = 1;
inline constexpr int16_t vbComboDropdownList = 2;

// ZOrder.
inline constexpr int16_t vbBringToFront = 0;
inline constexpr int16_t vbSendToBack = 1;

// System colours as OLE colours (0x80000000 + index), resolved when drawn.
inline constexpr int32_t vbScrollBars = static_cast<int32_t>(0x80000000u);
inline constexpr int32_t vbWindowBackground = static_cast<int32_t>(0x80000005u);
inline constexpr int32_t vbWindowText = static_cast<int32_t>(0x80000008u);
inline constexpr int32_t vbApplicationWorkspace = static_cast<int32_t>(0x8000000Cu);
inline constexpr int32_t vbHighlight = static_cast<int32_t>(0x8000000Du);
inline constexpr int32_t vbHighlightText = static_cast<int32_t>(0x8000000Eu);
inline constexpr int32_t vbButtonFace = static_cast<int32_t>(0x8000000Fu);
inline constexpr int32_t vbButtonShadow = static_cast<int32_t>(0x80000010u);
inline constexpr int32_t vbGrayText = static_cast<int32_t>(0x80000011u);
inline constexpr int32_t vbButtonText = static_cast<int32_t>(0x80000012u);
inline constexpr int32_t vb3DHighlight = static_cast<int32_t>(0x80000014u);
inline constexpr int32_t vb3DDKShadow = static_cast<int32_t>(0x80000015u);

// Plain colours.
inline constexpr int32_t vbBlack = 0x000000;
inline constexpr int32_t vbWhite = 0xFFFFFF;
inline constexpr int32_t vbRed = 0x0000FF;
inline constexpr int32_t vbGreen = 0x00FF00;
inline constexpr int32_t vbBlue = 0xFF0000;

// Run-time errors of the forms runtime.
inline constexpr int32_t kErrInvalidPicture = 481;
inline constexpr int32_t kErrControlArrayElementExists = 360;
inline constexpr int32_t kErrControlArrayElementMissing = 340;
inline constexpr int32_t kErrCannotShowModal = 400;  // Show vbModal of a form already shown
inline constexpr int32_t kErrCannotFocus = 5;        // SetFocus on a hidden or disabled control

}  // namespace forms
