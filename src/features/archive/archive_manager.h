#pragma once

#include "base/ordered_map.h"
#include "data/archive/archive_enums.h"
#include "data/enums/item_enums.h"
#include "foundation/singleton.h"

#include <algorithm>
#include <vector>

class CCharacterData;
struct CWebRES_ArchiveInfo;

/// The collection archive: what has ever been collected, and which of its rewards have been received.
class CArchiveManager : public Singleton<CArchiveManager> {
public:
    void Release() { *this = {}; }

    /// Does nothing once it has been filled, until `Release`.
    void SetArchiveInfo(const CWebRES_ArchiveInfo& res);
    void SetArchiveItemReward(ITEM_SUB_TYPE eType, int nLevel) { m_ItemRewardDic[eType] = nLevel; }
    void SetArchiveCharacterReward(int nCharID, int nType);
    void SetRelationReward(int nID) {
        if (!IsExistRelationReward(nID)) m_ArchiveRelationRewardList.push_back(nID);
    }
    void AddArchiveEventDungeon(int areaID, int dungeonID) { m_ArchiveEventDungeonDic[areaID] = dungeonID; }
    /// Ignored before the archive has arrived, since that brings the whole list.
    void AddArchiveItem(int nItemID);

    /// Works out again what this character can claim.
    void CheckArchiveRewardID(const CCharacterData& obj);

    /// Gives every character the bonus that the received character rewards have earned.
    void RefreshCharacterStat() const;

    // Characters

    int CharRewardCount() const;
    int GetCount(int nCharID) const;
    /// `nID` is a `CArchiveCharacterTemplet`, as are the ids in the lists below.
    bool IsCompleteCharacterReward(int nID) const;
    bool CanGetCharacterReward(int nCharID) const { return m_CharacterArchiveRewardIDDic.contains(nCharID); }
    std::vector<int> GetEnableCharacterReward(int nCharID) const {
        return m_CharacterArchiveRewardIDDic.ValueOr(nCharID);
    }
    std::vector<int> GetArchiveRewadTotalIDList() const;
    OrderedMap<int, std::vector<ARCHIVE_CHARACTER_TYPE>> GetCharacterArchiveTypeDic() const;

    // Items, relations and event stories

    bool IsArchiveItem(int nItemID) const {
        return std::ranges::find(m_ArchiveItemList, nItemID) != m_ArchiveItemList.end();
    }
    int ArchiveItemRewardLevel(ITEM_SUB_TYPE eType) const { return m_ItemRewardDic.ValueOr(eType); }
    bool IsExistRelationReward(int nID) const {
        return std::ranges::find(m_ArchiveRelationRewardList, nID) != m_ArchiveRelationRewardList.end();
    }
    bool IsOpenEventArea(int areaID) const { return m_ArchiveEventDungeonDic.contains(areaID); }
    bool IsOpenEventDungeon(int dungeonID) const;

    // Red dots; none shows before the archive has arrived.

    bool IsNoticeCharacter() const { return !IsRefreshData && !m_CharacterArchiveRewardIDDic.empty(); }
    bool IsNoticeItem(ITEM_SUB_TYPE eType) const;
    bool IsNoticeItem() const;
    bool IsNoticeRelation() const;
    bool IsNoticeArchive() const { return IsNoticeCharacter() || IsNoticeItem() || IsNoticeRelation(); }

    bool IsRefreshData = true;  ///< The archive has yet to be asked for.

private:
    std::vector<int> m_ArchiveItemList;                       ///< In the order of arrival.
    OrderedMap<int, std::vector<bool>> m_CharacterRewardDic;  ///< Received, by character and `ARCHIVE_CHARACTER_TYPE`.
    OrderedMap<ITEM_SUB_TYPE, int> m_ItemRewardDic;
    std::vector<int> m_ArchiveRelationRewardList;
    OrderedMap<int, std::vector<int>> m_CharacterArchiveRewardIDDic;  ///< Claimable, by character; no list is empty.
    OrderedMap<int, int> m_ArchiveEventDungeonDic;                    ///< The last open dungeon, by area.
};
