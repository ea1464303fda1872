#include "ui/display/time_texts.h"

#include "base/strings.h"
#include "foundation/text.h"

#include <array>
#include <vector>

std::string CUtilUI::GetWeekList(std::span<const DAY_OF_WEEK> days) {
    static constexpr std::array<std::string_view, 7> keys{"SYS_SUNDAY",   "SYS_MONDAY", "SYS_TUESDAY", "SYS_WEDNESDAY",
                                                          "SYS_THURSDAY", "SYS_FRIDAY", "SYS_SATURDAY"};

    std::vector<std::string> names;
    for (const DAY_OF_WEEK day : days) {
        const size_t index = size_t(day) - size_t(DAY_OF_WEEK::DOW_SUN);
        names.push_back(index < keys.size() ? GetML(keys[index]) : "");
    }
    return Join(names, GetML("SYS_PERIOD"));
}
