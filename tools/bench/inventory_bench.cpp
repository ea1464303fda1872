#include "bench/benchmark.h"
#include "bench/road_lines.h"
#include "drive/driver.h"
#include "engine/scene/engine.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "ui/framework/ui_manager.h"
#include "ui/inventory/inventory.h"

#include <time.h>

#include <algorithm>
#include <sstream>
#include <utility>
#include <vector>

namespace {

/// A new guest's bag grown to two thousand pieces of equipment, opened on its equipment tab: the open with its first
/// frame, once while the window is made from its template and then at best of five with the window made.
const Benchmark s_InventoryBenchmark("inventory", [] {
    DriveOptions options;
    std::ostringstream output;
    Driver driver(options, output);
    PlayLines(driver, GuestToTheStartButton);
    PlayNewGuestIntoTheLobby(driver);
    driver.Execute("seconds 2");

    std::vector<WSItemData> items;
    for (int64_t uid = 1; uid <= 2000; ++uid) {
        WSItemData item;
        item.ItemUID = 900000000 + uid;
        item.ItemID = uid % 2 ? 10201 : 10501;
        item.Quantity = 1;
        items.push_back(item);
    }
    CPlayer::ItemInventory().CreateItems(items);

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
});

}  // namespace
