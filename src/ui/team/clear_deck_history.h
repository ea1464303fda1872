#pragma once

#include "data/dungeons/dungeon_group_records.h"
#include "data/dungeons/dungeon_records.h"
#include "data/table.h"
#include "net/wire/deck_records.h"
#include "ui/framework/window.h"
#include "ui/lists/reuse_scroll_view.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CCharacterData;
class CUIButton;
class CUICharacterThumbnail;
class CUIMonsterSlotData;
class CTweenGroupPlayer;
class CUIToggle;
class CUIToggleGroup;
class Image;
class Text;
struct CDungeonClearInfoTemplet;
struct CDungeonTemplet;

namespace ClearDeckHistory {

/// A clear time in milliseconds as the history writes it: "00 : 59", "12 : 05" or "01 : 00 : 00".
std::string ClearTimeText(int64_t milliseconds);
/// Whether the dungeon shows its clearing tip beside the history.
bool IsTipMode(const CDungeonTemplet& dungeon);
/// The dungeon's first monster of a boss kind, or null.
Shared<CUIMonsterSlotData> FindBoss(Row<CDungeonTemplet> dungeon);

}  // namespace ClearDeckHistory

// --- The lists

/// One clearing team: the player's name, the clear time and the four characters.
class CUIDungeonClearDeckHistoryCell : public CUIReuseCell<WSDungeonClearDeckData> {
public:
    void UpdateContent(const WSDungeonClearDeckData& entry) override;
    void Release() override;
    void OnClickSetCharacter();

    Handle<Text> m_CharacterName;
    Handle<Text> m_ClearTime;
    std::vector<Handle<CUICharacterThumbnail>> m_CharacterThumbnails;
    std::vector<Handle<Node>> m_BtnCharacters;  ///< A thumbnail stands on each.
    Handle<Text> m_DeckCopyText;
    Handle<CUIButton> m_DeckCopyButton;
    std::vector<int64_t> m_CharacterID;
    /// The clearing team's characters as they fought, for their cards.
    std::vector<Shared<CCharacterData>> m_Characters;

private:
    void OnClickCharacter(int index);

    REFLECT(CUIDungeonClearDeckHistoryCell, m_CharacterName, m_ClearTime, m_BtnCharacters, m_DeckCopyText,
            m_DeckCopyButton, OnClickSetCharacter, OnClickCharacter)
};

/// The same, marking the characters that the player does not have.
class CUIDungeonClearDeckHistoryNonCharCell : public CUIDungeonClearDeckHistoryCell {
public:
    void UpdateContent(const WSDungeonClearDeckData& entry) override;

    std::vector<Handle<Node>> m_NotExistTag;

    REFLECT(CUIDungeonClearDeckHistoryNonCharCell, m_NotExistTag)
};

class CUIDungeonClearDeckHistoryScrollView : public CUIReuseScrollView<WSDungeonClearDeckData> {
    REFLECT(CUIDungeonClearDeckHistoryScrollView)
};

/// One team that the designers recommend, at full growth, with the buff it is built around.
class CUIDungeonRecommandDeckCell : public CUIReuseCell<Row<CDungeonClearInfoTemplet>> {
public:
    void UpdateContent(const Row<CDungeonClearInfoTemplet>& row) override;
    void Release() override;

    Handle<Image> m_BuffIcon;
    Handle<Text> m_BuffText;
    std::vector<Handle<Node>> m_RecommandCharThumbnailList;  ///< A thumbnail stands on each.
    std::vector<Handle<Node>> m_NotExistTag;
    std::vector<Handle<CUICharacterThumbnail>> m_Thumbnails;
    std::vector<int> m_RecommandCharIDs;

private:
    void OnClickCharacter(int index);

    REFLECT(CUIDungeonRecommandDeckCell, m_BuffIcon, m_BuffText, m_RecommandCharThumbnailList, m_NotExistTag,
            OnClickCharacter)
};

class CUIDungeonRecommandDeckScrollView : public CUIReuseScrollView<Row<CDungeonClearInfoTemplet>> {
    REFLECT(CUIDungeonRecommandDeckScrollView)
};

// --- The tip panel

/// For a dungeon with a clearing tip: the boss, the tip, the recommended teams and the clearing history.
class CUIDungeonClearDeckHistoryTipPopup : public Behaviour {
public:
    void Open(int listMaxCount, int dungeonID);
    void Close();
    void OnClickSubTab(int tab);
    void OnClickBossInfo();

    Handle<Node> m_BossThubnail;  ///< The boss's thumbnail stands on it.
    Handle<Text> m_BossNameText;
    Handle<Text> m_BossDescText;
    Handle<Image> m_BossClassIconImage;
    Handle<Image> m_BossElementIconImage;
    Handle<Text> m_BoassBattlePotint;
    Handle<CUIToggleGroup> m_ToggleGroup;
    Handle<Node> m_Recommand;
    Handle<Node> m_Clear;
    Handle<CUIDungeonRecommandDeckScrollView> m_DungeonRecommandDeckScrollView;
    Handle<Node> m_Content;
    Handle<CUIDungeonClearDeckHistoryScrollView> m_ClearHistoryScrollView;
    Handle<Node> m_ClearHistoryEmptyText;
    int m_ListMaxCount = 10;
    int m_DungeonID = 0;

private:
    void Refresh();
    bool SetBoss(Row<CDungeonTemplet> dungeon);

    Handle<CUICharacterThumbnail> m_Thumbnail;
    /// The tabs, gathered the first time the panel fills; their group then fills the tab that turns on.
    std::vector<Handle<CUIToggle>> m_Toggles;

    REFLECT(CUIDungeonClearDeckHistoryTipPopup, m_BossThubnail, m_BossNameText, m_BossDescText, m_BossClassIconImage,
            m_BossElementIconImage, m_BoassBattlePotint, m_ToggleGroup, m_Recommand, m_Clear,
            m_DungeonRecommandDeckScrollView, Optional(m_Content), m_ClearHistoryScrollView, m_ClearHistoryEmptyText,
            OnClickSubTab, OnClickBossInfo)
};

// --- The popups

/// How other players cleared a dungeon, fastest first.
class CUIDungeonClearDeckHistoryPopup : public PopupWindow {
public:
    void Open(int dungeonID);
    void Refresh() override;
    void OnClickBossInfo();

    int m_DungeonID = 0;
    Handle<CUIDungeonClearDeckHistoryScrollView> m_ScrollViewNormal;
    Handle<Node> m_NormalObj;
    Handle<Node> m_NormalEmptyText;
    std::vector<Handle<Text>> m_DescText;
    Handle<CUIDungeonClearDeckHistoryTipPopup> m_ClearDeckHistoryTipPopup;
    int m_ListMaxCount = 10;
    /// What the plain list shows while no history of the dungeon is stored.
    const std::vector<WSDungeonClearDeckData> m_EmptyDataList;
    Handle<CTweenGroupPlayer> m_TweenGroupPlayer;

protected:
    void OnOpen() override;

    REFLECT(CUIDungeonClearDeckHistoryPopup, m_ScrollViewNormal, m_NormalObj, m_NormalEmptyText, Optional(m_DescText),
            m_ClearDeckHistoryTipPopup, OnClickBossInfo)
};

/// Copies a clearing team into the current deck, after listing the characters of it that the player lacks.
class CUIHistoryCharacterSetting : public PopupWindow {
public:
    void Open(std::vector<int64_t> characterIDs, std::function<void()> onCopied);
    void OnClickCharacterSetting();
    void OnClickClose() { Close(); }

    std::vector<Handle<Node>> m_Characters;  ///< A thumbnail stands on each.
    Handle<Node> m_Desc1;
    std::vector<int64_t> m_CharacterID;
    std::function<void()> m_Close;

protected:
    void OnOpen() override;

private:
    std::vector<Handle<CUICharacterThumbnail>> m_Thumbnails;

    REFLECT(CUIHistoryCharacterSetting, m_Characters, m_Desc1, OnClickCharacterSetting, OnClickClose)
};
