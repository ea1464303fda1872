/*
 * Plays a script line by line against one Driver, which is made only when the first line that
 * needs it comes up, so that option lines before it can still shape it. PlayLines splits each
 * line, deals with options, play and way-back itself and hands the rest to the driver. Scripts
 * played from scripts share the options, the driver and the list of places. Failures travel as
 * exceptions up to PlayScript, which returns them as text; no text means success.
 */
#include "base/strings.h"
#include "drive/driver.h"
#include "drive/screen.h"

#include <fmt/core.h>

#include <fstream>
#include <istream>

namespace {

/// A script that cannot be read ahead, because someone is typing it, may want pictures too, and so may one that plays
/// another.
bool MayTakePictures(std::istream& script) {
    const std::streampos start = script.tellg();
    if (start < 0) return true;

    bool found = false;
    for (std::string line; std::getline(script, line);)
        found |= TrimStart(line).starts_with("shot") || TrimStart(line).starts_with("play");
    // Reading to the end leaves the stream failed, and seekg does nothing on a failed stream:
    // without this PlayLines would find no lines.
    script.clear();
    script.seekg(start);
    return found;
}

}  // namespace

// A quote may open or close inside a word, and # starts a comment only where a word would start:
// tap "a b"c # x gives the words tap and a bc, while a#b stays one word. A pair of quotes alone
// gives an empty word.
std::vector<std::string> SplitScriptLine(std::string_view line) {
    std::vector<std::string> words;
    for (line = TrimStart(line); !line.empty() && line[0] != '#'; line = TrimStart(line)) {
        std::string& word = words.emplace_back();
        bool quoted = false;
        size_t i = 0;
        for (; i < line.size() && (quoted || AsciiBlanks.find(line[i]) == AsciiBlanks.npos); ++i) {
            // Backslashes count only within quotes, where \n is a line break and any other
            // character stands for itself, a quote too.
            if (line[i] == '"')
                quoted = !quoted;
            else if (quoted && line[i] == '\\' && i + 1 < line.size())
                word += line[++i] == 'n' ? '\n' : line[i];
            else
                word += line[i];
        }
        if (quoted) throw DriveFailure("a quote is left open");
        line.remove_prefix(i);
    }
    return words;
}

namespace {

/// Where a failure happened: the line of each script on the way to it, the outermost first.
struct ScriptPlace {
    std::string file;
    int number = 0;
    std::string line;
};

/// A script that `play` went on to. Scripts that play each other would never end.
constexpr size_t DeepestScript = 8;

void PlayLines(std::istream& script, const std::filesystem::path& name, DriveOptions& options,
               std::optional<Driver>& driver, std::ostream& output, std::vector<ScriptPlace>& places) {
    ScriptPlace& place = places.emplace_back(ScriptPlace{.file = name.string()});
    while (std::getline(script, place.line)) {
        ++place.number;
        const std::vector<std::string> words = SplitScriptLine(place.line);
        if (words.empty()) continue;
        if (!driver && words[0] == "options") {
            options.Read(std::span(words).subspan(1), name.parent_path());
            continue;
        }
        if (words[0] == "play") {
            if (words.size() != 2) throw DriveFailure("play takes one script");
            // The first script has a place as well, so plays nest seven deep at most. This also
            // keeps the list within its reserved room, without which the place references of the
            // outer calls would dangle.
            if (places.size() >= DeepestScript) throw DriveFailure("the scripts play one another without end");
            const std::filesystem::path inner = name.parent_path() / words[1];
            std::ifstream file(inner);
            if (!file) throw DriveFailure("cannot read " + inner.string());
            PlayLines(file, inner, options, driver, output, places);
            // Skipped when the inner script throws, so the places still list the whole way to the
            // failure.
            places.pop_back();
            continue;
        }
        if (!driver) driver.emplace(options, output);
        if (words[0] == "way-back") {
            if (words.size() > 2) throw DriveFailure("way-back takes one script or none");
            std::vector<std::string> lines;
            if (words.size() == 2) {
                const std::filesystem::path way = name.parent_path() / words[1];
                std::ifstream file(way);
                if (!file) throw DriveFailure("cannot read " + way.string());
                for (std::string line; std::getline(file, line);)
                    if (!SplitScriptLine(line).empty()) lines.push_back(line);
                if (lines.empty()) throw DriveFailure(way.string() + " has no commands");
            }
            driver->SetWayBack(std::move(lines), words.size() == 2 ? words[1] : "");
            continue;
        }
        driver->Execute(place.line);
    }
}

}  // namespace

std::optional<std::string> PlayScript(DriveOptions options, std::istream& script, const std::filesystem::path& name,
                                      std::ostream& output) {
    if (MayTakePictures(script)) options.AllowPictures();

    // Outside the try, so that the screen still exists when the catch describes it.
    std::optional<Driver> driver;
    std::vector<ScriptPlace> places;
    places.reserve(DeepestScript);  // PlayLines holds on to its own
    try {
        PlayLines(script, name, options, driver, output, places);
        // Blank lines, comments and options alone make no driver, and the step below needs one.
        if (!driver) throw DriveFailure("the script has no commands");

        // What the last command set off has its frame too.
        driver->Step();
        return std::nullopt;
    } catch (const std::exception& failure) {
        std::string where;
        for (const ScriptPlace& place : places) {
            // What is typed may be a password.
            const std::string_view command = Trim(place.line).starts_with("type") ? "type" : Trim(place.line);
            where += fmt::format("{}:{}: {}: ", place.file, place.number, command);
        }
        return fmt::format("{}{}\n{}", where, failure.what(), driver ? "On screen:\n" + ShownNodes::DescribeAll() : "");
    }
}
