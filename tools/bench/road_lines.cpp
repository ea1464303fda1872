#include "bench/road_lines.h"

#include "drive/driver.h"

#include <fmt/core.h>

void PlayLines(Driver& driver, std::span<const std::string_view> lines) {
    for (const std::string_view line : lines) {
        try {
            driver.Execute(line);
        } catch (const DriveFailure& failure) {
            throw DriveFailure(fmt::format("{}: {}", line, failure.what()));
        }
    }
}
