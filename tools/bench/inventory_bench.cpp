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

struct Scrolled {
    double Best = 0;
    double Mean = 0;
    double Cells = 0;
};

/// The open inventory's grid moved back and forth over its first lines, as a finger would, a frame at a time; gives the
/// best and the mean frame of 300 in seconds and the cells that the grid holds by then. Throws when the grid does not
/// show the window's list, for then nothing would be measured.
Scrolled ScrollCost(Driver& driver, const Handle<CUIInventory>& inventory) {
    const std::vector<Handle<CUIInventoryScrollView>> grids =
        inventory->GetNode()->GetComponentsInChildren<CUIInventoryScrollView>(false);
    if (grids.size() != 1) throw std::runtime_error("the inventory shows no single item grid");
    const Handle<CUIInventoryScrollView> grid = grids.front();
    // The grid holds the list and the empty places that fill its last line.
    const size_t listed = inventory->Entries().size(), held = grid->CellData()->size();
    if (!grid->GetNode()->IsActiveInTree() || held < listed || held >= listed + 31)
        throw std::runtime_error("the item grid does not show the inventory's list");
    const Handle<RectTransform> content = grid->GetNode()->GetComponent<ScrollRect>()->Content;
    const Vec2 top = content->AnchoredPosition();
    double best = std::numeric_limits<double>::max(), total = 0;
    for (int frame = 0, offset = 0; frame < 300; ++frame) {
        offset = (offset + 37) % 1200;
        const double start = ThreadSeconds();
        content->SetAnchoredPosition(top + Vec2(0, float(offset)));
        driver.Step();
        CanvasRenderer::Prepare();
        const double took = ThreadSeconds() - start;
        best = std::min(best, took);
        total += took;
    }
    content->SetAnchoredPosition(top);
    driver.Step();
    return {best, total / 300, double(grid->GetNode()->GetComponentsInChildren<CUIInventoryScrollCell>(true).size())};
}

/// A new guest's bag grown to two thousand pieces of equipment, opened on its equipment tab: the open with its first
/// frame, once while the window is made from its template and then at best of five with the window made. Then its grid
/// is scrolled, and again with the bag cut back to two hundred pieces, still longer than the scrolled stretch: neither
/// the cells nor the cost of a frame may grow with the bag.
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
    ReportFigure("open_2000_first_ms", first * 1e3, Bound::AtMost(16));
    double best = first;
    for (int round = 0; round < 5; ++round) {
        inventory->Close();
        driver.Step(60);
        best = std::min(best, openOnce().first);
    }
    ReportFigure("open_2000_ms", best * 1e3, Bound::AtMost(16));

    // The bag is scrolled long and short by turns, each at its best of three rounds, so that a busy moment of the
    // machine slows both alike. A closed window goes back to its pool: each opening fetches it again, as the game does.
    std::vector<int64_t> beyond;
    for (const WSItemData& item : Equipment(1 + SmallBag, 2000 - SmallBag)) beyond.push_back(item.ItemUID);
    const double none = std::numeric_limits<double>::max();
    Scrolled large{none, none}, small{none, none};
    const auto keepBest = [](Scrolled& kept, const Scrolled& round) {
        kept = {std::min(kept.Best, round.Best), std::min(kept.Mean, round.Mean), round.Cells};
    };
    for (int round = 0; round < 3; ++round) {
        if (round > 0) CPlayer::ItemInventory().CreateItems(Equipment(1 + SmallBag, 2000 - SmallBag));
        keepBest(large, ScrollCost(driver, round == 0 ? inventory : openOnce().second));
        ui.GetUI<CUIInventory>()->Close();
        driver.Step(60);
        CPlayer::ItemInventory().RemoveItemUIDs(beyond);
        keepBest(small, ScrollCost(driver, openOnce().second));
        ui.GetUI<CUIInventory>()->Close();
        driver.Step(60);
    }
    ReportFigure("scroll_2000_us", large.Best * 1e6);
    ReportFigure("scroll_200_us", small.Best * 1e6);
    // The mean takes in the frames that bring a line into view.
    ReportFigure("scroll_mean_2000_us", large.Mean * 1e6);
    ReportFigure("scroll_mean_200_us", small.Mean * 1e6);
    ReportFigure("cells_2000", large.Cells);
    ReportFigure("cells_200", small.Cells);
    // The long bag scrolls with as many cells as the short one, and at the cost of those cells alone.
    ReportFigure("cells_difference", std::abs(large.Cells - small.Cells), Bound::AtMost(0));
    ReportFigure("scroll_ratio", large.Best / small.Best, Bound::AtMost(1.3));
    ReportFigure("scroll_mean_ratio", large.Mean / small.Mean, Bound::AtMost(1.3));
});

}  // namespace
