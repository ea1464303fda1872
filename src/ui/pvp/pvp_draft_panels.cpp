/*
 * Drives the panels of the draft: a player's column with its pick slots and lobby figure, the
 * team-order row and the long card that plays a ban. A pick goes into the slot at
 * m_CurrentDraftIndex, moves that index on and starts a routine that loads the figure and plays
 * the effect; a ban runs a similar routine without using up a slot. IsDirecting stays true while
 * such a routine plays, so callers can wait for it. SetData does not rewind the pick index, so a
 * column that is used again needs Release first.
 */
#include "ui/pvp/pvp_draft_panels.h"

#include "assets/voice_manager.h"
#include "data/characters/voice_enums.h"
#include "data/pvp/pvp_tables.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "features/lobby/lobby_character_controller.h"
#include "features/realtime/model/match.h"
#include "features/realtime/model/participant.h"
#include "foundation/debug.h"
#include "player/characters/character_data.h"
#include "scenes/lobby_scene.h"
#include "ui/controls/character_pictures.h"
#include "ui/display/icons.h"
#include "ui/display/server_name.h"
#include "ui/framework/ui_manager.h"
#include "ui/thumbnails/character_thumbnail.h"

namespace {

// Brightness of a figure that is not on turn or has been banned, where 1.0 is full.
constexpr float DimBrightness = 0.3f;

/// A slot keeps one pooled thumbnail and fills it again.
Handle<CUICharacterThumbnail> PooledThumbnail(Handle<CUICharacterThumbnail>& held, const Handle<Node>& parent) {
    // The parent counts only when a thumbnail is first taken; later calls return the held one
    // wherever it stands.
    if (!held) held = CUIManager::Instance().GetCharacterThumbnail(parent);
    return held;
}

/// Gives the thumbnail back to the pool, which takes it out of the slot.
void ReturnThumbnail(Handle<CUICharacterThumbnail>& held) {
    CExtension::ReturnObject(held);
    // Emptying the handle makes the next PooledThumbnail call fetch a new one instead of filling
    // one that now belongs to the pool.
    held = nullptr;
}

}  // namespace

// A slot of a column

void CUIPvpDraftSlotCtr::Initialize() {
    // Only the marks are reset; the thumbnail stays until Release.
    m_BanObj->SetActive(false);
    m_EffectObj->SetActive(false);
}

void CUIPvpDraftSlotCtr::SetData(const Shared<CCharacterData>& character) {
    if (!character) return;
    PooledThumbnail(m_CharacterThumbnail, m_ThumbnailParent)->SetData(character);
}

void CUIPvpDraftSlotCtr::Release() { ReturnThumbnail(m_CharacterThumbnail); }

// A column

void CUIPvpDraftInfo::SetData(const Shared<CPvpUserMatchInfo>& side, bool left) {
    // Forgets the last figure, so that CoLoadCharacter does not skip the first load for the new
    // side.
    m_LoadedCharacterID = 0;
    for (const auto& effect : {m_BanEffect, m_PickEffect, m_TurnEffect}) effect->SetActive(false);
    m_UserMatchInfo = side;
    m_IsLeft = left;
    // The lobby scene stands a figure for each side of the draft.
    m_LobbyCharacterController = {};
    if (const auto lobby = CLobbyScene::Instance()) {
        const auto& figures = lobby->PvpDraftCharacters();
        // With no lobby scene or too few figures the controller stays empty. The column then works
        // without a figure, as each use checks for it.
        if (const size_t index = left ? 0 : 1; index < figures.size()) m_LobbyCharacterController = figures[index];
    }
    if (side) {
        const CPvpRealtimeUserData& user = side->UserData();
        if (m_UserRankImage) {
            const auto tier = PvpTables::Instance().GetPvpRealtimeRankTemplet(user.Tier());
            if (tier)
                CUtilUI::SetPvpTierIcon(m_UserRankImage,
                                        user.Rank() == 0 ? CUtilUI::UnrankedIconName : tier->RankingIcon);
        }
        m_UserServerText->SetText(CUtilUI::GetServerName(int(user.ServerGroupUID)));
        m_UserNameText->SetText(user.GetHeroName());
        m_UserRankPoint->SetText(user.IsPlacement() ? std::string("-") : Format("{0:N0}", user.TierPoint()));
    }
    for (const auto& slot : m_DraftSlotCtrs) slot->Initialize();
    // This is the only place that lifts the flag, so a column plays one ban for each SetData.
    m_IsCharacterBanned = false;
    BanIconEnable(false);
    m_PrebanSlotRoot->SetActive(false);
    SetWaitSelect(false);
}

void CUIPvpDraftInfo::SetCharacterBrightness(bool bright) {
    if (m_LobbyCharacterController) m_LobbyCharacterController->SetBrightness(bright ? 1.0f : DimBrightness, 0.1f);
}

void CUIPvpDraftInfo::SetCurrentTurn(int64_t orderUserUID) {
    const bool own = m_UserMatchInfo && orderUserUID == m_UserMatchInfo->MatchUserUID();
    SetCharacterBrightness(own);
    // The bool argument selects the overload that switches the turn effect, so this is not a
    // recursive call.
    SetCurrentTurn(own);
    if (!own) {
        // Remembering the other player makes this side's next turn count as a new one.
        m_PrevMatchUserUID = orderUserUID;
        return;
    }
    if (m_CurrentDraftIndex >= int(m_DraftSlotCtrs.size())) return;
    // Clears the figure only when the turn comes over from someone else. For column B in the order
    // A, B, B, A the first B empties the stage, while the second finds its own UID stored and
    // keeps the figure just picked.
    if (m_PrevMatchUserUID != orderUserUID) {
        m_PrevMatchUserUID = orderUserUID;
        ReleaseCharacter();
        SetWaitSelect(true);
    }
    PvpDraft::PlayUISound("Ui_PVP_Character_Select_Effect");
    m_DraftSlotCtrs[size_t(m_CurrentDraftIndex)]->SetCurrentTurn(true);
    // Two picks in a row light both slots at once: at index 1 slots 1 and 2 light up. The bound
    // check matters when the current slot is the last.
    if (PvpDraft::Match().IsNextTurnSame() && m_CurrentDraftIndex + 1 < int(m_DraftSlotCtrs.size()))
        m_DraftSlotCtrs[size_t(m_CurrentDraftIndex) + 1]->SetCurrentTurn(true);
}

void CUIPvpDraftInfo::SetPreBanCharacter(int characterID) {
    m_PrebanSlotRoot->SetActive(true);
    PooledThumbnail(m_PrebanThumbnail, m_PrebanThumbnailTrans)->SetData(characterID, 0, 0, 0);
}

void CUIPvpDraftInfo::SetPickCharacter(const Shared<CCharacterData>& character, bool noDelay) {
    if (!character) return;
    // A pick beyond the last slot is logged and dropped before any state changes.
    if (m_CurrentDraftIndex >= int(m_DraftSlotCtrs.size())) {
        CDebug::Log(Format("IndexOutOfRange. index : {0}, count : {1}", m_CurrentDraftIndex, m_DraftSlotCtrs.size()));
        return;
    }
    // The list and the index grow together, so entry n of DraftCharacters is the pick shown in
    // slot n.
    m_DraftCharacters.push_back(character->ID());
    const auto& slot = m_DraftSlotCtrs[size_t(m_CurrentDraftIndex)];
    slot->SetData(character);
    slot->CharacterPick();
    ++m_CurrentDraftIndex;
    PvpDraft::PlayUISound("Ui_PVP_Character_Select");
    CVoiceManager::Instance()->PlaySoundVoicePrevStop(character->ID(), VOICE_TYPE::VT_LOBBY_REP);
    // Switched off first, so that the routine can start the effect afresh once the new figure is
    // loaded.
    m_PickEffect->SetActive(false);
    Run(CoPickChracter(character->ID(), character->CostumeID, character->FusionCharID, noDelay));
}

Routine CUIPvpDraftInfo::WaitParticles(Handle<Node> effect) {
    const float seconds = CUtilUI::GetTotalParticlesDuration(effect);
    // An effect without a duration is not waited for at all.
    if (seconds > 0) co_await WaitSeconds(seconds);
}

Routine CUIPvpDraftInfo::CoPickChracter(int characterID, int costumeID, int fusionID, bool noDelay) {
    m_IsDirecting = true;
    co_await CoLoadCharacter(characterID, costumeID, fusionID);
    m_PickEffect->SetActive(true);
    // noDelay skips only the wait for the particles; the load and the short pause after it remain.
    // The effect is left on until the next pick or SetData.
    if (!noDelay) co_await WaitParticles(m_PickEffect);
    co_await WaitSeconds(0.1f);
    m_IsDirecting = false;
}

void CUIPvpDraftInfo::SetBanCharacter(int characterID) {
    // 0 means that there is no ban to show, and a second ban is ignored.
    if (characterID == 0 || m_IsCharacterBanned) return;
    Run(CoBanChracter(characterID));
}

Routine CUIPvpDraftInfo::CoBanChracter(int characterID) {
    m_IsDirecting = true;
    m_IsCharacterBanned = true;
    // The figure has to stand before the effect plays on it. If this character is already loaded,
    // the call returns at once.
    co_await CoLoadCharacter(characterID, 0, 0);
    PvpDraft::PlayUISound("Ui_PVP_Character_Ban");
    m_BanEffect->SetActive(true);
    co_await WaitParticles(m_BanEffect);
    m_BanEffect->SetActive(false);
    // Dimming and the icon follow the effect, and the last wait holds that picture before
    // IsDirecting turns false.
    SetCharacterBrightness(false);
    BanIconEnable(true);
    co_await WaitSeconds(0.5f);
    m_IsDirecting = false;
}

void CUIPvpDraftInfo::SetBanSlot(int slotIndex) {
    // Marks a slot by its own index, independent of the pick index; an index out of range is
    // ignored.
    if (slotIndex >= 0 && slotIndex < int(m_DraftSlotCtrs.size())) m_DraftSlotCtrs[size_t(slotIndex)]->CharacterBan();
}

void CUIPvpDraftInfo::SetCharacterModel(int characterID, int costumeID) {
    Run(CoLoadCharacter(characterID, costumeID, 0));
}

Routine CUIPvpDraftInfo::CoLoadCharacter(int characterID, int costumeID, int fusionID) {
    // Only the character ID is compared: a new costume or fusion of the same character is not
    // loaded unless ReleaseCharacter has reset the ID.
    if (characterID == m_LoadedCharacterID) co_return;
    SetWaitSelect(false);
    // Stored before the wait, so a second request for the same character returns while the first
    // is still loading.
    m_LoadedCharacterID = characterID;
    const Handle<CLobbyCharacterController> figure = m_LobbyCharacterController;
    if (figure)
        co_await figure->CoLoadCharacter(characterID, costumeID, m_CharacterTrans, m_IsLeft, false, false, fusionID);
}

void CUIPvpDraftInfo::ReleaseCharacter() {
    m_LoadedCharacterID = 0;
    if (m_LobbyCharacterController) m_LobbyCharacterController->RemoveCharacter();
    BanIconEnable(false);
}

void CUIPvpDraftInfo::OnClickSlot(int index) {
    // Works on a copy, so the handler may replace or clear OnClickDeckSlot while it runs.
    if (const auto action = OnClickDeckSlot) action(index);
}

void CUIPvpDraftInfo::Release() {
    StopAllRoutines();
    // A stopped routine never reaches its own last line, so the flag has to be lowered here, or
    // callers would wait forever.
    m_IsDirecting = false;
    for (const auto& slot : m_DraftSlotCtrs) slot->Release();
    ReturnThumbnail(m_PrebanThumbnail);
    m_CurrentDraftIndex = 0;
    m_DraftCharacters.clear();
    // The figure is the lobby scene's: it stays as it stands, only this column lets go of it.
    m_LoadedCharacterID = 0;
    m_PrevMatchUserUID = 0;
    m_UserMatchInfo = nullptr;
    m_LobbyCharacterController = {};
}

// A team-order row

void CUIPvpDraftTeamSettingSlot::SetData(const Shared<CCharacterData>& character) {
    // Without a character the old thumbnail stays; the change icon is hidden either way.
    if (character) PooledThumbnail(m_Thumbnail, m_ThumbnailParent)->SetData(character);
    m_ChangeIconImage->SetActive(false);
}

void CUIPvpDraftTeamSettingSlot::OnClickSlot() {
    if (const auto action = ClickSlotAction) action(m_Index);
}

void CUIPvpDraftTeamSettingSlot::Release() { ReturnThumbnail(m_Thumbnail); }

void CUIPvpDraftTeamSetting::SetData(std::vector<Shared<CCharacterData>> characters) {
    IsEnableSetting = true;
    m_SelectedIndex = -1;
    m_DeckCharList = std::move(characters);
    // The slots call back into this row with their own m_Index, which therefore has to match their
    // position in m_DeckSlots.
    for (const auto& slot : m_DeckSlots) slot->ClickSlotAction = [this](int index) { OnClickSlot(index); };
    SetDeck(m_DeckCharList);
}

void CUIPvpDraftTeamSetting::SetDeck(const std::vector<Shared<CCharacterData>>& characters) {
    // Runs to the shorter of the two lists; slots beyond the characters are not touched.
    for (size_t i = 0; i < m_DeckSlots.size() && i < characters.size(); ++i) m_DeckSlots[i]->SetData(characters[i]);
}

void CUIPvpDraftTeamSetting::SetEnable(bool on) {
    IsEnableSetting = on;
    if (!on)
        for (const auto& slot : m_DeckSlots) slot->ShowChangeIcon(false);
}

void CUIPvpDraftTeamSetting::SetSelectSlot(int index) {
    if (!IsEnableSetting) return;
    // Each slot but the chosen one shows its change icon: index 2 marks all except 2, and -1 hides
    // them all.
    for (const auto& slot : m_DeckSlots) slot->SelectIndex(index);
}

void CUIPvpDraftTeamSetting::OnClickSlot(int index) {
    if (!IsEnableSetting) return;
    // Tapping 0 and then 2 stores 0, swaps entries 0 and 2 and returns to -1. Tapping 0 twice only
    // returns to -1.
    if (index == m_SelectedIndex) {
        m_SelectedIndex = -1;
    } else if (m_SelectedIndex >= 0) {
        // A place without a character swaps nothing, but the choice is still dropped.
        if (index >= 0 && index < int(m_DeckCharList.size()) && m_SelectedIndex < int(m_DeckCharList.size()))
            std::swap(m_DeckCharList[size_t(index)], m_DeckCharList[size_t(m_SelectedIndex)]);
        SetDeck(m_DeckCharList);
        m_SelectedIndex = -1;
    } else {
        m_SelectedIndex = index;
    }
    // Comes last, because SetDeck hides the icons and the marks have to follow the final choice.
    SetSelectSlot(m_SelectedIndex);
}

// A long card

void CUIPvpBanCharacterSlot::SetData(const Shared<CCharacterData>& character) {
    // An empty card gets ID 0 and keeps its old picture.
    m_CurrentCharacterID = character ? character->ID() : 0;
    if (character) m_CharacterThumbnail->SetLongData(character);
    m_CharacterThumbnail->SetDim(false);
    for (const auto& node : {m_SelectObject, m_BanObject, m_BanEffectObj}) node->SetActive(false);
}

void CUIPvpBanCharacterSlot::SetBanned(int characterID) {
    m_SelectObject->SetActive(false);
    // Can be called on a whole row of cards with one ID: the card that matches plays its ban, the
    // others clear their mark.
    if (characterID == m_CurrentCharacterID) {
        Run(CoEffect());
        return;
    }
    m_BanObject->SetActive(false);
}

Routine CUIPvpBanCharacterSlot::CoEffect() {
    m_IsDirecting = true;
    m_BanEffectObj->SetActive(true);
    PvpDraft::PlayUISound("Ui_PVP_Character_Ban");
    const float seconds = CUtilUI::GetTotalParticlesDuration(m_BanEffectObj);
    if (seconds > 0) co_await WaitSeconds(seconds);
    // The lasting mark goes on before the effect goes off, so the card does not look unbanned in
    // between.
    m_BanObject->SetActive(true);
    m_BanEffectObj->SetActive(false);
    co_await WaitSeconds(0.3f);
    m_IsDirecting = false;
}

void CUIPvpBanCharacterSlot::OnClickCharacter() {
    if (const auto action = OnClickChar) action(SDraftCharacter(m_CurrentCharacterID, DRAFT_STATE::NONE));
}

// This thumbnail is bound through REFLECT and belongs to the card, so it is released in place and
// not returned to the pool.
void CUIPvpBanCharacterSlot::Release() { m_CharacterThumbnail->Release(); }
