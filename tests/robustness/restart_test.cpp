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
        figures += fmt::format("restart {}: {} nodes, {:.1f} MB\n", restart + 1, nodes[restart], heap[restart] / 1e6);
    std::cout << figures;

    const auto [fewest, most] = std::minmax_element(nodes.begin() + WarmUp, nodes.end());
    EXPECT_LE(*most - *fewest, *fewest / 100) << figures;
    EXPECT_LE(heap.back() - heap[WarmUp], int64_t(4) << 20) << figures;
}

}  // namespace
