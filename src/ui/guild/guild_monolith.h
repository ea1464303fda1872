#pragma once

#include "base/reflect.h"
#include "data/guild/guild_records.h"
#include "engine/ui/pointer.h"
#include "ui/framework/window.h"
#include "ui/lists/reuse_scroll_view.h"

#include <functional>
#include <string>
#include <vector>

class Image;
class Text;

/// The name of the scene object under a tap: a ray from the main camera on the "UI" layer alone, without a distance
/// limit. Empty when it hits nothing.
std::string GuildSceneHitName(const PointerEvent& event);

/// How a building's effect reads: members, officers and the shop level are counts; every other effect is kept in
/// tenths of a percent.
std::string GuildMonolithEffectText(GUILD_MONOLITH_EFFECT_TYPE type, int value);
/// The caption of an effect, "SYS_" and the effect's name.
std::string GuildMonolithEffectTitle(GUILD_MONOLITH_EFFECT_TYPE type);
/// The building indices that a collider's name opens: each digit 1 to 6 that it holds, in that order.
std::vector<int> GuildMonolithIndicesOf(const std::string& colliderName);

/// The six texts that compare a building's effects before and after a level, held by the upgrade and the result.
class CGuildMonolithEffectTexts {
public:
    static constexpr std::string_view EFFECT_TYPE_STRING_PREFIX = "SYS_";

protected:
    Handle<Node> m_SecondEffectObject;
    Handle<Text> m_FirstBuffTitleText;
    Handle<Text> m_FirstBuffBeforeBuffText;
    Handle<Text> m_FirstBuffAfterBuffText;
    Handle<Text> m_SecondBuffTitleText;
    Handle<Text> m_SecondBuffBeforeBuffText;
    Handle<Text> m_SecondBuffAfterBuffText;

    void ShowEffects(const CGuildMonolithTemplet& before, const CGuildMonolithTemplet& after) const;

    REFLECT(CGuildMonolithEffectTexts, m_SecondEffectObject, m_FirstBuffTitleText, m_FirstBuffBeforeBuffText,
            m_FirstBuffAfterBuffText, m_SecondBuffTitleText, m_SecondBuffBeforeBuffText, m_SecondBuffAfterBuffText)
};

/// The upgrade of one building: what the next level needs and what it gives. Only the master can raise it.
class CUIGuildMonolithUpgradePopup : public Behaviour, public CGuildMonolithEffectTexts {
public:
    using LevelUpAction = std::function<void(int oldID, int newID)>;

    void Open(Row<CGuildMonolithTemplet> current, LevelUpAction onLevelUp);
    Routine OnClickLevelUpButton();
    void OnClickCancelButton();

private:
    Handle<Text> m_NameText;
    Handle<Text> m_EnableLimitGuildLevelText;
    Handle<Text> m_DisableLimitGuildLevelText;
    Handle<Text> m_EnableCostText;
    Handle<Text> m_DisableCostText;
    Handle<Image> m_MonolithIconImage;
    Handle<Node> m_EnableLevelUpButton;
    Handle<Node> m_DisableLevelUpButton;
    bool m_bEnableLevel = false;
    bool m_bEnableCost = false;
    bool m_bSending = false;
    Row<CGuildMonolithTemplet> m_MonolithTemplet;
    LevelUpAction m_OnLevelUp;

    REFLECT(CUIGuildMonolithUpgradePopup, m_NameText, m_EnableLimitGuildLevelText, m_DisableLimitGuildLevelText,
            m_EnableCostText, m_DisableCostText, m_MonolithIconImage, m_EnableLevelUpButton, m_DisableLevelUpButton,
            OnClickLevelUpButton, OnClickCancelButton)
};

/// What an upgrade brought.
class CUIGuildMonolithLevelUpResultPopup : public Behaviour, public CGuildMonolithEffectTexts {
public:
    void SetData(int oldID, int newID);
    void OnClickClose();

private:
    Handle<Text> m_MonolithMessageText;

    REFLECT(CUIGuildMonolithLevelUpResultPopup, m_MonolithMessageText, OnClickClose)
};

class CUIGuildMonolithInfoScrollCell : public CUIReuseCell<Row<CGuildMonolithTemplet>> {
public:
    void UpdateContent(const Row<CGuildMonolithTemplet>& monolith) override;

private:
    Handle<Text> m_NameLevelText;
    Handle<Text> m_DescText;
    Handle<Node> m_BGObject;

    REFLECT(CUIGuildMonolithInfoScrollCell, m_NameLevelText, m_DescText, m_BGObject)
};

class CUIGuildMonolithInfoScrollView : public CUIReuseScrollView<Row<CGuildMonolithTemplet>> {
    REFLECT(CUIGuildMonolithInfoScrollView)
};

/// The effects of every building that stands.
class CUIGuildMonolithInfoPopup : public Behaviour {
public:
    void Open();
    void OnClickConfirm();

private:
    Handle<CUIGuildMonolithInfoScrollView> m_MonolithInfoScrollView;

    REFLECT(CUIGuildMonolithInfoPopup, m_MonolithInfoScrollView, OnClickConfirm)
};

/// The room of the guild's buildings: a label over each, a tap on one opens its upgrade.
class CUIGuildMonolith : public CUIWindow, public ClickHandler {
public:
    void Open() { OpenUI(); }
    void OnClickItem(int index);
    void OnClickInfoButton();
    void Init();

    TextHash GetWindowNameID() override;
    void MakeTopMenuMask() override;
    bool OnTopSubMenuBackStep() override;
    /// A tap that reaches the room itself rather than one of its buttons picks the building under it.
    void OnPointerClick(const PointerEvent& event) override;

protected:
    void OnOpen() override;

private:
    Routine ShowEffect(int index, int oldID, int newID);
    bool IsAnyPopupShown() const;

    std::vector<Handle<Text>> m_HudTexts;
    Handle<CUIGuildMonolithInfoPopup> m_MonolithInfoPopup;
    Handle<CUIGuildMonolithUpgradePopup> m_MonolithUpgradePopup;
    Handle<CUIGuildMonolithLevelUpResultPopup> m_dMonolithLevelUpResultPopup;
    std::vector<Row<CGuildMonolithTemplet>> m_GuildBuildingTemplets;

    REFLECT(CUIGuildMonolith, m_HudTexts, m_MonolithInfoPopup, m_MonolithUpgradePopup, m_dMonolithLevelUpResultPopup,
            OnClickInfoButton)
};
