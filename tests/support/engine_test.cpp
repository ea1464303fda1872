/*
 * Drives one engine frame by frame and judges its log when the test ends. The sink in the state
 * sorts error and warning lines into lists while the engine runs; the waits all come down to
 * single steps, counted at 60 to the second, and the claims search or thin out the lists. Errors
 * still listed after the engine has stopped fail the test.
 */
#include "support/engine_test.h"

#include "engine/log.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <optional>
#include <vector>

// The order of the fields matters: the engine goes first and the sink next, while the lists and
// the mutex that the sink writes through still exist.
struct EngineTest::State {
    void Receive(LogLevel level, std::string_view line) {
        const std::lock_guard lock(mutex);
        if (level == LogLevel::Error) errors.emplace_back(line);
        if (level == LogLevel::Warning) warnings.emplace_back(line);
    }

    std::mutex mutex;
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
    std::vector<std::string> expectedErrors;
    LogSink sink{[this](LogLevel level, std::string_view line) { Receive(level, line); }};
    std::optional<Engine> engine;
};

namespace {
// The small subtraction keeps a rounding error from costing a whole frame: 0.05 s gives 3 frames,
// while 0.051 s (3.06) still rounds up to 4.
int FramesIn(double seconds) { return int(std::ceil(seconds * 60 - 1e-3)); }

// The predicate keeps only a view, so the text must outlive its use.
auto Containing(std::string_view text) {
    return [text](const std::string& line) { return line.find(text) != std::string::npos; };
}
}  // namespace

EngineTest::EngineTest() : m_State(std::make_unique<State>()) {
    m_State->engine.emplace(EngineOptions{.virtualClock = true, .seed = 1});
}

EngineTest::~EngineTest() {
    // Stopping first lets errors logged during shutdown count too.
    StopEngine();
    // All expectations are checked before any line is removed, because one line may satisfy two of
    // them.
    for (const std::string& text : m_State->expectedErrors) {
        if (std::ranges::none_of(m_State->errors, Containing(text))) ADD_FAILURE() << "No error said: " << text;
    }
    for (const std::string& text : m_State->expectedErrors) TakeError(text);
    for (const std::string& error : m_State->errors) ADD_FAILURE() << "Unexpected error: " << error;
}

void EngineTest::Step(int frames) {
    for (int frame = 0; frame < frames; ++frame) GetEngine().Step();
}

void EngineTest::StepSeconds(double seconds) { Step(FramesIn(seconds)); }

// The condition is also tested before the first step and after the last, so a limit of 2 frames
// tests it up to 3 times.
bool EngineTest::RunUntil(const std::function<bool()>& done, double seconds) {
    for (int framesLeft = FramesIn(seconds); !done(); --framesLeft) {
        if (framesLeft <= 0) return false;
        Step();
    }
    return true;
}

bool EngineTest::RunToEnd(Routine routine, double seconds) {
    const RoutineHandle running = RunDetached(std::move(routine));
    const bool ended = RunUntil([&] { return !running; }, seconds);
    // A routine that ran out of time is stopped here, not left to later steps.
    running.Stop();
    return ended;
}

void EngineTest::ExpectError(std::string text) { m_State->expectedErrors.push_back(std::move(text)); }

int EngineTest::TakeError(std::string_view text) {
    const std::lock_guard lock(m_State->mutex);
    return int(std::erase_if(m_State->errors, Containing(text)));
}

int EngineTest::CountWarnings(std::string_view text) const {
    const std::lock_guard lock(m_State->mutex);
    return int(std::ranges::count_if(m_State->warnings, Containing(text)));
}

void EngineTest::StopEngine() { m_State->engine.reset(); }
