#pragma once

#include "base/ordered_set.h"
#include "battle/rules/team_type.h"

#include <algorithm>
#include <climits>
#include <deque>
#include <functional>
#include <vector>

/// What decides the order of units that become due together.
struct TurnOrderKey {
    int ActionPoint = 0;
    TEAM_TYPE Team = TEAM_TYPE::USER;
    int TeamIndex = 0;  ///< The place in its own side.
    int Speed = 0;
    int MatchOrder = INT_MAX;  ///< The server's order of the two players of a real-time battle.
    int CharacterID = 0;
};

namespace CTurnOrder {

/// Outside the real-time battle: the most action points first, then the user's side, then the lower place.
bool GoesFirst(const TurnOrderKey& a, const TurnOrderKey& b);

/// The real-time battle's order, which both clients must agree on, so it uses nothing that differs between them:
/// action points, speed, the server's player order, the place and the character id. Negative when `a` goes first.
int CompareRealtime(const TurnOrderKey& a, const TurnOrderKey& b);

/// Puts a unit in the queue. One already queued keeps its place. A priority unit goes ahead of all, so the latest
/// priority unit acts first. With `compare`, the others are kept in its order behind the priority ones.
template <class T>
void Insert(std::deque<T>& queue, OrderedSet<T>& priority, const T& unit, bool bPriority,
            const std::function<int(const T&, const T&)>& compare = {}) {
    if (std::ranges::find(queue, unit) != queue.end()) return;
    if (bPriority) {
        queue.push_front(unit);
        priority.insert(unit);
        return;
    }
    if (!compare) {
        queue.push_back(unit);
        return;
    }
    std::vector<T> front, others;
    for (const T& queued : queue) (priority.contains(queued) ? front : others).push_back(queued);
    others.push_back(unit);
    std::ranges::stable_sort(others, [&](const T& a, const T& b) { return compare(a, b) < 0; });
    queue.assign(front.begin(), front.end());
    queue.insert(queue.end(), others.begin(), others.end());
}

template <class T>
void Remove(std::deque<T>& queue, OrderedSet<T>& priority, const T& unit) {
    const auto found = std::ranges::find(queue, unit);
    if (found == queue.end()) return;
    queue.erase(found);
    priority.erase(unit);
}

}  // namespace CTurnOrder
