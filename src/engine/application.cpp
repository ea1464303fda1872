/*
 * Turns a command line into options, sets up the process around the engine and then drives it
 * frame by frame. The parsed options move into `State`, which opens the display and builds the
 * engine from them; after that the registered start-up steps run. `Run` paces the calls of
 * `Engine::Step`, and a signal reaches it only through a flag that it polls. A file-wide pointer
 * lets other code read the options while the application lives, so the order of building and
 * tearing down matters.
 */
#include "engine/application.h"

#include "base/numeric.h"
#include "engine/io/folders.h"
#include "engine/net/http.h"
#include "engine/render/frame_renderer.h"
#include "engine/scene/clock.h"

#include <fmt/core.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <map>
#include <stdexcept>
#include <thread>

namespace {
constexpr int LargestWindowSide = 16384;

const ApplicationOptions* s_ApplicationOptions = nullptr;
volatile std::sig_atomic_t s_EndSignalled = 0;

// Held inside a function because `StartupStep` objects at namespace scope register during static
// initialization, in no fixed order between source files. Steps of equal order run in the order
// they were registered.
std::multimap<int, void (*)()>& StartupSteps() {
    static std::multimap<int, void (*)()> steps;
    return steps;
}

glm::ivec2 ParseWindowSize(std::string_view text) {
    // "1280x720" splits at index 4 into 1280 and 720. A part that is no number counts as 0, as
    // does the height when there is no 'x', so the range check below refuses both.
    const size_t cross = text.find('x');
    const int width = ParseInt(text.substr(0, cross)).value_or(0);
    const int height = cross == text.npos ? 0 : ParseInt(text.substr(cross + 1)).value_or(0);
    if (std::min(width, height) < 1 || std::max(width, height) > LargestWindowSide)
        throw std::invalid_argument(fmt::format("--size needs a size such as 1280x720, not \"{}\"", text));
    return {width, height};
}

std::string ParseServerAddress(std::string_view text) {
    if (!text.starts_with("http://") && !text.starts_with("https://"))
        throw std::invalid_argument(fmt::format("--server needs an http or https address, not \"{}\"", text));
    if (const auto refusal = RefusePlainAddress(text)) throw std::invalid_argument("--server: " + *refusal);
    return std::string(text);
}

NetFaultSettings ParseNetFaults(std::string_view text) {
    if (const auto settings = NetFaults::Parse(text)) return *settings;
    throw std::invalid_argument(
        fmt::format("--net-faults needs a seed and a rate from 0 to 1, such as 7:0.04, not \"{}\"", text));
}

/// The first signal asks for an orderly end; a second one is the system's to deal with.
void OnEndSignal(int signal) {
    // Does no more than set a flag, since little else may be done in a signal handler.
    s_EndSignalled = 1;
    std::signal(signal, SIG_DFL);
}

/// Made before the engine and so ended after it: nodes and systems give their textures back to an open display.
struct ApplicationSurroundings {
    explicit ApplicationSurroundings(ApplicationOptions given) : options(std::move(given)) {
        // Comes before anything is touched: a constructor that throws gets no destructor call, so
        // the first application keeps its display and its options.
        if (s_ApplicationOptions) throw std::logic_error("there is an application already");
        if (!options.dataDir.empty()) Folders::SetRoot(options.dataDir);
        Display::Open(options.display);
        // Points into this object, which therefore must stay where it is. Set only once the
        // display is open, so a failed opening leaves no dangling pointer.
        s_ApplicationOptions = &options;
        NetFaults::Start(options.netFaults);
    }

    ~ApplicationSurroundings() {
        NetFaults::Start({});
        Display::Close();
        s_ApplicationOptions = nullptr;
    }

    ApplicationOptions options;
};

class DisplayDriver : public System {
public:
    DisplayDriver() {
        Hook(Phase::Input, Display::PumpEvents, -100);
        Hook(Phase::Draw, FrameRenderer::DrawFrame);
    }
};
}  // namespace

CommandLine CommandLine::Parse(std::span<const char* const> arguments) {
    CommandLine line;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        const std::string_view name = argument.substr(0, argument.find('='));
        // Takes the text after '=' or else the next argument, and then moves `i` past it, so it
        // may be called only once for an option. "--size=" and a last "--size" both end in the
        // exception.
        const auto value = [&] {
            std::string_view text;
            if (name != argument)
                text = argument.substr(name.size() + 1);
            else if (i + 1 < arguments.size())
                text = arguments[++i];
            if (text.empty()) throw std::invalid_argument(fmt::format("{} needs a value", name));
            return text;
        };

        if (argument == "--help" || argument == "-h")
            line.help = true;
        else if (argument == "--version")
            line.version = true;
        else if (name == "--size")
            line.options.display.Size = ParseWindowSize(value());
        else if (name == "--data-dir")
            line.options.dataDir = value();
        else if (name == "--server")
            line.options.server = ParseServerAddress(value());
        else if (name == "--net-faults")
            line.options.netFaults = ParseNetFaults(value());
        else
            throw std::invalid_argument(fmt::format("unknown option \"{}\"", argument));
    }
    return line;
}

std::string_view CommandLine::OptionsHelp() {
    return "  --size WxH      the size of the window (default 1280x720)\n"
           "  --data-dir DIR  keep settings, saves and downloads in DIR\n"
           "  --server URL    the server to connect to\n"
           "  --net-faults SEED:RATE  put faults on the game's own connections, to try it on a bad network: at\n"
           "                  that rate (0 to 1) each request, socket opening and frame is dropped, delayed, cut\n"
           "                  or garbled, as the seed draws; off by default\n"
           "  --version       print the version\n"
           "  --help          print this text\n";
}

struct Application::State {
    // The engine reads its options from `surroundings`, because the parameter has been moved from
    // by then.
    explicit State(ApplicationOptions options)
        : surroundings(std::move(options)), engine(surroundings.options.engine) {}

    // Must stay declared before `engine`: members are built in this order and destroyed in
    // reverse.
    ApplicationSurroundings surroundings;
    Engine engine;
};

Application::Application(ApplicationOptions options) : m_State(std::make_unique<State>(std::move(options))) {
    // The display's hooks are in place before the first start-up step runs. If a step throws,
    // `m_State` is already complete and is destroyed, which closes the display again.
    GetSystem<DisplayDriver>();
    for (const auto& [order, step] : StartupSteps()) step();
}

// Written here because `State` is an incomplete type in the header and `unique_ptr` could not
// delete it there.
Application::~Application() = default;

const ApplicationOptions& Application::Options() {
    static const ApplicationOptions defaults;
    return s_ApplicationOptions ? *s_ApplicationOptions : defaults;
}

int Application::Run() {
    using Clock = std::chrono::steady_clock;
    for (const int signal : {SIGINT, SIGTERM}) std::signal(signal, OnEndSignal);

    Engine& engine = m_State->engine;
    for (Clock::time_point due = Clock::now(); !engine.IsQuitting();) {
        // With virtual time nothing waits, and frames follow each other as fast as they can be
        // made.
        if (!Time::IsVirtual()) std::this_thread::sleep_until(due);
        // The engine still makes this one step after being told to quit; the loop's condition then
        // ends the run.
        if (s_EndSignalled) engine.Quit();
        engine.Step();

        // A late frame is not made up for.
        due = std::max(due + Clock::duration(std::chrono::seconds(1)) / engine.TargetFrameRate(), Clock::now());
    }
    return engine.ExitCode();
}

StartupStep::StartupStep(int order, void (*step)()) { StartupSteps().emplace(order, step); }
