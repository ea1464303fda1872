#include "bench/road_lines.h"

#include "drive/driver.h"

void PlayLines(Driver& driver, std::span<const std::string_view> lines) {
    for (const std::string_view line : lines) driver.Execute(line);
}
