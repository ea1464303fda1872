/*
 * Runs the room that honours a raid's best members, from the request to the blessing. Opening
 * starts a detached routine that asks for the ranking, fills the labels and then shows the window;
 * each late update moves the labels to where the scene's stands and crystal appear on screen. The
 * agit scene holds the stands and effects, so the code fetches it anew at each use and copes with
 * its absence. Taps arrive through the buttons or through scene colliders told apart by name, and
 * both ways to the blessing meet in one handler.
 */
#include "ui/guild/guild_top_ranker.h"

#include "assets/sound_manager.h"
#include "base/format.h"
#include "base/strings.h"
#include "data/archive/archive_tables.h"
#include "engine/input/input.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "features/guild/guild.h"
#include "features/guild/guild_info.h"
#include "features/guild/guild_raid_messages.h"
#include "features/lobby/lobby_character_controller.h"
#include "foundation/conversions.h"
#include "foundation/debug.h"
#include "foundation/text.h"
#include "foundation/waits.h"
#include "net/network.h"
#include "player/player.h"
#include "scenes/guild_agit_scene.h"
#include "ui/battle/hud.h"
#include "ui/framework/ui_manager.h"
#include "ui/guild/guild_monolith.h"
#include "ui/social/social_texts.h"

namespace {

constexpr float RankerLabelHeight = 1.8f;  ///< World units above a stand.
constexpr float TitleBelowName = 30;       ///< Canvas units between a ranker's name and title.
constexpr float BlessingShownAfter = 3;    ///< Seconds of the crystal's light before the blessing is told.

// Kept outside the window because the opening routine is static and runs before the window is
// shown.
RoutineHandle s_Opening;

// The loop effect is lit in both cases. The reward effect follows `rewarded`, so opening the room
// also puts out one left from an earlier blessing.
void ShowCrystal(bool rewarded) {
    const auto scene = CGuildAgitScene::Instance();
    if (!scene) return;
    if (const auto loop = scene->BuffCrystalLoopEffect()) loop->SetActive(true);
    if (const auto reward = scene->BuffCrystalRewardEffect()) reward->SetActive(rewarded);
}

// `below` is taken from y, so a positive value moves the label down: a point at y 400 with 30
// gives 370.
void Place(const Handle<Text>& label, Vec3 world, float below = 0) {
    const Vec2 place = CUIHud::ConvertWorldToScreenPosition(world);
    label->GetNode()->GetRect()->SetAnchoredPosition(Vec2(place.x, place.y - below));
}

}  // namespace

// Rules

std::string GuildRaidRankLine(const std::string& caption, int rank, bool captionWhenNone) {
    // A rank of 0 or less counts as none. With the caption "Guild", rank 0 gives "Guild -" when
    // `captionWhenNone` is true and "-" when it is false.
    if (rank > 0) return Format("{0} {1}", caption, GetML("SYS_PVP_RANK", rank));
    return captionWhenNone ? Format("{0} {1}", caption, "-") : std::string("-");
}

// The order of the table decides, not the position in the name: "3rd_1st" gives 0. The match is
// case-sensitive and the result counts from zero, so "Stand_2nd" gives 1.
int GuildTopRankerSlotOf(const std::string& colliderName) {
    static constexpr std::string_view Places[] = {"1st", "2nd", "3rd"};
    for (size_t slot = 0; slot < std::size(Places); ++slot)
        if (colliderName.find(Places[slot]) != std::string::npos) return int(slot);
    return -1;
}

// Opening

TextHash CUIGuildTopRanker::GetWindowNameID() { return Symbol::GetCustomHashCode("SYS_GUILD_BUFF_ROOM"); }

void CUIGuildTopRanker::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    m_maskTopMenuHashSet = {TT_BACK, TT_TITLE, TT_GUILD_COIN, TT_GUILD_MEDAL};
}

void CUIGuildTopRanker::Open() {
    ShowCrystal(false);
    // An opening still waiting for its answer is stopped first, so two quick calls don't fill and
    // open the room twice.
    s_Opening.Stop();
    s_Opening = RunDetached(CoOpen());
}

Routine CUIGuildTopRanker::CoOpen() {
    const auto answer = co_await CNetwork::Request(CWebREQ_GuildRaidRankingTop());
    // Looked up after the wait, since the routine holds no window of its own; a missing window
    // ends the same way as a failed request.
    const auto window = CUIManager::Instance().GetUI<CUIGuildTopRanker>();
    if (!answer || !window) {
        // The room stays shut; the camera goes back to where the player came from.
        CUIManager::Instance().SetVisibleBlackPanel(false);
        if (const auto scene = CGuildAgitScene::Instance()) scene->ReturnFromClosedPlace();
        co_return;
    }
    window->SetRanking(answer->MemberRankingList, answer->MyRank);
    window->OpenUI();
}

void CUIGuildTopRanker::SetRanking(const std::vector<WSGuildRaidMemberRankingData>& rankers, int myRank) {
    for (size_t slot = 0; slot < m_RankerInfoTexts.size(); ++slot) {
        // Labels past the end of the list are hidden: two rankers and three labels leave the third
        // off.
        const bool shown = slot < rankers.size();
        const Handle<Text> info = m_RankerInfoTexts[slot];
        // The title list may be shorter than the name list; a slot without a title label still
        // shows its name.
        const Handle<Text> title = slot < m_RankerLicenceTitleTexts.size() ? m_RankerLicenceTitleTexts[slot] : nullptr;
        info->GetNode()->SetActive(shown);
        if (title) title->GetNode()->SetActive(shown);
        if (!shown) continue;
        const auto& ranker = rankers[slot];
        info->SetText(Format("{0} {1}", GetML("SYS_PVP_RANK", ranker.Ranking),
                             SocialTexts::Unmarked(CExtension::DecodeBase64(ranker.HeroName))));
        // A title ID of 0 skips the lookup. That and an ID without a template both clear the
        // label, which may still hold an earlier ranker's title.
        const auto worn = ranker.TitleID ? ArchiveTables::Instance().GetUserNickNameTemplet(ranker.TitleID) : nullptr;
        if (!title) continue;
        title->SetText(worn ? GetML(worn->TextID) : std::string());
    }
    // The scene lets the black panel go once the rankers stand.
    if (const auto scene = CGuildAgitScene::Instance())
        scene->InitRaidTopRankerCostumeIDs(rankers);
    else
        CUIManager::Instance().SetVisibleBlackPanel(false);
    const auto& guild = CPlayer::Guild().m_MyGuildInfo;
    m_GuildRankingText->SetText(
        GuildRaidRankLine(GetML("SYS_GUILD_RANKING"), guild ? guild->m_nGuildRaidRanking : 0, true));
    m_MyRankingText->SetText(GuildRaidRankLine(GetML("SYS_MY_RANKING"), myRank, false));
    m_MemberRankingList = rankers;
}

void CUIGuildTopRanker::LateUpdate() {
    // The camera may still settle in the room, and the labels follow what it sees.
    PlaceLabels();
}

void CUIGuildTopRanker::OnOpen() {
    // Clears a flag left set when an earlier take was cut off before its answer came.
    m_bTaking = false;
    PlaceLabels();
    const auto& guild = CPlayer::Guild().m_MyGuildInfo;
    m_RedDot->SetActive(guild && guild->GetIsEnableGuildRaidBuff());
}

void CUIGuildTopRanker::PlaceLabels() {
    const auto scene = CGuildAgitScene::Instance();
    if (!scene) return;
    if (const auto loop = scene->BuffCrystalLoopEffect()) {
        const Vec2 place =
            CUIHud::ConvertWorldToScreenPosition(loop->Position() + Vec3(0, m_GetBuffBtnOffsetHeight, 0));
        m_GetBuffButtonTransform->GetRect()->SetAnchoredPosition(place);
    }
    // A label goes over its stand only once the stand holds the ranker's figure.
    const auto& stands = scene->TopRankers();
    for (size_t slot = 0; slot < m_RankerInfoTexts.size() && slot < stands.size(); ++slot) {
        if (!stands[slot] || !stands[slot]->IsCharacter()) continue;
        const Vec3 top = stands[slot]->GetNode()->Position() + Vec3(0, RankerLabelHeight, 0);
        Place(m_RankerInfoTexts[slot], top);
        if (slot < m_RankerLicenceTitleTexts.size()) Place(m_RankerLicenceTitleTexts[slot], top, TitleBelowName);
    }
}

// The blessing

void CUIGuildTopRanker::OnClickGetBuffButton() {
    const auto& guild = CPlayer::Guild().m_MyGuildInfo;
    if (!guild || !guild->GetIsEnableGuildRaidBuff()) {
        CUIManager::Instance().SimpleMessage(GetML("SYS_GUILD_BUFF_GET_FAIL_MSG"));
        return;
    }
    // A second tap while the request is under way is dropped without a message, so one tap sends
    // one request.
    if (m_bTaking) return;
    Run(CoGetBuff());
}

Routine CUIGuildTopRanker::CoGetBuff() {
    m_bTaking = true;
    // The windows come back however this ends: a refused take or a room closed meanwhile must not leave them locked.
    struct Unlock {
        // The destructor runs at each `co_return` and also when a suspended routine is destroyed,
        // which a plain call at the end of the body would miss.
        ~Unlock() { CUIManager::Instance().LockWindows(false); }
    } unlock;
    CUIManager::Instance().LockWindows(true);
    const bool taken = bool(co_await CNetwork::Request(CWebREQ_GuildRaidBuff()));
    m_bTaking = false;
    if (!taken) co_return;
    m_RedDot->SetActive(false);
    ShowCrystal(true);
    if (const auto sounds = CSoundManager::Instance())
        sounds->PlaySound(SOUND_TYPE::UI, "UI_Guild_Buff_OBJ_Activation");
    // `unlock` lasts until the routine ends, so the windows stay locked through these seconds too.
    co_await WaitSeconds(BlessingShownAfter);
    if (const auto& guild = CPlayer::Guild().m_MyGuildInfo) guild->ShowRaidBuffDescPopup(true, m_MemberRankingList);
}

void CUIGuildTopRanker::OnClickBuffInfoButton() {
    if (const auto& guild = CPlayer::Guild().m_MyGuildInfo) guild->ShowRaidBuffDescPopup(false, {});
}

// Taps in the room

void CUIGuildTopRanker::OnPointerClick(const PointerEvent& event) {
    if (const int touches = Input::TouchCount(); touches > 1)
        return CDebug::LogWarning(Format("is multi touch count : {0}", touches));
    const std::string name = GuildSceneHitName(event);
    if (name.empty()) return;
    CDebug::LogWarning(name);
    constexpr std::string_view Crystal = "Button_BuffCrystal";
    // Tested before the stands and without regard to case, so a name that holds both the crystal's
    // and a place goes to the crystal.
    if (ToLowerAscii(name).find(ToLowerAscii(Crystal)) != std::string::npos) return OnClickGetBuffButton();
    const int slot = GuildTopRankerSlotOf(name);
    const auto scene = CGuildAgitScene::Instance();
    // The slot comes from the name alone, so it is checked against the stands that the scene
    // really has.
    if (slot < 0 || !scene || size_t(slot) >= scene->TopRankers().size()) return;
    if (const auto stand = scene->TopRankers()[size_t(slot)]) stand->OnPointerClick(event);
}
