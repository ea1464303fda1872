#include "bench/benchmark.h"
#include "bench/road_lines.h"
#include "drive/driver.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"
#include "ui/character/character_info.h"
#include "ui/framework/ui_manager.h"

#include <time.h>

#include <algorithm>
#include <sstream>
#include <utility>
#include <vector>

namespace {

/// A new guest's roster grown to a hundred heroes, one of them opened in the information window from the lobby with
/// the whole roster to page through: the open with its first frame, once while the window is made from its template
/// and then at best of five with the window made.
const Benchmark s_CharacterInfoBenchmark("character_info", [] {
    DriveOptions options;
    std::ostringstream output;
    Driver driver(options, output);
    PlayLines(driver, GuestToTheStartButton);
    PlayNewGuestIntoTheLobby(driver);
    driver.Execute("seconds 2");

    CCharacterInventory& roster = CPlayer::CharacterInventory();
    for (int i = 0; i < 100; ++i)
        roster.CreateCharacter(CharacterSetup{.UID = 900000000 + i, .ID = 2000001 + i % 9, .Level = 1 + i});
    std::vector<int64_t> uids;
    for (const auto& [uid, character] : roster.Datas) uids.push_back(uid);
    ReportFigure("heroes", double(uids.size()));

    CUIManager& ui = CUIManager::Instance();
    const auto openOnce = [&] {
        const double start = ThreadSeconds();
        CPlayer::SelectedCharacterUID = 900000050;
        const Handle<CUICharacterInfo> info = ui.GetUI<CUICharacterInfo>();
        info->Open(uids);
        driver.Step();
        const double took = ThreadSeconds() - start;
        driver.Step(60);
        return std::pair{took, info};
    };
    const auto [first, info] = openOnce();
    ReportFigure("open_first_ms", first * 1e3, Bound::AtMost(16));
    double best = first;
    for (int round = 0; round < 5; ++round) {
        info->Close();
        driver.Step(60);
        best = std::min(best, openOnce().first);
    }
    ReportFigure("open_ms", best * 1e3, Bound::AtMost(16));
});

}  // namespace
