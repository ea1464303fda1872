#pragma once

#include "base/event.h"
#include "data/enums/item_enums.h"
#include "data/enums/stage_enums.h"
#include "engine/scene/behaviour.h"
#include "player/player_enums.h"
#include "ui/framework/window_types.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class CUIButton;
class CUIText;
class Image;
class Slider;
class Sprite;
class Text;

/// One cell of the top bar: a currency, a ticket with its refill timer, an item count or a number of entries that a
/// screen pushes. Its kind is fixed in the template and decides what shows it, what it counts and what a tap does.
class CUITopProperty : public Behaviour {
public:
    REFLECT_NESTED_ENUM(PLAYER_PROPERTY_UI, int, PPU_CREDIT = 0, PPU_ALL_CRISTAL = 1, PPU_FREE_CRISTAL = 2,
                        PPU_PAY_CRISTAL = 3, PPU_FRIENDSHIP = 4, PPU_STAMINA = 5, PPU_CHARACTER_PIECE = 6,
                        PPU_TICKET_GOLD = 7, PPU_TICKET_EXP = 8, PPU_TICKET_WEEK = 9, PPU_PVE_DAILY_BONUS = 10,
                        PPU_LIMIT_SIDESTORY = 11, PPU_FACILITY = 12, PPU_PVP = 13, PPU_TICKET_PVP = 14,
                        PPU_GUILD_COIN = 15, PPU_GUILD_MEDAL = 16, PPU_TICKET_GUILD_DUNGEON = 17,
                        PPU_TICKET_GUILD_RAID = 18, PPU_MEMORY_STAR = 19, PPU_DEMIURGE = 20, PPU_RECRUIT_NORMAL = 21,
                        PPU_RECRUIT_PICKUP = 22, PPU_LIMIT_REMAINS_LOOP = 23, PPU_EVENT_COIN_01 = 24,
                        PPU_EVENT_COIN_02 = 25, PPU_EVENT_COIN_03 = 26, PPU_EVENT_COIN_04 = 27, PPU_EVENT_COIN_05 = 28,
                        PPU_PVP_LEGUE = 29, PPU_LIMIT_ENTER = 30, PPU_ICON_TEXT = 31, PPU_AT_EFFECTION = 32,
                        PPU_TEXT_BTN = 33, PPU_GIFT_01 = 34, PPU_GIFT_02 = 35, PPU_RECRUIT_SEASONAL = 36,
                        PPU_TOWER_COIN = 37, PPU_TICKET_TOWER_VERY_HARD = 38, PPU_ADVENTURE_LICENSE = 39,
                        PPU_TICKET_IRREGULAR_CHASE = 40, PPU_INFILTRATE = 41, PPU_MONAD_GATE_ARTIFACT_ASSET_1 = 42,
                        PPU_MONAD_GATE_ENHANCE_ASSET_1 = 43, PPU_LIMIT_ENTER_ADD = 44, PPU_EVENT_COIN_06 = 45,
                        PPU_SPECIAL_TICKET_GUILD_RAID = 46, PPU_RECRUIT_EQUIP = 47, PPU_EVENT_GAME_01 = 100,
                        PPU_EVENT_GLOBAL = 105, PPU_RESEARCH = 106, PPU_ALWAYS_EVENT_COIN_1 = 107,
                        PPU_ALWAYS_EVENT_COIN_2 = 108, PPU_ALWAYS_EVENT_COIN_3 = 109, PPU_ALWAYS_EVENT_COIN_4 = 110,
                        PPU_EVENT_COIN_NORMAL = 111, PPU_EVENT_BOSS_COIN = 112, PPU_WORLD_BOSS_COIN = 113,
                        PPU_TICKET_FARMING = 114, PPU_PVP_REAL = 115)

    /// The element of the top bar's mask that shows a counter of that kind; `TT_NONE` for a kind that is never shown.
    static TOPMENU_MASKTYPE MaskOf(PLAYER_PROPERTY_UI kind);
    /// The ticket whose refill a counter of that kind follows.
    static std::optional<TICKET_TYPE> TimerTicketOf(PLAYER_PROPERTY_UI kind);
    /// Whether an animated count has still to go on from `current` towards `target`.
    static bool IsTargetValue(int64_t target, double current, int64_t step);
    /// "123,456/200", "123.45K", "99,999,999+" or "12,345".
    static std::string CountText(int64_t value, int64_t max, bool shortForm);

    virtual void SetData();
    void SetVisible(const TopMenuMask& mask);
    void VisibleCheck(const TopMenuMask& mask, TOPMENU_MASKTYPE type);
    void InitProperty();
    void UpdateMaxProperty();

    void SetCount(int64_t value, int64_t max, bool animate, bool shortForm);
    void SetCountText(int64_t value, int64_t max, bool shortForm);
    void SetCountText(const std::string& format, int64_t value, int64_t max);
    void SetFormatCount(const std::string& format, int64_t value, int64_t max);
    void SetCountSlider(int64_t value, int64_t max);
    void SetIconImage(Shared<Sprite> sprite);
    void SetVisibleTicketNextTimeText(TICKET_TYPE ticket);
    void SetBuffMark(bool shown);
    void ShowEffect();

    void OnBtnEvent();
    static void SetOpenBuyTicketPopup(TICKET_TYPE ticket);
    /// Tells the player when there is no essence on offer.
    static void OpenEffectionBuy();
    void OnLongClick();
    void OnClickTooltip();

    PLAYER_PROPERTY_UI m_PropertyType = PLAYER_PROPERTY_UI::PPU_CREDIT;
    ADDITIONAL_ENTRIES_TYPE m_AdditionalEnteriesType{};
    Handle<Text> m_CountText;
    Handle<Slider> m_SliderBar;
    Handle<CUIButton> m_Button;
    Handle<Text> m_NextTimeText;
    Handle<Node> m_EffectObject;
    Handle<Node> m_BuffEventObject;
    Handle<Image> m_IconImg;
    Handle<Node> m_TooltipObject;
    Handle<Text> m_TooltipText;
    Handle<CUIButton> m_CUIButton;
    bool m_bInit = false;
    int64_t m_nCurrentValue = 0;
    std::string m_strNextTime;
    int64_t m_MaxValue = 0;

protected:
    void OnCreated() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    /// Counts up or down to `target` over 0.4 s, from the number that the last count ended on.
    static Routine CoCount(Handle<CUITopProperty> self, int64_t target, int64_t max, bool shortForm);
    void WriteCount(int64_t value, int64_t max, bool shortForm);
    void UpdateTicketProperty(TICKET_TYPE ticket, bool restored);
    int64_t StaminaMax() const;

    Subscription m_TicketTimer;

    REFLECT(CUITopProperty, m_PropertyType, m_CountText, Optional(m_SliderBar), Optional(m_Button),
            Optional(m_NextTimeText), Optional(m_EffectObject), Optional(m_BuffEventObject), Optional(m_IconImg),
            Optional(m_TooltipObject), Optional(m_TooltipText), Optional(m_CUIButton), OnBtnEvent, OnLongClick,
            OnClickTooltip)
};

/// The crystal counter that unfolds into the paid and the free share.
class CUITopPropertyAllGem : public CUITopProperty {
public:
    void SetData() override;
    void OnClickCrystalOpen();
    void OnClickCrystalClose();
    void OnClickShop();

    Handle<Node> m_CrystalCountObj;
    Handle<CUIText> m_Crystal;
    Handle<CUIText> m_CrystalFree;

protected:
    void OnEnable() override;

    REFLECT(CUITopPropertyAllGem, m_CrystalCountObj, m_Crystal, m_CrystalFree, OnClickCrystalOpen, OnClickCrystalClose,
            OnClickShop)
};
