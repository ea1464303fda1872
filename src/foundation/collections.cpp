/*
 * Cuts UTF-8 text into pieces measured in UTF-16 units, by converting it once, slicing the units
 * and converting each slice back.
 */
#include "foundation/collections.h"

#include "base/unicode.h"

#include <algorithm>
#include <stdexcept>

namespace EnumerableEx {

std::vector<std::string> SplitBy(std::string_view text, int chunkLength) {
    if (text.empty()) throw std::invalid_argument("SplitBy needs a text to split");
    if (chunkLength < 1) throw std::invalid_argument("SplitBy needs a chunk length of at least 1");
    const std::u16string units = ToUtf16(text);
    std::vector<std::string> pieces;
    for (size_t start = 0; start < units.size();) {
        size_t length = std::min(size_t(chunkLength), units.size() - start);
        const char16_t last = units[start + length - 1];
        // 0xD800 to 0xDBFF is the first half of a surrogate pair; without the extra unit, two
        // pieces would each hold half a character.
        if (last >= 0xD800 && last <= 0xDBFF && start + length < units.size()) ++length;
        pieces.push_back(ToUtf8(std::u16string_view(units).substr(start, length)));
        start += length;
    }
    return pieces;
}

}  // namespace EnumerableEx
