#pragma once

#include "base/geometry.h"
#include "battle/rules/team_type.h"
#include "data/characters/character_type_enums.h"
#include "engine/scene/routine.h"
#include "engine/tween/tween.h"
#include "ui/battle/hud_drop_item.h"
#include "ui/framework/window.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class CBattleMissionLogInfo;
class CCharacterBattle;
class CHudAP;
class CHudBossEntry;
class CHudBossGauge;
class CHudChainFinish;
class CHudCP;
class CHudCutIn;
class CHudFinish;
class CHudLetterbox;
class CHudMessage;
class CHudPveDungeon;
class CHudPvpEntry;
class CHudPvpGauge;
class CHudPvpRealtimeGauge;
class CHudSkillChainSetup;
class CHudStage;
class CHudStatusBoard;
class CHudTargetFollower;
class CHudText;
class CHudTotalDamage;
class CUIDungeonMissionInfo;
class CUIHUDDeckChangeItem;
class CUIHUDInfiltrateBuffInfoItem;
class CUIHudSkillSkipPopup;
class CUIBuffToolTip;
class CUISkillToolTip;
class CUIText;
class CUIToggle;
class Image;

/// The battle's heads-up display, over every battle of every mode. The scene loads it, opens it and keeps it as its
/// `Hud`; the battle drives its panels through it. The skill deck, the option panel and the turn-order bar are reached
/// through their own `Instance`.
class CUIHud : public CUIWindow {
public:
    /// How far the bars slide out of sight.
    float TOP_PANEL_HIDE_VALUE = 250;
    float BOTTOM_PANEL_HIDE_VALUE = -300;
    static constexpr float DURATION_SLIDE = 0.2f;
    /// The character record whose skill the infiltrate satellite fires.
    static constexpr int SatelliteCharacterID = 2100089;

    /// Sets every panel up for the current battle. The current boss gauge stays chosen.
    void Init();
    /// Slides the bars in or out. While the scene is in its entry, nothing shows.
    void SetVisible(bool _OnOff);

    // Floating texts and drops

    void PlayHudTextDamage(int _nValue, bool _IsHeal, bool _IsCritical, Handle<Node> _TargetTransform,
                           bool _IsBreak = false);
    void PlayHUDTextBuff(const CCharacterBattle* _Character, bool _IsDebuff, bool _IsEquip,
                         const std::string& _strText);
    /// A "+CP" text at the chain-point gauge, which stacks it.
    Handle<CHudText> PlayHUDTextCP(int _nCP, std::function<void()> _OnEnd);
    void DropItem(DROP_ITEM_TYPE _eDropItemType, Vec3 _DropPosition);

    // Heads over the units

    /// What a unit does when it loads its head display.
    Handle<class CHeadUI> LoadHeadUI(CCharacterBattle* _Character);
    /// The second member of each team is drawn behind the others, the third in front.
    void SortHeadUI();
    Handle<RectTransform> HeadPanel() const { return m_HeadPanelTransform; }

    // Positions

    /// A world point as an anchored position on the interface, from its centre; usable without the window.
    static Vec2 ConvertWorldToScreenPosition(Vec3 _WorldPosition);
    /// The world point at `_fDistance` from the main camera that lies under an element of the interface.
    static Vec3 ConvertScreenToWorldPosition(Handle<RectTransform> _RectTransform, float _fDistance);

    // Boss gauges

    /// A named monster takes the named gauge, the other bosses the boss gauge; other types change nothing.
    Handle<CHudBossGauge> GetBossGauge(CHARACTER_TYPE _eType);
    /// The current gauge, else the boss gauge.
    Handle<CHudBossGauge> GetBossGauge() const;

    // Markers and tooltips

    void ShowBuffTooltip(int _nBuffTooltipId, Handle<RectTransform> _rect, Vec3 LocalPos);
    void CloseBuffTooltip();
    void CreateAutoTargetEffect(const CCharacterBattle* _TargetCharacter);
    void RemoveAutoTargetEffect();

    // Battles against players

    void PvpShow();
    void UpdatePvpTeampHp(TEAM_TYPE _eType, float _fHpRate);
    void UpdatePenaltySkill();
    void PvpRealtimeShow();
    void UpdatePvpRealtimeTeampHp(TEAM_TYPE _eType, float _fHpRate);
    void UpdateFieldSkill();

    // Irregular modes

    void UpdateInfiltrateSatelliteUI();
    void OnClickInfiltrateSatelite();
    void OnClickInfiltrateStateliteLongPress();
    void OnClickInfiltrateStatelitePointerUp();
    void OnClickGuildRaidGeis();
    void ShowChaseTimeOverKick();

    // Missions of the battle

    void MissionObjInitialize();
    void SetVisibleMissionObj(bool _bEnable);
    void SetVisibleBattleMissionInfo(bool _bEnable);
    /// Holds the battle while the missions are announced, then goes on from a clean turn.
    void StartMissionCheck();
    void SetSuccessMission(const std::vector<uint8_t>& _MissionClears, const std::vector<int>& _MissionCountList,
                           const std::vector<std::pair<int, int>>& _NewClearList);
    void UpdateBattleMissionCount(int _nIndex, const CBattleMissionLogInfo& _missionInfo);

    bool OnTopSubMenuBackStep() override;

    // The panels

    Handle<CHudStage> m_HudStage;
    Handle<CHudBossGauge> m_HudBossGauge;
    Handle<CHudBossGauge> m_HudNamedGauge;
    Handle<CHudPvpGauge> m_HudPvpGauge;
    Handle<CHudPvpRealtimeGauge> m_HudPvpRealtimeGauge;
    Handle<CHudMessage> m_HudMessage;
    Handle<CHudPveDungeon> m_HudPveDungeon;
    Handle<CHudCP> m_HudCP;
    Handle<CHudAP> m_HudAP;
    Handle<CHudTotalDamage> m_HudTotalDamage;
    Handle<CHudSkillChainSetup> m_HudSkillChainSetup;
    Handle<CHudLetterbox> m_HudLetterbox;
    Handle<CHudBossEntry> m_HudBossEntry;
    Handle<CHudPvpEntry> m_HudPvpEntry;
    Handle<CHudChainFinish> m_HudChainFinish;
    Handle<CHudFinish> m_HudFinish;
    Handle<CHudCutIn> m_HudCutIn;
    Handle<CHudTargetFollower> m_HudAutoTarget;
    Handle<CHudStatusBoard> m_HudStatusBoard;
    /// Switched by the chain's presentation.
    Handle<Node> m_ChainEffectObject;
    Handle<Node> m_GuildRaidGeisInfoButton;
    Handle<CUIHUDDeckChangeItem> m_DeckChangeItem;
    Handle<CUIHudSkillSkipPopup> m_SkillSkipPopup;
    Handle<CUIHUDInfiltrateBuffInfoItem> m_InfiltrateBuffInfoItem;
    Handle<CUIDungeonMissionInfo> m_DungeonMissionInfo;
    Handle<CUIBuffToolTip> m_BuffToolTip;
    Handle<CUISkillToolTip> m_InfiltrateSatelliteSkillToolTip;

protected:
    void OnOpen() override { Init(); }
    void Release() override;
    void OnDisable() override;
    void OnAppPause(bool paused) override;

private:
    Routine CoMissionCheck();
    Routine CoDropArrival(DROP_ITEM_TYPE type);
    void SwitchDropEffects(bool gold, bool exp);
    Handle<CHudText> PopText(const std::string& pool, Handle<Node> target, Handle<RectTransform> parent,
                             const std::string& text, std::function<void()> onEnd = {});

    Handle<RectTransform> m_TopPanelTransform;
    Handle<RectTransform> m_BottomPanelTransform;
    Handle<RectTransform> m_HeadPanelTransform;
    Handle<RectTransform> m_DropItemGoldTargetTransform;
    Handle<Node> m_DropItemGoldEffect;
    Handle<RectTransform> m_DropItemExpTargetTransform;
    Handle<Node> m_DropItemExpEffect;
    Handle<Node> m_InfiltrateSatelliteButtonObject;
    Handle<Image> m_InfiltrateSatelliteActiveIcon;
    Handle<CUIText> m_InfiltrateSatelliteCountText;
    Handle<CUIText> m_InfiltrateSatelliteCoolTimeText;
    Handle<Node> m_DungeonMissionObj;
    Handle<CUIToggle> m_DungeonMissionToggle;
    Handle<Node> m_DungeonMissionEntryObj;
    Handle<CHudBossGauge> m_HudCurrBossGauge;
    bool m_bDungeonMission = false;
    Tween m_SatelliteTween;
    Tween m_TopSlide, m_BottomSlide;

    REFLECT(CUIHud, m_TopPanelTransform, m_BottomPanelTransform, m_HeadPanelTransform, m_DropItemGoldTargetTransform,
            m_DropItemGoldEffect, m_DropItemExpTargetTransform, m_DropItemExpEffect, m_HudStage, m_HudBossGauge,
            m_HudNamedGauge, m_HudPvpGauge, m_HudPvpRealtimeGauge, m_HudMessage, m_HudPveDungeon, m_HudCP, m_HudAP,
            m_HudTotalDamage, m_HudSkillChainSetup, m_HudLetterbox, m_HudBossEntry, m_HudPvpEntry, m_HudChainFinish,
            m_HudFinish, m_HudCutIn, m_HudAutoTarget, m_HudStatusBoard, m_ChainEffectObject, m_GuildRaidGeisInfoButton,
            m_DeckChangeItem, m_SkillSkipPopup, m_InfiltrateBuffInfoItem, m_InfiltrateSatelliteButtonObject,
            m_InfiltrateSatelliteActiveIcon, m_InfiltrateSatelliteCountText, m_InfiltrateSatelliteCoolTimeText,
            m_DungeonMissionObj, m_DungeonMissionToggle, m_DungeonMissionInfo, m_DungeonMissionEntryObj, m_BuffToolTip,
            m_InfiltrateSatelliteSkillToolTip, OnClickInfiltrateSatelite, OnClickInfiltrateStateliteLongPress,
            OnClickInfiltrateStatelitePointerUp, OnClickGuildRaidGeis, SetVisibleBattleMissionInfo)
};
