#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/geometry.h"

enum class DisplayMode {
    None,       ///< Nothing is drawn. The screen still has a size, and the game plays the same.
    Offscreen,  ///< Drawn into memory, for pictures; needs no desktop.
    Window,
};

struct DisplaySettings {
    DisplayMode Mode = DisplayMode::Window;
    glm::ivec2 Size{1280, 720};
    std::string Title;
};

/// The screen. Until it is opened it behaves as DisplayMode::None at 1280x720.
/// Screen positions are pixels from the bottom left corner.
namespace Display {

/// Throws std::runtime_error, worded for the player, when there is no usable display.
void Open(const DisplaySettings& settings);
void Close();

DisplayMode Mode();
bool IsDrawing();

glm::ivec2 Size();
void Resize(glm::ivec2 size);

/// The screen's dots per inch, where a window's display reports them.
std::optional<float> Dpi();

/// The part of the screen that nothing covers, as x, y, width, height.
Vec4 SafeArea();
/// Pixels covered on the left, bottom, right and top. A desktop has none.
void SetSafeInsets(Vec4 insets);

/// Without a window the clipboard is the process's own.
std::string Clipboard();
void SetClipboard(std::string_view text);

void SetKeepAwake(bool keepAwake);

/// Hands the window's pending events to the input system and the frame loop.
void PumpEvents();

}  // namespace Display
