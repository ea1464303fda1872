/*
 * Owns the one SDL window and its OpenGL ES 3 context, and keeps them with the size, safe insets
 * and clipboard text in one shared state. Open closes what was there, starts SDL's video for the
 * mode and then creates window and context; a failure on the way goes through Close and throws.
 * Outside window mode DisplayWindow gives null, and the calls that ask it work from the stored
 * state or do without.
 */
#include "engine/render/display.h"

#include <cstdlib>
#include <optional>
#include <stdexcept>

#include <SDL.h>

#include "engine/render/gl.h"
#include "engine/render/window.h"

namespace {

// Close resets the whole struct, insets and clipboard text included, so those have to be set after
// Open.
struct DisplayState {
    DisplayMode Mode = DisplayMode::None;
    glm::ivec2 Size = DisplaySettings().Size;
    Vec4 Insets{0};
    SDL_Window* Window = nullptr;
    SDL_GLContext Context = nullptr;
    std::string Clipboard;
};

DisplayState display;

/// Mesa doesn't free all of its memory when it is unloaded, so offscreen it stays loaded for the next opening.
bool isOffscreenDriverKept = false;

// `cause` is a copy, because SDL's error buffer may change while Close runs.
[[noreturn]] void FailToOpen(DisplayMode mode, std::string cause) {
    Display::Close();
    throw std::runtime_error(mode == DisplayMode::Window
                                 ? "Can't open a window (" + cause +
                                       "). A desktop session (X11 or Wayland) with OpenGL ES 3 is needed."
                                 : "Can't draw without a display (" + cause + "). EGL and Mesa's drivers are needed.");
}

void StartVideo(DisplayMode mode) {
    const bool offscreen = mode == DisplayMode::Offscreen;
    if (offscreen && isOffscreenDriverKept) return;
    // The flag is still set here only when a window is opened after offscreen use. The kept driver
    // has to go before SDL can start a desktop one.
    if (std::exchange(isOffscreenDriverKept, false)) {
        // The load that kept it is given back first, or SDL would not free what it holds for the driver.
        SDL_GL_UnloadLibrary();
        SDL_Quit();
    }

    // With its handlers on, SDL turns an interrupt into a quit event; offscreen the signal keeps
    // its usual effect.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, offscreen ? "1" : "0");
    SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");

    // The desktop drivers are named because SDL would otherwise fall back to a window that nobody can see.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, offscreen ? "offscreen" : "x11,wayland",
                            offscreen ? SDL_HINT_OVERRIDE : SDL_HINT_DEFAULT);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) FailToOpen(mode, SDL_GetError());
}

}  // namespace

SDL_Window* detail::DisplayWindow() { return display.Mode == DisplayMode::Window ? display.Window : nullptr; }

void detail::SwapWindow() { SDL_GL_SwapWindow(display.Window); }

void detail::ReadWindowSize() {
    // Counts drawable pixels, which can outnumber the window's own units on a high-density screen.
    SDL_GL_GetDrawableSize(display.Window, &display.Size.x, &display.Size.y);
    display.Size = glm::max(display.Size, 1);
}

namespace Display {

void Open(const DisplaySettings& settings) {
    Close();
    display.Size = glm::max(settings.Size, 1);
    if (settings.Mode == DisplayMode::None) return;

    StartVideo(settings.Mode);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);

    display.Window =
        SDL_CreateWindow(settings.Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, display.Size.x,
                         display.Size.y, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (display.Window) display.Context = SDL_GL_CreateContext(display.Window);
    if (!display.Context) FailToOpen(settings.Mode, SDL_GetError());

    // Set only once the context exists, so IsDrawing is false after a failed opening.
    display.Mode = settings.Mode;
    detail::SetGlContextOpen(true);
    // Takes an extra reference to the GL library, beyond the window's own. While it is held, Close
    // leaves SDL running and StartVideo has nothing to do for another offscreen opening.
    if (settings.Mode == DisplayMode::Offscreen && !isOffscreenDriverKept) {
        isOffscreenDriverKept = SDL_GL_LoadLibrary(nullptr) == 0;
    }
    if (settings.Mode == DisplayMode::Window) {
        SDL_SetWindowMinimumSize(display.Window, 640, 360);
        SDL_GL_SetSwapInterval(1);
        SDL_StopTextInput();
        detail::ReadWindowSize();
    }
}

void Close() {
    detail::SetGlContextOpen(false);
    // The handles are tested rather than the mode, which is still None when Open fails halfway.
    // The context goes before the window it was made for.
    if (display.Context) SDL_GL_DeleteContext(display.Context);
    if (display.Window) SDL_DestroyWindow(display.Window);
    if (SDL_WasInit(SDL_INIT_VIDEO) && !isOffscreenDriverKept) SDL_Quit();
    display = {};
}

DisplayMode Mode() { return display.Mode; }

bool IsDrawing() { return display.Mode != DisplayMode::None; }

glm::ivec2 Size() { return display.Size; }

void Resize(glm::ivec2 size) {
    display.Size = glm::max(size, 1);
    if (SDL_Window* window = detail::DisplayWindow()) {
        SDL_SetWindowSize(window, display.Size.x, display.Size.y);
        // Read back, as the size granted may differ from the one asked for.
        detail::ReadWindowSize();
    }
}

std::optional<float> Dpi() {
    SDL_Window* window = detail::DisplayWindow();
    if (!window) return std::nullopt;
    float diagonal = 0;
    const int index = SDL_GetWindowDisplayIndex(window);
    if (index < 0 || SDL_GetDisplayDPI(index, &diagonal, nullptr, nullptr) != 0 || !(diagonal > 0)) return std::nullopt;
    return diagonal;
}

Vec4 SafeArea() {
    const Vec4 insets = display.Insets;
    // The insets are left, top, right and bottom, the result is a corner and a size: 1920 x 1080
    // with {40, 0, 40, 20} gives {40, 0, 1840, 1060}.
    return {insets.x, insets.y, float(display.Size.x) - insets.x - insets.z,
            float(display.Size.y) - insets.y - insets.w};
}

void SetSafeInsets(Vec4 insets) { display.Insets = insets; }

std::string Clipboard() {
    if (!detail::DisplayWindow()) return display.Clipboard;

    char* text = SDL_GetClipboardText();
    std::string result = text;
    // SDL hands over the string, which must be freed with its own function.
    SDL_free(text);
    return result;
}

void SetClipboard(std::string_view text) {
    // Stored first, because a string_view need not end in the null that SDL relies on.
    display.Clipboard = text;
    if (detail::DisplayWindow()) SDL_SetClipboardText(display.Clipboard.c_str());
}

void SetKeepAwake(bool keepAwake) {
    if (!detail::DisplayWindow()) return;
    keepAwake ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver();
}

}  // namespace Display
