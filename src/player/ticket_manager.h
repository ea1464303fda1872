#pragma once

#include <array>
#include <string_view>

#include "base/event.h"
#include "base/pointers.h"
#include "data/dungeons/dungeon_group_records.h"
#include "data/enums/stage_enums.h"
#include "foundation/singleton.h"
#include "net/network_request.h"
#include "net/wire/account_records.h"

struct CTicketRestoreTemplet;
struct CWebRES_UserTicketRestore;

/// Knows each ticket's maximum and when it refills, and asks the server for a refill that is due while some screen
/// shows the ticket. The quantities are in `CPlayer::Tickets`.
class CTicketManager : public CSingletonBehaviour<CTicketManager> {
public:
    class CGameTicket;

    /// How one kind of ticket refills: by an interval, once a day at an hour, or only when the server says so.
    class ITicketRestore {
    public:
        /// The least time between two requests for one ticket, in seconds.
        static constexpr double RESPONSE_COOL_TIME = 5.0;

        explicit ITicketRestore(const CTicketRestoreTemplet& templet);
        virtual ~ITicketRestore() = default;

        /// Whether a refill is due and may be asked for now.
        virtual bool UpdateRestore(CGameTicket& ticket) = 0;
        /// When the refill after one at `time` is due.
        virtual DateTime UpdateNextTime(DateTime time) const = 0;

        int AddQuantity = 0;  ///< What one refill brings.
        int TimeValue = 0;    ///< Minutes between refills, or the UTC hour of the daily one.

    protected:
        /// Due once the server's time has reached the next refill, and asked for again only after the cool time.
        static bool IsDueByTime(CGameTicket& ticket);
    };

    class TicketRestoreInterval : public ITicketRestore {
    public:
        using ITicketRestore::ITicketRestore;
        bool UpdateRestore(CGameTicket& ticket) override { return IsDueByTime(ticket); }
        DateTime UpdateNextTime(DateTime time) const override;
    };

    class TicketRestoreDayTime : public ITicketRestore {
    public:
        using ITicketRestore::ITicketRestore;
        bool UpdateRestore(CGameTicket& ticket) override { return IsDueByTime(ticket); }
        DateTime UpdateNextTime(DateTime time) const override;
    };

    /// Comes back only with the server's own answers.
    class TicketRestoreCondition : public ITicketRestore {
    public:
        using ITicketRestore::ITicketRestore;
        bool UpdateRestore(CGameTicket&) override { return false; }
        DateTime UpdateNextTime(DateTime time) const override;
    };

    class CGameTicket : public EnableShared<CGameTicket> {
    public:
        explicit CGameTicket(const WSTicketData& ticket);

        /// The rule of the record's restore type; none for a type that does not refill.
        static Shared<ITicketRestore> CreateTicketRestore(const CTicketRestoreTemplet& templet);

        void SetSyncTicketData(const WSTicketData& ticket, bool checkPush);

        /// Asks for a refill if one is due, and says whether it did.
        bool UpdateRestoreTime();
        bool IsMaxQuantity() const;

        /// Gives the change of the maximum.
        int UpdateMaxQuantity();

        /// When to remind the player, in local time; `DateTime::Min()` for never.
        DateTime GetFullChargeDateTime() const;

        TICKET_TYPE TicketType;
        int MaxQuantity = 0;
        DateTime ResetTime;  ///< The last refill.
        DateTime NextTime;
        DateTime RequestTime;  ///< By the device's clock.

        /// The flag says that the quantity should be shown afresh.
        Event<const CGameTicket&, bool> UpdateCallback;

    private:
        friend class CTicketManager;
        friend class ITicketRestore;

        int ComputeMaxQuantity() const;
        void SetResetTime(DateTime time);
        void ResTicketRestore(const CWebRES_UserTicketRestore& answer);

        Row<CTicketRestoreTemplet> m_Templet;
        Shared<ITicketRestore> m_Restore;
        bool m_bCurrentSendRequest = false;
        bool m_bNeedUpdate = false;
    };

    /// Builds the tickets from the player's; later calls bring them up to date.
    void Initialize();
    void Release();

    void SetSyncTicketData(const WSTicketData& ticket, bool checkPush);

    /// Null before `Initialize`, and for a type that the player lacks.
    Shared<CGameTicket> GetTicket(TICKET_TYPE type) const { return m_dicTickets.ValueOr(type); }

    /// The callback runs at once, and then in every frame in which the ticket is not full, while the token is kept.
    Subscription AddUpdateEvent(TICKET_TYPE type, std::function<void(const CGameTicket&, bool)> callback);

    /// Stops a screen's callback of `AddUpdateEvent`; letting its token go does the same.
    void RemoveUpdateEvent(TICKET_TYPE type, Subscription& subscription);

    /// A request for the ticket has failed; another may follow.
    void ResetCallBack(TICKET_TYPE type);

    /// Tries a refill in a second.
    void ReSyncTicketUpdate(TICKET_TYPE type);

    /// After a change of buffs. With `add`, what a maximum rose by is also added to the quantity held.
    void UpdateBuffEventTicketMax(bool add);

    /// The forms that `ParseUtcFlexible` tries first, in this order.
    static constexpr std::array<std::string_view, 6> Formats = {
        "yyyy'-'MM'-'dd'T'HH':'mm':'ss.FFFFFFFK", "yyyy'-'MM'-'dd'T'HH':'mm':'ssK",
        "yyyy'-'MM'-'dd' 'HH':'mm':'ss.FFFFFFFK", "yyyy'-'MM'-'dd' 'HH':'mm':'ssK",
        "yyyy'-'MM'-'dd'T'HH':'mm':'ss",          "yyyy'-'MM'-'dd' 'HH':'mm':'ss"};

    /// Takes a text without a zone as UTC. Throws `std::invalid_argument` for one that is no date.
    static DateTime ParseUtcFlexible(std::string_view text);

private:
    void LateUpdate() override;
    Routine CoReSyncTicketUpdate(TICKET_TYPE type);

    bool m_bInit = false;
    OrderedMap<TICKET_TYPE, Shared<CGameTicket>> m_dicTickets;
};
