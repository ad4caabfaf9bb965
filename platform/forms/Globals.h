#pragma once
// The program-wide objects: Screen, App, DoEvents.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/forms/Constants.h"
#include "platform/win/Types.h"

namespace forms {

class Form;

class ScreenObject {
public:
    // The pointer shown over every window of the program (vbHourglass,
    // vbDefault ...); vbDefault lets each window show its own again.
    int16_t MousePointer() const { return mousePointer_; }
    void MousePointer(int16_t pointer);
    float TwipsPerPixelX() const { return static_cast<float>(kTwipsPerPixel); }
    float TwipsPerPixelY() const { return static_cast<float>(kTwipsPerPixel); }
    // The screen's size in twips.
    float Width() const;
    float Height() const;
    // The program's active form, or nullptr.
    Form* ActiveForm() const;
    // The installed font names, sorted.
    int32_t FontCount() const;
    std::string Fonts(int32_t index) const;

private:
    int16_t mousePointer_ = vbDefault;
};

class AppObject {
public:
    // The program folder, without a trailing "/".
    std::string Path() const;
    // The program's file name without folder.
    std::string EXEName() const;
    int16_t Major() const { return major_; }
    int16_t Minor() const { return minor_; }
    int16_t Revision() const { return revision_; }
    // Set once by the program's start-up.
    void Version(int16_t major, int16_t minor, int16_t revision);
    const std::string& Title() const { return title_; }
    void Title(std::string title) { title_ = std::move(title); }

private:
    int16_t major_ = 1;
    int16_t minor_ = 0;
    int16_t revision_ = 0;
    std::string title_ = "Tallykeep";
};

inline ScreenObject Screen;
inline AppObject App;

// Lets the event loop run once (pending input, paints, timers, posted
// messages); returns the number of loaded forms.
int DoEvents();

// Runs `callback` whenever the last loaded form has unloaded (the program's
// end, for its start-up to act on).
void WhenAllFormsUnloaded(std::function<void()> callback);

// The standard cursor of a MousePointer value (0 for vbDefault / vbCustom).
win::HCURSOR CursorOf(int16_t pointer);

}  // namespace forms
