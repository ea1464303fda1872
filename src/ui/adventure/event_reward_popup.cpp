/*
 * Announces an open boss challenge or world boss season with its period, bosses and rewards, and
 * remembers for how long the player has put it away. IsDue reads the stored time, and both buttons
 * write it through Hide. Open stores the mode before the window opens, because the texts, the boss
 * list, the reward and the preference key all depend on it. Boss entries and reward slots are kept
 * between openings, hidden, and cloned when more are needed.
 */
#include "ui/adventure/event_reward_popup.h"

#include "data/battle/world_boss_records.h"
#include "data/battle/world_boss_tables.h"
#include "data/characters/character_records.h"
#include "data/characters/character_tables.h"
#include "data/config/game_config_tables.h"
#include "data/dungeons/event_dungeon_records.h"
#include "data/dungeons/event_dungeon_tables.h"
#include "engine/io/preferences.h"
#include "engine/template/clone.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/progression/dungeons/monster_slot_data.h"
#include "foundation/bundle_readiness.h"
#include "foundation/conversions.h"
#include "foundation/text.h"
#include "player/contents/world_boss.h"
#include "player/player.h"
#include "ui/display/display_lists.h"
#include "ui/thumbnails/character_thumbnail.h"
#include "ui/thumbnails/common_sprites.h"
#include "ui/thumbnails/item_slot.h"

namespace {

using enum DUNGEON_MODE;

/// The form in which the hiding time is kept.
constexpr std::string_view HIDE_UNTIL_FORMAT = "yyyy-MM-ddTHH:mm:ss.fffZ";

/// Makes sure there are at least `count` entries, copying `original` under `parent` for the missing ones.
template <class T>
void Grow(std::vector<Handle<T>>& list, const Handle<T>& original, const Handle<Node>& parent, size_t count) {
    // A failed copy is added as null, so the loop still ends and the indices still match the data;
    // the callers skip such entries.
    while (list.size() < count) {
        const Handle<Node> copy = Clone(original->GetNode(), parent);
        list.push_back(copy ? copy->GetComponent<T>() : nullptr);
    }
}

}  // namespace

void CUIEVentRewardBossInfoUI::UpdateUI(int characterID) {
    m_BossIcon->SetData(characterID, 0, 0, 0);
    const auto character = CharacterTables::Instance().GetCharacterTemplet(characterID);
    if (!character) return;
    m_ClassIconImage->SetSprite(CUICommonSprites::GetIcon(character->Class));
    m_ElementIconImage->SetSprite(CUICommonSprites::GetIcon(character->Element));
    m_NameText->SetText(GetML(character->NameIDSymbol));
    m_NickNameText->SetText(GetML(character->NickNameIDSymbol));
}

void CUIEVentRewardBossInfoUI::UpdateTagUI(DUNGEON_MODE mode, int index) {
    // Entries are reused across modes, so both tags are switched off before one is chosen.
    m_WorldBossTag->SetActive(false);
    m_ChallengeTag->SetActive(false);
    if (mode == DM_EVENT_CHALLENGE) {
        m_ChallengeTag->SetActive(true);
    } else if (mode == DM_WORLD_BOSS) {
        // The index counts from 0 and the shown phase from 1, so the first boss reads as phase 1.
        m_WorldBossTagName->SetText(GetML("SYS_POPUP_OPEN_CONTENTS_BOSS_PHASE", std::to_string(index + 1)));
        m_WorldBossTag->SetActive(true);
    }
}

std::string CUIEventRewardPopup::PrefKey(DUNGEON_MODE mode) {
    // The mode and the player are both part of the key, so hiding one announcement affects neither
    // the other mode nor another account on the device. Mode value 5 and player 42 would give
    // EventRewardPopup_5_42.
    return Format("EventRewardPopup_{0}_{1}", int(mode), CPlayer::UserUID());
}

bool CUIEventRewardPopup::IsDue(DUNGEON_MODE mode) {
    const std::string until = Preferences().GetString(PrefKey(mode), "");
    // A date that cannot be read stands for none at all: the popup is due.
    if (until.empty() || !DateTime::Parse(until)) return true;
    // The comparison is strict, so the popup is not yet due at the stored moment itself.
    return CPlayer::ServerTime_RealTime() > CExtension::ParseDateTime(until, true);
}

void CUIEventRewardPopup::Open(DUNGEON_MODE mode) {
    m_DungeonMode = mode;
    OpenUI();
}

// For a challenge this relies on m_EventBossDungeonID, which OnOpen sets beforehand. For a world
// boss it collects the monsters of the current league's spawn groups in list order, and that order
// becomes the phase number on the tags. No boss, no league or any other mode gives an empty list.
std::vector<int> CUIEventRewardPopup::BossIDs() const {
    if (m_DungeonMode == DM_EVENT_CHALLENGE) {
        const auto boss = EventDungeonTables::Instance().GetEventBossDungeonTemplet(m_EventBossDungeonID);
        return boss ? std::vector<int>{boss->BossID} : std::vector<int>{};
    }
    if (m_DungeonMode != DM_WORLD_BOSS) return {};
    const auto league = CPlayer::WorldBoss().m_CurrentLeagueTemplet;
    if (!league) return {};
    std::vector<Shared<CUIMonsterSlotData>> slots;
    for (const int group : league->BossSpawnGroupList)
        CDungeonDataManager::Instance().GetDungeonMonstersFromSpawnGroupID(league->DungeonID, group, slots, false,
                                                                           false);
    std::vector<int> ids;
    for (const auto& slot : slots)
        if (slot) ids.push_back(slot->MonsterId);
    return ids;
}

void CUIEventRewardPopup::OnOpen() {
    PopupWindow::OnOpen();
    m_Title->SetText(GetML(m_DungeonMode == DM_EVENT_CHALLENGE ? "SYS_POPUP_OPEN_CHALLENGE_TITLE"
                                                               : "SYS_POPUP_OPEN_WORLDBOSS_TITLE"));
    DateTime start;
    DateTime end;
    // Reset so that a challenge found at an earlier opening cannot carry over when none is open
    // now.
    m_EventBossDungeonID = 0;
    if (m_DungeonMode == DM_EVENT_CHALLENGE) {
        const auto open = EventDungeonTables::Instance().GetOpenEventBossDungeonTemplets();
        if (!open.empty()) m_EventBossDungeonID = open.front()->ID;
        if (const auto boss = EventDungeonTables::Instance().GetEventBossDungeonTemplet(m_EventBossDungeonID)) {
            start = boss->StartDateTime;
            end = boss->EndDateTime;
        }
    } else if (m_DungeonMode == DM_WORLD_BOSS) {
        if (const auto season = WorldBossTables::Instance().GetWorldBossTempletNow()) {
            start = season->StartDateTime;
            // A world boss season is shown as running until its reward date, whereas a challenge
            // uses its end date.
            end = season->RewardDateTime;
        }
    }
    const TimeSpan left = end - CPlayer::ServerTime_RealTime();
    m_PlayTime->SetText(GetML("SYS_POPUP_OPEN_CONTENTS_PERIOD", start.ToString("yyyy.MM.dd"),
                              end.ToString("yyyy.MM.dd"), left.Days(), left.Hours()));

    // The list may be longer than needed now: after three bosses, an opening with one leaves the
    // other two entries hidden.
    for (const auto& entry : m_BossInfoList)
        if (entry) entry->GetNode()->SetActive(false);
    m_OriginBossInfo->GetNode()->SetActive(false);
    // Must come after the challenge ID has been chosen above.
    const auto bosses = BossIDs();
    Grow(m_BossInfoList, m_OriginBossInfo, m_ParentBossInfo, bosses.size());
    for (size_t i = 0; i < bosses.size(); ++i) {
        if (!m_BossInfoList[i]) continue;
        m_BossInfoList[i]->GetNode()->SetActive(true);
        m_BossInfoList[i]->UpdateUI(bosses[i]);
        m_BossInfoList[i]->UpdateTagUI(m_DungeonMode, int(i));
    }

    for (const auto& slot : m_RewardItemList)
        if (slot) slot->GetNode()->SetActive(false);
    m_OriginRewardItem->GetNode()->SetActive(false);
    // Any other mode also lands on the world boss entry here, but the next statement then uses 0
    // and never reads it.
    const GAME_CONFIG config = m_DungeonMode == DM_EVENT_CHALLENGE ? GAME_CONFIG::CHALLENGE_NOTICE_REWARD
                                                                   : GAME_CONFIG::WORLD_BOSS_NOTICE_REWARD;
    const int rewardID = m_DungeonMode == DM_EVENT_CHALLENGE || m_DungeonMode == DM_WORLD_BOSS
                             ? GameConfigTables::Instance().GetGameConfigValue(config)
                             : 0;
    const auto items = CUtilUI::GetDisplayItemListFromRewardID(rewardID);
    // The slots follow the pattern of the boss entries: hide all, add the missing ones, then show
    // one for each item.
    Grow(m_RewardItemList, m_OriginRewardItem, m_ParentRewardItem, items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        if (!m_RewardItemList[i]) continue;
        m_RewardItemList[i]->GetNode()->SetActive(true);
        m_RewardItemList[i]->SetData(items[i], 0);
    }
}

void CUIEventRewardPopup::Hide(DateTime until) {
    // Written in a form that IsDue can parse again, under the key of the mode that is open now.
    Preferences().SetString(PrefKey(m_DungeonMode), until.ToString(HIDE_UNTIL_FORMAT));
    Preferences().Save();
    Close();
}

// Counts from the moment of the click: confirmed on the 3rd at 15:00 server time, the popup is due
// again after 15:00 on the 6th.
void CUIEventRewardPopup::OnClickOKButton() { Hide(CPlayer::ServerTime_RealTime().AddDays(3)); }

void CUIEventRewardPopup::OnClickDungeonEnter() {
    const DateTime now = CPlayer::ServerTime_RealTime();
    // Date() drops the time of day, so the popup stays away until 23:59:59 of the current server
    // day, however early the click came. A click at 09:00 and one at 22:00 store the same moment.
    Hide(now.Date().AddHours(23).AddMinutes(59).AddSeconds(59));
    if (m_DungeonMode == DM_EVENT_CHALLENGE)
        CUtils::MoveWindowWithBossTestBundles(MENU_STATE::EVENT_BOSS_DUNGEON);
    else if (m_DungeonMode == DM_WORLD_BOSS)
        CUtils::MoveWindowWithBossTestBundles(MENU_STATE::WORLD_BOSS);
}
