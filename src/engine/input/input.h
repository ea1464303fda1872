#pragma once

#include "base/geometry.h"

#include <optional>
#include <span>
#include <string>

// Screen positions are pixels from the bottom left corner. The left mouse button is also touch 0.

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int Id = 0;
    TouchPhase Phase = TouchPhase::Began;
    Vec2 Position{0, 0};
    /// The movement since the last frame.
    Vec2 Delta{0, 0};

    bool IsDown() const { return Phase != TouchPhase::Ended && Phase != TouchPhase::Canceled; }
};

enum class MouseButton { Left, Right, Middle };

/// Escape is the back key. The letters are those of the editing shortcuts and of flying a camera about; the digits are
/// developer keys.
enum class Key {
    None,
    Escape,
    Return,
    Tab,
    Space,
    Backspace,
    Delete,
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    Shift,
    Control,
    A,
    C,
    V,
    X,
    W,
    S,
    D,
    Q,
    E,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Count
};

/// Typed text, or a key going down or repeating.
struct Keystroke {
    Key Pressed = Key::None;
    std::string Text;
    bool Shift = false;
    bool Control = false;
};

/// What the player is doing. The answers stay the same for a whole frame.
namespace Input {

/// Oldest first. A touch is listed one last time in the frame in which it ends.
std::span<const Touch> Touches();
int TouchCount();

/// Where the mouse, or the first finger, was last.
Vec2 MousePosition();
Vec2 MouseDelta();
/// False while the position comes from a finger, which hovers over nothing once lifted.
bool HasMouse();
bool IsHeld(MouseButton button);
bool WentDown(MouseButton button);
bool WentUp(MouseButton button);
/// In notches; y is positive away from the player.
Vec2 Wheel();

bool IsHeld(Key key);
bool WentDown(Key key);
bool WentUp(Key key);

/// This frame's, in order.
std::span<const Keystroke> Keystrokes();
/// What the input method has composed but not yet committed.
const std::string& Composition();

/// The screen area being typed into, if any. The window turns the input method on and places its candidates by it.
std::optional<Rect> TextInputArea();
void SetTextInputArea(std::optional<Rect> area);

}  // namespace Input

/// Where input comes from: the window, or a script. It shows from the next input phase on, in the order given. A press
/// and its release never share a frame.
namespace InputFeed {

void TouchDown(int id, Vec2 position);
void TouchMove(int id, Vec2 position);
void TouchUp(int id, Vec2 position);
/// Ends every touch without a click and lets go of all keys, as when the window loses focus.
void CancelAll();

void MouseMove(Vec2 position);
void MouseButtonChange(MouseButton button, bool down);
void Wheel(Vec2 notches);

/// Going down while already held is a repeat.
void KeyChange(Key key, bool down);
void Text(std::string text);
void Compose(std::string text);

/// Whether everything given has been shown.
bool IsDrained();

}  // namespace InputFeed
