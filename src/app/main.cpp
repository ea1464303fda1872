/*
 * Turns the command line into options and runs the application with them. The exit code is 2 for
 * arguments that cannot be parsed, 1 for an exception during the run, 0 after help or version, and
 * otherwise whatever `Run` returns.
 */
#include "engine/application.h"

#include <fmt/core.h>

#include <cstdio>
#include <stdexcept>

int main(int argc, char** argv) {
    CommandLine line;
    try {
        line = CommandLine::Parse({argv + 1, argv + argc});
    } catch (const std::invalid_argument& error) {
        fmt::print(stderr, "telvaran: {}\nTry telvaran --help.\n", error.what());
        return 2;
    }

    if (line.help) {
        fmt::print("Usage: telvaran [OPTION...]\n{}", CommandLine::OptionsHelp());
        return 0;
    }
    if (line.version) {
        fmt::print("Telvaran {}\n", TELVARAN_VERSION);
        return 0;
    }

    try {
        line.options.display.Title = "Telvaran";
        return Application(line.options).Run();
    } catch (const std::exception& error) {
        fmt::print(stderr, "telvaran: {}\n", error.what());
        return 1;
    }
}
