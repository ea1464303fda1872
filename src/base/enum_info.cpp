#include "base/numeric.h"
#include "base/reflect.h"
#include "base/strings.h"

#include <algorithm>
#include <charconv>

namespace {

/// Works out the enumerators from the text of their declaration, which the compiler has already accepted.
class EnumDeclarationReader {
public:
    explicit EnumDeclarationReader(std::string_view text) : m_Rest(text) {}

    std::vector<Enumerator> Read() {
        uint64_t next = 0;
        for (m_Current = Word(); !m_Current.empty(); m_Current = Word()) {
            if (Skip("=")) next = Or();
            m_Enumerators.push_back({m_Current, static_cast<int64_t>(next++)});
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
        if (Skip("-")) return 0 - Operand();
        if (Skip("~")) return ~Operand();
        if (Skip("(")) {
            const uint64_t value = Or();
            if (!Skip(")")) Fail();
            return value;
        }

        const std::string_view word = Word();
        if (!word.empty() && IsAsciiDigit(word.front())) return Literal(word);
        const auto earlier = std::ranges::find(m_Enumerators, word, &Enumerator::Name);
        if (earlier == m_Enumerators.end()) Fail();
        return static_cast<uint64_t>(earlier->Value);
    }

    uint64_t Literal(std::string_view word) const {
        const std::string digits = ToLowerAscii(Replace(TrimEnd(word, "uUlL"), "'", ""));
        const int radix = digits.starts_with("0x") ? 16 : digits.starts_with("0b") ? 2 : digits[0] == '0' ? 8 : 10;
        const char* end = digits.data() + digits.size();
        uint64_t value = 0;
        if (std::from_chars(digits.data() + (radix == 16 || radix == 2 ? 2 : 0), end, value, radix).ptr != end) Fail();
        return value;
    }

    std::string_view m_Rest;
    std::string_view m_Current;
    std::vector<Enumerator> m_Enumerators;
};

}  // namespace

EnumInfo::EnumInfo(std::string_view declaration)
    : m_Enumerators(EnumDeclarationReader(declaration).Read()), m_ByName(m_Enumerators), m_ByValue(m_Enumerators) {
    std::ranges::sort(m_ByName, {}, &Enumerator::Name);
    std::ranges::stable_sort(m_ByValue, {}, &Enumerator::Value);
}

std::string_view EnumInfo::NameOf(int64_t value) const {
    const auto found = std::ranges::lower_bound(m_ByValue, value, {}, &Enumerator::Value);
    return found != m_ByValue.end() && found->Value == value ? found->Name : std::string_view();
}

std::optional<int64_t> EnumInfo::Find(std::string_view name) const {
    const auto found = std::ranges::lower_bound(m_ByName, name, {}, &Enumerator::Name);
    if (found == m_ByName.end() || found->Name != name) return std::nullopt;
    return found->Value;
}

std::optional<int64_t> EnumInfo::Parse(std::string_view text, bool ignoreCase) const {
    const auto parseOne = [&](std::string_view word) -> std::optional<int64_t> {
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

std::string EnumInfo::ToString(int64_t value) const {
    const std::string_view name = NameOf(value);
    return name.empty() ? std::to_string(value) : std::string(name);
}

void detail::DescribeEnum(TypeInfo& type, TypeKind underlying, const char* declaration) {
    type.Kind = TypeKind::Enum;
    type.Underlying = underlying;
    type.Enum = new EnumInfo(declaration);
}
