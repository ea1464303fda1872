#pragma once

#include "base/date_time.h"
#include "data/events/event_game_records.h"
#include "net/wire/event_records.h"

#include <functional>
#include <string>
#include <utility>

/// The player's state of one event mini-game, rebuilt from each event information. A game without its data row
/// shows as closed: empty texts, never open, and (in the arcade) a price that nobody can pay.
class CEventGameData {
public:
    explicit CEventGameData(const WSEventGame& game);
    virtual ~CEventGameData() = default;

    int EventGameID() const { return m_EventGameTemplet ? m_EventGameTemplet->ID : 0; }
    Row<CEventGameTemplet> EventGameTemplet() const { return m_EventGameTemplet; }

    virtual std::string BGImgStr() const;
    virtual std::string BannerImgStr() const;
    virtual std::string BannerTitleStr() const;
    virtual std::string BgmSoundName() const;
    /// Asked only of a game that has its row.
    virtual std::pair<DateTime, DateTime> Period() const;
    virtual bool IsOpenGame() const;
    virtual bool IsUnNoti() const { return false; }
    virtual void OpenUI() = 0;
    virtual bool IsNotice() const = 0;
    /// A new point value from the server.
    virtual void SetEventGamePoint(int point) = 0;

    EVENT_GAME_TYPE GameType{};
    bool IsPlayable = false;  ///< Shown among the lobby's banners.
    int CurrentStep = 1;      ///< At least 1.
    int CurrentPoint = 0;     ///< What it counts is the game's own.

protected:
    /// The first row of the type, in table order; with `onlyOpen`, the first whose period holds now.
    static Row<CEventGameTemplet> FindTemplet(EVENT_GAME_TYPE type, bool onlyOpen);

    Row<CEventGameTemplet> m_EventGameTemplet;
};

/// Roulette, rock-paper-scissors and the capsule gacha: pages of the event hub that cost arcade coins.
class CEventGameData_Arcade : public CEventGameData {
public:
    explicit CEventGameData_Arcade(const WSEventGame& game);

    /// The largest int without a row, so that no coin count reaches it.
    int GetPlayCost() const;
    void InCreasePlayCount() { ++CurrentPoint; }

    void OpenUI() override {}
    bool IsNotice() const override;
    void SetEventGamePoint(int) override {}
};

/// `CurrentPoint` is the boxes on hand; spending stamina earns more.
class CEventGameData_LuckyBox : public CEventGameData {
public:
    explicit CEventGameData_LuckyBox(const WSEventGame& game);

    /// The stamina to spend before boxes can be restored.
    static int MaxStamina();
    static int64_t SpentStamina();

    /// Asks for the boxes when enough stamina has been spent; `result` hears once the answer is applied.
    void ReqLuckyBoxRestore(std::function<void()> result);

    void OpenUI() override;
    bool IsNotice() const override;
    void SetEventGamePoint(int point) override { CurrentPoint = point; }
};
