#pragma once

#include "net/wire/singularity_records.h"
#include "player/contents/singularity.h"
#include "ui/framework/window.h"
#include "ui/framework/window_result.h"
#include "ui/lists/reuse_scroll_view.h"

#include <functional>
#include <vector>

class CCharacterData;
class CUIDisplayCharacter;
class CUIButton;
class CUICharacterThumbnail;
class CUISingularityBossBanner;
class Text;

namespace SingularityRules {
/// A record is of a past boss when its boss is not today's, or once the season's battle and reward days have gone
/// by since it was made.
bool IsEndedRecord(const WSSingularityRecordData& record, int currentBossID, const CSingularityTemplet* season,
                   DateTime now);
/// The records, the newest first.
std::vector<WSSingularityRecordData> NewestFirst(std::vector<WSSingularityRecordData> records);
/// A recorded member as they fought: the portrait takes the costume, level and skills of the record, not what the
/// player's own character of that id or number wears now.
Shared<CUIDisplayCharacter> AsRecorded(const CCharacterData& model, const WSCharacterData& record);
}  // namespace SingularityRules

/// One recorded battle: the boss with turns, grade and score, the team that fought, and when.
class CUISingularityRecordScrollCell : public CUIReuseCell<WSSingularityRecordData> {
public:
    void UpdateContent(const WSSingularityRecordData& record) override;
    using DeckEntries = std::vector<std::optional<WSDungeonClearDeckCharAndItemData>>;
    void FillDeckCopyUI(const DeckEntries& team);
    void OnClickCharacter(int index);
    /// The portrait's own tap: the card at full power.
    void OnClickCharacterCard(int index);

private:
    Handle<CUISingularityBossBanner> m_BossBanner;
    std::vector<Handle<CUICharacterThumbnail>> m_CharacterThumbnails;
    std::vector<Handle<CUIButton>> m_BtnCharacters;
    Handle<Text> m_TimeText;
    Handle<Node> m_EndBossObject;
    std::vector<Shared<CCharacterData>> m_Models;

    REFLECT(CUISingularityRecordScrollCell, m_BossBanner, m_CharacterThumbnails, Optional(m_BtnCharacters), m_TimeText,
            m_EndBossObject, OnClickCharacter, OnClickCharacterCard)
};

class CUISingularityRecordScrollView : public CUIReuseScrollView<WSSingularityRecordData> {
    REFLECT(CUISingularityRecordScrollView)
};

/// The player's recorded battles, newest first. It asks the server for them, and opens only when there is one.
class CUISingularityBattleRecord : public CUIWindow {
public:
    void Open();
    void OnClickClose() { Close(); }
    TextHash GetWindowNameID() override;
    void MakeTopMenuMask() override;

protected:
    void OnOpen() override;

private:
    Handle<CUISingularityRecordScrollView> m_RankingScrollView;
    std::vector<WSSingularityRecordData> m_RecordList;

    REFLECT(CUISingularityBattleRecord, m_RankingScrollView, OnClickClose)
};

/// The team kept for one boss group: the result window replaces it, the team window loads it.
class CUISingularityDeckRecordPopup : public PopupWindow {
public:
    /// `onConfirm` runs once the caller may save (the save form) or once the team has been loaded (the load form).
    void Open(bool bSavePopup, std::function<void()> onConfirm, int nBossGroupID = 0);
    void InitUI();
    void OnClickConfirm();
    void OnClickCharacterSlot(int index);
    void Release() override;

protected:
    void OnOpen() override { InitUI(); }

private:
    void LoadDeck();
    void Confirmed();

    Handle<Node> m_EmptyObject;
    Handle<Node> m_RootObject;
    std::vector<Handle<CUICharacterThumbnail>> m_CharacterThumbnails;
    Handle<Text> m_TitleText;
    Handle<CUICharacterThumbnail> m_thumbnailBoss;
    Handle<Text> m_DamageText;
    Handle<Text> m_Desc;
    Handle<CUIButton> m_ConfirmButton;
    bool m_bSavePopup = false;
    int m_nBossGroupID = 0;
    Shared<CSingularitySaveDeckData> m_CurrentData;
    std::vector<Shared<CCharacterData>> m_CharacterDatas;
    std::function<void()> m_OnConfirm;

    REFLECT(CUISingularityDeckRecordPopup, m_EmptyObject, m_RootObject, m_CharacterThumbnails, m_TitleText,
            m_thumbnailBoss, m_DamageText, Optional(m_Desc), m_ConfirmButton, OnClickConfirm, OnClickCharacterSlot)
};
