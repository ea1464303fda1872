#pragma once

#include "data/enums/dungeon_enums.h"
#include "features/progression/dungeons/monster_slot_data.h"
#include "ui/lists/reuse_scroll_view.h"

struct CCharacterTemplet;
struct CDungeonTemplet;
class CSkill;
class CUIButton;
class CUICharacterInfoPopup;
class CUICharacterThumbnail;
class CUICharacterThumbnailSlot;
class CUIGridLayoutGroup;
class CUISkillToolTip;
class Image;
class Text;

/// An enemy of the pre-battle window: a pooled monster portrait, and an info button.
class CUIMonsterScrollViewCell : public CUIReuseCell<Shared<CUIMonsterSlotData>> {
public:
    void Initialize() override;
    void UpdateContent(const Shared<CUIMonsterSlotData>& data) override;
    void Release() override;
    void OnClickInfo();
    void SetThumbnailScale(float scale) { m_ThumbnailParent->SetLocalScale(Vec3(scale)); }

private:
    /// An area boss of an event or chase dungeon stands with that dungeon's own health, not its record's.
    static void OverrideBossHPInDungeon(const CDungeonTemplet& dungeon, CUICharacterInfoPopup& popup, int characterID);
    static std::optional<int> EventBossHP(DUNGEON_MODE mode);
    static void ShowGuildRaidBossHP(const CDungeonTemplet& dungeon, CUICharacterInfoPopup& popup,
                                    const Row<CCharacterTemplet>& record);
    Handle<Node> m_ThumbnailParent;
    Handle<CUIButton> m_InfoButton;
    Handle<CUICharacterThumbnail> m_Thumbnail;
    int m_nId = 0;
    int m_nLevel = 0;
    int m_nDungeonId = 0;
    CHARACTER_TYPE m_eMonsterType{};
    bool m_bLevelQuetionMark = false;

    REFLECT(CUIMonsterScrollViewCell, m_ThumbnailParent, Optional(m_InfoButton))
};

/// The enemies of a dungeon. A lone boss stands large in the middle; otherwise they line up smaller from the left.
class CUIMonsterScrollView : public CUIReuseScrollView<Shared<CUIMonsterSlotData>> {
public:
    using CUIReuseScrollView::SetData;
    void SetData(Entries entries, bool fillEmpty = false, bool reset = true) override;

private:
    Handle<CUIGridLayoutGroup> LayoutGroup;

    REFLECT(CUIMonsterScrollView, LayoutGroup)
};

/// An enemy drawn in a character thumbnail slot; its info button does what the slot's data asks.
class CUIMonsterScrollViewV2Cell : public CUIReuseCell<Shared<CUIMonsterSlotData>> {
public:
    void UpdateContent(const Shared<CUIMonsterSlotData>& data) override;
    void Release() override;

private:
    Handle<CUICharacterThumbnailSlot> m_ThumbnailSlot;
    Handle<CUIButton> m_InfoButton;

    REFLECT(CUIMonsterScrollViewV2Cell, m_ThumbnailSlot, m_InfoButton)
};

class CUIMonsterScrollViewV2 : public CUIReuseScrollView<Shared<CUIMonsterSlotData>> {
    REFLECT(CUIMonsterScrollViewV2)
};

/// One skill of a character: its icon, name, level and what it costs and gives.
class CUISkillInfoScrollCell : public CUIReuseCell<Shared<CSkill>> {
public:
    void UpdateContent(const Shared<CSkill>& skill) override;
    /// The action points it gives, its cooldown, its break damage and, for a monster, how long it waits at first.
    static std::string InfoText(const CSkill& skill);

    const Shared<CSkill>& SkillData() const { return m_SkillData; }

    /// Held down, the skill's explanation opens beside its icon; let go, it closes. Without a tooltip nothing opens.
    void OnClickSkillButton();
    void OnReleaseSkillButton();

    /// Where the tooltip goes in the canvas: beside the icon on the side nearer the middle, 20 apart, and level with
    /// it (a burst skill's at the middle's height).
    static Vec2 TooltipBesideIcon(Vec2 icon, Vec2 iconSize, Vec2 tipSize, bool burst);
    /// How far a tooltip of that half height at that height moves to stay 20 inside a canvas of the reference height.
    static float TooltipShiftInside(float y, float half, float referenceHeight);

private:
    Handle<Image> m_SkillImage;
    Handle<Text> m_NameText;
    Handle<Text> m_LevelText;
    Handle<Text> m_InfoText;
    Handle<Node> m_BurstIcon;
    Handle<CUISkillToolTip> m_SkillToolTip;
    Shared<CSkill> m_SkillData;

    REFLECT(CUISkillInfoScrollCell, m_SkillImage, m_NameText, m_LevelText, Optional(m_InfoText), Optional(m_BurstIcon),
            Optional(m_SkillToolTip), OnClickSkillButton, OnReleaseSkillButton)
};

class CUISkillInfoScrollView : public CUIReuseScrollView<Shared<CSkill>> {
    REFLECT(CUISkillInfoScrollView)
};

/// A kind of buff that a monster shrugs off.
class CUICharacterImmuneInfoScrollCell : public CUIReuseCell<int> {
public:
    void UpdateContent(const int& buffToolTipID) override;

private:
    Handle<Image> m_IconImage;
    Handle<Text> m_NameText;

    REFLECT(CUICharacterImmuneInfoScrollCell, m_IconImage, m_NameText)
};

class CUICharacterImmuneInfoScrollView : public CUIReuseScrollView<int> {
    REFLECT(CUICharacterImmuneInfoScrollView)
};

/// A character of that record id at its greatest growth, to choose from.
class CUIDemiCharacterThumbnailCell : public CUIReuseCell<int>, public IReuseCellSelect {
public:
    void UpdateContent(const int& templetID) override;
    void UpdateSelection() override;

private:
    Handle<CUICharacterThumbnail> m_CharacterThumbnail;

    REFLECT(CUIDemiCharacterThumbnailCell, m_CharacterThumbnail)
};
