/*
 * Checks the rules that callers of the pointers, events and ordered containers lean on: null
 * access throws, an event may be changed or destroyed by its own listeners, and insertion order is
 * kept.
 */
#include "base/event.h"
#include "base/ordered_map.h"
#include "base/ordered_set.h"
#include "base/pointers.h"

#include <gmock/gmock.h>

TEST(Pointers, NullThrowsAndWeakFollowsItsOwner) {
    struct Model : EnableShared<Model> {
        int level = 3;
    };
    auto model = MakeShared<Model>();
    const Weak<Model> weak = model->WeakFromThis();
    EXPECT_TRUE(weak.Lock() == model);
    EXPECT_EQ(weak->level, 3);

    model = nullptr;
    EXPECT_TRUE(weak.Lock() == nullptr);
    EXPECT_THROW(++weak->level, NullPointerError);
    EXPECT_THROW((void)*Row<Model>(), NullPointerError);
}

TEST(Event, ListenersMayChangeItDuringACall) {
    Event<int> event;
    std::string heard;
    Subscription first, second;
    first = event.Subscribe([&](int) {
        first.Reset();
        second.Reset();
        // A listener added during a call first hears the next one, and the second listener is
        // dropped before its turn. That gives "a2", with neither a "b" nor a "1".
        event.Add([&](int value) { heard += std::to_string(value); });
        heard += "a";
    });
    second = event.Subscribe([&](int) { heard += "b"; });
    event(1);
    event(2);
    EXPECT_EQ(heard, "a2");
}

TEST(Event, MayEndDuringACallAndBeforeItsTokens) {
    auto event = std::make_unique<Event<>>();
    event->Add([&] { event.reset(); });
    // Destroying the event from the first listener must keep this one from running and leave its
    // token empty.
    const Subscription token = event->Subscribe([] { ADD_FAILURE(); });
    event->Invoke();
    EXPECT_FALSE(token);
}

TEST(OrderedContainers, KeepInsertionOrderAndCopiesStandAlone) {
    OrderedMap<int, std::string> map{{9, "a"}, {2, "b"}, {5, "c"}};
    auto copy = map;
    map.erase(9);
    // An erased key returns at the end, while assigning to 2 keeps its place.
    map[9] = "d";
    map.insert_or_assign(2, "e");
    EXPECT_THAT(map.Values(), testing::ElementsAre("e", "c", "d"));
    EXPECT_EQ(copy.at(9), "a");
    EXPECT_THROW(copy.at(1), std::out_of_range);

    OrderedSet<int> set{7, 1, 7, 4};
    set.erase(1);
    set.insert(1);
    EXPECT_THAT(set.Values(), testing::ElementsAre(7, 4, 1));
}
