#include "base/strings.h"
#include "drive/driver.h"
#include "drive/screen.h"

#include <fmt/core.h>

#include <istream>

namespace {

/// A script that cannot be read ahead, because someone is typing it, may want pictures too.
bool MayTakePictures(std::istream& script) {
    const std::streampos start = script.tellg();
    if (start < 0) return true;

    bool found = false;
    for (std::string line; std::getline(script, line);) found |= TrimStart(line).starts_with("shot");
    script.clear();
    script.seekg(start);
    return found;
}

}  // namespace

std::vector<std::string> SplitScriptLine(std::string_view line) {
    std::vector<std::string> words;
    for (line = TrimStart(line); !line.empty() && line[0] != '#'; line = TrimStart(line)) {
        std::string& word = words.emplace_back();
        bool quoted = false;
        size_t i = 0;
        for (; i < line.size() && (quoted || AsciiBlanks.find(line[i]) == AsciiBlanks.npos); ++i) {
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

std::optional<std::string> PlayScript(DriveOptions options, std::istream& script, const std::filesystem::path& name,
                                      std::ostream& output) {
    if (MayTakePictures(script)) options.AllowPictures();

    std::optional<Driver> driver;
    std::string line;
    int number = 0;
    try {
        while (std::getline(script, line)) {
            ++number;
            const std::vector<std::string> words = SplitScriptLine(line);
            if (words.empty()) continue;
            if (!driver && words[0] == "options") {
                options.Read(std::span(words).subspan(1), name.parent_path());
                continue;
            }
            if (!driver) driver.emplace(options, output);
            driver->Execute(line);
        }
        if (!driver) throw DriveFailure("the script has no commands");

        // What the last command set off has its frame too.
        driver->Step();
        return std::nullopt;
    } catch (const std::exception& failure) {
        // What is typed may be a password.
        const std::string_view command = Trim(line).starts_with("type") ? "type" : Trim(line);
        return fmt::format("{}:{}: {}: {}\n{}", name.string(), number, command, failure.what(),
                           driver ? "On screen:\n" + ShownNodes::DescribeAll() : "");
    }
}
