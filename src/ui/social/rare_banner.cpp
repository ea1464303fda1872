/*
 * Shows queued announcements one after another in a single label. Open stores the queue and
 * rewinds the index, the window's OnOpen starts CoShow, and that routine walks the queue to its
 * end and closes the window. AddList feeds the same queue, and a click acts on the ID and kind
 * that CoShow last noted.
 */
#include "ui/social/rare_banner.h"

#include "data/characters/character_records.h"
#include "data/characters/character_tables.h"
#include "data/items/item_records.h"
#include "data/items/item_tables.h"
#include "engine/ui/text.h"
#include "foundation/text.h"
#include "ui/dialogs/character_info_popup.h"
#include "ui/framework/ui_manager.h"
#include "ui/inventory/item_info_popup.h"
#include "ui/social/social_texts.h"

void CUIBroadcastGetRare::Open(std::vector<CRareLogData> entries) {
    // An empty list is ignored before anything is touched, so a banner already showing keeps its
    // queue.
    if (entries.empty()) return;
    m_IDList = std::move(entries);
    m_nCurrentIndex = 0;
    OpenUI();
}

void CUIBroadcastGetRare::AddList(const std::vector<CRareLogData>& entries) {
    m_IDList.insert(m_IDList.end(), entries.begin(), entries.end());
}

std::string CUIBroadcastGetRare::AnnouncementOf(const CRareLogData& entry) {
    const std::string who = SocialTexts::Unmarked(entry.UserName);
    if (entry.IsItem) {
        const auto item = ItemTables::Instance().GetItemTemplet(entry.ID);
        return item ? GetML("SYS_CHAT_ALARM_ITEM", who, int(item->BasicStar), GetML(item->NameIDSymbol))
                    : std::string();
    }
    const auto character = CharacterTables::Instance().GetCharacterTemplet(entry.ID);
    return character ? GetML("SYS_CHAT_ALARM_CHARACTER", who, int(character->BasicStar), GetML(character->NameIDSymbol))
                     : std::string();
}

Routine CUIBroadcastGetRare::CoShow() {
    // The size is read anew each round, so entries that AddList appends during a wait get their
    // turn: two queued and one added make three showings, nine seconds in all.
    while (m_nCurrentIndex < int(m_IDList.size())) {
        const CRareLogData entry = m_IDList.at(size_t(m_nCurrentIndex));
        m_nCurrentID = entry.ID;
        m_bIsItem = entry.IsItem;
        // Something that the tables lack still takes its time, under the announcement before it.
        if (const std::string text = AnnouncementOf(entry); !text.empty()) m_ItemCharText->SetText(text);
        co_await WaitSeconds(BROADCAST_SHOW_TIME);
        ++m_nCurrentIndex;
    }
    CloseUI();
}

void CUIBroadcastGetRare::OnClickGetCharORItem() {
    if (m_bIsItem) return CUIManager::Instance().GetUI<CUIItemInfoPopup>()->OpenTemplet(m_nCurrentID, false);
    CUIManager::Instance().GetUI<CUICharacterInfoPopup>()->Open(m_nCurrentID);
}
