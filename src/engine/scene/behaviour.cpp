/*
 * Keeps one list of behaviours for each phase and calls their hooks from it. A newly scheduled
 * behaviour waits on the start list; its start moves it to the three update lists, and each pass
 * runs the due starts first. A list is tidied into creation order before it is walked, while joins
 * and departures during the walk leave the other entries in place. The notices of pause, focus and
 * quit bypass the lists and search the nodes instead.
 */
#include "engine/scene/behaviour.h"

#include "engine/scene/caught.h"
#include "engine/scene/frame_parts.h"

#include <algorithm>
#include <utility>

namespace {
/// A behaviour that leaves makes a gap and one that joins goes to the end, so a pass can walk on by index.
struct PhaseList {
    std::vector<Behaviour*> entries;
    bool untidy = false;
};

// Indexed by `BehaviourScheduler::List`. The same number picks the slot in `m_ListIndex` and the
// bit in `m_LeftLists`, so the three must agree.
PhaseList s_PhaseLists[4];
uint64_t s_BehavioursMade = 0;

// The action is taken by value because the coroutine outlives the call that made it and needs its
// own copy across the wait.
Routine CallAfter(float seconds, std::function<void()> action) {
    co_await WaitSeconds(seconds);
    if (action) action();
}

/// Behaviours lie wherever their nodes were made, and a pass calls each through its own object: asking for the ones a
/// few places ahead while this one runs hides the wait for memory that would otherwise come with every call. A
/// behaviour's own fields lie past the engine's, on the next line of memory, so both lines are asked for.
void FetchAhead(const std::vector<Behaviour*>& entries, size_t index) {
    constexpr size_t Distance = 8;
    if (index + Distance >= entries.size()) return;
    const auto* ahead = reinterpret_cast<const char*>(entries[index + Distance]);
    if (!ahead) return;
    __builtin_prefetch(ahead);
    __builtin_prefetch(ahead + 64);
}
}  // namespace

// The number is unique, which gives the sort in `Tidy` one definite order.
Behaviour::Behaviour() : m_CreationOrder(++s_BehavioursMade) {}

RoutineHandle Behaviour::RunAfter(float seconds, std::function<void()> action) {
    return Run(CallAfter(seconds, std::move(action)));
}

void Behaviour::StopAllRoutines() {
    // The member is emptied first, so the loop walks a list of its own whatever stopping a routine
    // does to the member.
    for (const RoutineHandle& routine : std::exchange(m_HostedRoutines, {})) routine.Stop();
}

// Reaching this version means that the class has no override, so the behaviour costs one empty
// call and is then off the list, even after it is enabled again.
void Behaviour::Update() { detail::BehaviourScheduler::LeaveForGood(*this, detail::BehaviourScheduler::Updates); }

void Behaviour::PhysicsUpdate() {
    detail::BehaviourScheduler::LeaveForGood(*this, detail::BehaviourScheduler::PhysicsUpdates);
}

void Behaviour::LateUpdate() {
    detail::BehaviourScheduler::LeaveForGood(*this, detail::BehaviourScheduler::LateUpdates);
}

void Behaviour::SetScheduled(bool scheduled) { detail::BehaviourScheduler::Schedule(*this, scheduled); }

namespace detail {
// Before its start a behaviour may join the start list alone. Once started, it is kept off that
// list by its bit in `m_LeftLists`, so enabling it again brings back the updates without a second
// `Start`.
void BehaviourScheduler::Schedule(Behaviour& behaviour, bool scheduled) {
    const bool started = behaviour.m_LeftLists & 1 << Starts;
    for (const List list : {Starts, Updates, PhysicsUpdates, LateUpdates}) {
        if (!scheduled)
            Remove(behaviour, list);
        else if (started || list == Starts)
            Add(behaviour, list);
    }
}

void BehaviourScheduler::LeaveForGood(Behaviour& behaviour, List list) {
    behaviour.m_LeftLists |= 1 << list;
    Remove(behaviour, list);
}

// The behaviour must not be on the list yet: a second entry would overwrite the index of the
// first, which `Remove` could then no longer find.
void BehaviourScheduler::Add(Behaviour& behaviour, List list) {
    if (behaviour.m_LeftLists & 1 << list) return;
    PhaseList& phase = s_PhaseLists[list];
    behaviour.m_ListIndex[list] = int32_t(phase.entries.size());
    phase.entries.push_back(&behaviour);
    phase.untidy = true;
}

// Removing twice does no harm, as the index is -1 by then. The entry becomes null instead of being
// erased, so a running pass and the indexes of the others stay right: taking b from {a, b, c}
// leaves c at 2.
void BehaviourScheduler::Remove(Behaviour& behaviour, List list) {
    const int32_t index = std::exchange(behaviour.m_ListIndex[list], -1);
    if (index < 0) return;
    s_PhaseLists[list].entries[index] = nullptr;
    s_PhaseLists[list].untidy = true;
}

void BehaviourScheduler::Tidy(List list) {
    if (!std::exchange(s_PhaseLists[list].untidy, false)) return;
    std::vector<Behaviour*>& entries = s_PhaseLists[list].entries;
    std::erase(entries, nullptr);

    // The old entries are in order already, so just the tail is sorted and then merged in. With
    // creation orders {1, 4, 7, 2, 5}, the newcomers begin at 2 and the result is {1, 2, 4, 5, 7}.
    const auto older = [](Behaviour* a, Behaviour* b) { return a->m_CreationOrder < b->m_CreationOrder; };
    const auto newcomers = std::is_sorted_until(entries.begin(), entries.end(), older);
    std::sort(newcomers, entries.end(), older);
    std::inplace_merge(entries.begin(), newcomers, entries.end(), older);
    // Entries have moved, and `Remove` would clear somebody else's place through an old index.
    for (size_t i = 0; i < entries.size(); ++i) entries[i]->m_ListIndex[list] = int32_t(i);
}

template <class F>
void BehaviourScheduler::RunList(List list, F call) {
    Tidy(list);
    const std::vector<Behaviour*>& entries = s_PhaseLists[list].entries;
    // The count is fixed beforehand, so a behaviour that joins during the pass waits for the next
    // one. Entries are read afresh by index because a join may move the vector's storage.
    for (size_t i = 0, count = entries.size(); i < count; ++i) {
        FetchAhead(entries, i);
        Behaviour* behaviour = entries[i];
        if (!behaviour) continue;
        try {
            call(*behaviour);
        } catch (...) {
            ReportCaughtException(behaviour);
        }
    }
}

void BehaviourScheduler::RunStarts() {
    // A `Start` can bring in further behaviours, which get their turn in another round. Started
    // ones leave gaps, so a last round finds nothing to call, tidies the list to empty and ends
    // the loop.
    while (!s_PhaseLists[Starts].entries.empty()) {
        RunList(Starts, [](Behaviour& behaviour) {
            // Both steps come before `Start`, so one that throws is not repeated, and one that
            // disables its behaviour takes it off the update lists again.
            LeaveForGood(behaviour, Starts);
            Schedule(behaviour, true);
            behaviour.Start();
        });
    }
}

void BehaviourScheduler::RunUpdates() {
    RunStarts();
    RunList(Updates, [](Behaviour& behaviour) { behaviour.Update(); });
}

void BehaviourScheduler::RunPhysicsUpdates() {
    RunStarts();
    RunList(PhysicsUpdates, [](Behaviour& behaviour) { behaviour.PhysicsUpdate(); });
}

void BehaviourScheduler::RunLateUpdates() {
    RunStarts();
    RunList(LateUpdates, [](Behaviour& behaviour) { behaviour.LateUpdate(); });
}

template <class F>
void BehaviourScheduler::TellAll(F call) {
    auto behaviours = Node::FindComponentsAnywhere<Behaviour>(true);
    std::ranges::sort(behaviours, {}, [](const Handle<Behaviour>& behaviour) { return behaviour->m_CreationOrder; });
    for (const Handle<Behaviour>& behaviour : behaviours) {
        // An earlier call may have destroyed this behaviour, so its handle is tested at its turn.
        if (behaviour && behaviour->IsCreated()) CallCaught(behaviour.Get(), [&] { call(*behaviour); });
    }
}

void BehaviourScheduler::TellPaused(bool paused) {
    TellAll([paused](Behaviour& behaviour) { behaviour.OnAppPause(paused); });
}

void BehaviourScheduler::TellFocused(bool focused) {
    TellAll([focused](Behaviour& behaviour) { behaviour.OnAppFocus(focused); });
}

void BehaviourScheduler::TellQuit() {
    TellAll([](Behaviour& behaviour) { behaviour.OnAppQuit(); });
}
}  // namespace detail
