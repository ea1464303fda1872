#pragma once

#include "base/reflect.h"

#include <algorithm>
#include <any>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

/// What every enum-indexed list answers without knowing its two types.
class EnumListBase {
public:
    virtual ~EnumListBase() = default;

    /// The members, as a `std::vector` of the enumeration.
    virtual std::any GetEnumValues() const { throw std::logic_error("EnumListBase::GetEnumValues is not implemented"); }
    /// The shared default value, or nothing.
    virtual std::any GetDefaultValue() const {
        throw std::logic_error("EnumListBase::GetDefaultValue is not implemented");
    }
};

/// One value for each member of an enumeration, in ascending order of the members taken as unsigned numbers, each
/// saved with its member's name. A template fills it by name, like a map (`FIRE=Icon_Fire, WATER=Icon_Water`); the
/// other members keep the default. Members added to the enumeration since the values were saved get the default on
/// the first access; values of members it has lost stay at the end.
template <ReflectedEnum TEnum, class TValue>
class EnumList : public EnumListBase {
public:
    using key_type = TEnum;
    using mapped_type = TValue;

    /// The value of each member, at the member's position in `sEnumList`.
    mutable std::vector<TValue> mList;
    /// The member name of each value in `mList`, as it was when the value was saved.
    mutable std::vector<std::string> mNameList;

    EnumList() {
        mList.reserve(sEnumList().size());
        mNameList.reserve(sEnumList().size());
        EnsureSize(TValue());
    }
    /// Also makes `value` the value of a number which is no member, for every list of the same two types, those made
    /// earlier too.
    explicit EnumList(const TValue& value) {
        sDefaultValue() = value;
        mList.reserve(sEnumList().size());
        mNameList.reserve(sEnumList().size());
        EnsureSize(value);
    }

    /// Every member, one entry per name, in ascending order of the values taken as unsigned numbers.
    static const std::vector<TEnum>& sEnumList() {
        static const std::vector<TEnum> members = [] {
            std::vector<TEnum> sorted = EnumValues<TEnum>();
            std::ranges::stable_sort(sorted, {}, [](TEnum key) { return uint64_t(key); });
            return sorted;
        }();
        return members;
    }
    /// The same members, as `GetEnumValues` gives them.
    static const std::vector<TEnum>& sEnumArray() { return sEnumList(); }
    /// None until a list of these two types is made with a value.
    static std::optional<TValue>& sDefaultValue() {
        static std::optional<TValue> value;
        return value;
    }

    std::any GetEnumValues() const override { return sEnumArray(); }
    std::any GetDefaultValue() const override { return sDefaultValue() ? std::any(*sDefaultValue()) : std::any(); }

    /// The members of the enumeration, however many values were saved.
    int Count() const { return int(sEnumList().size()); }
    const std::vector<TValue>& Values() const { return mList; }

    void EnsureSize(const TValue& value) const {
        while (mList.size() < sEnumList().size()) {
            mNameList.push_back(EnumName(sEnumList()[mList.size()]));
            mList.push_back(value);
        }
    }

    bool Contains(TEnum key) const { return IndexOf(key) < Count(); }
    /// The zero value past the last member.
    TEnum GetKey(int index) const { return index >= Count() ? TEnum() : sEnumList().at(size_t(index)); }

    /// A number that is no member gives the shared default.
    const TValue& GetValue(TEnum key) const {
        EnsureSize(TValue());
        if (Contains(key)) return mList.at(size_t(IndexOf(key)));
        static const TValue none{};
        return sDefaultValue() ? *sDefaultValue() : none;
    }
    /// The value saved under the member's name, wherever the enumeration has since moved that member.
    const TValue& GetValueByName(TEnum key) const {
        EnsureSize(TValue());
        const auto named = std::ranges::find(mNameList, EnumName(key));
        const auto index = size_t(named - mNameList.begin());
        if (named != mNameList.end() && index < mList.size()) return mList[index];
        return GetValue(key);
    }
    /// Reads as `GetValue`.
    const TValue& Item(TEnum key) const { return GetValue(key); }
    /// Stores at the member's position; throws for a number that is no member.
    void Item(TEnum key, TValue value) { (*this)[key] = std::move(value); }

    const TValue& operator[](TEnum key) const { return GetValue(key); }

    /// Throws for a number that is no member; `GetValue` does not.
    TValue& operator[](TEnum key) {
        EnsureSize(TValue());
        // The values that a shrunk enumeration left at the end belong to no member, so they are not the place of an
        // unknown number either.
        if (!Contains(key)) throw std::out_of_range("EnumList: no member " + std::to_string(int64_t(key)));
        return mList[size_t(IndexOf(key))];
    }

    const TValue& GetValue(int index) const {
        EnsureSize(TValue());
        return mList.at(size_t(index));
    }
    void SetValue(int index, TValue value) {
        EnsureSize(TValue());
        mList.at(size_t(index)) = std::move(value);
    }

    /// Only for enumerations that count from 0 without gaps.
    const TValue& GetFast(TEnum key) const { return GetValue(int(key)); }
    void SetFast(TEnum key, TValue value) { SetValue(int(key), std::move(value)); }

    /// Each member with its value.
    class Iterator {
    public:
        Iterator(const EnumList* list, size_t index) : m_List(list), m_Index(index) {}
        std::pair<TEnum, TValue&> operator*() const { return {sEnumList()[m_Index], m_List->mList[m_Index]}; }
        Iterator& operator++() {
            ++m_Index;
            return *this;
        }
        bool operator==(const Iterator& other) const { return m_Index == other.m_Index; }

    private:
        const EnumList* m_List;
        size_t m_Index;
    };
    Iterator GetEnumerator() const {
        EnsureSize(TValue());
        return {this, 0};
    }
    Iterator begin() const { return GetEnumerator(); }
    Iterator end() const { return {this, sEnumList().size()}; }

private:
    static int IndexOf(TEnum key) { return int(std::ranges::find(sEnumList(), key) - sEnumList().begin()); }
};
