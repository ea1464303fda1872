/*
 * Joins what the server tells of an event mini-game with the game's data row and answers from the
 * two. The base constructor takes the type, step and points but leaves the row null; the arcade
 * and lucky box constructors then look it up with FindTemplet, and the texts, the open check and
 * the price fall back while it is null. The lucky box keeps no stamina count of its own: it reads
 * the task counter and the configured limit at each call.
 */
#include "features/events/event_game_data.h"

#include "data/config/game_config_tables.h"
#include "data/loader/table_loader.h"
#include "features/events/event_game_messages.h"
#include "features/events/total_event_manager.h"
#include "features/progression/missions/feature_missions.h"
#include "net/network.h"
#include "player/player.h"
#include "ui/display/period.h"

#include <limits>

// A step of 0 or less is raised to 1, while a step of 3 stays 3.
CEventGameData::CEventGameData(const WSEventGame& game)
    : GameType(game.Type), CurrentStep(std::max(1, game.Step)), CurrentPoint(game.Point) {}

std::string CEventGameData::BGImgStr() const { return m_EventGameTemplet ? m_EventGameTemplet->BGName : ""; }
std::string CEventGameData::BannerImgStr() const { return m_EventGameTemplet ? m_EventGameTemplet->BannerImage : ""; }
std::string CEventGameData::BannerTitleStr() const { return m_EventGameTemplet ? m_EventGameTemplet->Name : ""; }
std::string CEventGameData::BgmSoundName() const { return m_EventGameTemplet ? m_EventGameTemplet->BgmSoundName : ""; }

std::pair<DateTime, DateTime> CEventGameData::Period() const {
    return {m_EventGameTemplet->StartDate, m_EventGameTemplet->EndDate};
}

bool CEventGameData::IsOpenGame() const {
    return m_EventGameTemplet && CUtilUI::IsValidPeriod(m_EventGameTemplet->StartDate, m_EventGameTemplet->EndDate);
}

Row<CEventGameTemplet> CEventGameData::FindTemplet(EVENT_GAME_TYPE type, bool onlyOpen) {
    for (const auto row : TableLoader::GetTemplets<CEventGameTemplet>()) {
        if (row->EventGameType != type) continue;
        if (!onlyOpen || CUtilUI::IsValidPeriod(row->StartDate, row->EndDate)) return row;
    }
    return nullptr;
}

// The arcade

CEventGameData_Arcade::CEventGameData_Arcade(const WSEventGame& game) : CEventGameData(game) {
    m_EventGameTemplet = FindTemplet(game.Type, false);
}

int CEventGameData_Arcade::GetPlayCost() const {
    return m_EventGameTemplet ? m_EventGameTemplet->AssetPrice : std::numeric_limits<int>::max();
}

bool CEventGameData_Arcade::IsNotice() const {
    // The coins must cover one play: at a price of 10, 9 coins give no notice and 10 do.
    return CTotalEventManager::Instance().IsArcadeGameOpen() &&
           CPlayer::GetAssetQuantity(ASSET_TYPE::AT_ARCADE_COIN) >= GetPlayCost();
}

// The lucky box

CEventGameData_LuckyBox::CEventGameData_LuckyBox(const WSEventGame& game) : CEventGameData(game) {
    m_EventGameTemplet = FindTemplet(game.Type, true);
}

int CEventGameData_LuckyBox::MaxStamina() {
    return GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::NEED_STAMINA_LUCKY_BOX);
}

int64_t CEventGameData_LuckyBox::SpentStamina() {
    return CStandaloneTaskManager::Instance().GetTaskValue(CONTENT_TASK_TYPE::CTT_STAMINA_USE_LUCKY_BOX);
}

void CEventGameData_LuckyBox::ReqLuckyBoxRestore(std::function<void()> result) {
    // Below the limit nothing is sent and `result` is never called, so a caller must not wait for
    // it. Reaching the limit is enough: with 100 to spend, 99 returns here and 100 asks.
    if (SpentStamina() < MaxStamina()) return;
    // The answer itself goes unread because its OnApply has already passed on the new points and,
    // when sent, the stamina counter.
    CNetwork::Request(CWebREQ_EventLuckyBox(), [result = std::move(result)](Shared<CWebRES_EventLuckyBox>) {
        if (result) result();
    });
}

// Reached only through its page of the event hub.
void CEventGameData_LuckyBox::OpenUI() {}

// The first test mirrors the one in ReqLuckyBoxRestore, so a notice without boxes on hand means
// that a restore would be sent.
bool CEventGameData_LuckyBox::IsNotice() const { return SpentStamina() >= MaxStamina() || CurrentPoint > 0; }
