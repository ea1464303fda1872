#pragma once

#include "base/reflect.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

/// One value for each member of an enumeration, in ascending order of the members taken as unsigned numbers.
/// A template fills it by name, like a map (`FIRE=Icon_Fire, WATER=Icon_Water`); the other members keep the default.
template <ReflectedEnum TEnum, class TValue>
class EnumList {
public:
    using key_type = TEnum;
    using mapped_type = TValue;

    /// Every member starts with `value`. A list made with a value also makes it the value of a number which is no
    /// member, for every list of the same two types, those made earlier too.
    EnumList() { Fill(TValue()); }
    explicit EnumList(const TValue& value) {
        SharedDefault() = value;
        Fill(value);
    }

    static const std::vector<TEnum>& GetEnumValues() {
        static const std::vector<TEnum> members = [] {
            std::vector<TEnum> sorted = EnumValues<TEnum>();
            std::ranges::stable_sort(sorted, {}, [](TEnum key) { return uint64_t(key); });
            return sorted;
        }();
        return members;
    }

    int Count() const { return int(m_Entries.size()); }
    bool Contains(TEnum key) const { return IndexOf(key) < Count(); }
    TEnum GetKey(int index) const { return index >= Count() ? TEnum() : m_Entries.at(index).first; }
    /// None until a list of these two types is made with a value.
    static const std::optional<TValue>& GetDefaultValue() { return SharedDefault(); }

    const TValue& GetValue(TEnum key) const {
        if (Contains(key)) return GetValue(IndexOf(key));
        static const TValue none{};
        return SharedDefault() ? *SharedDefault() : none;
    }
    const TValue& GetValueByName(TEnum key) const { return GetValue(key); }
    const TValue& operator[](TEnum key) const { return GetValue(key); }

    /// Throws for a number that is no member; `GetValue` does not.
    TValue& operator[](TEnum key) { return m_Entries.at(IndexOf(key)).second; }

    const TValue& GetValue(int index) const { return m_Entries.at(index).second; }
    void SetValue(int index, TValue value) { m_Entries.at(index).second = std::move(value); }

    /// Only for enumerations that count from 0 without gaps.
    const TValue& GetFast(TEnum key) const { return GetValue(int(key)); }
    void SetFast(TEnum key, TValue value) { SetValue(int(key), std::move(value)); }

    std::vector<TValue> Values() const {
        std::vector<TValue> values;
        for (const auto& entry : m_Entries) values.push_back(entry.second);
        return values;
    }

    auto begin() const { return m_Entries.begin(); }
    auto end() const { return m_Entries.end(); }

private:
    static int IndexOf(TEnum key) { return int(std::ranges::find(GetEnumValues(), key) - GetEnumValues().begin()); }
    static std::optional<TValue>& SharedDefault() {
        static std::optional<TValue> value;
        return value;
    }
    void Fill(const TValue& value) {
        for (const TEnum key : GetEnumValues()) m_Entries.emplace_back(key, value);
    }

    std::vector<std::pair<TEnum, TValue>> m_Entries;
};
