#include "drive/driver.h"
#include "drive/monkey.h"
#include "scenes/scene_manager.h"
#include "support/paths.h"

#include <gmock/gmock.h>

#include <malloc.h>

#include <algorithm>
#include <sstream>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/allocator_interface.h>
#define TELVARAN_HEAP_FROM_SANITIZER 1
#endif
#endif

namespace {

int CountBelow(const Node& node) {
    int count = 1;
    for (const Node* child : node.ChildList()) count += CountBelow(*child);
    return count;
}

int CountNodes() {
    int count = 0;
    for (const Handle<Node>& root : Node::Roots()) count += CountBelow(*root);
    return count;
}

/// The bytes that the program holds on the heap now. The resident size would also count what the sanitizer keeps
/// back from reuse.
int64_t HeapInUse() {
#ifdef TELVARAN_HEAP_FROM_SANITIZER
    return int64_t(__sanitizer_get_current_allocated_bytes());
#else
    return int64_t(mallinfo2().uordblks);
#endif
}

constexpr int Restarts = 20;
/// The first restarts fill caches that later ones reuse.
constexpr int WarmUp = 4;
/// Bytes that a restart may add for good. The notes that the stand-in services keep, which stop at their limit only
/// after some dozens of restarts, are some 4 KB of each; a table read again on each restart was 19 KB.
constexpr int64_t MostKeptPerRestart = 6000;

TEST(Restart, TwentyRestartsFromTheLobbyKeepTheNodesAndTheHeapLevel) {
    std::ostringstream output;
    Driver driver(DriveOptions{.content = SourcePath("content")}, output);
    ReachLobby(driver, 60);

    std::vector<int> nodes;
    std::vector<int64_t> heap;
    for (int restart = 0; restart < Restarts; ++restart) {
        CSceneManager::Instance().Restart();
        driver.Execute("gone CUILobby");
        ReachLobby(driver, 60);
        // The lobby's windows and characters come in over a few seconds.
        driver.Step(60 * 3);
        nodes.push_back(CountNodes());
        heap.push_back(HeapInUse());
    }

    std::string figures;
    for (int restart = 0; restart < Restarts; ++restart)
        figures += fmt::format("restart {}: {} nodes, {:.1f} KB\n", restart + 1, nodes[restart], heap[restart] / 1e3);
    std::cout << figures;

    const auto [fewest, most] = std::minmax_element(nodes.begin() + WarmUp, nodes.end());
    EXPECT_LE(*most - *fewest, *fewest / 100) << figures;
    // What one restart keeps is small next to the heap and to its swings, so it is caught by its mean.
    const int64_t perRestart = (heap.back() - heap[WarmUp]) / (Restarts - 1 - WarmUp);
    EXPECT_LE(perRestart, MostKeptPerRestart) << figures;
}

}  // namespace
