/*
 * Turns SDL's event queue into game input and frame loop changes. A pump first tells SDL where
 * text is being typed, then drains the queue, sorting events by type to the input feed, the engine
 * or the frame renderer and dropping the rest. Mouse and finger positions arrive measured from the
 * top left and leave as pixels from the bottom left. Two things outlive a pump: which finger holds
 * which touch number, and the text area last seen.
 */
#include "engine/input/input.h"
#include "engine/render/display.h"
#include "engine/render/frame_renderer.h"
#include "engine/render/window.h"
#include "engine/scene/engine.h"

#include <SDL.h>
#include <algorithm>

namespace {

// Keycodes follow the keyboard layout, so W is the key that types W, wherever it sits. Twin keys
// fold into one, Android's back button counts as Escape, and Key::None makes the caller drop the
// event.
Key TranslateKey(SDL_Keycode code) {
    switch (code) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return Key::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Return;
        case SDLK_TAB: return Key::Tab;
        case SDLK_SPACE: return Key::Space;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_DELETE: return Key::Delete;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_HOME: return Key::Home;
        case SDLK_END: return Key::End;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT: return Key::Shift;
        case SDLK_LCTRL:
        case SDLK_RCTRL: return Key::Control;
        case SDLK_a: return Key::A;
        case SDLK_c: return Key::C;
        case SDLK_v: return Key::V;
        case SDLK_x: return Key::X;
        case SDLK_w: return Key::W;
        case SDLK_s: return Key::S;
        case SDLK_d: return Key::D;
        case SDLK_q: return Key::Q;
        case SDLK_e: return Key::E;
        case SDLK_1: return Key::Digit1;
        case SDLK_2: return Key::Digit2;
        case SDLK_3: return Key::Digit3;
        case SDLK_4: return Key::Digit4;
        case SDLK_5: return Key::Digit5;
        default: return Key::None;
    }
}

/// The desktop measures a window in points, of which a dense screen has fewer than pixels.
Vec2 PixelsPerPoint() {
    glm::ivec2 points;
    SDL_GetWindowSize(detail::DisplayWindow(), &points.x, &points.y);
    // A 1280x720 point window with 2560x1440 pixels gives (2, 2). The lower bound of 1 avoids
    // dividing by zero.
    return Vec2(Display::Size()) / Vec2(glm::max(points, 1));
}

Vec2 MouseToScreen(int x, int y) {
    // Half a point aims at the middle of it, which keeps the flipped value inside the screen. At
    // 720 pixels and a scale of 1, y = 0 becomes 719.5 and y = 719 becomes 0.5; without the half,
    // the top row would land on 720, just outside.
    const Vec2 pixel = (Vec2(x, y) + 0.5f) * PixelsPerPoint();
    return {pixel.x, float(Display::Size().y) - pixel.y};
}

void FeedMouseButton(const SDL_MouseButtonEvent& event) {
    // SDL also makes mouse events out of touches, which FeedFinger reports already. Buttons beyond
    // the right one would index past the end of the table below.
    if (event.which == SDL_TOUCH_MOUSEID || event.button > SDL_BUTTON_RIGHT) return;

    constexpr MouseButton Buttons[] = {MouseButton::Left, MouseButton::Middle, MouseButton::Right};
    InputFeed::MouseMove(MouseToScreen(event.x, event.y));
    InputFeed::MouseButtonChange(Buttons[event.button - SDL_BUTTON_LEFT], event.state == SDL_PRESSED);
}

void FeedFinger(const SDL_TouchFingerEvent& event) {
    // The desktop numbers fingers as it likes; the game expects the first to be touch 0.
    static std::optional<SDL_FingerID> fingers[10];
    // A finger keeps its slot until it lifts. If two fingers hold 0 and 1 and the first lifts, the
    // other stays 1 and the next to land becomes 0.
    auto* finger = std::ranges::find(fingers, std::optional(event.fingerId));
    if (finger == std::end(fingers) && event.type == SDL_FINGERDOWN) {
        finger = std::ranges::find(fingers, std::optional<SDL_FingerID>());
    }
    // An eleventh finger finds no free slot, so its press is ignored, and so are its moves and
    // release while it has none.
    if (finger == std::end(fingers)) return;

    const int id = int(finger - fingers);
    // Fingers come as fractions of the window, so no point scale is needed: (0.25, 0.25) on
    // 1280x720 is (320, 540).
    const Vec2 position = Vec2(event.x, 1 - event.y) * Vec2(Display::Size());
    if (event.type == SDL_FINGERDOWN) {
        *finger = event.fingerId;
        InputFeed::TouchDown(id, position);
    } else if (event.type == SDL_FINGERUP) {
        finger->reset();
        InputFeed::TouchUp(id, position);
    } else {
        InputFeed::TouchMove(id, position);
    }
}

void HandleWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED: detail::ReadWindowSize(); break;
        // DrawFrame skips a still screen, so without this an uncovered window might not be painted
        // again.
        case SDL_WINDOWEVENT_EXPOSED: FrameRenderer::Invalidate(); break;
        case SDL_WINDOWEVENT_MINIMIZED: Engine::Current().SetPaused(true); break;
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESTORED: Engine::Current().SetPaused(false); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: Engine::Current().SetFocused(true); break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // Releases that happen while another window has the focus don't arrive here, so
            // whatever is held is let go now.
            InputFeed::CancelAll();
            Engine::Current().SetFocused(false);
            break;
    }
}

void HandleDisplayEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT: Engine::Current().Quit(); break;
        case SDL_WINDOWEVENT: HandleWindowEvent(event.window); break;
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID)
                InputFeed::MouseMove(MouseToScreen(event.motion.x, event.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: FeedMouseButton(event.button); break;
        case SDL_MOUSEWHEEL: InputFeed::Wheel({event.wheel.preciseX, event.wheel.preciseY}); break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: FeedFinger(event.tfinger); break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (const Key key = TranslateKey(event.key.keysym.sym); key != Key::None) {
                InputFeed::KeyChange(key, event.type == SDL_KEYDOWN);
            }
            break;
        case SDL_TEXTINPUT: InputFeed::Text(event.text.text); break;
        case SDL_TEXTEDITING: InputFeed::Compose(event.edit.text); break;
        case SDL_TEXTEDITING_EXT:
            InputFeed::Compose(event.editExt.text);
            // SDL allocates the text of this variant and leaves freeing it to the receiver.
            SDL_free(event.editExt.text);
            break;
    }
}

void FollowTextInputArea() {
    static std::optional<Rect> followed;
    const std::optional<Rect> area = Input::TextInputArea();
    // Stores the new area and compares the old one, so SDL hears only of changes.
    if (std::exchange(followed, area) == area) return;
    if (!area) return SDL_StopTextInput();

    // SDL wants the top left corner in points. On a screen 1440 pixels high with 2 pixels per
    // point, a top edge at 140 becomes (1440 - 140) / 2 = 650.
    const Vec2 corner = Vec2(area->x, float(Display::Size().y) - area->YMax()) / PixelsPerPoint();
    const Vec2 size = area->Size() / PixelsPerPoint();
    const SDL_Rect points{int(corner.x), int(corner.y), int(size.x), int(size.y)};
    SDL_SetTextInputRect(&points);
    if (!SDL_IsTextInputActive()) SDL_StartTextInput();
}

}  // namespace

void Display::PumpEvents() {
    if (!detail::DisplayWindow()) return;

    FollowTextInputArea();
    for (SDL_Event event; SDL_PollEvent(&event);) HandleDisplayEvent(event);
}
