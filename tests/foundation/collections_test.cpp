/*
 * Pins down how the collection helpers treat input that is out of range, null or empty: they
 * return a fallback or default, or do nothing, instead of failing. The last test covers null
 * checks on pairs, reverse lookup in a map, and shuffling.
 */
#include "foundation/collections.h"

#include "base/event.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>

namespace {

TEST(CollectionsTest, AnIndexOutsideTheListGivesTheFallbackOrTheDefault) {
    const std::vector<int> numbers{4, 5};
    // The list has two elements, so -1 lies below the range, 2 is the first index past the end and
    // 99 is far beyond it.
    for (const int index : {-1, 2, 99}) EXPECT_EQ(CExtension::GetValueOrDefault(numbers, index, 7), 7) << index;
    EXPECT_EQ(CExtension::GetValueOrDefault(std::vector<int>{}, 0, 7), 7);
    EXPECT_EQ(CExtension::GetValueOrDefault(numbers, 1, 7), 5);

    // Without a fallback argument, a miss yields the element type's empty value: 0, a null
    // pointer, or four zeros rather than the ones stored in colours.
    EXPECT_EQ(CExtension::GetIndexValue(numbers, 2), 0);
    EXPECT_EQ(CExtension::GetIndexValue(std::vector{std::make_shared<int>(1)}, -1), nullptr);
    const std::array<std::array<float, 4>, 1> colours{{{1, 1, 1, 1}}};
    EXPECT_EQ(CExtension::GetIndexValue(colours, 1), (std::array<float, 4>{}));
}

TEST(CollectionsTest, MissingSequencesAndCallbacksDoNothing) {
    const std::vector<int> numbers{1, 2, 3};
    int sum = 0;
    const std::function<void(int)> add = [&](int value) { sum += value; };
    CExtension::Foreach(&numbers, add);
    CExtension::Foreach<std::vector<int>>(nullptr, add);
    CExtension::Foreach(&numbers, std::function<void(int)>());
    // Only the first Foreach has both a list and a callback, giving 1 + 2 + 3 = 6.
    EXPECT_EQ(sum, 6);

    EXPECT_TRUE(CExtension::IsNullOrEmpty(std::optional<std::vector<int>>()));
    EXPECT_TRUE(CExtension::IsNullOrEmpty(std::optional(std::vector<int>{})));
    EXPECT_FALSE(CExtension::IsNullOrEmpty(std::optional(std::vector<int>{0})));

    EXPECT_FALSE(CExtension::SafeInvoke(std::function<bool(int)>(), 1));
    EXPECT_EQ(CExtension::SafeInvoke(std::function<std::shared_ptr<int>()>()), nullptr);
    EXPECT_TRUE(CExtension::SafeInvoke(std::function<bool(int)>([](int value) { return value == 1; }), 1));

    Event<int> changed;
    changed.Add(add);
    CExtension::SafeInvoke(&changed, 4);
    CExtension::SafeInvoke(static_cast<const Event<int>*>(nullptr), 5);
    // The sum carries over from above: 6 + 4 = 10, with the 5 for the null event never added.
    EXPECT_EQ(sum, 10);
}

TEST(CollectionsTest, PairsSearchesAndShufflesKeepTheirElements) {
    EXPECT_TRUE(CExtension::IsNull(std::pair<int, std::shared_ptr<int>>(0, nullptr)));
    EXPECT_FALSE(CExtension::IsNull(std::pair(0, std::make_shared<int>(0))));

    const std::map<int, char> letters{{3, 'b'}, {1, 'a'}, {2, 'b'}};
    // Keys 2 and 3 both hold 'b'; std::map iterates in ascending key order, so the expected match
    // is 2 although 3 was listed first.
    EXPECT_EQ(CExtension::TryGetKey(letters, 'b'), 2);
    EXPECT_FALSE(CExtension::TryGetKey(letters, 'z'));

    std::vector<int> cards{1, 2, 3, 4, 5, 6};
    CExtension::Shuffle(cards);
    // The shuffled order is unpredictable, so sorting first lets the comparison detect lost or
    // duplicated cards only.
    std::ranges::sort(cards);
    EXPECT_EQ(cards, (std::vector{1, 2, 3, 4, 5, 6}));
}

}  // namespace
