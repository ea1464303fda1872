/*
 * Declares the guide record, the reusable cell and list that present it, and the defeat panel
 * itself. The list's owner supplies one action, which the view hands on to its cells, so a cell
 * knows nothing of where a click leads. OnClickCharSlot of the panel has the matching signature
 * and turns a topic and character id into a screen.
 */
#pragma once

#include "data/dungeons/dungeon_records.h"
#include "data/table.h"
#include "engine/scene/behaviour.h"
#include "ui/lists/reuse_scroll_view.h"
#include "ui/thumbnails/common_sprites.h"

#include <functional>
#include <vector>

class CanvasGroup;
class CCharacterData;
class CUIButton;
class CUICharacterThumbnail;
class Image;
class Text;
struct CDungeonTemplet;

/// One topic of the defeat guide and the player's characters that it recommends, by template id.
struct CResultDefeatData {
    // Kept as an int and cast to DEFEAT_GUIDE_TYPE where it is used.
    int m_eType = 0;  ///< A topic from `CHAR_LVUP` to `ITEM_OOPARTS`.
    // The order matters: position i belongs to thumbnail slot i. Entries beyond the number of
    // slots are not shown.
    std::vector<int> m_CharList;
};

class CUIResultDefeatGuideScrollCell : public CUIReuseCell<Shared<CResultDefeatData>> {
public:
    // Side lengths of the square topic icon, applied by SetTitleAndIcon.
    static constexpr int ICON_COMMONSIZE = 32;
    static constexpr int ICON_TRANSCENDENTSIZE = 24;

    void UpdateContent(const Shared<CResultDefeatData>& record) override;
    // Reads m_CurrentData, so it does nothing until UpdateContent has stored a record.
    void SetTitleAndIcon();
    void SetCharData(int place, const Shared<CCharacterData>& character);
    void OnClickMove(int place);

    // Installed by the view in InitializeCell; while it is empty, clicks are ignored.
    std::function<void(int topic, int characterID)> OnClickMoveAction;

private:
    Handle<Text> m_DefeatGuideTitle;
    Handle<Image> m_DefeatGuideTypeSprite;
    std::vector<Handle<Node>> m_ThumbnailParents;
    // Runs parallel to m_ThumbnailParents. It is filled on demand, and an entry may stay empty if
    // no thumbnail could be obtained.
    std::vector<Handle<CUICharacterThumbnail>> m_CharThumbnails;
    Shared<CResultDefeatData> m_CurrentData;

    REFLECT(CUIResultDefeatGuideScrollCell, m_DefeatGuideTitle, m_DefeatGuideTypeSprite, m_ThumbnailParents,
            OnClickMove)
};

class CUIResultDefeatGuideScrollView : public CUIReuseScrollView<Shared<CResultDefeatData>> {
public:
    // Replaces the action for cells that already exist too, because they read it through the view
    // on each click.
    void SetAction(std::function<void(int topic, int characterID)> action) { OnClickCharSlot = std::move(action); }

    std::function<void(int topic, int characterID)> OnClickCharSlot;

protected:
    void InitializeCell(Handle<CUIReuseCell<Shared<CResultDefeatData>>> cell) override;

    REFLECT(CUIResultDefeatGuideScrollView)
};

/// What a lost battle shows: ways to grow stronger, the boss that won, and the teams that cleared the dungeon.
class CUIResultDefeatInfo : public Behaviour {
public:
    // The page that the help button passes to the help popup.
    static constexpr int BATTLE_GUIDE_NUMBER = 102;

    void SetData(Row<CDungeonTemplet> dungeon);
    void Close();
    void OnInitialize() { m_isInit = true; }
    // Static, since it depends only on the content locks and not on the panel's state.
    static bool CheckShowGuide(DEFEAT_GUIDE_TYPE type);

    void OnClickMoveCharacterGrowth();
    void OnClickMoveInventory();
    void OnClickMoveRecruit();
    void OnClickGuideQuestButton();
    void OnClickHelpButton();
    void OnClickBossInfo();
    void OnClickDungeonClearHistory();
    void OnClickCharSlot(int topic, int characterID);

    Handle<CanvasGroup> m_CanvasGroup;

private:
    void NormalDefeatInfo();
    void MonadDefeatInfo();
    Routine ReqDungeonClearDeckInfo();

    // SetData shows exactly one of m_RemainDefeat, m_NormalDefeat and m_MonadDefeat.
    Handle<Node> m_RemainDefeat;
    Handle<CUIButton> m_FailExitButton;
    Handle<Node> m_NormalDefeat;
    Handle<CUICharacterThumbnail> m_BossThumbnail;
    Handle<Node> m_DungeonCleatHistoryBtn;
    Handle<Node> m_MonadDefeat;
    Handle<Node> m_MonadBossRoot;
    Handle<Text> m_MonadText;
    Handle<CUICharacterThumbnail> m_MonadBossThumbnail;
    Handle<Node> m_CharacterGrowhObj;
    Handle<Node> m_EquipObj;
    Handle<Node> m_RecruitObj;
    Handle<Node> m_GuideQuestObj;
    // The Time::RealNow value of the last clear history request, or zero when none restricts the
    // next one.
    double m_ClearDeckReqTime = 0;
    // The least time between two requests, in the units of Time::RealNow.
    double m_ClearDeckReqLimitTime = 3;
    bool m_isInit = false;
    // May be empty. It stays set after Close, until the next SetData.
    Row<CDungeonTemplet> m_DungeonTemplet;

    REFLECT(CUIResultDefeatInfo, m_CanvasGroup, m_RemainDefeat, Optional(m_FailExitButton), m_NormalDefeat,
            m_BossThumbnail, m_DungeonCleatHistoryBtn, m_MonadDefeat, m_MonadBossRoot, m_MonadText,
            m_MonadBossThumbnail, m_CharacterGrowhObj, m_EquipObj, m_RecruitObj, m_GuideQuestObj,
            OnClickMoveCharacterGrowth, OnClickMoveInventory, OnClickMoveRecruit, OnClickGuideQuestButton,
            OnClickHelpButton, OnClickBossInfo, OnClickDungeonClearHistory)
};
