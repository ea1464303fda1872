#include "drive/monkey.h"

#include "base/strings.h"
#include "drive/driver.h"
#include "drive/screen.h"
#include "engine/render/display.h"
#include "engine/scene/clock.h"
#include "engine/scene/engine.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/tutorial/tutorial_manager.h"
#include "player/player.h"
#include "server/local_server.h"

#include <fmt/core.h>

#include <deque>
#include <ostream>
#include <random>
#include <ranges>
#include <set>

namespace {

/// The area whose stars are reported, the first of the story.
constexpr int FirstArea = 1001;

constexpr std::string_view LobbyPath = "CUILobby/AdventureButton";
constexpr std::string_view LoadingPath = "LoadingCanvas";
constexpr int ActionsBetweenReturns = 50;
/// Backs and taps that may be needed to leave whatever the monkey has opened, a battle included.
constexpr int MovesToLeave = 40;
/// For the way from the title, which passes the sign-in, the download and the tutorial.
constexpr int MovesFromTheTitle = 60;
constexpr int FramesBetweenMoves = 30;
/// What is still coming in is given this many rounds before anything is closed.
constexpr int IdleRoundsBeforeLeaving = 3;
/// Loading screens and what comes in slowly are waited for up to this.
constexpr int MostFramesToLobby = 60 * 300;
constexpr size_t ActionsRemembered = 80;

struct WayOn {
    std::string_view tap;
    /// The tap that this one confirms; empty for any.
    std::string_view after;
};

/// What a player taps to get from the title through the tutorial, a story scene or a battle's result to the lobby.
/// A confirmation comes before what asks for it.
constexpr WayOn WaysOn[] = {
    {"CUITutorialActionPopup/Yes"},
    {"CUITutorialActionPopup/FirstSkip"},
    {"CUITutorialActionPopup/Skip"},
    {"CUIMessageCheckBoxPopup/Check", "CUIScenarioDialog/Skip"},
    {"CUIMessageCheckBoxPopup/Confirm"},
    {"CUIScenarioDialog/Skip"},
    {"CUIResultWindow/InfoNext"},
    {"CUIResultWindow/RewardExit"},
    {"CUIMessageBox/Yes", "GuestButton"},
    {"SocialLogin/CloseButton"},
    {"GuestButton"},
    {"AllAgree"},
    {"DownloadFull"},
    {"StartButton"},
};

/// And what leaves a battle, once nothing leads on.
constexpr WayOn WaysOut[] = {
    {"CUIMessageBox/Yes", "CUIPause/GiveUp"},
    {"CUIPause/GiveUp"},
    {"CHudOptionPanel/Pause"},
};

/// The words of a name such as "BtnCloseMenu" or "close_button", in lower case.
std::vector<std::string> WordsOf(std::string_view name) {
    std::vector<std::string> words(1);
    for (size_t i = 0; i < name.size(); ++i) {
        const char letter = name[i];
        if (!IsAsciiLetter(letter)) {
            if (!words.back().empty()) words.emplace_back();
            continue;
        }
        const bool upper = letter >= 'A' && letter <= 'Z';
        if (upper && !words.back().empty() && i > 0 && name[i - 1] >= 'a' && name[i - 1] <= 'z') words.emplace_back();
        words.back() += char(upper ? letter - 'A' + 'a' : letter);
    }
    std::erase(words, "");
    return words;
}

/// Controls named so close or leave what they are on.
bool LeavesByName(std::string_view name) {
    return std::ranges::any_of(WordsOf(name), [](const std::string& word) {
        return word == "close" || word == "exit" || word == "back" || word == "cancel" || word == "skip" ||
               word == "no" || word == "dim";
    });
}

std::optional<Vec2> ReachOf(Node& node) { return ShownNodes::FindReach(node, false).point; }

/// The first of those nodes that a finger reaches.
std::optional<Vec2> FirstReach(const std::vector<Handle<Node>>& nodes) {
    for (const Handle<Node>& node : nodes) {
        if (const std::optional<Vec2> point = ReachOf(*node)) return point;
    }
    return std::nullopt;
}

bool InLobby() { return FirstReach(ShownNodes::Find(LobbyPath)).has_value(); }

/// Taps the first of the ways that a finger reaches, and gives its path. `last` is the way tapped before, if the move
/// before was one.
std::optional<std::string> TapFirst(Driver& driver, std::span<const WayOn> ways, std::string_view& last) {
    for (const auto& [tap, after] : ways) {
        if (!after.empty() && after != last) continue;
        for (const Handle<Node>& node : ShownNodes::Find(tap)) {
            if (const std::optional<Vec2> point = ReachOf(*node)) {
                const std::string path = node->Path();
                driver.Touch(*point, 0);
                last = tap;
                return path;
            }
        }
    }
    return std::nullopt;
}

/// Taps the frontmost control that leaves by its name and is not among those `tried`, and gives its path.
std::optional<std::string> TapExit(Driver& driver, std::set<std::string>& tried) {
    std::vector<Handle<Node>> exits = ShownNodes::Controls();
    std::erase_if(exits, [](const Handle<Node>& node) { return !LeavesByName(node->Name()); });
    // Later in the tree is further in front.
    for (const Handle<Node>& node : std::views::reverse(exits)) {
        const std::string path = node->Path();
        if (tried.contains(path)) continue;
        if (const std::optional<Vec2> point = ReachOf(*node)) {
            driver.Touch(*point, 0);
            tried.insert(path);
            return path;
        }
    }
    return std::nullopt;
}

/// The random player.
class Monkey {
public:
    Monkey(Driver& driver, uint64_t seed) : m_Driver(driver), m_Random(seed) {}

    /// Does one thing at random and says what.
    std::string Act() {
        const int roll = Below(100);
        std::string action;
        if (roll < 50)
            action = TapControl();
        else if (roll < 65)
            action = TapAnywhere();
        else if (roll < 80)
            action = DragAnywhere();
        else if (roll < 92)
            action = Back();
        else
            action = Wait();
        m_Driver.Step(1 + Below(20));
        return action;
    }

private:
    int Below(int bound) { return int(m_Random() % uint64_t(bound)); }
    float Between(float low, float high) {
        return low + (high - low) * float(m_Random() >> 11) / float(uint64_t(1) << 53);
    }
    Vec2 AnyPoint() {
        const Vec2 size = Display::Size();
        return {Between(0, size.x), Between(0, size.y)};
    }

    std::string TapControl() {
        std::vector<Handle<Node>> controls = ShownNodes::Controls();
        while (!controls.empty()) {
            const size_t chosen = size_t(Below(int(controls.size())));
            const Handle<Node> node = controls[chosen];
            if (const std::optional<Vec2> point = ReachOf(*node)) {
                const std::string path = node->Path();
                m_Driver.Touch(*point, Below(10) == 0 ? Between(0.5f, 2) : 0);
                return "tap " + path;
            }
            controls.erase(controls.begin() + ptrdiff_t(chosen));
        }
        return TapAnywhere();
    }

    std::string TapAnywhere() {
        const Vec2 point = AnyPoint();
        m_Driver.Touch(point, 0);
        return fmt::format("tap at {:.0f},{:.0f}", point.x, point.y);
    }

    std::string DragAnywhere() {
        const Vec2 from = AnyPoint();
        const Vec2 to = AnyPoint();
        const int steps = 2 + Below(20);
        InputFeed::TouchDown(0, from);
        for (int step = 1; step <= steps; ++step) {
            InputFeed::TouchMove(0, Lerp(from, to, float(step) / float(steps)));
            m_Driver.Deliver();
        }
        m_Driver.Step(Below(60));
        InputFeed::TouchUp(0, to);
        m_Driver.Deliver();
        return fmt::format("drag {:.0f},{:.0f} to {:.0f},{:.0f}", from.x, from.y, to.x, to.y);
    }

    std::string Back() {
        m_Driver.Execute("back");
        return "back";
    }

    std::string Wait() {
        const int frames = 30 + Below(150);
        m_Driver.Step(frames);
        return fmt::format("wait {} frames", frames);
    }

    Driver& m_Driver;
    std::mt19937_64 m_Random;
};

}  // namespace

void ReachLobby(Driver& driver, int moves, const std::function<void(std::string)>& note) {
    int used = 0;
    int idle = 0;
    int frames = 0;
    std::string_view last;
    std::set<std::string> tried;
    const auto move = [&](std::string what) {
        if (note) note(std::move(what));
        if (++used > moves) throw DriveFailure(fmt::format("the lobby is out of reach after {} backs and taps", moves));
        idle = 0;
    };
    while (!InLobby()) {
        if (Engine::Current().IsQuitting()) throw DriveFailure("the game has quit on the way to the lobby");
        if (frames >= MostFramesToLobby)
            throw DriveFailure(fmt::format("the lobby is out of reach after {} s", MostFramesToLobby / 60));
        if (ShownNodes::Find(LoadingPath).empty()) {
            if (std::optional<std::string> tapped = TapFirst(driver, WaysOn, last)) {
                move("  tap " + *tapped);
            } else if (++idle == IdleRoundsBeforeLeaving) {
                tapped = TapFirst(driver, WaysOut, last);
                // Each close button once, and then the back key, so that a button that does nothing cannot hold
                // the way, nor a back key that asks something.
                if (!tapped) {
                    last = {};
                    tapped = TapExit(driver, tried);
                }
                if (!tapped) {
                    driver.Execute("back");
                    tried.clear();
                }
                move(tapped ? "  tap " + *tapped : "  back");
            }
        }
        driver.Step(FramesBetweenMoves);
        frames += FramesBetweenMoves;
    }
}

std::optional<std::string> PlayMonkey(DriveOptions options, std::ostream& output) {
    ScratchFolder scratch;
    if (options.app.dataDir.empty() || options.app.server.empty()) scratch = ScratchFolder::Make();
    std::unique_ptr<LocalServer> server;
    if (options.app.dataDir.empty()) std::filesystem::create_directory(options.app.dataDir = scratch.path / "client");
    if (options.app.server.empty()) {
        server = std::make_unique<LocalServer>(scratch.path / "server");
        options.app.server = server->ServerListUrl();
    }

    const int actions = options.monkey.value_or(0);
    // The server's clock is held, but the game's goes on, and the game offers what it reckons is due by then, such as
    // the next advert of the day: a server of its own keeps time with the game.
    DateTime gameTime;
    const auto keepTime = [&] {
        if (!server) return;
        const DateTime now = Time::UtcNow();
        server->SetTime(server->Now() + (now - gameTime));
        gameTime = now;
    };
    std::deque<std::string> recent;
    const auto remember = [&](std::string action) {
        keepTime();
        recent.push_back(std::move(action));
        if (recent.size() > ActionsRemembered) recent.pop_front();
    };
    int done = 0;
    int launches = 0;
    std::optional<Driver> driver;
    try {
        for (;;) {
            driver.emplace(options, output);
            // A game launched again starts its clock again.
            gameTime = Time::UtcNow();
            ++launches;
            remember(launches == 1 ? "launch" : "launch again");
            ReachLobby(*driver, MovesFromTheTitle, remember);
            // What the account holds on reaching the lobby, so that a run after a kill can be held to it.
            output << fmt::format("lobby: level {}, gold {}, stars {}, tutorial steps {}\n", CPlayer::UserLevel(),
                                  CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD),
                                  CDungeonDataManager::Instance().GetCurrentStarCount(FirstArea),
                                  CTutorialManager::Instance().CompletedSteps().size())
                   << std::flush;

            Monkey monkey(*driver, options.app.engine.seed + uint64_t(launches - 1));
            for (; done < actions && !Engine::Current().IsQuitting(); ++done) {
                keepTime();
                remember(monkey.Act());
                if ((done + 1) % ActionsBetweenReturns != 0 && done + 1 != actions) continue;

                remember("find the way back to the lobby");
                ReachLobby(*driver, MovesToLeave, remember);
                output << fmt::format("action {}: back in the lobby\n", done + 1) << std::flush;
            }
            if (done == actions) break;
            output << fmt::format("action {}: the game quit\n", done) << std::flush;
            driver.reset();
        }
        output << fmt::format("{} actions in {} launches, seed {}, as user {}\n", done, launches,
                              options.app.engine.seed, CPlayer::UserUID());
        if (server) output << "the server's clock at the end: " << server->Now().ToString() << '\n';
        return std::nullopt;
    } catch (const std::exception& failure) {
        std::string lines;
        for (const std::string& action : recent) lines += "  " + action + '\n';
        return fmt::format("monkey, seed {}, action {}: {}\nThe last actions:\n{}{}", options.app.engine.seed, done + 1,
                           failure.what(), lines, driver ? "On screen:\n" + ShownNodes::DescribeAll() : "");
    }
}
