#pragma once

#include "data/dungeons/challenge_records.h"
#include "data/table.h"
#include "net/wire/singularity_records.h"
#include "player/contents/singularity.h"
#include "player/user/report_messages.h"
#include "ui/framework/window.h"
#include "ui/lists/reuse_scroll_view.h"

#include <optional>
#include <vector>

class CCharacterData;
class CUIButton;
class CUICharacterThumbnail;
class CUIItemThumbnailSlot;
class CUIToggleGroup;
class CUIUserFrameItem;
class LayoutGroup;
class Text;

/// One ranked player.
class CUISingularityRankingScrollCell : public CUIReuseCell<Shared<CSingularityRankingData>> {
public:
    void UpdateContent(const Shared<CSingularityRankingData>& row) override;
    void Release() override;
    /// The ranker window's copy button: shown, and pressable when the player owns one of the characters.
    void UpdateSetDeckButton(bool interactable);

private:
    Handle<Text> m_RankingText;
    Handle<CUIUserFrameItem> m_UserFrameItem;
    Handle<Text> m_LevelNameText;
    Handle<Text> m_DamageText;
    Handle<Node> m_ShowDeckButton;
    Handle<CUIButton> m_SetDeckButton;

    REFLECT(CUISingularityRankingScrollCell, m_RankingText, Optional(m_UserFrameItem), m_LevelNameText, m_DamageText,
            Optional(m_ShowDeckButton), Optional(m_SetDeckButton))
};

class CUISingularityRankingScrollView : public CUIReuseScrollView<Shared<CSingularityRankingData>> {
    REFLECT(CUISingularityRankingScrollView)
};

/// One reward band of the season.
class CUISingularityRankingRewardScrollCell : public CUIReuseCell<Row<CSingularityRankingTemplet>> {
public:
    void UpdateContent(const Row<CSingularityRankingTemplet>& band) override;
    void Release() override;

private:
    /// The widest rank that a band's text is written for.
    static constexpr int MAX_RANKING = 999999;

    Handle<Text> m_RankingText;
    std::vector<Handle<CUIItemThumbnailSlot>> m_ItemThumbnailSlots;

    REFLECT(CUISingularityRankingRewardScrollCell, m_RankingText, m_ItemThumbnailSlots)
};

class CUISingularityRankingRewardScrollView : public CUIReuseScrollView<Row<CSingularityRankingTemplet>> {
    REFLECT(CUISingularityRankingRewardScrollView)
};

/// The server ranking of the season, with the player's own row pinned below it, and the season's reward bands.
class CUISingularityRanking : public CUIWindow {
public:
    enum class TabType { NormalRanking = 0, NormalReward = 1 };

    void Open() { OpenUI(); }
    void InitUI();
    void OnClickToggle(int index);
    void OnClickClose() { Close(); }
    void Release() override;

    TabType m_eCurrentTabType = TabType::NormalRanking;

protected:
    void OnAwake() override;
    void OnOpen() override;
    void OnClose() override;

private:
    void ShowDeck(const Shared<CSingularityRankingData>& row);

    Handle<CUIToggleGroup> m_ToggleGroup;
    Handle<CUISingularityRankingScrollView> m_RankingScrollView;
    Handle<LayoutGroup> m_RankingScrollLayoutGroup;
    Handle<CUISingularityRankingScrollCell> m_MyRankingScrollCell;
    Handle<CUISingularityRankingRewardScrollView> m_RewardScrollView;
    /// Worded by the template.
    Handle<Text> m_TitleText;
    RowList<CSingularityRankingTemplet> m_NormalRankingTempletList;
    int m_SingularityID = 0;

    REFLECT(CUISingularityRanking, m_ToggleGroup, m_RankingScrollView, m_MyRankingScrollCell, m_RewardScrollView,
            Optional(m_TitleText), OnClickToggle, OnClickClose)
};

/// The team with which a ranked player reached the ranking, beside the same characters as the player owns them.
class CUISingularityRankerInfo : public CUIWindow {
public:
    void Open(std::optional<WSSingularityRecordData> record, Shared<CSingularityRankingData> row);
    void OnClickCharacterSetting();
    void OnClickReport();
    /// The ranker's button: the character's card as the ranker fought with it.
    void OnClickRankerCharacter(int index);
    /// The ranker's portrait: the same card, marked as the character at full power.
    void OnClickRankerThumbnail(int index);
    void OnClickMyCharacter(int index);

    const std::vector<int>& ShownCharacterIDs() const { return m_CharacterID; }

protected:
    void OnOpen() override;

private:
    void FillDeckCopyUI();
    void SetRankerCharacterData(size_t index, const WSDungeonClearDeckCharAndItemData* entry,
                                const WSSingularityRecordData* record);
    void UpdateContentMyDeck();

    Handle<Node> m_ReportArea;
    std::vector<Handle<CUICharacterThumbnail>> m_RankerCharacterThumbnails;
    std::vector<Handle<CUICharacterThumbnail>> m_MyCharacterThumbnails;
    std::vector<Handle<CUIButton>> m_BtnRankerCharacters;
    std::vector<Handle<CUIButton>> m_BtnMyCharacters;
    std::vector<Handle<Node>> m_UnownedCharacterObjects;
    Handle<CUISingularityRankingScrollCell> m_RankingScrollCell;
    Shared<CSingularityRankingData> m_CSingularityRankingData;
    std::optional<CWebREQ_ReportRankingUser> m_RankingReport;
    std::optional<WSSingularityRecordData> m_DeckData;
    std::vector<int> m_CharacterID;
    std::vector<Shared<CCharacterData>> m_RankerModels;
    std::vector<Shared<CCharacterData>> m_MyModels;

    REFLECT(CUISingularityRankerInfo, Optional(m_ReportArea), m_RankerCharacterThumbnails, m_MyCharacterThumbnails,
            m_BtnRankerCharacters, m_BtnMyCharacters, m_UnownedCharacterObjects, m_RankingScrollCell,
            OnClickCharacterSetting, OnClickReport, OnClickRankerThumbnail)
};
