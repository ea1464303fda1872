#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <deque>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

/// Reads the binary row form one field at a time. docs/tables.md describes it. Nothing is sized from a count in the
/// file: a forged one only runs into the end of the bytes.
class BinaryRowReader {
public:
    explicit BinaryRowReader(std::string_view bytes) : m_Next(bytes.data()), m_End(bytes.data() + bytes.size()) {}

    int32_t ReadInt() {
        uint32_t value;
        std::memcpy(&value, Take(4), 4);
        if constexpr (std::endian::native == std::endian::big) value = __builtin_bswap32(value);
        return static_cast<int32_t>(value);
    }

    /// A view into the file, or into `repaired` for the rare text that is not UTF-8.
    [[gnu::always_inline]] std::string_view ReadString(std::deque<std::string>& repaired) {
        return Checked(ReadBytes(), repaired);
    }

    /// The next text as it stands in the file, before `Checked`: a cell that turns out to be plain digits needs no
    /// more looking at.
    [[gnu::always_inline]] std::string_view ReadBytes() {
        const size_t length = ReadLength();
        return {Take(length), length};
    }

    /// The next (column index, text) pair of a row, as `ReadInt` and `ReadBytes` would give them. Most texts are
    /// shorter than 128 bytes, and the pair is then taken with one look at the bytes left.
    [[gnu::always_inline]] std::pair<int32_t, std::string_view> ReadCell() {
        const size_t left = static_cast<size_t>(m_End - m_Next);
        if (left >= 5) [[likely]] {
            const auto length = static_cast<unsigned char>(m_Next[4]);
            if (length < 0x80 && left - 5 >= length) [[likely]] {
                uint32_t index;
                std::memcpy(&index, m_Next, 4);
                if constexpr (std::endian::native == std::endian::big) index = __builtin_bswap32(index);
                const char* text = m_Next + 5;
                m_Next = text + length;
                return {static_cast<int32_t>(index), {text, length}};
            }
        }
        const int32_t index = ReadInt();
        return {index, ReadBytes()};
    }

    /// The text that `ReadBytes` gave, or its repair into `repaired` when it is not UTF-8.
    [[gnu::always_inline]] std::string_view Checked(std::string_view bytes, std::deque<std::string>& repaired) const {
        if (!IsAscii(bytes.data(), bytes.size())) [[unlikely]]
            return Repaired(bytes, repaired);
        return bytes;
    }

    /// The number that 1 to 9 bare decimal digits of the file (from `ReadBytes`) write; false for any other text.
    [[gnu::always_inline]] bool ReadDigits(std::string_view bytes, uint32_t& number) const {
        const size_t length = bytes.size();
        if (length - 1 >= 9) return false;
        if constexpr (std::endian::native == std::endian::little) {
            // Up to eight digits at once, when the file goes on far enough to read a whole word.
            if (length <= 8 && m_End - bytes.data() >= 8) {
                constexpr uint64_t Zeros = 0x3030303030303030u;
                uint64_t word;
                std::memcpy(&word, bytes.data(), 8);
                // The digits move to the high end, the last one highest, and zeros come before them.
                const unsigned shift = unsigned(8 - length) * 8;
                word = shift ? (word << shift) | (Zeros >> (64 - shift)) : word;
                const bool isDigits = (word & 0xF0F0F0F0F0F0F0F0u) == Zeros &&
                                      ((word + 0x0606060606060606u) & 0xF0F0F0F0F0F0F0F0u) == Zeros;
                if (!isDigits) return false;
                uint64_t digits = word - Zeros;
                digits = digits * 10 + (digits >> 8);
                digits = (((digits & 0x000000FF000000FFu) * (100 + (1000000ull << 32))) +
                          (((digits >> 16) & 0x000000FF000000FFu) * (1 + (10000ull << 32)))) >>
                         32;
                number = uint32_t(digits);
                return true;
            }
        }
        uint32_t value = 0;
        bool isDigits = true;
        for (const char c : bytes) {
            const uint32_t digit = uint32_t(static_cast<unsigned char>(c)) - '0';
            isDigits &= digit < 10;
            value = value * 10 + digit;
        }
        number = value;
        return isDigits;
    }

    /// The most rows that the bytes left could still hold, each being at least its cell count.
    size_t MostRows() const { return static_cast<size_t>(m_End - m_Next) / 4; }

private:
    [[noreturn]] static void Fail(const char* text) { throw std::runtime_error(text); }

    static std::string_view Repaired(std::string_view text, std::deque<std::string>& repaired);

    const char* Take(size_t size) {
        if (size > static_cast<size_t>(m_End - m_Next)) [[unlikely]]
            Fail("The table file ends too early.");
        m_Next += size;
        return m_Next - size;
    }

    /// Most cells are a few bytes, so a text that fits in a word is tested in one go when the file goes on past it.
    bool IsAscii(const char* text, size_t length) const {
        if constexpr (std::endian::native == std::endian::little) {
            if (length <= 8 && m_End - text >= 8) {
                uint64_t word;
                std::memcpy(&word, text, 8);
                const uint64_t inText = length == 8 ? ~uint64_t{0} : (uint64_t{1} << (length * 8)) - 1;
                return (word & inText & 0x8080808080808080u) == 0;
            }
        }
        for (size_t i = 0; i < length; ++i) {
            if (text[i] & 0x80) return false;
        }
        return true;
    }

    [[gnu::always_inline]] size_t ReadLength() {
        if (m_Next < m_End && static_cast<unsigned char>(*m_Next) < 0x80) [[likely]]
            return static_cast<unsigned char>(*m_Next++);
        uint64_t length = 0;
        for (int shift = 0; shift < 35; shift += 7) {
            const auto byte = static_cast<unsigned char>(*Take(1));
            length |= uint64_t{byte & 0x7Fu} << shift;
            if (byte < 0x80) return length;
        }
        Fail("A text length in the table file is malformed.");
    }

    const char* m_Next;
    const char* m_End;
};
