#pragma once

#include "engine/scene/behaviour.h"
#include "engine/scene/engine.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

/// A fresh engine on the virtual clock. The test fails if an error is logged (every caught exception is) that it
/// does not claim with `TakeError` or announce with `ExpectError`.
class EngineTest : public testing::Test {
protected:
    EngineTest();
    ~EngineTest() override;

    Engine& GetEngine() { return Engine::Current(); }

    void Step(int frames = 1);

    /// Steps through that much unscaled time.
    void StepSeconds(double seconds);

    /// Steps until `done` holds; false if it does not within that much virtual time.
    [[nodiscard]] bool RunUntil(const std::function<bool()>& done, double seconds = 30);

    /// Runs a routine and steps until it has ended; false if it does not within that much virtual time.
    [[nodiscard]] bool RunToEnd(Routine routine, double seconds = 30);

    /// A component on a new root node.
    template <class T, class... Args>
    Handle<T> Spawn(Args&&... args) {
        return Node::Create("Test")->AddComponent<T>(std::forward<Args>(args)...);
    }

    /// Errors that contain `text` are allowed, and at least one must have been logged by the end of the test.
    void ExpectError(std::string text);

    /// Claims the errors logged so far that contain `text`, and says how many there were.
    int TakeError(std::string_view text);

    /// How many warnings so far contain `text`.
    int CountWarnings(std::string_view text) const;

    /// Shuts the engine down now, for a test of what that does or whose objects refer to the fixture's members.
    void StopEngine();

private:
    struct State;

    std::unique_ptr<State> m_State;
};
