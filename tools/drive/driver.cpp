#include "drive/driver.h"

#include "base/strings.h"
#include "drive/holdings.h"
#include "drive/monkey.h"
#include "drive/screen.h"
#include "drive/stage.h"
#include "drive/window_shots.h"
#include "engine/io/folders.h"
#include "engine/io/secret_store.h"
#include "engine/render/frame_renderer.h"
#include "engine/scene/clock.h"
#include "engine/services/device.h"
#include "engine/template/template.h"
#include "engine/ui/canvas.h"
#include "engine/ui/pointer.h"
#include "foundation/option.h"
#include "net/web_socket_manager.h"
#include "player/characters/character_inventory.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "server/local_server.h"
#include "ui/framework/message_box.h"
#include "ui/framework/ui_manager.h"
#include "ui/shop/birthday_popup.h"

#include <fmt/core.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <ostream>
#include <random>
#include <thread>

namespace {

constexpr int FramesPerSecond = 60;
constexpr int DragFrames = 12;
/// A finger that rests this long before it lifts flings nothing.
constexpr int DragRestFrames = 60;
/// A flick is a short, quick swipe up the screen.
constexpr int FlickFrames = 4;
constexpr float FlickDistance = 80;
/// For `lobby`, which may start at the title and pass the sign-in, the download, the tutorial and a battle.
constexpr int MovesToTheLobby = 60;
/// The lobby's own control, reached only when nothing lies over it.
constexpr std::string_view LobbyControl = "CUILobby/AdventureButton";
/// Tries of the way back to where the script was, when the session ends again on it.
constexpr int MostTriesBack = 3;

/// The session ended again on the way back, which then starts again from the lobby.
struct SessionEndedOnTheWayBack {};

float ScriptNumber(const std::string& word) {
    const std::optional<float> number = ParseFloat(word);
    if (!number || !std::isfinite(*number)) throw DriveFailure(fmt::format("\"{}\" is not a number", word));
    return *number;
}

/// High enough that the edges of letters do not smear.
constexpr int JpegQuality = 90;

int FramesIn(float seconds) { return RoundToInt(seconds * FramesPerSecond); }

glm::ivec2 ScriptPixels(const std::string& x, const std::string& y) {
    const glm::ivec2 pixels(RoundToInt(ScriptNumber(x)), RoundToInt(ScriptNumber(y)));
    if (std::min(pixels.x, pixels.y) < 0) throw DriveFailure(fmt::format("{} {} is off the screen", x, y));
    return pixels;
}

/// Pictures for the game's own content (the guide's pages) are a part of the screen, shrunk to the size of the frame
/// that shows them, and kept as JPEG, which holds a screen of the game in a tenth of the room.
void SavePart(const std::filesystem::path& file, std::span<const std::string> part) {
    Bitmap picture = FrameRenderer::Capture();
    if (!part.empty()) picture = picture.Cropped(ScriptPixels(part[0], part[1]), ScriptPixels(part[2], part[3]));
    if (part.size() > 4) picture = picture.Resized(ScriptPixels(part[4], part[5]));
    if (std::min(picture.Size.x, picture.Size.y) < 1) throw DriveFailure("that part of the screen is empty");
    if (file.extension() == ".jpg")
        picture.SaveJpeg(file, JpegQuality);
    else
        picture.SavePng(file);
}

/// The longest that the kill of `--kill-at` waits into its frame: more than a frame's work in the sanitizer build.
constexpr int MostMicrosecondsIntoFrame = 40'000;

/// Ends the process a while into the frame that is about to be made, from a thread of its own, so that the kill may
/// fall anywhere in the frame's work, or in that of the threads beside it; the seed chooses the while.
void KillWithinFrame(uint64_t seed) {
    std::mt19937_64 random(seed);
    const auto wait = std::chrono::microseconds(random() % MostMicrosecondsIntoFrame);
    std::thread([wait] {
        std::this_thread::sleep_for(wait);
        Driver::EndWithoutShutdown();
    }).detach();
}

}  // namespace

ScratchFolder ScratchFolder::Make() {
    std::string path = std::filesystem::temp_directory_path() / "telvaran-drive-XXXXXX";
    if (!mkdtemp(path.data())) throw std::runtime_error("cannot make the folder " + path);
    ScratchFolder folder;
    folder.path = path;
    return folder;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
}

ScratchFolder KeepToDataFolder(DriveOptions& options) {
    ScratchFolder scratch;
    if (options.app.dataDir.empty()) options.app.dataDir = (scratch = ScratchFolder::Make()).path;
    // A run leaves the desktop, and what the player has saved, alone.
    Folders::SetRoot(options.app.dataDir);
    SecretStore::KeepInMemory();
    LocalDevice::DisableBrowser();
    return scratch;
}

Driver::Driver(DriveOptions options, std::ostream& output)
    : m_Options(std::move(options)), m_Output(output), m_Sink([this](LogLevel level, std::string_view line) {
          const std::scoped_lock lock(m_ErrorMutex);
          if (level != LogLevel::Error) return;
          if (std::ranges::any_of(
                  m_Tolerated, [line](const std::string& text) { return line.find(text) != std::string_view::npos; }))
              return;
          ++m_Errors;
          // Under faults on purpose the game logs what they break; what counts is that it recovers.
          if (m_FirstError.empty() && !FaultsOn()) m_FirstError = line;
      }) {
    m_Scratch = KeepToDataFolder(m_Options);
    if (m_Options.draw) m_Options.AllowPictures();
    FrameRenderer::SetDrawEveryFrame(m_Options.draw);

    if (m_Options.show.empty()) {
        if (m_Options.app.server.empty()) {
            m_Server = std::make_unique<LocalServer>(m_Options.app.dataDir);
            m_Options.app.server = m_Server->ServerListUrl();
        }
        Launch();
        if (!m_Options.windowShots.empty())
            m_WindowShots = std::make_unique<WindowShots>(m_Options.windowShots, m_Options.check, m_Output);
    } else {
        m_Stage = std::make_unique<Stage>(m_Options);
        if (const Asset<Template> shown = Assets::Load<Template>(m_Options.show))
            Stage::Present(shown->InstantiateInactive());
    }
    Engine::Current().Step();
}

Driver::~Driver() {
    if (FaultsOn())
        m_Output << fmt::format(
            "network faults: {} put on, {} notices answered, {} taps again, {} ways back, {} errors logged\n",
            m_FaultsBefore + NetFaults::Count(), m_NoticesAnswered, m_TapsAgain, m_WaysBack, m_Errors);
}

void Driver::Launch() {
    m_Application = std::make_unique<Application>(m_Options.app);
    // The start reads the settings file, so the language goes into it; the rest of the file stays as it was.
    if (m_Options.language) {
        COption::Load();
        COption::SetLanguageType(*m_Options.language);
        COption::SaveAll();
    }
}

void Driver::Execute(std::string_view line) {
    struct Command {
        std::string_view name;
        size_t least;
        size_t most;
        void (Driver::*run)(Words);
    };
    static constexpr Command Commands[] = {
        {"wait", 1, 1, &Driver::Wait},       {"gone", 1, 1, &Driver::Gone},
        {"covered", 1, 1, &Driver::Covered}, {"expect", 2, 99, &Driver::Expect},
        {"tap", 1, 1, &Driver::Tap},         {"until", 2, 2, &Driver::Until},
        {"press", 1, 3, &Driver::Press},     {"type", 2, 99, &Driver::Type},
        {"key", 1, 1, &Driver::PressKey},    {"back", 0, 0, &Driver::Back},
        {"drag", 2, 3, &Driver::Drag},       {"scroll", 2, 2, &Driver::Scroll},
        {"seconds", 1, 1, &Driver::Seconds}, {"hold", 2, 2, &Driver::Hold},
        {"lift", 1, 1, &Driver::Lift},       {"flick", 1, 1, &Driver::Flick},
        {"timeout", 1, 1, &Driver::Timeout}, {"tree", 0, 1, &Driver::Tree},
        {"shot", 1, 7, &Driver::Shot},       {"relaunch", 0, 0, &Driver::Relaunch},
        {"days", 1, 1, &Driver::Days},       {"start-as", 1, 1, &Driver::StartAs},
        {"absent", 2, 99, &Driver::Absent},  {"chat-frame", 1, 1, &Driver::ChatFrame},
        {"agree", 0, 0, &Driver::Agree},     {"lobby", 0, 2, &Driver::Lobby},
        {"kill", 0, 0, &Driver::Kill},       {"retry", 2, 99, &Driver::Retry},
    };

    const std::vector<std::string> words = SplitScriptLine(line);
    if (words.empty()) return;
    const Command* command = std::ranges::find(Commands, words[0], &Command::name);
    if (command == std::end(Commands)) throw DriveFailure(fmt::format("there is no command \"{}\"", words[0]));

    const Words arguments = Words(words).subspan(1);
    if (arguments.size() < command->least || arguments.size() > command->most)
        throw DriveFailure(fmt::format("{} does not take {} arguments", words[0], arguments.size()));
    (this->*command->run)(arguments);
    Step(0);
}

void Driver::Tolerate(std::string text) {
    const std::scoped_lock lock(m_ErrorMutex);
    m_Tolerated.push_back(std::move(text));
}

void Driver::Step(int frames) {
    for (int frame = 0;; ++frame) {
        if (const std::scoped_lock lock(m_ErrorMutex); !m_FirstError.empty())
            throw DriveFailure("an error was logged: " + std::exchange(m_FirstError, {}));
        if (frame >= frames) return;

        const auto due = std::chrono::steady_clock::now() + std::chrono::microseconds(1'000'000 / FramesPerSecond);
        if (m_Options.killAt && m_Frames++ == *m_Options.killAt) KillWithinFrame(m_Options.app.engine.seed);
        Engine::Current().Step();
        if (FaultsOn()) AnswerNetworkNotices();
        if (TextsAreElsewhere()) AnswerLanguageQuestions();
        if (m_WindowShots) m_WindowShots->Observe();
        if (m_Options.realTime || Display::Mode() == DisplayMode::Window) std::this_thread::sleep_until(due);
    }
}

void Driver::AnswerNetworkNotices() {
    // As a player would, a moment after it shows: the connection's own box, whose confirm is its retry or its only
    // way on, or a notice of one button that the game goes on from (a failed download, a restart). Any other box with
    // a choice is the script's to answer, or the way to the lobby's: the question whether to quit, above all.
    constexpr int ReadingFrames = 20;
    if (++m_NoticeFrames % ReadingFrames != 0) return;
    const auto shownIn = [](const Handle<Node>& box, std::string_view button) {
        return std::ranges::any_of(ShownNodes::Find(fmt::format("CUIMessageBox/{}", button)), [&](Handle<Node> node) {
            while (node && node != box) node = node->Parent();
            return bool(node);
        });
    };
    for (const Handle<Node>& node : ShownNodes::Find("CUIMessageBox")) {
        const Handle<CUIMessageBox> box = node->GetComponent<CUIMessageBox>();
        if (!box || !shownIn(node, "Yes")) continue;
        const bool connections = box->LeastSortingOrder == CUIMessageBox::NetworkOrder;
        if (!connections && shownIn(node, "No")) continue;
        ++m_NoticesAnswered;
        m_NoticeSinceWayBack = true;
        Log::Info("the driver confirms \"{}\"", Join(ShownNodes::Texts(*node), "\", \""));
        box->OnClickConfirm();
    }
}

void Driver::AnswerLanguageQuestions() {
    // The shop asks a player in Japan for a birth date, for the cap on monthly spending, the first time it opens or a
    // purchase begins. Once the question has had its picture it is answered as a player of age would: the date it
    // offers, kept. The question whether to keep it is answered at once, before a script waiting for a box of its own
    // can take it for that; when none comes, or the script has answered it, the date is given again.
    constexpr int ReadingFrames = 20;
    if (!m_WindowShots) return;
    const auto popup = CUIManager::Instance().FindOpen<CUIShopUserBirthDaySelectPopup>();
    if (!popup) {
        // A purchase that the question came in the way of is begun again, as the player taps its button again.
        if (std::exchange(m_BirthDateGiven, false) && m_LastTouched)
            if (const std::optional<Vec2> point = ShownNodes::FindReach(*m_LastTouched, false).point) {
                InputFeed::TouchDown(0, *point);
                InputFeed::TouchUp(0, *point);
            }
        return;
    }
    if (m_BirthDateGiven) {
        bool asked = false;
        for (const Handle<Node>& node : ShownNodes::Find("CUIMessageBox"))
            if (const Handle<CUIMessageBox> box = node->GetComponent<CUIMessageBox>()) {
                box->OnClickConfirm();
                asked = true;
            }
        if (asked || ++m_QuestionFrames < ReadingFrames) return;
        m_BirthDateGiven = false;
        m_QuestionFrames = 0;
    }
    if (++m_QuestionFrames < ReadingFrames || !m_WindowShots->Pictured(popup->Name())) return;
    m_QuestionFrames = 0;
    m_BirthDateGiven = true;
    Log::Info("the driver gives the birth date that the shop offers");
    popup->OnClickConfirm();
}

void Driver::SetWayBack(std::vector<std::string> lines, std::string name) {
    m_WayBack = std::move(lines);
    m_WayBackName = std::move(name);
    m_NoticeSinceWayBack = false;
}

bool Driver::SessionEnded() const {
    if (m_WayBack.empty() || !m_NoticeSinceWayBack || !FaultsOn()) return false;
    return std::ranges::any_of(ShownNodes::Find(std::string(LobbyControl)), [](const Handle<Node>& node) {
        return ShownNodes::FindReach(*node, false).point.has_value();
    });
}

void Driver::ComeBack() {
    // A player whom the game has sent to the lobby goes back to where they were, and carries on there. The way's
    // own time-outs end with it.
    const float timeout = m_Timeout;
    for (int tries = 1;; ++tries) {
        m_NoticeSinceWayBack = false;
        ++m_WaysBack;
        Log::Info("the game ended its session: the driver goes back by {} ({} of {})", m_WayBackName, tries,
                  MostTriesBack);
        m_ComingBack = true;
        try {
            for (const std::string& line : m_WayBack) Execute(line);
            m_ComingBack = false;
            m_Timeout = timeout;
            return;
        } catch (const SessionEndedOnTheWayBack&) {
            m_ComingBack = false;
            m_Timeout = timeout;
            if (tries == MostTriesBack)
                throw DriveFailure(
                    fmt::format("the session ended {} times on the way back by {}", tries, m_WayBackName));
        } catch (const std::exception& failure) {
            m_ComingBack = false;
            throw DriveFailure(fmt::format("on the way back by {}: {}", m_WayBackName, failure.what()));
        }
    }
}

void Driver::WaitFor(const std::function<std::string()>& obstacle) {
    for (int frame = 0;; ++frame) {
        const std::string reason = obstacle();
        if (reason.empty()) return;
        if (SessionEnded()) {
            if (m_ComingBack) throw SessionEndedOnTheWayBack{};
            // What the command waits for may come once the game is back there, within a time-out of its own.
            ComeBack();
            frame = 0;
            continue;
        }
        if (Engine::Current().IsQuitting()) throw DriveFailure("the game has quit, and " + reason);
        if (frame >= FramesIn(m_Timeout)) throw DriveFailure(fmt::format("after {} s, {}", m_Timeout, reason));
        Step();
    }
}

Handle<Node> Driver::WaitForNode(const std::string& path) {
    WaitFor([&] { return ShownNodes::Find(path).empty() ? "it is not shown" : ""; });
    return ShownNodes::Find(path).front();
}

Vec2 Driver::WaitForReach(const std::string& path, bool mayBeLocked) {
    ShownNodes::Reach reach;
    WaitFor([&] {
        reach = {.obstacle = "it is not shown"};
        for (const Handle<Node>& node : ShownNodes::Find(path)) {
            if (!reach.point) reach = ShownNodes::FindReach(*node, mayBeLocked);
        }
        return reach.obstacle;
    });
    return *reach.point;
}

void Driver::Deliver() {
    while (!InputFeed::IsDrained()) Step();
}

void Driver::Touch(Vec2 point, float seconds) {
    m_LastTouched = GetSystem<PointerSystem>().Raycast(point).Target;
    InputFeed::TouchDown(0, point);
    Deliver();
    Step(FramesIn(seconds));
    InputFeed::TouchUp(0, point);
    Deliver();
    // Buttons let go of their pointer a frame late.
    Step();
}

void Driver::Strike(Key key) {
    InputFeed::KeyChange(key, true);
    InputFeed::KeyChange(key, false);
    Deliver();
}

void Driver::Wait(Words words) { WaitForNode(words[0]); }

void Driver::Gone(Words words) {
    WaitFor([&] { return ShownNodes::Find(words[0]).empty() ? "" : "it is still shown"; });
}

void Driver::Covered(Words words) {
    WaitFor([&]() -> std::string {
        const std::vector<Handle<Node>> nodes = ShownNodes::Find(words[0]);
        if (nodes.empty()) return "it is not shown";
        for (const Handle<Node>& node : nodes) {
            if (ShownNodes::FindReach(*node, true).point) return "a finger reaches it";
        }
        return "";
    });
}

bool Driver::TextsAreElsewhere() const {
    return !m_Options.windowShots.empty() && m_Options.language &&
           *m_Options.language != COption::LANGUAGE_TYPE::ENGLISH;
}

namespace {

/// Digits with colons, slashes, spaces and percent signs, as a clock, a count or a share: the same in every language,
/// so a script that waits for one to come round keeps its timing in each. Separators of thousands and decimals differ,
/// and letters do.
bool ReadsTheSameEverywhere(std::string_view text) {
    return !text.empty() && std::ranges::all_of(text, [](char c) {
        return (c >= '0' && c <= '9') || c == ':' || c == '/' || c == ' ' || c == '%';
    });
}

/// The numbers of a text, in order of size: a date has the same ones in each language, in the order it writes them.
std::vector<std::string> NumbersOf(std::string_view text) {
    std::vector<std::string> numbers(1);
    for (const char c : text) {
        if (c >= '0' && c <= '9')
            numbers.back() += c;
        else if (!numbers.back().empty())
            numbers.emplace_back();
    }
    if (numbers.back().empty()) numbers.pop_back();
    std::ranges::sort(numbers);
    return numbers;
}

}  // namespace

std::string Driver::Unmet(Words words) const {
    const std::vector<Handle<Node>> nodes = ShownNodes::Find(words[0]);
    if (nodes.empty()) return "it is not shown";
    const std::string wanted = Join(words.subspan(1), " ");
    if (words.size() < 2 || (TextsAreElsewhere() && !ReadsTheSameEverywhere(wanted))) return {};
    // "5/14" in English is "14/5" in Spanish.
    const auto reads = [&, numbers = NumbersOf(wanted)](const std::string& text) {
        return text == wanted || (TextsAreElsewhere() && ReadsTheSameEverywhere(text) && NumbersOf(text) == numbers);
    };
    std::vector<std::string> texts;
    for (const Handle<Node>& node : nodes) std::ranges::copy(ShownNodes::Texts(*node), std::back_inserter(texts));
    return std::ranges::any_of(texts, reads) ? "" : fmt::format("it reads \"{}\"", Join(texts, "\", \""));
}

void Driver::Expect(Words words) {
    WaitFor([&] { return Unmet(words); });
}

void Driver::Absent(Words words) {
    if (TextsAreElsewhere()) return;
    const std::string unwanted = Join(words.subspan(1), " ");
    std::vector<std::string> texts;
    for (const Handle<Node>& node : ShownNodes::Find(words[0]))
        std::ranges::copy(ShownNodes::Texts(*node), std::back_inserter(texts));
    for (const std::string& text : texts)
        if (text.find(unwanted) != std::string::npos)
            throw DriveFailure(fmt::format("a label below {} reads \"{}\"", words[0], text));
}

void Driver::ChatFrame(Words words) {
    if (!CWebSocketManager::Instance() || !CWebSocketManager::Instance()->IsConnect())
        throw DriveFailure("the game has no chat connection");
    CWebSocketManager::Instance()->SendAsWritten(words[0]);
}

void Driver::Tap(Words words) { Touch(WaitForReach(words[0], false), 0); }

void Driver::Until(Words words) {
    // A player who plays a battle by hand taps the same command each time it is theirs, however many turns it takes.
    WaitFor([&]() -> std::string {
        if (!ShownNodes::Find(words[0]).empty()) return "";
        for (const Handle<Node>& node : ShownNodes::Find(words[1])) {
            if (const ShownNodes::Reach reach = ShownNodes::FindReach(*node, false); reach.point) {
                Touch(*reach.point, 0);
                break;
            }
        }
        return "it is not shown";
    });
}

void Driver::Retry(Words words) {
    // A player whose tap brings nothing, its request lost on the way or its answer, taps again after a while, a few
    // times at most: never while the game still shows that it is busy, for a busy game lets no finger through.
    constexpr float PatienceSeconds = 10;
    constexpr int MostTaps = 5;
    const std::string& control = words[0];
    const Words awaited = words.subspan(1);
    Tap(words.first(1));
    int taps = 1;
    int frames = 0;
    int waysBack = m_WaysBack;
    WaitFor([&]() -> std::string {
        std::string reason = Unmet(awaited);
        // Back where the tap was made, the player makes it again at once.
        if (!reason.empty() && std::exchange(waysBack, m_WaysBack) != m_WaysBack) {
            taps = 0;
            frames = FramesIn(PatienceSeconds);
        }
        if (reason.empty() || ++frames < FramesIn(PatienceSeconds) || taps >= MostTaps) return reason;
        for (const Handle<Node>& node : ShownNodes::Find(control)) {
            if (const ShownNodes::Reach reach = ShownNodes::FindReach(*node, false); reach.point) {
                Log::Info("the driver taps {} again ({} of {}): {} {}", control, taps + 1, MostTaps, awaited[0],
                          reason);
                ++taps;
                ++m_TapsAgain;
                frames = 0;
                Touch(*reach.point, 0);
                break;
            }
        }
        return reason;
    });
}

void Driver::Press(Words words) {
    const float seconds = words.size() > 1 ? ScriptNumber(words[1]) : 0;
    const Vec2 point = WaitForReach(words[0], true);
    if (words.size() < 3) return Touch(point, seconds);
    // What shows only while a finger is held, such as a tooltip, is pictured before the finger lifts.
    InputFeed::TouchDown(0, point);
    Deliver();
    Step(FramesIn(seconds));
    Shot(words.subspan(2));
    InputFeed::TouchUp(0, point);
    Deliver();
    Step();
}

void Driver::Type(Words words) {
    Tap(words);
    if (!Input::TextInputArea()) throw DriveFailure("it takes no text");

    InputFeed::KeyChange(Key::Control, true);
    Strike(Key::A);
    InputFeed::KeyChange(Key::Control, false);
    Strike(Key::Backspace);
    InputFeed::Text(Join(words.subspan(1), " "));
    Deliver();
}

void Driver::PressKey(Words words) {
    static constexpr std::pair<std::string_view, Key> Keys[] = {
        {"return", Key::Return}, {"backspace", Key::Backspace}, {"delete", Key::Delete},
        {"left", Key::Left},     {"right", Key::Right},         {"up", Key::Up},
        {"down", Key::Down},     {"home", Key::Home},           {"end", Key::End},
        {"tab", Key::Tab},       {"space", Key::Space},
    };
    const auto* key = std::ranges::find(Keys, words[0], [](const auto& entry) { return entry.first; });
    if (key == std::end(Keys)) throw DriveFailure(fmt::format("there is no key \"{}\"", words[0]));
    Strike(key->second);
}

void Driver::Back(Words) {
    Strike(Key::Escape);
    // The game ignores a second press that follows within a tenth of a second.
    Step(FramesIn(0.1f));
}

void Driver::Drag(Words words) {
    const Vec2 from = WaitForReach(words[0], true);
    Vec2 to;
    if (words.size() == 3) {
        const Handle<Canvas> canvas = WaitForNode(words[0])->GetComponentInParent<Canvas>();
        to = from + Vec2(ScriptNumber(words[1]), ScriptNumber(words[2])) * (canvas ? canvas->ScaleFactor() : 1);
    } else if (const std::optional<Vec2> center = ShownNodes::Center(*WaitForNode(words[1]))) {
        to = *center;
    } else {
        throw DriveFailure("its goal is off the screen");
    }

    InputFeed::TouchDown(0, from);
    for (int frame = 1; frame <= DragFrames; ++frame) {
        InputFeed::TouchMove(0, Lerp(from, to, float(frame) / DragFrames));
        Deliver();
    }
    Step(DragRestFrames);
    InputFeed::TouchUp(0, to);
    Deliver();
}

namespace {

/// The number of a finger that `hold` puts down: 1 to 9, beside the finger of taps and drags, which is 0.
int FingerNumber(const std::string& word) {
    const float number = ScriptNumber(word);
    if (number < 1 || number > 9 || number != std::floor(number)) throw DriveFailure("a finger is numbered 1 to 9");
    return int(number);
}

}  // namespace

void Driver::Hold(Words words) {
    const int finger = FingerNumber(words[1]);
    if (m_HeldFingers.contains(finger)) throw DriveFailure(fmt::format("finger {} is down already", finger));
    const Vec2 point = WaitForReach(words[0], true);
    m_HeldFingers[finger] = point;
    InputFeed::TouchDown(finger, point);
    Deliver();
}

void Driver::Lift(Words words) {
    const int finger = FingerNumber(words[0]);
    const auto held = m_HeldFingers.find(finger);
    if (held == m_HeldFingers.end()) throw DriveFailure(fmt::format("finger {} is not down", finger));
    InputFeed::TouchUp(finger, held->second);
    m_HeldFingers.erase(held);
    Deliver();
}

void Driver::Flick(Words words) {
    const Vec2 from = WaitForReach(words[0], true);
    const Vec2 to = from + Vec2(0, FlickDistance);
    InputFeed::TouchDown(0, from);
    Deliver();
    for (int frame = 1; frame <= FlickFrames; ++frame) {
        InputFeed::TouchMove(0, Lerp(from, to, float(frame) / FlickFrames));
        Deliver();
    }
    InputFeed::TouchUp(0, to);
    Deliver();
}

void Driver::Scroll(Words words) {
    const float notches = ScriptNumber(words[1]);
    InputFeed::MouseMove(WaitForReach(words[0], true));
    InputFeed::Wheel({0, -notches});
    Deliver();
}

void Driver::Seconds(Words words) { Step(FramesIn(ScriptNumber(words[0]))); }

void Driver::Timeout(Words words) { m_Timeout = ScriptNumber(words[0]); }

void Driver::Tree(Words words) {
    m_Output << (words.empty() ? ShownNodes::DescribeAll() : ShownNodes::Describe(*WaitForNode(words[0])))
             << std::flush;
}

void Driver::Shot(Words words) {
    if (words.size() != 1 && words.size() != 5 && words.size() != 7)
        throw DriveFailure("shot takes a file, then a part of the screen, then the size to shrink that part to");
    if (!Display::IsDrawing()) throw DriveFailure("drawing is off");
    const std::filesystem::path file = m_Options.shots / words[0];
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
    if (words.size() == 1 && file.extension() == ".png")
        FrameRenderer::SaveScreenshot(file);
    else
        SavePart(file, words.subspan(1));
    if (m_Options.check)
        // A template shown alone has none of what the game would fill it with.
        for (const std::string& fault : ShownNodes::Faults(m_Options.show.empty()))
            m_Output << "check " << words[0] << ": " << fault << '\n';
}

void Driver::Relaunch(Words) {
    if (!m_Application) throw DriveFailure("there is no game to launch again");

    // The game may have quit by itself; otherwise it is closed as the desktop would close it. Its behaviours hear of
    // it at the end of that frame, and a new game starts on the same folder and server, on the same date.
    Engine::Current().Quit();
    Step();
    const DateTime date = Time::UtcNow();
    // A new launch meets faults of its own: the same ones again would end it the same way. The count ends with the
    // game.
    m_FaultsBefore += NetFaults::Count();
    m_Application.reset();
    ++m_Options.app.netFaults.seed;
    Launch();
    Time::SetUtcNow(date);
    Step();
}

void Driver::StartAs(Words words) {
    LocalServer& server = TestServer();
    try {
        server.StartAs(words[0]);
    } catch (const std::runtime_error&) {
        throw DriveFailure(fmt::format("the server has no account state \"{}\" (telvaran-server --states)", words[0]));
    }
}

namespace {

/// The first thing that the client holds otherwise than the server keeps it; empty when they agree.
std::string Disagreement(const TestHoldings& server) {
    if (std::string difference = HoldingsDifference(server); !difference.empty()) return difference;
    const auto& characters = CPlayer::CharacterInventory().Datas;
    for (const int64_t uid : server.Characters)
        if (!characters.contains(uid)) return fmt::format("the client lacks the character {}", uid);
    if (characters.size() != server.Characters.size())
        return fmt::format("the client has {} characters and the server {}", characters.size(),
                           server.Characters.size());
    for (const WSCharacterPieceData& pieces : server.Pieces) {
        const int held = CPlayer::CharacterInventory().GetPieceCount(pieces.CharID);
        if (held != pieces.Quantity)
            return fmt::format("the client holds {} pieces of {} and the server {}", held, pieces.CharID,
                               pieces.Quantity);
    }
    return {};
}

}  // namespace

LocalServer& Driver::TestServer() {
    if (m_Server) return *m_Server;
    if (!m_Joined && !m_Options.app.server.empty()) {
        try {
            m_Joined = LocalServer::Join(m_Options.app.server);
        } catch (const std::exception& error) {
            throw DriveFailure(fmt::format("{}: was it started with --test?", error.what()));
        }
    }
    if (!m_Joined) throw DriveFailure("there is no server to compare the game with");
    return *m_Joined;
}

void Driver::Agree(Words) {
    LocalServer& keeper = TestServer();
    // The server has committed what it answered; the game may still be taking in the answer.
    TestHoldings server;
    int frame = 0;
    WaitFor([&] {
        if (frame++ % 30 == 0) {
            try {
                server = keeper.Holdings(CPlayer::UserUID());
            } catch (const std::runtime_error& error) {
                throw DriveFailure(
                    fmt::format("the server tells no holdings ({}): was it started with --test?", error.what()));
            }
        }
        return Disagreement(server);
    });
}

void Driver::Lobby(Words words) {
    const std::optional<int> moves = words.empty() ? 300 : ParseInt(words[0]);
    if (!moves || *moves < 1) throw DriveFailure(fmt::format("\"{}\" is not a number of moves", words[0]));
    // A download that fails file after file under faults takes a round of retries for each, and its time with them.
    std::optional<int> seconds;
    if (words.size() > 1 && (!(seconds = ParseInt(words[1])) || *seconds < 1))
        throw DriveFailure(fmt::format("\"{}\" is not a number of seconds", words[1]));
    // A notice such as "restart the game" ends it; the player starts it again, a few times at most.
    for (int launches = 1;; ++launches) {
        try {
            return ReachLobby(
                *this, *moves, [](std::string move) { Log::Info("on the way to the lobby:{}", move); }, seconds);
        } catch (const DriveFailure&) {
            if (!Engine::Current().IsQuitting() || launches == 5) throw;
        }
        m_Output << "the game quit on the way to the lobby, and is started again\n";
        Relaunch({});
    }
}

void Driver::Kill(Words) { EndWithoutShutdown(); }

void Driver::EndWithoutShutdown() {
    // What was printed is the record of the run; the rest of the process goes as it is.
    std::cout.flush();
    std::cerr.flush();
    std::raise(SIGKILL);
    std::abort();
}

void Driver::Days(Words words) {
    // A weekday's name moves on to the next such day, today when it is one.
    static constexpr std::string_view WeekDays[] = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};
    std::optional<int> days = ParseInt(words[0]);
    if (const auto* day = std::ranges::find(WeekDays, words[0]); day != std::end(WeekDays))
        days = (int(day - std::begin(WeekDays)) - int(Time::UtcNow().DayOfWeek()) + 7) % 7;
    if (!days || *days < 0) throw DriveFailure(fmt::format("\"{}\" is not a number of days", words[0]));
    LocalServer& server = TestServer();

    const TimeSpan span = TimeSpan::FromDays(*days);
    server.SetTime(server.Now() + span);
    Time::SetUtcNow(Time::UtcNow() + span);
}
