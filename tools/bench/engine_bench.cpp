/*
 * Measures what a frame of the engine costs in three settings that build on one engine. First the
 * frame with ten thousand updating behaviours is set against a plain loop of virtual calls. Then
 * waiting routines are added to some of those behaviours and the allocations of further frames are
 * counted. Last, frames with and without a large inactive pool are compared, with the behaviours
 * and routines still in place on both sides.
 */
#include "bench/benchmark.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/engine.h"

#include <algorithm>
#include <limits>
#include <memory>

namespace {
constexpr int BehaviourCount = 10'000;
// Must not exceed BehaviourCount, since each routine runs on the behaviour of the same index.
constexpr int WaitingRoutineCount = 1'000;
constexpr int InactiveNodeCount = 100'000;
constexpr int FrameRounds = 300;

class CountingBehaviour : public Behaviour {
    void Update() override { ++m_Count; }

    int m_Count = 0;
};

struct BareUpdatable {
    virtual ~BareUpdatable() = default;
    virtual void Update() = 0;
};

/// Two kinds exist, so that the compiler cannot turn the virtual call into a direct one.
template <int Step>
struct BareCounter : BareUpdatable {
    void Update() override { count += Step; }

    int count = 0;
};

// `kind` must be 0 to 3: with another value no branch awaits, and the loop would never give
// control back.
Routine WaitForEver(int kind) {
    while (true) {
        if (kind == 0) co_await NextFrame();
        if (kind == 1) co_await WaitSeconds(0.1f);
        if (kind == 2) co_await EndOfFrame();
        if (kind == 3) co_await Until([] { return Time::Now() < 0; });
    }
}

void MeasureUpdates(Engine& engine) {
    std::vector<std::unique_ptr<BareUpdatable>> bare;
    bare.push_back(std::make_unique<BareCounter<2>>());
    while (bare.size() < BehaviourCount) bare.push_back(std::make_unique<BareCounter<1>>());
    const auto bareLoop = [&] {
        for (const auto& updatable : bare) updatable->Update();
    };

    const std::vector<double> best = BestSeconds({[&] { engine.Step(); }, bareLoop}, FrameRounds);
    ReportFigure("frame_us", best[0] * 1e6);
    ReportFigure("bare_loop_us", best[1] * 1e6);
    // A frame of behaviours costs at most twice their bare virtual calls: what the frame adds is its bookkeeping and
    // the walk to each behaviour's own memory.
    ReportFigure("update_ratio", best[0] / best[1], Bound::AtMost(2));
}

void MeasureInactiveNodes(Engine& engine) {
    const auto bestFrame = [&] { return BestSeconds({[&] { engine.Step(); }}, FrameRounds)[0]; };
    double without = std::numeric_limits<double>::infinity();
    double with = without;
    // Both sides are measured in each round, so a slow spell of the machine does not fall on one
    // alone.
    for (int round = 0; round < 5; ++round) {
        without = std::min(without, bestFrame());
        const Handle<Node> pool = Node::Create("Pool");
        for (int i = 0; i < InactiveNodeCount; ++i) Node::Create("", pool, false)->AddComponent<CountingBehaviour>();
        with = std::min(with, bestFrame());
        // The pool must be gone before the next round measures `without`.
        pool->DestroyNow();
    }
    // Inactive nodes cost a frame nothing: it never walks them.
    ReportFigure("inactive_ratio", with / without, Bound::AtMost(1.5));
}

const Benchmark s_EngineBenchmark("engine", [] {
    Engine engine({.virtualClock = true});
    std::vector<Handle<Behaviour>> behaviours;
    for (int i = 0; i < BehaviourCount; ++i) behaviours.push_back(Node::Create()->AddComponent<CountingBehaviour>());
    MeasureUpdates(engine);

    for (int i = 0; i < WaitingRoutineCount; ++i) behaviours[i]->Run(WaitForEver(i % 4));
    // Keeps what the routines' first frame allocates out of the count.
    engine.Step();
    const long allocations = CountAllocations([&] {
        for (int frame = 0; frame < FrameRounds; ++frame) engine.Step();
    });
    // Divided as a double, so even one allocation in the 300 frames gives about 0.0033 and breaks
    // the bound.
    ReportFigure("idle_allocations", double(allocations) / FrameRounds, Bound::AtMost(0));

    MeasureInactiveNodes(engine);
});
}  // namespace
