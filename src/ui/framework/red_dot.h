#pragma once

#include "engine/scene/behaviour.h"
#include "foundation/singleton.h"

#include <map>
#include <memory>
#include <vector>

class Image;

/// What a red dot asks about, as bits. A badge's mask may hold several; it lights when any of them has something to do.
REFLECT_ENUM(RED_DOT_TYPE, int, NONE = 0, CHARACTER_LEVEL = 1, CHARACTER_TRANSCENDENT = 2, CHARACTER_EVOLUTION = 4,
             CHARACTER_SKILLUP = 8, ITEM_ENCHANT = 16, RECRULT = 32, GENERAL_SHOP_NORAML = 64, GENERAL_SHOP_PIECE = 128,
             GENERAL_SHOP_GROW = 256, MAIL_NORMAL = 512, MAIL_STORE = 1024, CHARACTER_SPECIAL_EXCLUSIVE = 2048,
             CHARACTER_COSTUME = 4096, CHATTING_NORMAL = 8192, CHATTING_GUILD = 16384)

constexpr RED_DOT_TYPE operator|(RED_DOT_TYPE a, RED_DOT_TYPE b) { return RED_DOT_TYPE(int(a) | int(b)); }
constexpr bool SharesBit(RED_DOT_TYPE a, RED_DOT_TYPE b) { return (int(a) & int(b)) != 0; }

/// Answers for one kind. The answer is kept in `m_bEnable`, which every evaluation of a badge clears first.
class CRedDotChecker {
public:
    virtual ~CRedDotChecker() = default;

    /// Is there anything of this kind at all.
    virtual bool UpdateCheckALL() = 0;
    /// For one character or item.
    virtual bool UpdateCheckUID(int64_t uid) = 0;
    /// For one tab.
    virtual bool UpdateCheckType([[maybe_unused]] int index) { return false; }

    bool m_bEnable = false;
    RED_DOT_TYPE Type = RED_DOT_TYPE::NONE;
};

class CUIRedDot;

/// Keeps the badges that are shown and one checker a kind, and works out each badge from its kinds' answers. Nothing
/// is stored: every answer is worked out again from the player's state.
class CRedDotManager : public Singleton<CRedDotManager> {
public:
    /// Part of the start-up, before any window opens; the badges that are shown stay.
    void Initialize();
    /// Null for a kind without a checker, or for a value that is not one kind.
    static std::unique_ptr<CRedDotChecker> CreateChecker(RED_DOT_TYPE type);

    void Register(Handle<CUIRedDot> badge);
    void UnRegister(Handle<CUIRedDot> badge);
    /// Only for a badge that asks about everything of its kinds.
    void UpdateCheck(const Handle<CUIRedDot>& badge);
    void ManualUpdate(const Handle<CUIRedDot>& badge);
    void UpdateAll();
    /// Redraws the badges that share a bit with `type` from the answers last given, asking no checker.
    void UpdateFromType(RED_DOT_TYPE type);
    /// Asks again for the badges whose mask is exactly `type`.
    void UpdateTypeEnable(RED_DOT_TYPE type);
    void InitCheckerList();

    CRedDotChecker* Checker(RED_DOT_TYPE type) const;

private:
    void Evaluate(const Handle<CUIRedDot>& badge);
    int CountEnabled() const;

    std::vector<RED_DOT_TYPE> m_Types;
    std::vector<Handle<CUIRedDot>> m_RedDotList;
    std::map<RED_DOT_TYPE, std::unique_ptr<CRedDotChecker>> m_CheckerList;
};

/// The badge on a button, tab or cell. A badge that is not set to ask about everything waits for its window to name
/// a character, an item or a tab and to call `UpdateManual`.
class CUIRedDot : public Behaviour {
public:
    void SetManualCheck(int64_t uid) {
        ManualCheckUID = uid;
        m_bAllCheck = false;
    }
    void SetManualCheckType(int type) {
        ManualCheckType = type;
        m_bAllCheck = false;
    }
    void UpdateManual();
    void UpdateEnable(bool on);

    RED_DOT_TYPE m_eType = RED_DOT_TYPE::NONE;
    bool m_bAllCheck = false;
    int64_t ManualCheckUID = 0;
    int ManualCheckType = 0;

protected:
    void OnCreated() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Handle<Image> m_RedDotImage;
    Handle<Node> m_RedEffectObject;

    REFLECT(CUIRedDot, m_eType, m_bAllCheck, Optional(m_RedDotImage), Optional(m_RedEffectObject))
};

/// Lights an effect by a time rule when it is shown.
class CUIAlertTime : public Behaviour {
public:
    REFLECT_NESTED_ENUM(ALERT_MODE, int, NONE, D2_BEFORE_MONTHLY_RESET_IRREGULAR)

    /// Whether the effect is lit now.
    bool UpdateManual();
    /// From two days before the next monthly reset up to it.
    static bool UpdateModeMonthD2Irregular();

    ALERT_MODE m_Mode = ALERT_MODE::NONE;

protected:
    void OnEnable() override { UpdateManual(); }

private:
    Handle<Node> m_TimeRedEffectObject;

    REFLECT(CUIAlertTime, m_Mode, Optional(m_TimeRedEffectObject))
};
