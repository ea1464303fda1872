/*
 * Keeps the tables of the arena, its leagues and the real-time battle private and offers them
 * through queries. Plain lookups by id and whole tables are answered here; choices that depend on
 * points, dates, turns or presets are made in the source file. Several queries share a name and
 * differ only in their arguments, so the number passed decides what is searched. Tables are
 * returned by reference and rows may be empty.
 */
#pragma once

#include "data/loader/table_registry.h"
#include "data/pvp/arena_records.h"
#include "data/pvp/realtime_records.h"
#include "data/table.h"

class TableRegistry;

/// The arena, its leagues, and the real-time battle. A base of CTempletManager.
class PvpTables {
public:
    /// The game's one, which CTempletManager holds.
    static PvpTables& Instance();

    Row<CPVPRankTemplet> GetPvpTemplet(int id) const { return m_dicPVPRankTemplet.Find(id); }
    // A reference to the member itself, so it must not outlive this object.
    const Table<CPVPRankTemplet>& GetPvpTemplets() const { return m_dicPVPRankTemplet; }

    /// The ranking counts only once the points have reached the top band.
    Row<CPVPRankTemplet> GetPvpTemplet(int points, int ranking) const;

    // The id is the one that a standing match holds in PVPArenaMemberID.
    Row<CPVPArenaMemberTemplet> GetPVPArenaMemberTemplet(int id) const { return m_dicPVPArenaMemberTemplet.Find(id); }
    Row<CPVPArenaTemplet> GetPVPArenaTemplet(int id) const { return m_dicPVPArenaTemplet.Find(id); }
    const Table<CPVPArenaTemplet>& GetPVPArenaTemplets() const { return m_dicPVPArenaTemplet; }
    // The ids are written as decimal text.
    std::vector<std::string> GetPVPArenaIds() const;

    // Finds a league by id whether or not it is running; the query by time below looks for the one
    // that is.
    Row<CPVPLeagueScheduleTemplet> GetPVPLeagueScheduleTemplet(int id) const {
        return m_dicPVPLeagueScheduleTemplet.Find(id);
    }
    const Table<CPVPLeagueScheduleTemplet>& GetPVPLeagueScheduleTemplets() const {
        return m_dicPVPLeagueScheduleTemplet;
    }
    // Includes the exchange period, so compare with EndDateTime to know whether the league can
    // still be played.
    Row<CPVPLeagueScheduleTemplet> GetCheckPVPLeagueScheduleTemplet(DateTime time) const;
    // The tier is the Tier column, which is counted apart from the row's ID.
    Row<CPVPLeagueRankTemplet> GetPVPLeagueRankTemplet(int leagueID, int tier) const;

    /// The highest id first.
    RowList<CPVPLeagueRankTemplet> GetPVPLeagueRankTemplets(int leagueID) const;

    // Can give the row of friendly matches, if asked for its id.
    Row<CPVPRealTimeScheduleTemplet> GetPvpRealtimeScheduleTemplet(int id) const {
        return m_dicPVPRealTimeScheduleTemplet.Find(id);
    }
    // The whole table includes the row of friendly matches, so a loop over it has to skip that row
    // where only season weeks are wanted.
    const Table<CPVPRealTimeScheduleTemplet>& GetPvpRealtimeScheduleTemplets() const {
        return m_dicPVPRealTimeScheduleTemplet;
    }

    // None of these gives the row of friendly matches.
    Row<CPVPRealTimeScheduleTemplet> GetPvpRealtimeScheduleTempletBySeasonID(int seasonID) const;
    // Judged by the season's dates and open days at the player's server time.
    RowList<CPVPRealTimeScheduleTemplet> GetCurrentPvpRealtimeScheduleTemplets() const;
    // With useBattleServerTime the battle server's clock is preferred, and the player's server
    // time fills in while there is none. Open days are not considered.
    Row<CPVPRealTimeScheduleTemplet> GetCurrentPvpRealtimeWeekSchedule(PVP_REALTIME_LEAGUE_TYPE league,
                                                                       bool useBattleServerTime) const;
    // Reaches past the last week of play up to ExchangeDateTime, so it can give a row when the
    // query above gives none.
    Row<CPVPRealTimeScheduleTemplet> GetPvpRealtimeScheduleByExchangeDate(PVP_REALTIME_LEAGUE_TYPE league,
                                                                          bool useBattleServerTime) const;

    Row<CPVPRealTimeRankTemplet> GetPvpRealtimeRankTemplet(int id) const {
        return m_dicPVPRealTimeRankTemplet.Find(id);
    }
    const Table<CPVPRealTimeRankTemplet>& GetPvpRealtimeRankTemplets() const { return m_dicPVPRealTimeRankTemplet; }
    // Both arguments are int, so swapping them compiles: points come first. The rank counts only
    // from the top points band upwards.
    Row<CPVPRealTimeRankTemplet> GetPvpRealtimeRankTemplet(int points, int rank) const;
    Row<CPVPRealTimeRewardTemplet> GetPvpRealtimeRewardTemplet(int id) const {
        return m_dicPVPRealTimeRewardTemplet.Find(id);
    }

    /// A season below 1 stands for the latest.
    Row<CPVPRealTimeRewardTemplet> GetPvpRealtimeRewardTemplet(PVP_REALTIME_LEAGUE_TYPE league, int tier,
                                                               int seasonID) const;

    Row<CPVPRealTimeFieldSkillTemplet> GetPVPRealTimeFieldSkillTemplet(int id) const {
        return m_dicPVPRealTimeFieldSkillTemplet.Find(id);
    }
    // Gives the row in force on that turn, which may have begun on an earlier one.
    Row<CPVPRealTimeFieldSkillTemplet> GetPVPRealTimeFieldSkillTemplet(int groupID, int turn) const;
    // All steps of the group, from which the overload above picks one.
    RowList<CPVPRealTimeFieldSkillTemplet> GetPVPRealTimeFieldSkillTemplets(int groupID) const {
        return m_dicPVPRealTimeFieldSkillTemplet.Where(&CPVPRealTimeFieldSkillTemplet::FieldSkillGroupID, groupID);
    }
    Row<CPVPRealTimeLeaderBuffTemplet> GetPVPRealTimeLeaderBuffTemplet(int id) const {
        return m_dicPVPRealTimeLeaderBuffTemplet.Find(id);
    }
    // If a class had several rows, only one would ever be returned.
    Row<CPVPRealTimeLeaderBuffTemplet> GetPVPRealTimeLeaderBuffTemplet(CHARACTER_CLASS_TYPE leaderClass) const {
        return m_dicPVPRealTimeLeaderBuffTemplet.First(&CPVPRealTimeLeaderBuffTemplet::Class, leaderClass);
    }

    // Every piece from the groups that the character's preset allows, for all slots together;
    // empty for a character without a preset.
    RowList<CPVPPresetEquipTemplet> GetAvailableEquipPresetTempletList(int characterID) const;
    const Table<CPVPPresetCharacterTemplet>& GetPVPPresetCharacterTemplets() const {
        return m_dicPVPPresetCharacterTemplet;
    }
    const Table<CPVPPresetEquipTemplet>& GetPVPPresetEquipTemplets() const { return m_dicPVPPresetEquipTemplet; }
    RowList<CPVPPresetEquipTemplet> GetEquipPresetTemplets(PRESET_EQUIP_TYPE type) const {
        return m_dicPVPPresetEquipTemplet.Where(&CPVPPresetEquipTemplet::PresetType, type);
    }

protected:
    // Protected, so that registration is started from a derived class and not by users of the
    // queries.
    void RegisterTables(TableRegistry& tables);

private:
    Table<CPVPRankTemplet> m_dicPVPRankTemplet;
    Table<CPVPArenaMemberTemplet> m_dicPVPArenaMemberTemplet;
    Table<CPVPArenaTemplet> m_dicPVPArenaTemplet;
    Table<CPVPLeagueScheduleTemplet> m_dicPVPLeagueScheduleTemplet;
    Table<CPVPLeagueRankTemplet> m_dicPVPLeagueRankTemplet;
    // One row per season week, plus the row of friendly matches.
    Table<CPVPRealTimeScheduleTemplet> m_dicPVPRealTimeScheduleTemplet;
    Table<CPVPRealTimeRankTemplet> m_dicPVPRealTimeRankTemplet;
    Table<CPVPRealTimeRewardTemplet> m_dicPVPRealTimeRewardTemplet;
    Table<CPVPRealTimeFieldSkillTemplet> m_dicPVPRealTimeFieldSkillTemplet;
    Table<CPVPRealTimeLeaderBuffTemplet> m_dicPVPRealTimeLeaderBuffTemplet;
    Table<CPVPPresetCharacterTemplet> m_dicPVPPresetCharacterTemplet;
    Table<CPVPPresetEquipTemplet> m_dicPVPPresetEquipTemplet;
};
