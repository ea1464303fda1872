#pragma once

#include "base/reflect.h"
#include "data/guild/guild_records.h"
#include "data/table.h"
#include "engine/scene/routine.h"
#include "ui/framework/window.h"
#include "ui/lists/reuse_scroll_view.h"

#include <functional>
#include <vector>

class CUIButton;
class CUICharacterThumbnail;
class CUIGeisThumbnail;
class CUIGuildRaidSelectGeisInfoScrollView;
class Text;

REFLECT_ENUM(UI_GEIS_POPUP_TYPE, int, Setting = 0, BossLevelInfo = 1, BossLevelInfoAndOwnedList = 2, OwnedList = 3)

namespace GuildRaidRules {
/// Takes the geis out of the selection when it is there, else puts it first. A second boss change is refused, and
/// the selection is then left as it was.
bool ToggleGeis(RowList<CGuildRaidGeisTemplet>& selection, const Row<CGuildRaidGeisTemplet>& geis);
/// How many grades of a sub boss have fallen: the grade it stands at once it has no health left, else the one before.
int KilledGrades(int grade, int remainHP);
/// The point change of the chosen geis, in per cent.
float GeisPointSum(const RowList<CGuildRaidGeisTemplet>& selection);
}  // namespace GuildRaidRules

/// One grade of the geis table: what each sub boss's grade gives, and whether the guild owns it.
struct CGuildRaidGeisScrollData {
    int m_nGrade = 0;
    /// The grade of each sub boss has fallen, and its geis are the guild's.
    bool m_bOpenLevel1 = false;
    bool m_bOpenLevel2 = false;
    RowList<CGuildRaidGeisTemplet> m_Boss1Templets;
    RowList<CGuildRaidGeisTemplet> m_Boss2Templets;
    std::function<void(CUIGeisThumbnail&)> m_OnClickGeis;
    std::function<void(CUIGeisThumbnail&)> m_OnLongClickGeis;
    const RowList<CGuildRaidGeisTemplet>* m_TempSelectGiesIDList = nullptr;
};

class CUIGuildRaidGeisSelectScrollCell : public CUIReuseCell<CGuildRaidGeisScrollData> {
public:
    void Initialize() override { m_Root = GetNode(); }
    void UpdateContent(const CGuildRaidGeisScrollData& row) override;

private:
    Handle<Node> m_Root;
    Handle<Text> m_LevelText;
    std::vector<Handle<CUIGeisThumbnail>> m_Boos1SlotItems;
    std::vector<Handle<CUIGeisThumbnail>> m_Boos2SlotItems;
    CGuildRaidGeisScrollData m_Data;

    REFLECT(CUIGuildRaidGeisSelectScrollCell, m_LevelText, m_Boos1SlotItems, m_Boos2SlotItems)
};

class CUIGuildRaidGeisSelectScrollView : public CUIReuseScrollView<CGuildRaidGeisScrollData> {
    REFLECT(CUIGuildRaidGeisSelectScrollView)
};

/// Bare parts with no behaviour of their own: the chosen geis are drawn by the info cells of the raid window.
class CUIGuildRaidSelectedGeisInfoScrollCell : public Behaviour {
    REFLECT(CUIGuildRaidSelectedGeisInfoScrollCell)
};

class CUIGuildRaidSelectedGeisInfoScrollView : public Behaviour {
    REFLECT(CUIGuildRaidSelectedGeisInfoScrollView)
};

/// The geis chosen for a team, each with what it does and what it does to the points.
class CUIGuildRaidSelectGeisInfoPopup : public PopupWindow {
public:
    void Open(RowList<CGuildRaidGeisTemplet> geis);
    /// The same from ids; an id that names no geis is left out.
    void Open(const std::vector<int>& geisIDs);
    void OnClickClose() { Close(); }

protected:
    void OnOpen() override;

private:
    Handle<CUIGuildRaidSelectGeisInfoScrollView> m_ScrollView;
    RowList<CGuildRaidGeisTemplet> m_Datas;

    REFLECT(CUIGuildRaidSelectGeisInfoPopup, m_ScrollView, OnClickClose)
};

/// The geis of the raid: the table of what each sub boss grade gives, and the geis chosen for the current team, which
/// the setting form edits and saves.
class CUIGuildRaidGeisSelectPopup : public PopupWindow {
public:
    void Open(UI_GEIS_POPUP_TYPE popupType);
    void OnClickCancelButton() { Close(); }
    void OnClickSaveButton() { Run(CoSave()); }
    void OnClickPointInfoButton();
    void OnClickGiesSlotCB(CUIGeisThumbnail& slot);
    void OnLongClickGiesSlotCB(CUIGeisThumbnail& slot);
    /// A chosen geis pressed in the list of the chosen: taken out again, while choosing.
    void OnClickCurrentSelectGeis(const Row<CGuildRaidGeisTemplet>& geis);

    const RowList<CGuildRaidGeisTemplet>& Selection() const { return m_TempSelectGeisTempletList; }

protected:
    void OnOpen() override;

private:
    void FillTable();
    void Redraw();
    void SetPointText();
    Routine CoSave();

    Handle<Node> m_GeisSettingObj;
    Handle<CUICharacterThumbnail> m_SubBoss1Thumbnail;
    Handle<CUICharacterThumbnail> m_SubBoss2Thumbnail;
    Handle<CUIGuildRaidGeisSelectScrollView> m_ScrollView;
    Handle<Node> m_AcquireGeisObj;
    Handle<Text> m_PointText;
    Handle<Text> m_TitleText;
    Handle<CUIGuildRaidSelectGeisInfoScrollView> m_SelectedScrollView;
    Handle<CUIButton> m_SaveButton;
    Handle<CUIButton> m_CancelButton;
    Handle<CUIButton> m_ConfirmButton;
    RowList<CGuildRaidGeisTemplet> m_TempSelectGeisTempletList;
    UI_GEIS_POPUP_TYPE m_CurrentPopupType = UI_GEIS_POPUP_TYPE::Setting;

    REFLECT(CUIGuildRaidGeisSelectPopup, m_GeisSettingObj, m_SubBoss1Thumbnail, m_SubBoss2Thumbnail, m_ScrollView,
            m_AcquireGeisObj, m_PointText, m_TitleText, m_SelectedScrollView, m_SaveButton, m_CancelButton,
            m_ConfirmButton, OnClickCancelButton, OnClickSaveButton, OnClickPointInfoButton)
};

/// A geis as a slot to choose: locked, or open with its thumbnail. No screen places it yet.
class CUIGuildRaidGeisSelectSlotItem : public Behaviour {
public:
    using GeisAction = std::function<void(const Row<CGuildRaidGeisTemplet>&)>;

    void SetData(Row<CGuildRaidGeisTemplet> geis, bool bLock, bool bSelect, GeisAction onClick);
    void OnClickItem();

private:
    Handle<Node> m_LockObject;
    Handle<Node> m_OpenObject;
    Handle<CUIGeisThumbnail> m_GeisThumbnail;
    Handle<Text> m_ValueText;
    Row<CGuildRaidGeisTemplet> m_Templet;
    bool m_bLock = false;
    GeisAction m_OnClickItem;

    REFLECT(CUIGuildRaidGeisSelectSlotItem, m_LockObject, m_OpenObject, m_GeisThumbnail, m_ValueText, OnClickItem)
};
