/*
 * Turns input events into state that holds still for a frame. The InputFeed functions append
 * closures to a queue, and a hook on Phase::Input clears the per-frame parts and then runs the
 * closures in order until one returns false. That one stays at the front and runs again in the
 * next frame, which is how a press and its release land in different frames. The Input functions
 * read the result; the text input area bypasses the queue and is set at once.
 */
#include "engine/input/input.h"

#include "engine/scene/engine.h"

#include <algorithm>
#include <array>
#include <deque>
#include <functional>
#include <vector>

namespace {

// Takes at most one change a frame. With Set(true) and then Set(false), the second returns false
// and alters nothing; once BeginFrame has cleared WentDown, the same Set(false) succeeds and
// raises WentUp.
struct InputSwitch {
    bool Held = false;
    bool WentDown = false;
    bool WentUp = false;

    /// False if it has changed in this frame already.
    bool Set(bool down) {
        // Comes before the check below, so that key repeats are accepted even in the frame of the
        // first press.
        if (down == Held) return true;
        if (WentDown || WentUp) return false;
        Held = WentDown = down;
        WentUp = !down;
        return true;
    }
};

class InputSystem : public System {
public:
    InputSystem() {
        Hook(Phase::Input, [this] { BeginFrame(); });
    }

    // at() throws std::out_of_range for a value past the array, such as Key::Count.
    InputSwitch& SwitchOf(Key key) { return m_Keys.at(size_t(key)); }
    InputSwitch& SwitchOf(MouseButton button) { return m_Buttons.at(size_t(button)); }

    // Each change says whether it fits into this frame; if not, it and all after it wait for the next.

    bool BeginTouch(int id, Vec2 position) {
        // A second press of a touch that is down is swallowed. A touch that ended in this frame is
        // still listed, so a new press with its id waits until BeginFrame has removed it.
        if (const Touch* touch = FindTouch(id)) return touch->IsDown();
        // A press may move the focus, and the keys typed before it belong to the field that had it.
        if (!Keystrokes.empty()) return false;
        if (id == 0 && !SwitchOf(MouseButton::Left).Set(true)) return false;
        Touches.push_back({id, TouchPhase::Began, position});
        // Set directly and not through MoveMouse, so that a finger landing elsewhere adds nothing
        // to MouseDelta.
        if (id == 0) MousePosition = position;
        return true;
    }

    bool MoveTouch(int id, Vec2 position) {
        Touch* touch = FindTouch(id);
        if (!touch || touch->Position == position) return true;
        // The frame of the press must still show Began at the place of the press, so a move waits.
        // Further moves in a later frame add up: from x 0 to 3 to 5 gives a Delta of 5.
        if (touch->Phase == TouchPhase::Began || !touch->IsDown()) return false;
        touch->Phase = TouchPhase::Moved;
        touch->Delta += position - touch->Position;
        touch->Position = position;
        if (id == 0) MoveMouse(position);
        return true;
    }

    bool EndTouch(int id, Vec2 position, TouchPhase phase) {
        Touch* touch = FindTouch(id);
        if (!touch || !touch->IsDown()) return true;
        if (touch->Phase == TouchPhase::Began) return false;
        // Must precede the change of phase, because MoveTouch refuses a touch that is no longer
        // down.
        MoveTouch(id, position);
        touch->Phase = phase;
        if (id == 0) SwitchOf(MouseButton::Left).Set(false);
        return true;
    }

    void MoveMouse(Vec2 position) {
        MouseDelta += position - MousePosition;
        MousePosition = position;
    }

    // A press of a held key passes Set without raising WentDown but still adds a keystroke, which
    // makes the repeat. Shift and Control are taken as they stand at this point of the queue.
    bool ChangeKey(Key key, bool down) {
        if (!SwitchOf(key).Set(down)) return false;
        if (down) Keystrokes.push_back({key, {}, SwitchOf(Key::Shift).Held, SwitchOf(Key::Control).Held});
        return true;
    }

    // May take two frames, as whatever went down in this frame cannot go up in it. Running it
    // again is harmless: ended touches and released keys answer true. The &= does not
    // short-circuit, so one refusal does not keep the others from being tried.
    bool CancelAll() {
        bool done = true;
        for (Touch& touch : Touches) done &= EndTouch(touch.Id, touch.Position, TouchPhase::Canceled);
        for (InputSwitch& key : m_Keys) done &= key.Set(false);
        if (!done) return false;
        for (InputSwitch& button : m_Buttons) done &= button.Set(false);
        return done;
    }

    std::deque<std::function<bool(InputSystem&)>> Changes;
    std::vector<Touch> Touches;
    std::vector<Keystroke> Keystrokes;
    std::string Composition;
    std::optional<Rect> TextArea;
    Vec2 MousePosition{0, 0};
    Vec2 MouseDelta{0, 0};
    Vec2 Wheel{0, 0};
    bool HasMouse = false;

private:
    Touch* FindTouch(int id) {
        const auto found = std::ranges::find(Touches, id, &Touch::Id);
        return found == Touches.end() ? nullptr : &*found;
    }

    void BeginFrame() {
        std::erase_if(Touches, [](const Touch& touch) { return !touch.IsDown(); });
        // Keeps the id and position; the Delta falls back to zero.
        for (Touch& touch : Touches) touch = {touch.Id, TouchPhase::Stationary, touch.Position};
        for (InputSwitch& key : m_Keys) key = {key.Held};
        for (InputSwitch& button : m_Buttons) button = {button.Held};
        Keystrokes.clear();
        MouseDelta = Wheel = {0, 0};

        while (!Changes.empty() && Changes.front()(*this)) Changes.pop_front();
    }

    std::array<InputSwitch, size_t(Key::Count)> m_Keys;
    // One for each MouseButton; a new button needs a larger array.
    std::array<InputSwitch, 3> m_Buttons;
};

InputSystem& TheInput() { return GetSystem<InputSystem>(); }

void QueueInput(std::function<bool(InputSystem&)> change) { TheInput().Changes.push_back(std::move(change)); }

}  // namespace

namespace Input {

// A view of the system's own vector, which BeginFrame changes; copy what must outlast the frame.
std::span<const Touch> Touches() { return TheInput().Touches; }
int TouchCount() { return int(TheInput().Touches.size()); }

Vec2 MousePosition() { return TheInput().MousePosition; }
Vec2 MouseDelta() { return TheInput().MouseDelta; }
bool HasMouse() { return TheInput().HasMouse; }
bool IsHeld(MouseButton button) { return TheInput().SwitchOf(button).Held; }
bool WentDown(MouseButton button) { return TheInput().SwitchOf(button).WentDown; }
bool WentUp(MouseButton button) { return TheInput().SwitchOf(button).WentUp; }
Vec2 Wheel() { return TheInput().Wheel; }

bool IsHeld(Key key) { return TheInput().SwitchOf(key).Held; }
bool WentDown(Key key) { return TheInput().SwitchOf(key).WentDown; }
bool WentUp(Key key) { return TheInput().SwitchOf(key).WentUp; }

std::span<const Keystroke> Keystrokes() { return TheInput().Keystrokes; }
const std::string& Composition() { return TheInput().Composition; }

std::optional<Rect> TextInputArea() { return TheInput().TextArea; }

void SetTextInputArea(std::optional<Rect> area) {
    TheInput().TextArea = area;
    // Without a field being typed into, a half-composed text has nowhere to go.
    if (!area) TheInput().Composition.clear();
}

}  // namespace Input

namespace InputFeed {

void TouchDown(int id, Vec2 position) {
    QueueInput([=](InputSystem& input) {
        input.HasMouse = false;
        return input.BeginTouch(id, position);
    });
}

void TouchMove(int id, Vec2 position) {
    QueueInput([=](InputSystem& input) { return input.MoveTouch(id, position); });
}

void TouchUp(int id, Vec2 position) {
    QueueInput([=](InputSystem& input) { return input.EndTouch(id, position, TouchPhase::Ended); });
}

void CancelAll() { QueueInput(&InputSystem::CancelAll); }

void MouseMove(Vec2 position) {
    QueueInput([=](InputSystem& input) {
        // With the left button held this drags touch 0, which already moves the mouse; the
        // MoveMouse below then adds a zero delta. With no such touch, MoveMouse does the work.
        if (!input.MoveTouch(0, position)) return false;
        input.HasMouse = true;
        input.MoveMouse(position);
        return true;
    });
}

void MouseButtonChange(MouseButton button, bool down) {
    QueueInput([=](InputSystem& input) {
        input.HasMouse = true;
        if (button != MouseButton::Left) return input.SwitchOf(button).Set(down);
        // The left button goes by way of touch 0, whose functions also set the button's switch.
        return down ? input.BeginTouch(0, input.MousePosition)
                    : input.EndTouch(0, input.MousePosition, TouchPhase::Ended);
    });
}

void Wheel(Vec2 notches) {
    QueueInput([=](InputSystem& input) {
        input.Wheel += notches;
        return true;
    });
}

void KeyChange(Key key, bool down) {
    QueueInput([=](InputSystem& input) { return input.ChangeKey(key, down); });
}

void Text(std::string text) {
    QueueInput([text = std::move(text)](InputSystem& input) {
        // Committed text takes the place of what was being composed.
        input.Composition.clear();
        input.Keystrokes.push_back({.Text = text});
        return true;
    });
}

void Compose(std::string text) {
    QueueInput([text = std::move(text)](InputSystem& input) {
        input.Composition = text;
        return true;
    });
}

// A change held back for the next frame is still in the queue, so this stays false until it has
// fitted in.
bool IsDrained() { return TheInput().Changes.empty(); }

}  // namespace InputFeed
