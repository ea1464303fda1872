/*
 * Turns a list of command-line arguments into the fields of `DriveOptions`, and holds the usage
 * text that describes them. `Read` makes one pass from left to right: an argument without leading
 * dashes becomes an operand, and a known option sets its field, taking a value from the same
 * argument or from the next one. Settings that the game's own command line also has go through the
 * game's parser, so both read them alike. What does not parse ends the pass with
 * `std::invalid_argument`. The usage text is written by hand, apart from the parsing, so a new
 * option has to be added in both places.
 */
#include "drive/options.h"

#include "base/numeric.h"
#include "engine/net/net_faults.h"

#include <fmt/core.h>

#include <stdexcept>

// Adds to what the object already holds and resets nothing first, so a second call layers its
// arguments over the earlier ones. A repeated option with a single value keeps the last one, while
// operands and `--content` folders pile up. When it throws, the fields set by the arguments before
// the bad one stay set. Options are not checked against each other here.
void DriveOptions::Read(std::span<const std::string> arguments, const std::filesystem::path& base) {
    // Counts by index because `value` below may step `i` over the argument that it takes, which
    // the loop must then not read as an option or operand.
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Without a "=", `find` gives `npos` and the name is the whole argument. Only the first
        // "=" splits, so a value may hold more of them.
        const std::string name = argument.substr(0, argument.find('='));
        // Gives the option's value in either form. "--seed=5" has the name "--seed" of 6
        // characters, so the value starts at 7 and is "5"; "--seed=" gives an empty value, not an
        // error. In the form "--seed 5" it moves `i` on and takes the next argument whatever it
        // looks like, even one that starts with dashes. Call it once at most for an option, since
        // a second call would take one argument more.
        const auto value = [&] {
            if (name != argument) return argument.substr(name.size() + 1);
            if (++i == arguments.size()) throw std::invalid_argument(fmt::format("{} needs a value", name));
            return arguments[i];
        };
        // Has the game's parser read this one option, always passed on as a name and a separate
        // value. `text` keeps the characters alive that `c_str` points to during the call. The
        // result is a whole set of options in which only this one was given, so callers copy just
        // their own field; taking more would overwrite what earlier arguments set.
        const auto asTheGameReads = [&] {
            const std::string text = value();
            return CommandLine::Parse(std::array{name.c_str(), text.c_str()}).options;
        };

        // A lone "-" has one dash and so lands here as an operand, which is how standard input is
        // named as the script. An operand that holds a "=" is kept whole, since `argument` is
        // stored and not `name`.
        if (!argument.starts_with("--")) {
            operands.push_back(argument);
        } else if (name == "--help") {
            // Does not stop the pass: a bad argument after it still throws.
            help = true;
        } else if (name == "--draw") {
            draw = true;
        } else if (name == "--check") {
            check = true;
        } else if (name == "--window") {
            // Replaces whatever mode was set before, and `AllowPictures` changes only `None`, so
            // the window wins over `--window-shots` in either order.
            app.display.Mode = DisplayMode::Window;
            app.display.Title = "Telvaran, by script";
            draw = true;
        } else if (name == "--real-time") {
            realTime = true;
        } else if (name == "--log-info") {
            logInfo = true;
        } else if (name == "--size") {
            // Takes the size alone, so the mode and title that `--window` may have set stay.
            app.display.Size = asTheGameReads().display.Size;
        } else if (name == "--server") {
            app.server = asTheGameReads().server;
        } else if (name == "--net-faults") {
            // The next assignment replaces all of `netFaults`, the aimed fault included. Keeping
            // it aside and putting it back lets `--net-fault-at` come before or after
            // `--net-faults`.
            const AimedNetFault aimed = app.netFaults.aimed;
            app.netFaults = asTheGameReads().netFaults;
            app.netFaults.aimed = aimed;
        } else if (name == "--net-fault-at") {
            const std::optional<AimedNetFault> aimed = NetFaults::ParseAimed(value());
            if (!aimed)
                throw std::invalid_argument(
                    "--net-fault-at needs a fault, a part of an address and a count, such as "
                    "garble:/Pvp:4");
            app.netFaults.aimed = *aimed;
        } else if (name == "--data-dir") {
            // An absolute path replaces `base`, as `operator/` of paths does, and a relative one
            // is put below it: "out" with the base "scripts" gives "scripts/out". The other
            // options that name a file or folder work the same way.
            app.dataDir = base / value();
        } else if (name == "--seed") {
            const std::optional<uint64_t> seed = ParseUInt64(value());
            // Tests whether a number was read, not its value, so a seed of 0 is accepted.
            if (!seed) throw std::invalid_argument("--seed needs a whole number");
            app.engine.seed = *seed;
        } else if (name == "--monkey") {
            const std::optional<int> actions = ParseInt(value());
            // Zero is allowed and still sets `monkey`, which differs from leaving the option out.
            if (!actions || *actions < 0) throw std::invalid_argument("--monkey needs a number of actions");
            monkey = *actions;
        } else if (name == "--minutes") {
            const std::optional<int> count = ParseInt(value());
            // Unlike the number of actions, the limit must be at least 1.
            if (!count || *count <= 0) throw std::invalid_argument("--minutes needs a number of minutes");
            minutes = *count;
        } else if (name == "--kills" || name == "--kill-at") {
            // Both options take a count from 0 up and share the check; the message names the one
            // that was given.
            const std::optional<int> count = ParseInt(value());
            if (!count || *count < 0) throw std::invalid_argument(fmt::format("{} needs a whole number", name));
            (name == "--kills" ? kills : killAt) = *count;
        } else if (name == "--figures") {
            figures = base / value();
        } else if (name == "--hub") {
            // Stored without a check; an unknown name is refused only when `HubState` or
            // `PlayMonkey` is given it.
            hub = value();
        } else if (name == "--language") {
            language = ParseEnum<COption::LANGUAGE_TYPE>(value(), true);
            // A name may belong to the enum and still have no entry in the language table, so the
            // position is checked too. The cast to `size_t` turns a negative value into a huge
            // one, which the same comparison refuses.
            if (!language || size_t(*language) >= CLanguageTable::Languages.size())
                throw std::invalid_argument("--language needs one of the languages that --help lists");
        } else if (name == "--show") {
            show = value();
        } else if (name == "--content") {
            extraContent.push_back(base / value());
        } else if (name == "--shots") {
            shots = base / value();
        } else if (name == "--window-shots") {
            windowShots = base / value();
            // Pictures need something to draw on, so a display mode of `None` becomes `Offscreen`;
            // a real window is left as it is.
            AllowPictures();
        } else if (name == "--gallery") {
            gallery = base / value();
        } else {
            // A bare "--" ends up here as well: it does not mark the end of the options, and an
            // operand cannot start with two dashes. The message quotes the argument whole, with
            // any value after "=".
            throw std::invalid_argument(fmt::format("unknown option \"{}\"", argument));
        }
    }
}

// The view points into a string literal, so it stays valid for the whole run. Nothing is filled
// in: defaults such as seed 1 and the hub "lobby" repeat the initial values in `DriveOptions`, and
// the languages repeat those that `--language` accepts, so a change there needs one here.
std::string_view DriveOptions::Help() {
    // A raw literal, so the backslashes in the part about scripts print as they stand. The text
    // starts right after the opening parenthesis to avoid a blank first line, and must not contain
    // a closing parenthesis directly followed by a double quote, which would end it early.
    return R"(Usage: telvaran-drive [OPTION...] SCRIPT               plays a script (- for standard input)
       telvaran-drive [OPTION...] --gallery DIR [NAME...]  draws every template, or those named, into DIR;
                                                    one with a script in tools/drive/gallery is drawn in the game
       telvaran-drive [OPTION...] --monkey N               N random taps, drags and backs from the lobby or a hub;
                                                    fails on an error, a caught exception, a screen that
                                                    cannot be left or a lock left held
       telvaran-drive [OPTION...] --kills N [SCRIPT [AFTER]]
                                                    N lives, each a process of its own that is killed at a
                                                    random frame while the monkey (or SCRIPT) plays, on one
                                                    server; each launch after a kill must reach the lobby
                                                    and agree with the server (or play AFTER)

  --server URL     the server to connect to
  --net-faults SEED:RATE  put faults on the game's own connections: at that rate (0 to 1) each request,
                   socket opening and frame is dropped, delayed, cut or garbled, as the seed draws; the driver
                   then answers the game's network notices as a player would and lets the errors they log pass
  --net-fault-at KIND:WHERE:N  put one fault (drop, delay, cut or garble) on the Nth event since the launch that
                   can meet it, of the connections whose address holds WHERE: garble:/Pvp:4 garbles the fourth
                   frame that the arena's socket receives; the driver answers as under --net-faults
  --data-dir DIR   keep settings, saves and downloads in DIR, not in a temporary folder
  --seed N         the seed of the random streams, and of --monkey's choices (default 1)
  --hub NAME       where --monkey plays from, and goes back to each 50 actions (a battle has up to 400 more
                   to end): lobby (a new player, the default), road (the lobby of a player past the first
                   area), home-base, guild, monad-gate, events, remains (a run's board or the loop floors) or
                   towers (the tower of trials or an elemental tower), on an account that has them
  --minutes N      with --monkey: stop after N minutes, if the actions have not run out before
  --figures FILE   with --monkey: at each return to the lobby, write the live nodes, resident size, heap and
                   open files to FILE, and at the end judge the last third of them against the first; each
                   fault is written beside FILE as fault-N.txt, and fault-N.png when the game draws
  --kill-at N      end the process without its shutdown at frame N after the launch, at a moment within it;
                   with --kills, the kills fall in frames 0 to N after each launch (default 5400)
  --language L     korean, english, chinese_s, chinese_t, japanese, spanish or french
  --size WxH       the size of the screen (default 1280x720)
  --shots DIR      where pictures go (default: the current folder)
  --draw           draw every frame, not only for pictures
  --check          with each picture, list the labels that show a text key or run past their box
  --window-shots DIR  picture each window and popup into DIR/NAME.png the first time it is open and still,
                   with --check its findings on standard output; in a language other than English, expect
                   waits only for its node and absent checks nothing
  --log-info       print the game's info lines too, with each move of `lobby` and each notice that the
                   driver confirms under --net-faults
  --window         play in a real window at real speed; the mouse and keys work too
  --real-time      play at real speed without a window, as a second game beside another on one server needs
  --show NAME      show that template alone, in place of the game
  --content DIR    more templates and pictures for --show and --gallery

A script has one command a line; # begins a comment, and "quotes" hold spaces (\" and \n work inside them).
A PATH is names joined by /, each anywhere below the one before; Name[2] is the third such node that is shown.
A command that needs a node waits for it until the time-out.

  options OPTION...     only first: options for this script, with paths from its folder
  wait PATH             until that node is shown
  gone PATH             until it is not
  covered PATH          until it is shown and something in front keeps a finger from it
  expect PATH TEXT      until a label at or below it reads exactly TEXT
  absent PATH TEXT      fails if a label at or below it holds TEXT now
  tap PATH              through real hit testing: a covered or locked control fails
  until PATH TAP        taps TAP whenever a finger reaches it, until PATH is shown (a battle played by hand)
  retry TAP PATH [TEXT] taps TAP, and again each 10 s that PATH is not shown (or does not read TEXT) and a finger
                        reaches TAP, five taps at most: a player whose request or its answer was lost
  press PATH [SECONDS] [FILE.png]  holds a finger on it, locked or not; pictures the screen before letting go
  type PATH TEXT        taps an input field and types over what it holds
  key NAME              return, backspace, delete, left, right, up, down, home, end, tab or space
  back                  the back key
  drag PATH X Y         by that many canvas units; y is up
  drag PATH PATH        from one node onto another
  hold PATH FINGER      puts finger 1 to 9 down on it and keeps it there while later commands run
  lift FINGER           lifts a finger that hold put down
  flick PATH            a short, quick swipe up from it
  scroll PATH NOTCHES   the mouse wheel; positive scrolls down
  seconds N             lets time pass
  timeout N             the seconds that later commands may wait (default 30)
  tree [PATH]           prints the shown nodes, with their texts and rectangles
  shot FILE.png [X Y WIDTH HEIGHT [TO-WIDTH TO-HEIGHT]]  saves a picture, of that part of the screen (in pixels
                        from the top left, as tree gives them) if it says, shrunk to the size that follows;
                        a FILE.jpg is saved as JPEG
  relaunch              closes the game (unless it has quit by itself) and starts it again, on the same data
                        folder, server and date
  days N|DAY            moves the date of the game and of the server N days on, or to the next DAY (SUN to
                        SAT; today when it is one); the server is the driver's own, or one of --server that
                        was started with --test
  start-as NAME         the accounts that the server makes from now on begin in that later state (the driver's
                        own, or one given by --server that was started with --test)
                        (telvaran-server --states lists them)
  agree                 until the game holds what the server keeps for the account: items, assets, bought
                        slots, equipment presets, characters and pieces (the driver's own server, or one
                        given by --server that was started with --test)
  lobby [MOVES [SECONDS]]  from wherever the game is (the title, a download, a prompt, a window) to the lobby
                        by ways forward, close buttons and backs, as --monkey goes back, starting the game again
                        when it quits on the way (four times at most); fails after MOVES (300) or SECONDS (300)
  chat-frame JSON       sends that frame on the game's chat connection as written, as a forging game would
  kill                  ends the process at once, without its shutdown, as the desktop's kill would
  play FILE             plays the commands of another script here; FILE is from this script's folder
  way-back [FILE]       with faults on: from now on, when the game has ended its session after a network
                        notice and shows the lobby while a command waits, plays FILE (its commands, from this
                        script's folder) to go back to where the script was, and goes on waiting, three tries at
                        most; without FILE, no longer
)";
}
