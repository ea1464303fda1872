/*
 * Runs the packer from the command line and turns its report into an exit code: 2 for wrong usage,
 * 1 for reported errors or an exception, otherwise 0, even with warnings.
 */
#include "content/packer.h"

#include <fmt/core.h>

#include <cstdio>

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    // Taken out wherever it stands, so that the first argument left is the output and the second
    // the content folder.
    PackOptions options{.All = std::erase(arguments, "--all") > 0};
    if (arguments.size() < 2 || !std::filesystem::is_directory(arguments[1])) {
        fmt::print(stderr, "Usage: telvaran-content [--all] OUTPUT CONTENT [GENERATED...]\n");
        return 2;
    }
    options.Output = arguments[0];
    options.Sources.assign(arguments.begin() + 1, arguments.end());

    try {
        const PackReport report = PackContent(options);
        for (const std::string& warning : report.Warnings) fmt::print(stderr, "{}\n", warning);
        for (const std::string& error : report.Errors) fmt::print(stderr, "{}\n", error);
        return report.Errors.empty() ? 0 : 1;
    } catch (const std::exception& error) {
        fmt::print(stderr, "telvaran-content: {}\n", error.what());
        return 1;
    }
}
