/*
 * Turns the command line into one of four kinds of run, and its outcome into an exit status: 0
 * when it passed, 1 when it failed, 2 when it was asked for wrongly. `Drive` picks the run, and
 * each kind hands back its failures as text for the error stream.
 */
#include "drive/driver.h"
#include "drive/kills.h"
#include "drive/monkey.h"
#include "drive/stage.h"

#include <fstream>
#include <iostream>

namespace {

int Drive(const DriveOptions& options) {
    if (!options.gallery.empty()) {
        const std::vector<std::string> errors = DrawGallery(options);
        for (const std::string& error : errors) std::cerr << error << '\n';
        return errors.empty() ? 0 : 1;
    }

    // Asked before the monkey, so `--kills` wins over `--monkey`. The lives it starts come through
    // here again without `--kills`, and take a branch below.
    if (options.kills) {
        const std::optional<std::string> failure = PlayKills(options, std::cout);
        if (failure) std::cerr << *failure;
        return failure ? 1 : 0;
    }

    if (options.monkey) {
        if (!options.operands.empty()) throw std::invalid_argument("--monkey takes no script");
        const std::optional<std::string> failure = PlayMonkey(options, std::cout);
        if (failure) std::cerr << *failure;
        return failure ? 1 : 0;
    }

    if (options.operands.size() != 1) throw std::invalid_argument("give one script");
    const std::string& name = options.operands[0];
    std::ifstream file;
    // The name "-" stands for standard input, and `file` then stays unopened.
    if (name != "-") file.open(name);
    if (name != "-" && !file) throw std::runtime_error("cannot read " + name);

    const std::optional<std::string> failure = PlayScript(options, name == "-" ? std::cin : file, name, std::cout);
    if (failure) std::cerr << *failure;
    return failure ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    Log::SetConsoleLevel(LogLevel::Warning);
    try {
        DriveOptions options;
        options.Read(std::vector<std::string>(argv + 1, argv + argc));
        if (options.logInfo) Log::SetConsoleLevel(LogLevel::Info);
        if (!options.help) return Drive(options);
        std::cout << DriveOptions::Help();
        // This handler must come before the one for `std::exception`, its base class, which would
        // otherwise take usage errors too.
        return 0;
    } catch (const std::invalid_argument& error) {
        std::cerr << "telvaran-drive: " << error.what() << "\nTry telvaran-drive --help.\n";
        return 2;
    } catch (const std::exception& error) {
        std::cerr << "telvaran-drive: " << error.what() << '\n';
        return 1;
    }
}
