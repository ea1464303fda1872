#pragma once

#include "engine/net/net_faults.h"
#include "engine/render/display.h"
#include "engine/scene/engine.h"

#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>

struct ApplicationOptions {
    EngineOptions engine;
    DisplaySettings display;

    /// Holds everything that the program saves; empty for the user's usual folders.
    std::filesystem::path dataDir;

    /// The address of the server list; empty for the game's default.
    std::string server;

    /// Faults put on the game's own connections while the application lives; none by default.
    NetFaultSettings netFaults;
};

/// What a command line asks for.
struct CommandLine {
    /// Reads `--help`, `--version`, `--size WxH`, `--data-dir DIR`, `--server URL` and `--net-faults SEED:RATE` (also
    /// as `--name=value`).
    /// Throws `std::invalid_argument`, worded for the user, for anything else.
    static CommandLine Parse(std::span<const char* const> arguments);

    /// One line for each option.
    static std::string_view OptionsHelp();

    ApplicationOptions options;
    bool help = false;
    bool version = false;
};

/// The running program: a display, an engine, and whatever the start-up steps make. One exists at a time.
class Application {
public:
    /// Throws when the display cannot be opened or a start-up step throws.
    explicit Application(ApplicationOptions options);
    ~Application();

    /// The defaults when there is no application, as in most tests.
    static const ApplicationOptions& Options();

    /// Makes frames until the engine is told to quit or the process to end, and gives the exit code.
    /// Scripted play calls `Engine::Step` in its place.
    int Run();

private:
    struct State;

    std::unique_ptr<State> m_State;
};

/// Registers something to do before the first frame of every application. Lower orders come first.
///
///     const StartupStep s_FirstScene(100, [] { ... });
class StartupStep {
public:
    StartupStep(int order, void (*step)());
};
