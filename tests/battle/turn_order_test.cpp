/*
 * Checks who acts first when several units are due, and how the turn queue places them. One group
 * of tests sorts units by their keys with GoesFirst, another compares keys with CompareRealtime,
 * and the rest insert into and remove from a queue with its set of priority units. The queue and
 * the set are passed together to each call because they must agree on who has priority.
 */
#include "battle/rules/turn_order.h"

#include <gtest/gtest.h>

namespace {

using enum TEAM_TYPE;

struct Unit {
    int UID;
    TurnOrderKey Key;
};

// The sort must be stable: GoesFirst calls neither of two equal units first, and then the order of
// the input, by UID, decides.
std::vector<int> DueOrder(std::vector<Unit> units) {
    std::ranges::stable_sort(units, [](const Unit& a, const Unit& b) { return CTurnOrder::GoesFirst(a.Key, b.Key); });
    std::vector<int> uids;
    for (const Unit& unit : units) uids.push_back(unit.UID);
    return uids;
}

}  // namespace

TEST(TurnOrderTest, UnitsDueTogetherGoByPointsThenTheUsersSideThenTheirPlace) {
    // Listed by UID, as the tick takes them.
    EXPECT_EQ(DueOrder({{1, {.ActionPoint = 1000, .Team = ENEMY, .TeamIndex = 0}},
                        {2, {.ActionPoint = 1000, .Team = USER, .TeamIndex = 2}}}),
              (std::vector{2, 1}));
    // Unit 3 leads with 1012 points although it is an enemy; the two users are level at 1000, so
    // index 1 goes before index 3.
    EXPECT_EQ(DueOrder({{1, {.ActionPoint = 1000, .Team = USER, .TeamIndex = 3}},
                        {2, {.ActionPoint = 1000, .Team = USER, .TeamIndex = 1}},
                        {3, {.ActionPoint = 1012, .Team = ENEMY, .TeamIndex = 0}}}),
              (std::vector{3, 2, 1}));
    // What is left equal keeps the order of the UIDs.
    EXPECT_EQ(DueOrder({{5, {.ActionPoint = 1000, .Team = ENEMY, .TeamIndex = 1}},
                        {7, {.ActionPoint = 1000, .Team = ENEMY, .TeamIndex = 1}}}),
              (std::vector{5, 7}));
}

TEST(TurnOrderTest, TheRealtimeOrderUsesOnlyWhatBothClientsShare) {
    // Each case changes this key in one or two fields. Where two change, the second pulls the
    // other way, so the result shows which field is asked first.
    const TurnOrderKey base{
        .ActionPoint = 1000, .Team = USER, .TeamIndex = 1, .Speed = 100, .MatchOrder = 0, .CharacterID = 2000};
    auto with = [&](auto change) {
        TurnOrderKey key = base;
        change(key);
        return key;
    };
    // A negative result means that the changed key goes first. With 999 points and speed 500 the
    // result is 1: points outrank speed.
    const std::vector<std::pair<TurnOrderKey, int>> cases = {
        {with([](TurnOrderKey& k) { k.ActionPoint = 1001; }), -1},
        {with([](TurnOrderKey& k) { k.ActionPoint = 999, k.Speed = 500; }), 1},
        {with([](TurnOrderKey& k) { k.Speed = 101, k.MatchOrder = 1; }), -1},
        {with([](TurnOrderKey& k) { k.MatchOrder = 1, k.TeamIndex = 0; }), 1},
        {with([](TurnOrderKey& k) { k.TeamIndex = 0, k.CharacterID = 9999; }), -1},
        {with([](TurnOrderKey& k) { k.CharacterID = 1999; }), -1},
        // The side that each client calls its own does not count.
        {with([](TurnOrderKey& k) { k.Team = ENEMY; }), 0},
    };
    for (const auto& [key, expected] : cases) {
        EXPECT_EQ(CTurnOrder::CompareRealtime(key, base), expected);
        // Swapping the keys must flip the sign, or two clients could sort the same units
        // differently.
        EXPECT_EQ(CTurnOrder::CompareRealtime(base, key), -expected);
    }
}

TEST(TurnOrderTest, APriorityUnitGoesAheadOfAllAndAQueuedUnitKeepsItsPlace) {
    std::deque<int> queue;
    OrderedSet<int> priority;
    for (const int unit : {1, 2, 3}) CTurnOrder::Insert(queue, priority, unit, false);
    // Unit 2 is already queued, so the call changes nothing: it neither moves forward nor enters
    // the priority set.
    CTurnOrder::Insert(queue, priority, 2, true);
    EXPECT_EQ(queue, (std::deque{1, 2, 3}));
    EXPECT_FALSE(priority.contains(2));

    CTurnOrder::Insert(queue, priority, 4, true);
    // Without a comparison the latest priority unit goes to the very front, so 5 stands before 4.
    CTurnOrder::Insert(queue, priority, 5, true);
    EXPECT_EQ(queue, (std::deque{5, 4, 1, 2, 3}));

    CTurnOrder::Remove(queue, priority, 4);
    // Removing a unit that is not queued does nothing.
    CTurnOrder::Remove(queue, priority, 9);
    EXPECT_EQ(queue, (std::deque{5, 1, 2, 3}));
    EXPECT_FALSE(priority.contains(4));
    EXPECT_TRUE(priority.contains(5));
}

TEST(TurnOrderTest, TheRealtimeQueueKeepsItsOthersInOrderBehindThePriorityUnits) {
    // Lower numbers go first.
    const std::function<int(const int&, const int&)> compare = [](const int& a, const int& b) { return a - b; };
    std::deque<int> queue;
    OrderedSet<int> priority;
    CTurnOrder::Insert(queue, priority, 30, false, compare);
    CTurnOrder::Insert(queue, priority, 90, true, compare);
    // 10 compares lower than 90 but still goes behind it, because 90 has priority; among the
    // others it is placed before 30.
    CTurnOrder::Insert(queue, priority, 10, false, compare);
    CTurnOrder::Insert(queue, priority, 80, true, compare);
    CTurnOrder::Insert(queue, priority, 20, false, compare);
    EXPECT_EQ(queue, (std::deque{80, 90, 10, 20, 30}));
}
