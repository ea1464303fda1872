/*
 * Holds the player's lobby presets, a working copy of the one in use, and the lists of figures and
 * resources owned. The server's data fills the slots, and the working copy is a separate object,
 * so changing it leaves the stored preset alone. Switching goes through LoadPreset, which marks
 * the slot, renews the working copy and saves it; the start-up check and the random pick both end
 * there when they need a preset. Slots count from 0 here, but the server numbers them from 1.
 */
#include "player/lobby_custom.h"

#include "data/dungeons/stage_tables.h"
#include "data/items/item_tables.h"
#include "engine/scene/random.h"
#include "features/archive/archive_manager.h"
#include "features/lobby/lobby_character_controller.h"
#include "foundation/debug.h"
#include "net/network.h"
#include "player/user/user_messages.h"
#include "scenes/lobby_scene.h"

void CLobbyCustom::SetLobbyCustomData(const std::vector<WSLobbyCustomData>& presets, std::vector<int> figures,
                                      std::vector<int> resources) {
    // The slots are emptied first, but the working copy is not: if no valid preset is marked as in
    // use, the earlier one stays.
    m_LobbyCustomDataPresets = {};
    for (const WSLobbyCustomData& preset : presets) {
        // Numbers 1 to 5 go to slots 0 to 4; anything else would index outside the array.
        if (preset.Num < 1 || preset.Num > PresetCount) continue;
        m_LobbyCustomDataPresets[preset.Num - 1] = MakeShared<CLobbyCustomData>(preset);
        if (preset.IsUse == 1) m_LobbyCustomDataTemp = MakeShared<CLobbyCustomData>(preset);
    }
    m_LobbyFigureList = std::move(figures);
    m_LobbyResourceList = std::move(resources);
}

// The second list is what makes IsNoti true, so a gain must go into both.
void CLobbyCustom::AddResource(int id) {
    m_LobbyResourceList.push_back(id);
    m_LobbyResourceNewList.push_back(id);
}

void CLobbyCustom::AddFigure(int id) {
    m_LobbyFigureList.push_back(id);
    m_LobbyFigureNewList.push_back(id);
}

bool CLobbyCustom::HasFigure(int id) const { return std::ranges::count(m_LobbyFigureList, id) > 0; }

void CLobbyCustom::InitData() {
    // A set-up with at least one character is kept. An empty one is replaced as a whole,
    // background and music included.
    if (m_LobbyCustomDataTemp && m_LobbyCustomDataTemp->GetCurrentMemberCount() > 0) return;
    m_LobbyCustomDataTemp = MakeShared<CLobbyCustomData>();
}

// The first slot marked as in use wins. The fallback looks the same as slot 0 to the caller; only
// the log tells them apart.
int CLobbyCustom::GetNowLobbyPresetIndex() const {
    for (int slot = 0; slot < PresetCount; ++slot) {
        if (m_LobbyCustomDataPresets[slot] && m_LobbyCustomDataPresets[slot]->m_IsUse == 1) return slot;
    }
    CDebug::LogWarning("Lobby Preset not matched. Returning 0 fallback.");
    return 0;
}

// A missing set-up equals nothing, not even another missing one.
bool CLobbyCustom::IsSameAs(const Shared<CLobbyCustomData>& a, const Shared<CLobbyCustomData>& b, float tolerance) {
    if (!a || !b || a->m_SelectBGOID != b->m_SelectBGOID || a->m_SelectBGMID != b->m_SelectBGMID) return false;

    // Squared lengths are compared, which saves a square root, so the tolerance must be squared
    // too.
    const auto samePlace = [&](Vec3 p, Vec3 q) { return glm::dot(p - q, p - q) <= tolerance * tolerance; };
    const auto sameTurn = [&](float p, float q) { return std::abs(p - q) <= tolerance; };
    return a->m_SelectCharIDs == b->m_SelectCharIDs &&
           std::ranges::equal(a->m_CharacterMovePositions, b->m_CharacterMovePositions, samePlace) &&
           std::ranges::equal(a->m_CharacterRotations, b->m_CharacterRotations, sameTurn);
}

Row<CLobbyCustomResourceTemplet> CLobbyCustom::SelectedBackground() const {
    return m_LobbyCustomDataTemp
               ? ItemTables::Instance().GetLobbyCustomResourceTemplet(m_LobbyCustomDataTemp->m_SelectBGOID)
               : nullptr;
}

bool CLobbyCustom::HasBackground(LobbyCustomResourceType type) const {
    const auto background = SelectedBackground();
    return background && background->Type == type;
}

bool CLobbyCustom::HasPreset() const {
    return std::ranges::any_of(m_LobbyCustomDataPresets, [](const auto& preset) { return bool(preset); });
}

// The dungeon with the highest id stands for the whole area. An area without dungeons asks about
// id 0.
bool CLobbyCustom::IsOpenEventBG(int areaID) const {
    const auto last = MaxBy(StageTables::Instance().GetDungeonTemplets(areaID), &CDungeonTemplet::ID);
    return CArchiveManager::Instance().IsOpenEventDungeon(last ? last->ID : 0);
}

// Without any preset a new set-up is made here and not saved. If there are presets but none is in
// use, slot 0 is loaded, which also saves it. Otherwise nothing happens.
Routine CLobbyCustom::CheckLobbyCustomDataTemp() {
    if (!HasPreset()) {
        if (!m_LobbyCustomDataTemp) m_LobbyCustomDataTemp = MakeShared<CLobbyCustomData>();
        co_await NextFrame();
    } else if (!m_LobbyCustomDataTemp) {
        co_await LoadPreset(0);
        if (const auto lobby = CLobbyScene::Instance()) lobby->InitBG(false);
    }
}

Routine CLobbyCustom::SetRandomRobbyPreset() {
    // The draw below repeats until it hits a filled slot, so it needs at least one to come to an
    // end.
    if (!HasPreset()) co_return;
    int slot = Random::Presentation().Range(0, PresetCount);
    while (!m_LobbyCustomDataPresets.at(slot)) slot = Random::Presentation().Range(0, PresetCount);
    co_await LoadPreset(slot);
}

Routine CLobbyCustom::LoadPreset(int slot) {
    // Every slot holds a set-up from now on, and only the chosen one is in use. A save that fails leaves the choice
    // here: the player has been told, and the server keeps its own until the next save.
    for (auto& preset : m_LobbyCustomDataPresets) {
        if (!preset) preset = MakeShared<CLobbyCustomData>();
        preset->m_IsUse = 0;
    }
    const Shared<CLobbyCustomData>& chosen = m_LobbyCustomDataPresets.at(slot);
    chosen->m_IsUse = 1;
    // Copied only after the mark is set, so that the working copy, and the request made from it,
    // say that the preset is in use.
    m_LobbyCustomDataTemp = MakeShared<CLobbyCustomData>(*chosen);

    CWebREQ_LobbySave request;
    // The server's numbers start at 1, so slot 0 is saved as 1.
    request.SaveLobbyData = m_LobbyCustomDataTemp->SaveWSData(slot + 1);
    co_await CNetwork::Request(request);
    // The scene is fetched after the wait, because it may have been left or replaced while the
    // request was under way.
    if (const auto lobby = CLobbyScene::Instance()) {
        lobby->m_InProgressSpecialLobbyTouch = false;
        lobby->m_nSpecialLobbyCurrentTouchIndex = 0;
        const auto& special = lobby->SpecialCharacters();
        if (!special.empty() && special.front()) special.front()->ResetSpecialLobbyTouchState();
    }
}
