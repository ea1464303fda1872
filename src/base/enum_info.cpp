/*
 * Gives enumerations their names and values at run time, from the text of their declaration.
 * `EnumDeclarationReader` evaluates that text once, and the `EnumInfo` constructor builds two
 * tables from the result: one sorted by value for `NameOf`, and one hashed by name for `Find`.
 * `Parse` and `ToString` rest on those lookups and do not change the tables. A declaration that
 * cannot be evaluated throws while the `EnumInfo` is being built.
 */
#include "base/numeric.h"
#include "base/reflect.h"
#include "base/strings.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>

namespace {

/// Works out the enumerators from the text of their declaration, which the compiler has already accepted.
class EnumDeclarationReader {
public:
    explicit EnumDeclarationReader(std::string_view text) : m_Rest(text) {}

    // Works once, since the result is moved out. `next` follows the last value as in C++: "A, B =
    // 4, C" gives 0, 4 and 5. A comma after the last enumerator leaves an empty word, which ends
    // the loop.
    std::vector<Enumerator> Read() {
        uint64_t next = 0;
        for (m_Current = Word(); !m_Current.empty(); m_Current = Word()) {
            if (Skip("=")) next = Or();
            m_Enumerators.push_back({m_Current, static_cast<int64_t>(next++)});
            // `Skip` trims blanks even when it finds no comma, so blanks at the end do not count
            // as leftover text.
            if (!Skip(",") && !m_Rest.empty()) Fail();
        }
        return std::move(m_Enumerators);
    }

private:
    [[noreturn]] void Fail() const {
        throw std::logic_error("REFLECT_ENUM cannot work out the value of " + std::string(m_Current));
    }

    bool Skip(std::string_view token) {
        m_Rest = TrimStart(m_Rest);
        if (!m_Rest.starts_with(token)) return false;
        m_Rest.remove_prefix(token.size());
        return true;
    }

    std::string_view Word() {
        m_Rest = TrimStart(m_Rest);
        const std::string_view word = m_Rest.substr(0, m_Rest.find_first_of(" ,=+-|<~()"));
        m_Rest.remove_prefix(word.size());
        return word;
    }

    // `Or`, `Shift`, `Sum` and `Operand` call each other from the loosest operator to the
    // tightest, as C++ ranks them: "1 << 2 + 1" adds first and gives 8. Any other operator ends in
    // `Fail`.
    uint64_t Or() {
        uint64_t value = Shift();
        while (Skip("|")) value |= Shift();
        return value;
    }

    uint64_t Shift() {
        uint64_t value = Sum();
        while (Skip("<<")) value <<= Sum() & 63;
        return value;
    }

    uint64_t Sum() {
        uint64_t value = Operand();
        while (true) {
            if (Skip("+"))
                value += Operand();
            else if (Skip("-"))
                value -= Operand();
            else
                return value;
        }
    }

    uint64_t Operand() {
        // Unsigned arithmetic wraps, so -1 becomes all ones here and -1 again when `Read` casts it
        // to `int64_t`.
        if (Skip("-")) return 0 - Operand();
        if (Skip("~")) return ~Operand();
        if (Skip("(")) {
            const uint64_t value = Or();
            if (!Skip(")")) Fail();
            return value;
        }

        const std::string_view word = Word();
        if (!word.empty() && IsAsciiDigit(word.front())) return Literal(word);
        // Only enumerators already read can be found, which is enough for "Both = Read | Write"
        // because C++ also needs them declared first.
        const auto earlier = std::ranges::find(m_Enumerators, word, &Enumerator::Name);
        if (earlier == m_Enumerators.end()) Fail();
        return static_cast<uint64_t>(earlier->Value);
    }

    uint64_t Literal(std::string_view word) const {
        const std::string digits = ToLowerAscii(Replace(TrimEnd(word, "uUlL"), "'", ""));
        const int radix = digits.starts_with("0x") ? 16 : digits.starts_with("0b") ? 2 : digits[0] == '0' ? 8 : 10;
        const char* end = digits.data() + digits.size();
        uint64_t value = 0;
        // `from_chars` takes no "0x" or "0b" prefix, so those two characters are stepped over.
        // Stopping before the end means a character that is no digit of this radix.
        if (std::from_chars(digits.data() + (radix == 16 || radix == 2 ? 2 : 0), end, value, radix).ptr != end) Fail();
        return value;
    }

    std::string_view m_Rest;
    std::string_view m_Current;
    std::vector<Enumerator> m_Enumerators;
};

/// Where a name's search starts in a table of `places`, a power of two. Names of one enumeration mostly share a
/// prefix, so every byte counts, eight at a time.
size_t NamePlace(std::string_view name, size_t places) {
    uint64_t hash = name.size() * 0x9E3779B97F4A7C15u;
    size_t offset = 0;
    for (; offset + 8 <= name.size(); offset += 8) {
        uint64_t word;
        std::memcpy(&word, name.data() + offset, 8);
        hash = (hash ^ word) * 0xFF51AFD7ED558CCDu;
    }
    uint64_t rest = 0;
    for (; offset < name.size(); ++offset) rest = rest << 8 | static_cast<unsigned char>(name[offset]);
    hash = (hash ^ rest) * 0xC4CEB9FE1A85EC53u;
    // Multiplication carries changes only towards the high bits, so these are folded down before
    // the mask keeps the low ones. The constructor and `Find` must pass the same `places`, or
    // names are sought in the wrong spot.
    return size_t(hash ^ (hash >> 29)) & (places - 1);
}

}  // namespace

EnumInfo::EnumInfo(std::string_view declaration)
    : m_Enumerators(EnumDeclarationReader(declaration).Read()), m_ByValue(m_Enumerators) {
    // Stable, so among enumerators of equal value the first declared stays in front, and it is the
    // one `NameOf` returns.
    std::ranges::stable_sort(m_ByValue, {}, &Enumerator::Value);

    // `m_ByName` is open addressed, at most half full, and an empty place has a name without characters.
    size_t places = 2;
    while (places < 2 * m_Enumerators.size()) places *= 2;
    // Five enumerators need 10 places and get 16. There is always an empty place, and the search
    // loops here and in `Find` rely on it to stop.
    m_ByName.assign(places, Enumerator{});
    for (const Enumerator& enumerator : m_Enumerators) {
        size_t place = NamePlace(enumerator.Name, places);
        while (!m_ByName[place].Name.empty() && m_ByName[place].Name != enumerator.Name)
            place = (place + 1) & (places - 1);
        if (m_ByName[place].Name.empty()) m_ByName[place] = enumerator;
    }
}

std::string_view EnumInfo::NameOf(int64_t value) const {
    const auto found = std::ranges::lower_bound(m_ByValue, value, {}, &Enumerator::Value);
    return found != m_ByValue.end() && found->Value == value ? found->Name : std::string_view();
}

std::optional<int64_t> EnumInfo::Find(std::string_view name) const {
    if (name.empty()) return std::nullopt;
    for (size_t place = NamePlace(name, m_ByName.size());; place = (place + 1) & (m_ByName.size() - 1)) {
        const Enumerator& enumerator = m_ByName[place];
        if (enumerator.Name.empty()) return std::nullopt;
        if (enumerator.Name == name) return enumerator.Value;
    }
}

// Takes one or more names or numbers separated by commas and joins their bits: with Read = 1,
// "Read, 4" gives 5. One unknown word fails the whole text.
std::optional<int64_t> EnumInfo::Parse(std::string_view text, bool ignoreCase) const {
    const auto parseOne = [&](std::string_view word) -> std::optional<int64_t> {
        // The exact name goes first, so names that differ only in case can still be told apart
        // when case is ignored.
        if (const std::optional<int64_t> value = Find(word)) return value;
        if (ignoreCase)
            for (const Enumerator& enumerator : m_Enumerators)
                if (EqualsIgnoreCase(enumerator.Name, word)) return enumerator.Value;
        return ParseInt64(word);
    };

    int64_t combined = 0;
    while (true) {
        const size_t comma = text.find(',');
        const std::optional<int64_t> value = parseOne(Trim(text.substr(0, comma)));
        if (!value) return std::nullopt;
        combined |= *value;
        if (comma == text.npos) return combined;
        text.remove_prefix(comma + 1);
    }
}

// A value without an enumerator of its own, such as a mix of flags, is written as a number.
std::string EnumInfo::ToString(int64_t value) const {
    const std::string_view name = NameOf(value);
    return name.empty() ? std::to_string(value) : std::string(name);
}

void detail::DescribeEnum(TypeInfo& type, TypeKind underlying, const char* declaration) {
    type.Kind = TypeKind::Enum;
    type.Underlying = underlying;
    type.Enum = new EnumInfo(declaration);
}
