// The monad gate. The server keeps each theme's grades and weekly plays, and the enchant nodes bought for good. A
// grade is chosen among those reached, and a node is bought with the theme's enchant points once a bought node leads
// to it (or none at all does).

#include "data/modes/monad_gate_tables.h"
#include "features/monad_gate/monad_gate_messages.h"
#include "server/handler.h"
#include "server/states.h"

#include <algorithm>

namespace {

using MT = MonadGateTables;

struct MonadGateThemeEntry {
    int ThemeID = 0;
    int MaxGrade = 1;
    int Grade = 1;
    int DepthPlay = 0;
    REFLECT(MonadGateThemeEntry, ThemeID, MaxGrade, Grade, DepthPlay)
};

struct MonadGateRecord {
    int ActiveThemeID = 0;  ///< The theme started last; 0 before any.
    std::vector<MonadGateThemeEntry> Themes;
    std::vector<int> Enchants;
    REFLECT(MonadGateRecord, ActiveThemeID, Themes, Enchants)
};

struct MonadGateWeekRecord {
    static constexpr Period Lasts = Period::Week;
    std::vector<int> ThemePlays;  ///< Pairs of theme and plays.
    REFLECT(MonadGateWeekRecord, ThemePlays)
};

MonadGateThemeEntry& ThemeOf(MonadGateRecord& record, int themeID) {
    const auto found = std::ranges::find(record.Themes, themeID, &MonadGateThemeEntry::ThemeID);
    if (found != record.Themes.end()) return *found;
    return record.Themes.emplace_back(MonadGateThemeEntry{.ThemeID = themeID});
}

int WeeklyPlays(Account& account, int themeID) {
    const auto& plays = account.Get<MonadGateWeekRecord>().ThemePlays;
    for (size_t index = 0; index + 1 < plays.size(); index += 2)
        if (plays[index] == themeID) return plays[index + 1];
    return 0;
}

std::vector<WSMonadGateData> ThemeList(Account& account) {
    MonadGateRecord& record = account.Get<MonadGateRecord>();
    std::vector<WSMonadGateData> list;
    for (const auto& theme : record.Themes) {
        list.push_back({.ThemeID = uint8_t(theme.ThemeID),
                        .MaxGrade = uint8_t(theme.MaxGrade),
                        .Grade = uint8_t(theme.Grade),
                        .WeeklyPlay = uint8_t(WeeklyPlays(account, theme.ThemeID)),
                        .DepthPlay = uint8_t(theme.DepthPlay)});
    }
    return list;
}

/// The theme's own row and record; refuses a theme that the tables do not have.
MonadGateThemeEntry& KnownTheme(Account& account, int themeID) {
    Require(MT::Instance().GetMonadGateThemeTemplet(themeID), "there is no such theme");
    return ThemeOf(account.Get<MonadGateRecord>(), themeID);
}

/// The theme last played; the first of the tables before any.
int CurrentThemeID(Account& account) {
    const MonadGateRecord& record = account.Get<MonadGateRecord>();
    if (record.ActiveThemeID != 0) return record.ActiveThemeID;
    if (!record.Themes.empty()) return record.Themes.back().ThemeID;
    const auto theme = MT::Instance().GetMonadGateThemeTemplet();
    return theme ? theme->ID : 0;
}

bool CanBuy(const MonadGateRecord& record, const CMonadGateEnchantNodeTemplet& node) {
    if (std::ranges::find(record.Enchants, node.ID) != record.Enchants.end()) return false;
    bool root = true;
    for (const auto& parent : MT::Instance().GetMonadGateEnchantNodeTempletEnumerable(node.ThemeID)) {
        if (std::ranges::find(parent->ConnectionNodeIDList, node.ID) == parent->ConnectionNodeIDList.end()) continue;
        if (std::ranges::find(record.Enchants, parent->ID) != record.Enchants.end()) return true;
        root = false;
    }
    return root;
}

}  // namespace

HANDLE(CWebREQ_MonadGateInfo) {
    const MonadGateRecord& record = account.Get<MonadGateRecord>();
    answer.MonadGateList = ThemeList(account);
    answer.MonadGateCharacterList.emplace();
    answer.MonadGateDeckList.emplace();
    answer.MonadGateNodeList.emplace();
    answer.MonadGateRouteList.emplace();
    answer.MonadGateArtifactArchiveList.emplace();
    answer.MonadGateEnchantList = record.Enchants;
    answer.MonadGateItemList.emplace();
    answer.MonadGateCubeList.emplace();
}

HANDLE(CWebREQ_MonadGateThemeStart) {
    MonadGateRecord& record = account.Get<MonadGateRecord>();
    KnownTheme(account, request.ThemeID);
    record.ActiveThemeID = request.ThemeID;
    answer.MonadGateList = ThemeList(account);
    answer.MonadGateRouteList.emplace();
    for (const auto& route :
         MT::Instance().GetMonadGateStageTempletList(request.ThemeID, ThemeOf(record, request.ThemeID).Grade))
        answer.MonadGateRouteList->push_back({.RouteID = route->ID});
    answer.MonadGateNodeList.emplace();
}

HANDLE(CWebREQ_MonadGateGradeChange) {
    MonadGateThemeEntry& theme = KnownTheme(account, request.ThemeID);
    Require(MT::Instance().GetMonadGateDepthTemplet(request.ThemeID, request.Grade), "the theme has no such grade");
    Require(request.Grade >= 1 && request.Grade <= theme.MaxGrade, "that grade is not reached yet");
    theme.Grade = request.Grade;
    answer.MonadGateList = ThemeList(account);
}

HANDLE(CWebREQ_MonadGateEnchant) {
    MonadGateRecord& record = account.Get<MonadGateRecord>();
    const auto node =
        Require(MT::Instance().m_dicMonadGateEnchantNodeTemplet.Find(request.EnchantID), "there is no such node");
    const auto theme = Require(MT::Instance().GetMonadGateThemeTemplet(node->ThemeID), "the node has no theme");
    Require(CanBuy(record, *node), "the node is bought or no bought node leads to it");
    answer.AssetList = account.Pay(theme->MonadGateAsset_02, node->RequirePoint);
    record.Enchants.push_back(node->ID);
    answer.MonadGateEnchantList = record.Enchants;
}

// --- States for tests and pictures

/// Enchant points and artifact coins to spend, and a second grade reached.
const AccountState s_MonadGate("monad-gate", "road", [](Account& account) {
    const int themeID = CurrentThemeID(account);
    const auto theme = MT::Instance().GetMonadGateThemeTemplet(themeID);
    if (!theme) return;
    account.Grant(theme->MonadGateAsset_01, 3000);
    account.Grant(theme->MonadGateAsset_02, 400);
    MonadGateThemeEntry& entry = ThemeOf(account.Get<MonadGateRecord>(), themeID);
    entry.MaxGrade = 2;
});
