#pragma once

#include "base/geometry.h"
#include "data/modes/exploration_records.h"
#include "data/table.h"
#include "ui/framework/window.h"
#include "ui/framework/window_result.h"

#include <optional>

class CUICharacterThumbnailSlot;
class Image;
class Slider;
class Text;
class CUIRuinIslandExplorationGradePopup;

/// Pooled lines under a parent, cloned from a template line: lines beyond the list stay hidden.
void FillToolTipLines(Handle<Text> title, const std::optional<std::string>& titleText, Handle<Node> parent,
                      Handle<Text> prefab, std::vector<Handle<Text>>& pool,
                      const std::vector<std::optional<std::string>>& lines);

/// A title and any number of lines, inside a window.
class CUIToolTipTexts : public Behaviour {
public:
    void Open(const std::optional<std::string>& title, const std::vector<std::optional<std::string>>& lines);
    void Close() { GetNode()->SetActive(false); }

private:
    Handle<Node> m_TextParentObj;
    Handle<Text> m_TitleText;
    Handle<Text> m_PrefabText;
    std::vector<Handle<Text>> m_TextPools;

    REFLECT(CUIToolTipTexts, m_TextParentObj, Optional(m_TitleText), m_PrefabText, Close)
};

struct CUIToolTipTextsData {
    std::optional<std::string> m_TitleText;
    std::vector<std::optional<std::string>> m_InfoStrs;
    Vec2 m_UIPos{0};
    Vec2 m_UIOffset{0};
};

class CUIToolTipTextsDataBuilder {
public:
    using Self = CUIToolTipTextsDataBuilder;
    Self& SetTitleText(std::optional<std::string> title) { return Set(m_Data.m_TitleText, std::move(title)); }
    Self& SetInfoStrs(std::vector<std::optional<std::string>> lines) {
        return Set(m_Data.m_InfoStrs, std::move(lines));
    }
    Self& SetUIPos(float x, float y) { return Set(m_Data.m_UIPos, Vec2(x, y)); }
    Self& SetUIOffset(float x, float y) { return Set(m_Data.m_UIOffset, Vec2(x, y)); }
    CUIToolTipTextsData Build() const { return m_Data; }

private:
    template <class T>
    Self& Set(T& field, T value) {
        field = std::move(value);
        return *this;
    }
    CUIToolTipTextsData m_Data;
};

/// The same text card as a popup, hanging down and to the right of a point, always wholly on screen.
class CUIToolTipTextsPopup : public PopupWindow {
public:
    void Open(const CUIToolTipTextsData& data);
    /// Where the card's top-left corner goes for a point of the root, `half` being half the root's size.
    static Vec2 ClampedCorner(Vec2 point, Vec2 half, Vec2 card);
    /// Hangs the card from the point of the interface that `position` plus `offset` is.
    void SettingPos(Vec2 position, Vec2 offset);

private:
    Handle<RectTransform> m_MainObjRectTrans;
    Handle<Node> m_TextParentObj;
    Handle<Text> m_TitleText;
    Handle<Text> m_PrefabText;
    std::vector<Handle<Text>> m_TextPools;

    REFLECT(CUIToolTipTextsPopup, m_MainObjRectTrans, m_TextParentObj, Optional(m_TitleText), m_PrefabText)
};

/// The main window's grade picker: it steps between the first grade and the highest one reached.
class CUIRuinIslandToolTipGrade : public Behaviour {
public:
    void Open();
    void Close();
    void OnClickFront();
    void OnClickBack();
    void OnClickChangeGrade();

    int m_SelectedGrade = 1;
    int m_FirstGrade = 1;

private:
    void ShowGrade();

    Handle<Text> m_GradeText;
    Handle<CUIRuinIslandExplorationGradePopup> m_ExplorationGradePopup;

    REFLECT(CUIRuinIslandToolTipGrade, m_GradeText, m_ExplorationGradePopup, OnClickFront, OnClickBack,
            OnClickChangeGrade, Close)
};

/// One bought order, for a second, and then its presentation on the map.
class CUIRuinIslandToolTipOrder : public Behaviour {
public:
    Shared<WindowResult<>> Open(int orderID);
    void Close();

private:
    Routine CoOrder();

    Handle<Image> m_OrderImg;
    Handle<Text> m_OrderDescText;
    Shared<WindowResult<>> m_Result = MakeShared<WindowResult<>>();
    RoutineHandle m_CoOrder;
    Row<CExplorationOrderTemplet> m_OrderTemplet;

    REFLECT(CUIRuinIslandToolTipOrder, m_OrderImg, m_OrderDescText)
};

struct CRuinIslandToolTipSubBossData {
    Vec2 m_SpotWorldPos{0};
    int m_SpotID = 0;
    int m_ReduceBossHP = 0;
    int m_RemainBossHP = 0;
    int m_ExplorationBossTempletID = 0;
    int64_t m_ExplorationBossDungeonID = 0;
    int m_RemainEntryCount = 0;
};

class CRuinIslandToolTipSubBossDataBuilder {
public:
    using Self = CRuinIslandToolTipSubBossDataBuilder;
    Self& SetSpotID(int value) { return Set(m_Data.m_SpotID, value); }
    Self& SetSpotWorldPos(Vec2 value) { return Set(m_Data.m_SpotWorldPos, value); }
    Self& SetReduceBossHP(int value) { return Set(m_Data.m_ReduceBossHP, value); }
    Self& SetRemainBossHP(int value) { return Set(m_Data.m_RemainBossHP, value); }
    Self& SetExplorationBossTempletID(int value) { return Set(m_Data.m_ExplorationBossTempletID, value); }
    Self& SetExplorationBossDungeonID(int64_t value) { return Set(m_Data.m_ExplorationBossDungeonID, value); }
    Self& SetRemainEntryCount(int value) { return Set(m_Data.m_RemainEntryCount, value); }
    CRuinIslandToolTipSubBossData Build() const { return m_Data; }

private:
    template <class T>
    Self& Set(T& field, T value) {
        field = value;
        return *this;
    }
    CRuinIslandToolTipSubBossData m_Data;
};

/// A sub-boss whose hit points an order has just cut: they count down, and a boss brought down is fought at once.
class CUIRuinIslandToolTipSubBossPopup : public PopupWindow {
public:
    void Open(const CRuinIslandToolTipSubBossData& data);
    /// Centres the card on the spot, wholly on screen.
    void SettingPos(Vec2 spotWorldPos);

protected:
    void OnOpen() override;
    void OnClose() override;

private:
    Routine CoBossHP();

    Handle<RectTransform> m_MainObjRectTrans;
    Handle<CUICharacterThumbnailSlot> m_BossTumbnail;
    Handle<Text> m_RemainEntryCountText;
    Handle<Text> m_BossNameText;
    Handle<Text> m_BossHPText;
    Handle<Slider> m_BossHPSlider;
    CRuinIslandToolTipSubBossData m_Data;
    RoutineHandle m_CoBossHP;
    Vec2 m_PositionWeight{3, 0.4f};

    REFLECT(CUIRuinIslandToolTipSubBossPopup, m_MainObjRectTrans, Optional(m_BossTumbnail), m_RemainEntryCountText,
            m_BossNameText, m_BossHPText, m_BossHPSlider)
};
