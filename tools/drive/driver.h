#pragma once

#include "drive/options.h"
#include "engine/input/input.h"
#include "engine/log.h"
#include "engine/scene/node.h"

#include <iosfwd>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

class LocalServer;
class Stage;
class WindowShots;

/// A command could not be carried out, or an error was logged meanwhile.
struct DriveFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// A folder of its own below the temporary one, removed with all that it holds.
struct ScratchFolder {
    std::filesystem::path path;

    /// Empty until `Make`.
    static ScratchFolder Make();
    ScratchFolder() = default;
    ScratchFolder(ScratchFolder&& other) noexcept : path(std::exchange(other.path, {})) {}
    ScratchFolder& operator=(ScratchFolder&& other) noexcept {
        std::swap(path, other.path);
        return *this;
    }
    ~ScratchFolder();
};

/// Sends the settings, saves and secrets of the game into the options' data folder, or into a scratch folder that it
/// gives when they name none, and keeps the browser shut.
ScratchFolder KeepToDataFolder(DriveOptions& options);

/// Plays the game on the virtual clock, through the input that a player would give. It owns the engine, so one exists
/// at a time. `DriveOptions::Help` lists the commands.
class Driver {
public:
    /// `output` gets what `tree` prints.
    Driver(DriveOptions options, std::ostream& output);
    ~Driver();

    /// Carries out one line of a script. Throws `DriveFailure`.
    void Execute(std::string_view line);

    /// Makes frames. Throws `DriveFailure` if an error has been logged, as every caught exception is.
    void Step(int frames = 1);
    /// From now on, errors that contain `text` are expected and fail nothing.
    void Tolerate(std::string text);

    /// Steps until the input given so far has been seen.
    void Deliver();
    /// A finger held there that long, and lifted.
    void Touch(Vec2 point, float seconds);
    void Strike(Key key);

    /// The server that it started; null with `--server` or `--show`.
    LocalServer* OwnServer() const { return m_Server.get(); }
    /// The server whose accounts it may read: its own, or the one of `--server` if that has its test controls on.
    /// Throws `DriveFailure` when there is none.
    LocalServer& TestServer();

    /// From now on, when the game has ended its session after a network notice and shows the lobby while a command
    /// waits, plays these lines (`name`'s), the way from the lobby back to where the script was, and goes on waiting;
    /// no lines forget the way. Only with faults on the game's connections.
    void SetWayBack(std::vector<std::string> lines, std::string name);

    /// Ends the process at once, as the desktop's kill would: no shutdown, nothing saved that was not saved yet.
    [[noreturn]] static void EndWithoutShutdown();

private:
    using Words = std::span<const std::string>;

    /// Steps while `obstacle` names something in the way, and fails with its last answer at the time-out.
    void WaitFor(const std::function<std::string()>& obstacle);
    Handle<Node> WaitForNode(const std::string& path);
    Vec2 WaitForReach(const std::string& path, bool mayBeLocked);

    void Wait(Words words);
    void Gone(Words words);
    void Covered(Words words);
    void Expect(Words words);
    void Absent(Words words);
    void ChatFrame(Words words);
    void Tap(Words words);
    void Until(Words words);
    void Retry(Words words);
    void Press(Words words);
    void Type(Words words);
    void PressKey(Words words);
    void Back(Words words);
    void Drag(Words words);
    void Hold(Words words);
    void Lift(Words words);
    void Flick(Words words);
    void Scroll(Words words);
    void Seconds(Words words);
    void Timeout(Words words);
    void Tree(Words words);
    void Shot(Words words);
    void Relaunch(Words words);
    void Days(Words words);
    void StartAs(Words words);
    void Agree(Words words);
    void Lobby(Words words);
    void Kill(Words words);

    /// Whether the script's English texts are not what the game reads: a gallery played in another language, where
    /// `expect` waits only for its node and `absent` checks nothing.
    bool TextsAreElsewhere() const;
    /// What keeps the node of `words[0]` from reading the text of the words after it (from being shown, when there
    /// are none, or when the texts are elsewhere); empty once it does.
    std::string Unmet(Words words) const;

    /// Starts the game on the data folder and server of the options.
    void Launch();
    bool FaultsOn() const {
        return m_Options.app.netFaults.rate > 0 || m_Options.app.netFaults.aimed.fault != NetFault::None;
    }
    /// Confirms the connection's notices that are shown, when faults are put on the game's connections.
    void AnswerNetworkNotices();
    /// Whether the game is back in the lobby after a network notice, with a way back to take.
    bool SessionEnded() const;
    /// Plays the way back, from its start again when the session ends again on the way, a few times at most.
    void ComeBack();
    /// Answers, in a gallery of another language, what the game asks there alone: the scripts know only the English
    /// run, which is never asked.
    void AnswerLanguageQuestions();

    DriveOptions m_Options;
    std::ostream& m_Output;
    float m_Timeout = 30;
    std::mutex m_ErrorMutex;
    std::string m_FirstError;
    std::vector<std::string> m_Tolerated;
    int m_Errors = 0;
    int m_NoticeFrames = 0;
    int m_NoticesAnswered = 0;
    /// A network notice has been answered since the way back was set or last taken.
    bool m_NoticeSinceWayBack = false;
    std::vector<std::string> m_WayBack;
    std::string m_WayBackName;
    bool m_ComingBack = false;
    int m_WaysBack = 0;  ///< taken in all
    int m_QuestionFrames = 0;
    /// The birth date has been given, and the question whether to keep it is awaited.
    bool m_BirthDateGiven = false;
    /// What the last tap of the script landed on.
    Handle<Node> m_LastTouched;
    int m_TapsAgain = 0;     ///< by `retry`
    int m_FaultsBefore = 0;  ///< put on in earlier launches
    LogSink m_Sink;
    ScratchFolder m_Scratch;
    std::unique_ptr<LocalServer> m_Server;
    /// The server of `--server`, once `TestServer` has been asked for it.
    std::unique_ptr<LocalServer> m_Joined;
    /// Frames made since the launch, for `--kill-at`.
    int m_Frames = 0;
    std::unique_ptr<Application> m_Application;
    std::unique_ptr<Stage> m_Stage;
    std::unique_ptr<WindowShots> m_WindowShots;
    /// The fingers that `hold` put down and `lift` has not yet lifted, by number, with where they rest.
    std::map<int, Vec2> m_HeldFingers;
};

/// The words of a script's line. Throws `DriveFailure` for a quote left open.
std::vector<std::string> SplitScriptLine(std::string_view line);

/// Plays a whole script. Gives nothing on success, and otherwise where it failed, why, and what was on screen.
/// `name` is the script's path, for messages and for the paths of its `options` line.
std::optional<std::string> PlayScript(DriveOptions options, std::istream& script, const std::filesystem::path& name,
                                      std::ostream& output);
