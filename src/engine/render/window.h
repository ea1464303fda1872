#pragma once

// Private to engine/render.

struct SDL_Window;

namespace detail {

/// Null unless the display is a window.
SDL_Window* DisplayWindow();
void SwapWindow();
/// Takes the screen size from the window again.
void ReadWindowSize();

}  // namespace detail
