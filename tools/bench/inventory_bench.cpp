#include "bench/benchmark.h"
#include "bench/road_lines.h"
#include "drive/driver.h"
#include "engine/scene/engine.h"
#include "engine/ui/canvas_renderer.h"
#include "engine/ui/scroll_rect.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "ui/framework/ui_manager.h"
#include "ui/inventory/inventory.h"

#include <time.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

/// Pieces of equipment with UIDs from `first` on, half of them swords and half armour.
std::vector<WSItemData> Equipment(int64_t first, int count) {
    std::vector<WSItemData> items;
    for (int64_t uid = first; uid < first + count; ++uid) {
        WSItemData item;
        item.ItemUID = 900000000 + uid;
        item.ItemID = uid % 2 ? 10201 : 10501;
        item.Quantity = 1;
        items.push_back(item);
    }
    return items;
}

/// The open inventory's grid moved back and forth over its first lines, as a finger would, a frame at a time; gives the
/// best frame of 300 in seconds and the cells that the grid holds by then.
std::pair<double, double> ScrollCost(Driver& driver, const Handle<CUIInventory>& inventory) {
    const std::vector<Handle<CUIInventoryScrollView>> grids =
        inventory->GetNode()->GetComponentsInChildren<CUIInventoryScrollView>(false);
    if (grids.size() != 1) throw std::runtime_error("the inventory shows no single item grid");
    const Handle<RectTransform> content = grids.front()->GetNode()->GetComponent<ScrollRect>()->Content;
    const Vec2 top = content->AnchoredPosition();
    double best = std::numeric_limits<double>::max();
    for (int frame = 0, offset = 0; frame < 300; ++frame) {
        offset = (offset + 37) % 1200;
        const double start = ThreadSeconds();
        content->SetAnchoredPosition(top + Vec2(0, float(offset)));
        driver.Step();
        CanvasRenderer::Prepare();
        best = std::min(best, ThreadSeconds() - start);
    }
    content->SetAnchoredPosition(top);
    driver.Step();
    return {best, double(grids.front()->GetNode()->GetComponentsInChildren<CUIInventoryScrollCell>(true).size())};
}

/// A new guest's bag grown to two thousand pieces of equipment, opened on its equipment tab: the open with its first
/// frame, once while the window is made from its template and then at best of five with the window made. Then its grid
/// is scrolled, and again with the bag cut back to two hundred pieces, still longer than the scrolled stretch: the
/// cells must not grow with the bag, and the cost of a frame is told beside.
const Benchmark s_InventoryBenchmark("inventory", [] {
    DriveOptions options;
    std::ostringstream output;
    Driver driver(options, output);
    PlayLines(driver, GuestToTheStartButton);
    PlayNewGuestIntoTheLobby(driver);
    driver.Execute("seconds 2");

    constexpr int SmallBag = 200;
    CPlayer::ItemInventory().CreateItems(Equipment(1, 2000));

    CUIManager& ui = CUIManager::Instance();
    const auto openOnce = [&] {
        const double start = ThreadSeconds();
        const Handle<CUIInventory> inventory = ui.GetUI<CUIInventory>();
        inventory->Open(INVENTORY_TAB_TYPE::EQUIPMENT);
        driver.Step();
        const double took = ThreadSeconds() - start;
        driver.Step(60);
        return std::pair{took, inventory};
    };
    const auto [first, inventory] = openOnce();
    ReportFigure("items", double(inventory->Entries().size()));
    ReportFigure("open_2000_first_ms", first * 1e3);
    double best = first;
    for (int round = 0; round < 5; ++round) {
        inventory->Close();
        driver.Step(60);
        best = std::min(best, openOnce().first);
    }
    ReportFigure("open_2000_ms", best * 1e3, Bound::AtMost(16));

    const auto [largeFrame, largeCells] = ScrollCost(driver, inventory);
    inventory->Close();
    driver.Step(60);
    std::vector<int64_t> beyond;
    for (const WSItemData& item : Equipment(1 + SmallBag, 2000 - SmallBag)) beyond.push_back(item.ItemUID);
    CPlayer::ItemInventory().RemoveItemUIDs(beyond);
    inventory->Open(INVENTORY_TAB_TYPE::EQUIPMENT);
    driver.Step(60);
    const auto [smallFrame, smallCells] = ScrollCost(driver, inventory);
    ReportFigure("scroll_2000_us", largeFrame * 1e6);
    ReportFigure("scroll_200_us", smallFrame * 1e6);
    ReportFigure("cells_2000", largeCells);
    ReportFigure("cells_200", smallCells);
    // The long bag scrolls with as many cells as the short one.
    ReportFigure("cells_difference", std::abs(largeCells - smallCells), Bound::AtMost(0));
    ReportFigure("scroll_ratio", largeFrame / smallFrame);
});

}  // namespace
