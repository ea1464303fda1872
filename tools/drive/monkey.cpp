#include "drive/monkey.h"

#include "base/strings.h"
#include "battle/flow/dungeon_scene.h"
#include "battle/flow/states/state_battle.h"
#include "drive/driver.h"
#include "drive/figures.h"
#include "drive/screen.h"
#include "engine/render/display.h"
#include "engine/render/frame_renderer.h"
#include "engine/scene/caught.h"
#include "engine/scene/clock.h"
#include "engine/scene/engine.h"
#include "engine/services/social_sign_in.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/tutorial/tutorial_manager.h"
#include "foundation/text.h"
#include "player/player.h"
#include "scenes/scene_manager.h"
#include "server/local_server.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/window.h"

#include <fmt/core.h>

#include <chrono>
#include <deque>
#include <fstream>
#include <map>
#include <numeric>
#include <ostream>
#include <random>
#include <ranges>
#include <set>
#include <stdexcept>

namespace {

/// The area whose stars are reported, the first of the story.
constexpr int FirstArea = 1001;

constexpr std::string_view LobbyPath = "CUILobby/AdventureButton";
constexpr std::string_view LoadingPath = "LoadingCanvas";
constexpr int ActionsBetweenReturns = 50;
/// A return that falls due in a battle waits this many more actions at most, for the battle to end by itself.
constexpr int MostActionsInBattle = 400;
constexpr std::string_view BattlePath = "CUIHud";
/// Backs and taps that may be needed to leave whatever the monkey has opened, a battle included.
constexpr int MovesToLeave = 40;
/// For the way from the title, which passes the sign-in, the download and the tutorial.
constexpr int MovesFromTheTitle = 60;
constexpr int FramesBetweenMoves = 30;
/// What is still coming in is given this many rounds before anything is closed.
constexpr int IdleRoundsBeforeLeaving = 3;
/// A hub's own screen may wait on its camera's glide before it takes a touch: it is given longer.
constexpr int IdleRoundsInAHub = 8;
/// Loading screens and what comes in slowly are waited for up to this.
constexpr int MostFramesToLobby = 60 * 300;
constexpr size_t ActionsRemembered = 80;
/// Taps and backs that may be needed to walk from the lobby into a hub, popups on the way included.
constexpr int MovesToHub = 30;
/// Back in the lobby, what is still loading may hold a lock this long before it counts as left held.
constexpr int FramesForLocks = 60 * 10;
/// A run stops at this many faults: after that, each is likelier to come of the ones before.
constexpr int MostFaults = 5;
/// The actions in a row that may find the busy indicator up: an answer of the local server takes a few frames.
constexpr int MostActionsUnderIndicator = 20;

/// One way from the lobby into a hub.
struct HubWay {
    /// What the way leads to, where the hub has several.
    std::string_view title;
    /// What is tapped from the lobby, in order, to reach `shown`.
    std::span<const std::string_view> route;
    /// A control that a finger reaches once the hub is open.
    std::string_view shown;
    /// How often this way is taken, against the hub's other ways.
    int weight = 1;
};

/// Where the random play starts, and where it goes back to after each return to the lobby.
struct Hub {
    std::string_view name;
    std::string_view title;
    /// The state that the monkey's own server starts the account in; empty for a new player.
    std::string_view state;
    /// The ways in, one of which each visit takes at random; none for the lobby itself.
    std::span<const HubWay> ways;
};

constexpr std::string_view HomeBaseRoute[] = {"AgitButton"};
constexpr std::string_view GuildRoute[] = {"CUILobby/GuildButton"};
constexpr std::string_view MonadGateRoute[] = {"AllMenu", "CUIMenu/MenuAdventurePage",
                                               "CUIAdventurePage/MonadGateButton"};
constexpr std::string_view EventsRoute[] = {"CUILobby/TotalEvent"};
// The board of the floor whose run is under way, and the loop floors of the week.
constexpr std::string_view RemainsBoardRoute[] = {"AllMenu", "CUIMenu/MenuPve", "CUIPVE/RemainsCard/Press",
                                                  "CUIRemain/RemainSlot_3701/Press", "CUIRemainInfoPopUp/MainButton"};
constexpr std::string_view RemainsLoopRoute[] = {"AllMenu", "CUIMenu/MenuPve", "CUIPVE/RemainsCard/Press",
                                                 "CUIRemain/LoopTab"};
// The tower of trials, and the elemental tower of each element.
constexpr std::string_view TrialsRoute[] = {"AllMenu", "CUIMenu/MenuPve", "CUIPVE/TowerCard/Press"};
constexpr std::string_view EarthRoute[] = {"AllMenu", "CUIMenu/MenuPve", "CUIPVE/Elements/Earth"};
constexpr std::string_view WaterRoute[] = {"AllMenu", "CUIMenu/MenuPve", "CUIPVE/Elements/Water"};
constexpr std::string_view FireRoute[] = {"AllMenu", "CUIMenu/MenuPve", "CUIPVE/Elements/Fire"};
constexpr std::string_view LightRoute[] = {"AllMenu", "CUIMenu/MenuPve", "CUIPVE/Elements/Light"};
constexpr std::string_view DarkRoute[] = {"AllMenu", "CUIMenu/MenuPve", "CUIPVE/Elements/Dark"};

constexpr HubWay HomeBaseWays[] = {{"", HomeBaseRoute, "CUIAgit/FacilityButtons"}};
constexpr HubWay GuildWays[] = {{"", GuildRoute, "CUIGuildAgit/ManageButton"}};
constexpr HubWay MonadGateWays[] = {{"", MonadGateRoute, "CUIMonadGate/GradeButton"}};
constexpr HubWay EventsWays[] = {{"", EventsRoute, "CUITotalEventPopup/CloseButton"}};
constexpr HubWay RemainsWays[] = {{"the remains' board", RemainsBoardRoute, "CUIRemainMap/TeamInfoButton", 3},
                                  {"the remains' loop floors", RemainsLoopRoute, "CUIRemain/RemainSlot_3711/Press"}};
constexpr std::string_view ElementalShown = "CUITowerElemental/WeekInfoButton";
constexpr HubWay TowersWays[] = {{"the tower of trials", TrialsRoute, "CUITower/ClimbButton", 5},
                                 {"the earth tower", EarthRoute, ElementalShown},
                                 {"the water tower", WaterRoute, ElementalShown},
                                 {"the fire tower", FireRoute, ElementalShown},
                                 {"the light tower", LightRoute, ElementalShown},
                                 {"the dark tower", DarkRoute, ElementalShown}};
// From the lobby a player also goes on through the adventure menu into the remains and the towers, which random taps
// from there seldom find; most returns stay in the lobby itself.
constexpr std::string_view RemainsRoute[] = {"AllMenu", "CUIMenu/MenuPve", "CUIPVE/RemainsCard/Press"};
constexpr HubWay LobbyWays[] = {{"", {}, LobbyPath, 12},
                                {"the remains", RemainsRoute, "CUIRemain/LoopTab", 4},
                                {"the tower of trials", TrialsRoute, "CUITower/ClimbButton", 2},
                                {"the earth tower", EarthRoute, ElementalShown},
                                {"the water tower", WaterRoute, ElementalShown},
                                {"the fire tower", FireRoute, ElementalShown},
                                {"the light tower", LightRoute, ElementalShown},
                                {"the dark tower", DarkRoute, ElementalShown}};

constexpr Hub Hubs[] = {
    {"lobby", "the lobby", "", LobbyWays},
    // A player with the first area behind them, for whom more of the game is open.
    {"road", "the lobby", "road", LobbyWays},
    {"home-base", "the home base", "home-base", HomeBaseWays},
    {"guild", "the guild hall", "guild-master", GuildWays},
    {"monad-gate", "the monad gate", "monad-gate", MonadGateWays},
    {"events", "the events", "events", EventsWays},
    // A run under way on the sample floor, with the first loop floor open.
    {"remains", "the remains", "remains-floors", RemainsWays},
    {"towers", "the towers", "worldmap-towers", TowersWays},
};

const Hub& FindHub(std::string_view name) {
    const Hub* hub = std::ranges::find(Hubs, name, &Hub::name);
    if (hub == std::end(Hubs)) {
        std::string names;
        for (const Hub& each : Hubs) names += std::string(names.empty() ? "" : ", ") + std::string(each.name);
        throw std::invalid_argument(fmt::format("--hub needs one of {}", names));
    }
    return *hub;
}

struct WayOn {
    std::string_view tap;
    /// The tap that this one confirms; empty for any.
    std::string_view after;
    /// Tapped once on each way to the lobby: when it did not lead on, a later way is taken.
    bool once = false;
};

/// What a player taps to get from the title through the tutorial, a story scene or a battle's result to the lobby.
/// A confirmation comes before what asks for it.
constexpr WayOn WaysOn[] = {
    {"CUITutorialActionPopup/Yes"},
    {"CUITutorialActionPopup/FirstSkip"},
    {"CUITutorialActionPopup/Skip"},
    // A lesson without a skip, such as the tower's, goes on by its highlighted control, and its words by a tap on them.
    {"CUITutorialActionPopup/Center"},
    {"CUITutorialActionPopup/TalkBox"},
    {"CUIMessageCheckBoxPopup/Check", "CUIScenarioDialog/Skip"},
    {"CUIMessageCheckBoxPopup/Confirm"},
    // A scene that asks with a plain message box.
    {"CUIMessageBox/Yes", "CUIScenarioDialog/Skip"},
    {"CUIScenarioDialog/Skip"},
    // A story without a skip goes on with a tap, and one that asks takes the first answer; the log closes first.
    {"CUIScenarioDialog/Log/LogShade"},
    {"CUIScenarioDialog/Question/Answer1"},
    {"CUIScenarioDialog/BGButton"},
    {"CUIResultWindow/InfoNext"},
    {"CUIResultWindow/RewardExit"},
    // A singularity battle's result, which has no next page.
    {"CUIResultWindow/m_VictoryHomeButton"},
    // An arena battle's result, which the back key does not leave: its OK, then a tap on each box of a tier changed.
    {"CUIPvpResultWindow/RewardOK"},
    {"CUIPvpResultWindow/ResultBG"},
    // A world boss's result, which is left by keeping its damage, or, when there is none to keep, by discarding it.
    {"CUIMessageBox/Yes", "CUIResultWindow/m_WorldBossSaveDataButton"},
    {"CUIResultWindow/m_WorldBossSaveDataButton", {}, true},
    {"CUIMessageBox/Yes", "CUIResultWindow/m_WorldBossDeleteDataButton"},
    {"CUIResultWindow/m_WorldBossDeleteDataButton"},
    // A monad gate event, which the back key does not leave: an option is picked, then followed, to the event's end.
    {"CUIMonadGateChoiceNodePopup/Selected"},
    {"CUIMonadGateChoiceNodePopup/Next"},
    {"CUIMonadGateChoiceNodePopup/Option1/Normal"},
    // A monad gate route's end, which only its closing panel's choices leave: the reward is taken.
    {"CUIMonadGateNodeFinishPopup/Close/Take"},
    {"CUIMonadGateNodeFinishPopup/Finish"},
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
    // The rhythm game's result and its pause.
    {"CUIRhythmGame/ResultContinue"},
    {"CUIRhythmGame/PausePopup/ToLobby"},
    {"CUIRhythmGame/PauseButton"},
    // The real-time draft, whose close asks whether to give the match up: the answer is yes, the second time.
    {"CUIMessageBox/Yes", "CUIPvpDraft/Bar/Close"},
    {"CUIPvpDraft/Bar/Close"},
    // The Japanese shop's birth date, whose close asks whether to leave the shop without one: yes, the second time.
    {"CUIMessageBox/Yes", "CUIShopUserBirthDaySelectPopup/CloseButton"},
    {"CUIShopUserBirthDaySelectPopup/CloseButton"},
    // A screen whose back button asks whether to leave: the answer is yes, the second time.
    {"CUIMessageBox/Yes", "CUITopMenu/Back"},
    {"CUITopMenu/Back"},
};

/// A notice whose only answer is its confirmation, such as a request that the server refused, once no close button is
/// left to try.
constexpr WayOn Notices[] = {{"CUIMessageBox/Yes"}};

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
               word == "no" || word == "dim" || word == "later";
    });
}

/// How strongly a control's name leads on: 2 for what starts a stage or a battle or plays it by itself, 1 for what
/// opens a feature, a window or the next page, 0 for the rest.
int LeadsOnByName(std::string_view name) {
    static const std::set<std::string, std::less<>> starts = {"start", "enter", "battle", "challenge", "fight",
                                                              "auto",  "sweep", "ready",  "play",      "go"};
    static const std::set<std::string, std::less<>> opens = {
        "next",  "speed", "skip",    "confirm", "ok",    "yes",     "select", "stage",     "dungeon",
        "story", "tower", "raid",    "remains", "boss",  "menu",    "page",   "adventure", "island",
        "gate",  "event", "mission", "reward",  "claim", "receive", "spot",   "area",      "chapter"};
    int strength = 0;
    for (const std::string& word : WordsOf(name)) {
        if (starts.contains(word)) return 2;
        if (opens.contains(word)) strength = 1;
    }
    return strength;
}

/// The name that tells what a control does: its own, or where that says only that it is pressed (the "Press" of a
/// card or a menu button), that of the card or button it is on.
std::string_view TellingName(const Node& control) {
    static const std::set<std::string, std::less<>> plain = {"press", "button", "btn"};
    const Node* node = &control;
    while (std::ranges::all_of(WordsOf(node->Name()), [](const std::string& word) { return plain.contains(word); }) &&
           node->Parent())
        node = node->Parent().Get();
    return node->Name();
}

/// Where a draw below the weights' sum falls among them.
size_t WeightedPick(std::span<const int> weights, uint64_t draw) {
    int pick = int(draw % uint64_t(std::accumulate(weights.begin(), weights.end(), 0)));
    size_t chosen = 0;
    while (pick >= weights[chosen]) pick -= weights[chosen++];
    return chosen;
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

bool InBattle() { return !ShownNodes::Find(BattlePath).empty(); }

/// Taps the first of the ways that a finger reaches, and gives its path. `last` is the way tapped before, if the move
/// before was one; `spent` holds the ways tapped `once` already.
std::optional<std::string> TapFirst(Driver& driver, std::span<const WayOn> ways, std::string_view& last,
                                    std::set<std::string_view>& spent) {
    for (const auto& [tap, after, once] : ways) {
        if (!after.empty() && after != last) continue;
        if (once && spent.contains(tap)) continue;
        for (const Handle<Node>& node : ShownNodes::Find(tap)) {
            if (const std::optional<Vec2> point = ReachOf(*node)) {
                const std::string path = node->Path();
                driver.Touch(*point, 0);
                last = tap;
                if (once) spent.insert(tap);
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

    /// Does one thing at random and says what. A player who means to stay answers no when the game asks whether to
    /// quit, and leans to the controls that lead on.
    std::string Act() {
        ClosePickers();
        std::string action;
        if (StayInTheGame(m_Driver)) {
            m_Driver.Step(1 + Below(20));
            return "tap CUIMessageBox/No to stay in the game";
        }
        const int roll = Below(100);
        if (roll < 60)
            action = TapControl();
        else if (roll < 70)
            action = TapAnywhere();
        else if (roll < 82)
            action = DragAnywhere();
        else if (roll < 88)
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

    /// A control that leads on is chosen more often than one that leaves, and one that does neither in between; what
    /// starts a stage or a battle most often, since it is one control among the many of a team or a stage list.
    std::string TapControl() {
        std::vector<Handle<Node>> controls = ShownNodes::Controls();
        std::vector<int> weights;
        for (const Handle<Node>& node : controls) {
            const std::string_view name = TellingName(*node);
            static constexpr int ByStrength[] = {3, 8, 40};
            const int strength = LeadsOnByName(name);
            weights.push_back(strength == 0 && LeavesByName(name) ? 1 : ByStrength[strength]);
        }
        int total = std::accumulate(weights.begin(), weights.end(), 0);
        while (total > 0) {
            const size_t chosen = WeightedPick(weights, m_Random());
            const Handle<Node> node = controls[chosen];
            if (const std::optional<Vec2> point = ReachOf(*node)) {
                const std::string path = node->Path();
                m_Driver.Touch(*point, Below(10) == 0 ? Between(0.5f, 2) : 0);
                return "tap " + path;
            }
            total -= std::exchange(weights[chosen], 0);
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

/// From the lobby along the way's route, closing what comes up on the way. Gives false when the hub is still out of
/// reach after `moves` taps and backs.
bool EnterHub(Driver& driver, const HubWay& way, int moves) {
    int used = 0;
    int idle = 0;
    int frames = 0;
    // The furthest step tapped, which is given time to open before anything is tapped again.
    std::optional<size_t> tapped;
    std::set<std::string> tried;
    const auto tapStep = [&](size_t from, size_t to) {
        for (size_t step = to; step-- > from;) {
            if (const std::optional<Vec2> point = FirstReach(ShownNodes::Find(way.route[step]))) {
                driver.Touch(*point, 0);
                tapped = step;
                return true;
            }
        }
        return false;
    };
    while (!FirstReach(ShownNodes::Find(way.shown))) {
        if (Engine::Current().IsQuitting() || used >= moves || frames >= MostFramesToLobby) return false;
        if (ShownNodes::Find(LoadingPath).empty()) {
            if (tapStep(tapped ? *tapped + 1 : 0, way.route.size())) {
                ++used;
                idle = 0;
            } else if (++idle == IdleRoundsInAHub) {
                idle = 0;
                ++used;
                if (!tapStep(0, way.route.size()) && !TapExit(driver, tried)) {
                    driver.Execute("back");
                    tried.clear();
                }
            }
        }
        driver.Step(FramesBetweenMoves);
        frames += FramesBetweenMoves;
    }
    return true;
}

/// One of the hub's ways in, as often as its weight says against the others.
const HubWay& ChooseWay(const Hub& hub, std::mt19937_64& random) {
    std::vector<int> weights;
    for (const HubWay& way : hub.ways) weights.push_back(way.weight);
    return hub.ways[WeightedPick(weights, random())];
}

/// What keeps input from the player, one line each: an open window's lock, a blocker of every window or of the back
/// key, the busy indicator.
std::vector<std::string> HeldLocks() {
    std::vector<std::string> held;
    for (const Handle<CUIWindow>& window : Node::FindComponentsAnywhere<CUIWindow>()) {
        if (window->IsOpen && window->nLockCount > 0)
            held.push_back(fmt::format("{} is locked {} times", window->Name(), window->nLockCount));
    }
    const CUIManager& ui = CUIManager::Instance();
    if (ui.IsBlocked()) held.emplace_back("every window is blocked");
    if (ui.IsBackBlocked()) held.emplace_back("the back key is blocked");
    if (ui.IsActiveIndicator()) held.emplace_back("the busy indicator is up");
    return held;
}

/// Where the game stood at a fault, for whoever looks into it: the scene, the windows that the manager holds open
/// in their order, what holds input, and each control on screen with where a finger reaches it or what is in the way.
std::string WindowsAtFault() {
    const CUIManager& ui = CUIManager::Instance();
    const CSceneManager& scenes = CSceneManager::Instance();
    const auto nameOf = [](const Handle<CUIWindow>& window) { return window ? window->Name() : std::string("none"); };
    std::string lines = fmt::format("Scene: {}", EnumName(scenes.CurrentScene));
    if (scenes.LoadingTargetScene != SCENE_TYPE::NONE)
        lines += fmt::format(", changing to {}", EnumName(scenes.LoadingTargetScene));
    // A battle's state tells what its give-up and its end are waiting for.
    if (const CDungeonScene* battle = CDungeonScene::Instance()) {
        lines += fmt::format("\nBattle state: {}", EnumName(battle->GetCurrentState()));
        if (const CStateBattle* turns = battle->GetCurrentState<CStateBattle>())
            lines += fmt::format(", {}", EnumName(turns->CurSubState));
    }
    lines += fmt::format("\nTop window: {}\nSub-window: {}\n", nameOf(ui.GetCurrentUsedTopMenuWindow()),
                         nameOf(ui.GetCurrentUsedSubWindow()));
    lines += "Back history, oldest first: " + Join(ui.OpenedWindowSteps(), ", ") + '\n';
    std::vector<std::string> names;
    for (const Handle<CUIWindow>& popup : ui.GetAllNotiWindows()) names.push_back(nameOf(popup));
    lines += "Popups, oldest first: " + Join(names, ", ") + '\n';
    names.clear();
    for (const Handle<CUIWindow>& window : Node::FindComponentsAnywhere<CUIWindow>()) {
        if (window->IsOpen) names.push_back(window->Name());
    }
    lines += "Open windows: " + Join(names, ", ") + '\n';
    const std::vector<std::string> held = HeldLocks();
    lines += "Holding input: " + (held.empty() ? std::string("nothing") : Join(held, "; ")) + '\n';
    lines += "Controls, front last:\n";
    for (const Handle<Node>& control : ShownNodes::Controls()) {
        const ShownNodes::Reach reach = ShownNodes::FindReach(*control, false);
        lines += reach.point
                     ? fmt::format("  {} reached at {:.0f}, {:.0f}\n", control->Path(), reach.point->x, reach.point->y)
                     : fmt::format("  {}: {}\n", control->Path(), reach.obstacle);
    }
    return lines;
}

/// The windows and popups that the random play opens, and how often each: whether it walks the game or keeps to a
/// corner of it.
class WindowsOpened {
public:
    /// Counts each window that is open now and was not at the last look.
    void Look() {
        std::set<std::string> open;
        for (const Handle<CUIWindow>& window : Node::FindComponentsAnywhere<CUIWindow>()) {
            if (window->IsOpen) open.insert(window->Name());
        }
        for (const std::string& name : open) {
            if (!m_Open.contains(name)) ++m_Times[name];
        }
        m_Open = std::move(open);
    }

    /// A line of the totals, and a line for each window, the most opened first.
    std::string Told() const {
        std::vector<std::pair<std::string, int>> windows(m_Times.begin(), m_Times.end());
        std::ranges::stable_sort(windows, std::ranges::greater{}, &std::pair<std::string, int>::second);
        const int total = std::accumulate(windows.begin(), windows.end(), 0,
                                          [](int sum, const auto& window) { return sum + window.second; });
        std::string lines = fmt::format("windows opened: {} times, {} different\n", total, windows.size());
        for (const auto& [name, times] : windows) lines += fmt::format("  {} {}\n", name, times);
        return lines;
    }

private:
    std::set<std::string> m_Open;
    std::map<std::string, int> m_Times;
};

}  // namespace

std::string HubState(std::string_view hub) { return std::string(FindHub(hub).state); }

void ReachLobby(Driver& driver, int moves, const std::function<void(std::string)>& note, std::optional<int> seconds) {
    const int mostFrames = seconds ? *seconds * 60 : MostFramesToLobby;
    int used = 0;
    int idle = 0;
    int frames = 0;
    std::string_view last;
    std::set<std::string_view> spent;
    std::set<std::string> tried;
    const auto move = [&](std::string what) {
        if (note) note(std::move(what));
        if (++used > moves) throw DriveFailure(fmt::format("the lobby is out of reach after {} backs and taps", moves));
        idle = 0;
    };
    while (!InLobby()) {
        if (Engine::Current().IsQuitting()) throw DriveFailure("the game has quit on the way to the lobby");
        if (frames >= mostFrames)
            throw DriveFailure(fmt::format("the lobby is out of reach after {} s", mostFrames / 60));
        if (ShownNodes::Find(LoadingPath).empty()) {
            if (std::optional<std::string> tapped = TapFirst(driver, WaysOn, last, spent)) {
                move("  tap " + *tapped);
            } else if (++idle == IdleRoundsBeforeLeaving) {
                tapped = TapFirst(driver, WaysOut, last, spent);
                // Each close button once, and then the back key, so that a button that does nothing cannot hold
                // the way, nor a back key that asks something.
                if (!tapped) {
                    last = {};
                    tapped = TapExit(driver, tried);
                }
                // Never the confirmation of the question to quit.
                if (!tapped && StayInTheGame(driver)) tapped = "CUIMessageBox/No";
                if (!tapped) tapped = TapFirst(driver, Notices, last, spent);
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

void ClosePickers() {
    LocalSocialSignIn& picker = GetSystem<LocalSocialSignIn>();
    if (picker.Scripted("Start") == 0) picker.AnswerNext("Start", ServiceResult::Canceled());
}

bool StayInTheGame(Driver& driver) {
    const std::string question = GetML("SYS_GAME_QUIT_TOOLTIP");
    for (const Handle<Node>& box : ShownNodes::Find("CUIMessageBox")) {
        const std::vector<std::string> texts = ShownNodes::Texts(*box);
        if (std::ranges::none_of(texts,
                                 [&](const std::string& text) { return text.find(question) != std::string::npos; }))
            continue;
        const Handle<Node> no = box->FindByName("No", false);
        if (const std::optional<Vec2> point = no ? ReachOf(*no) : std::nullopt) {
            driver.Touch(*point, 0);
            return true;
        }
    }
    return false;
}

std::vector<std::string> LocksLeftHeld(Driver& driver) {
    std::vector<std::string> held = HeldLocks();
    for (int frames = 0; !held.empty() && frames < FramesForLocks; frames += FramesBetweenMoves) {
        driver.Step(FramesBetweenMoves);
        held = HeldLocks();
    }
    return held;
}

std::optional<std::string> PlayMonkey(DriveOptions options, std::ostream& output) {
    const Hub& hub = FindHub(options.hub);
    ScratchFolder scratch;
    if (options.app.dataDir.empty() || options.app.server.empty()) scratch = ScratchFolder::Make();
    std::unique_ptr<LocalServer> server;
    if (options.app.dataDir.empty()) std::filesystem::create_directory(options.app.dataDir = scratch.path / "client");
    if (options.app.server.empty()) {
        server = std::make_unique<LocalServer>(scratch.path / "server");
        options.app.server = server->ServerListUrl();
        if (!hub.state.empty()) server->StartAs(std::string(hub.state));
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

    // Each fault is told with the actions that led to it and the screen, and the game is launched again on the same
    // account to go on.
    enum Fault { CaughtException, LoggedError, CannotLeave, LockHeld, Disagreement, Growing, OtherFailure, FaultKinds };
    static constexpr std::string_view FaultNames[FaultKinds] = {
        "caught exceptions",      "errors logged",      "screens that could not be left",
        "window locks left held", "accounts disagreed", "figures growing",
        "other failures"};
    int faults[FaultKinds] = {};
    std::string told;
    const int caughtBefore = CaughtExceptionCount();
    int caughtSeen = caughtBefore;
    int done = 0;
    // Beside the figures, each fault is written as it happens, so that a run stopped before its end leaves it too:
    // FAULT-N.txt, and FAULT-N.png when the game draws.
    const auto keep = [&](int number, const std::string& text, bool withScreen) {
        if (options.figures.empty()) return;
        const std::filesystem::path stem = options.figures.parent_path() / fmt::format("fault-{}", number);
        std::ofstream(fmt::format("{}.txt", stem.string())) << text;
        if (!withScreen || !Display::IsDrawing()) return;
        try {
            FrameRenderer::SaveScreenshot(fmt::format("{}.png", stem.string()));
        } catch (const std::exception& failure) {
            output << fmt::format("no picture of fault {}: {}\n", number, failure.what());
        }
    };
    const auto fault = [&](Fault kind, std::string_view what, bool withScreen) {
        ++faults[kind];
        std::string lines;
        for (const std::string& action : recent) lines += "  " + action + '\n';
        const std::string text = fmt::format(
            "monkey from {}, seed {}, action {}: {}\nThe last actions:\n{}{}\n", hub.title, options.app.engine.seed,
            done + 1, what, lines, withScreen ? WindowsAtFault() + "On screen:\n" + ShownNodes::DescribeAll() : "");
        told += text;
        const int number = std::accumulate(std::begin(faults), std::end(faults), 0);
        keep(number, text, withScreen);
        output << fmt::format("fault: action {}: {}{}\n", done + 1, what,
                              options.figures.empty() ? "" : fmt::format(" (fault-{}.txt)", number))
               << std::flush;
        recent.clear();
    };
    // A failure of the driver: an error logged, which a caught exception always is, or a screen it could not leave.
    const auto failed = [&](const DriveFailure& failure) {
        const int caught = CaughtExceptionCount();
        const std::string_view what = failure.what();
        if (caught != std::exchange(caughtSeen, caught))
            fault(CaughtException, what, true);
        else if (what.starts_with("an error was logged"))
            fault(LoggedError, what, true);
        else if (what.find("out of reach") != std::string_view::npos) {
            // What holds the input, if anything does, is often why.
            const std::vector<std::string> held = HeldLocks();
            fault(CannotLeave, held.empty() ? std::string(what) : fmt::format("{} ({})", what, Join(held, "; ")), true);
        } else
            fault(OtherFailure, what, true);
    };
    const auto faultCount = [&] { return std::accumulate(std::begin(faults), std::end(faults), 0); };

    int launches = 0;
    int hubVisits = 0;
    // In the order of the hub's ways.
    std::vector<int> wayVisits(hub.ways.size());
    FiguresLog figures(options.figures);
    WindowsOpened opened;
    // Apart from the monkey's own choices, which start again with each launch.
    std::mt19937_64 wayChoice(options.app.engine.seed);
    std::optional<Driver> driver;
    std::optional<std::chrono::steady_clock::time_point> deadline;
    if (options.minutes) deadline = std::chrono::steady_clock::now() + std::chrono::minutes(*options.minutes);
    bool timeUp = false;
    try {
        while (faultCount() < MostFaults) {
            driver.reset();
            driver.emplace(options, output);
            // A game launched again starts its clock again.
            gameTime = Time::UtcNow();
            ++launches;
            remember(launches == 1 ? "launch" : "launch again");
            try {
                ReachLobby(*driver, MovesFromTheTitle, remember);
            } catch (const DriveFailure& failure) {
                failed(failure);
                // The title that cannot reach the lobby would not reach it the next time either.
                break;
            }
            // What the account holds on reaching the lobby, so that a run after a kill can be held to it.
            output << fmt::format("lobby: level {}, gold {}, stars {}, tutorial steps {}\n", CPlayer::UserLevel(),
                                  CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD),
                                  CDungeonDataManager::Instance().GetCurrentStarCount(FirstArea),
                                  CTutorialManager::Instance().CompletedSteps().size())
                   << std::flush;
            // Whatever the last launch ended in, the account holds what the server answered.
            try {
                remember("agree");
                driver->Execute("agree");
                output << "agreed with the server\n" << std::flush;
            } catch (const DriveFailure& failure) {
                if (CaughtExceptionCount() != caughtSeen)
                    failed(failure);
                else
                    fault(Disagreement, failure.what(), true);
                continue;
            }

            Monkey monkey(*driver, options.app.engine.seed + uint64_t(launches - 1));
            // `at` is the number of actions done.
            const auto enterHub = [&](int at) {
                if (hub.ways.empty()) return;
                const HubWay& way = ChooseWay(hub, wayChoice);
                const std::string title = std::string(way.title.empty() ? hub.title : way.title);
                remember("go to " + title);
                const bool entered = EnterHub(*driver, way, MovesToHub);
                hubVisits += entered;
                wayVisits[size_t(&way - hub.ways.data())] += entered;
                output << fmt::format("action {}: {}\n", at, entered ? "in " + title : title + " is out of reach")
                       << std::flush;
            };
            bool relaunch = false;
            try {
                enterHub(done);
                int underIndicator = 0;
                int sinceReturn = 0;
                for (; done < actions && !timeUp && !Engine::Current().IsQuitting(); ++done) {
                    keepTime();
                    remember(monkey.Act());
                    opened.Look();
                    ++sinceReturn;
                    // Told while the action that raised it is still among those remembered.
                    underIndicator = CUIManager::Instance().IsActiveIndicator() ? underIndicator + 1 : 0;
                    if (underIndicator == MostActionsUnderIndicator)
                        throw DriveFailure(
                            fmt::format("the busy indicator has stayed up for {} actions", MostActionsUnderIndicator));
                    timeUp = deadline && std::chrono::steady_clock::now() >= *deadline;
                    const bool last = done + 1 == actions || timeUp;
                    if (!last && (sinceReturn < ActionsBetweenReturns ||
                                  (InBattle() && sinceReturn < ActionsBetweenReturns + MostActionsInBattle)))
                        continue;
                    sinceReturn = 0;

                    remember("find the way back to the lobby");
                    ReachLobby(*driver, MovesToLeave, remember);
                    output << fmt::format("action {}: back in the lobby\n", done + 1) << std::flush;
                    figures.Sample(fmt::format("action {}", done + 1));
                    std::vector<std::string> held = LocksLeftHeld(*driver);
                    // The lobby may greet a player with popups of its own, such as the events' with a reward on top,
                    // whose window waits for the player: a lock is left held only with the lobby itself on top.
                    if (!held.empty() && !InLobby()) {
                        remember("find the way back to the lobby again");
                        ReachLobby(*driver, MovesToLeave, remember);
                        held = LocksLeftHeld(*driver);
                    }
                    if (!held.empty()) {
                        fault(LockHeld, "in the lobby, a lock is left held: " + Join(held, "; "), true);
                        ++done;
                        relaunch = true;
                        break;
                    }
                    if (!last) enterHub(done + 1);
                }
            } catch (const DriveFailure& failure) {
                failed(failure);
                ++done;
                relaunch = true;
            }
            if (done >= actions || timeUp) break;
            // With the action that quit it, which says whether the player asked to.
            if (!relaunch)
                output << fmt::format("action {}: the game quit after: {}\n", done,
                                      recent.empty() ? "no action" : recent.back())
                       << std::flush;
        }
        const int caught = CaughtExceptionCount() - caughtBefore;
        if (caught > faults[CaughtException]) faults[CaughtException] = caught;

        output << fmt::format("{} actions in {} launches, seed {}, as user {}\n", done, launches,
                              options.app.engine.seed, CPlayer::UserUID());
        if (hub.ways.size() == 1) output << fmt::format("{} visits to {}\n", hubVisits, hub.title);
        if (hub.ways.size() > 1) output << fmt::format("{} visits, by the way in:\n", hubVisits);
        for (size_t way = 0; hub.ways.size() > 1 && way < hub.ways.size(); ++way) {
            const std::string_view title = hub.ways[way].title.empty() ? hub.title : hub.ways[way].title;
            output << fmt::format("  {} to {}\n", wayVisits[way], title);
        }
        output << opened.Told();
        if (!options.figures.empty()) {
            const FiguresLog::Verdict verdict = FiguresLog::Judge(figures.Samples());
            for (const std::string& line : verdict.lines) output << line << '\n';
            if (verdict.growing) fault(Growing, verdict.lines.back(), false);
        }
        for (int kind = 0; kind < FaultKinds; ++kind) output << fmt::format("{}: {}\n", FaultNames[kind], faults[kind]);
        if (server) output << "the server's clock at the end: " << server->Now().ToString() << '\n';
        output << std::flush;
    } catch (const std::exception& failure) {
        fault(OtherFailure, failure.what(), bool(driver));
    }
    if (faultCount() == 0) return std::nullopt;
    return told;
}
