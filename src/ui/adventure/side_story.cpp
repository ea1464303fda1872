/*
 * Runs the side story screens: a window for one hero's story, and a card list that sorts stories
 * under category tabs. The window turns a character into a story, fills its dungeon list, info
 * panel, card, gauge and clear reward, and sends a chosen dungeon through downloads to a direct
 * start or the team window. Both screens read progress, claims and red dot notices from
 * CDungeonDataManager, so a notice deleted by one is gone for the other. Textures are borrowed
 * from CResourceManager and handed back by whichever item holds them, on a change of picture or on
 * release.
 */
#include "ui/adventure/side_story.h"

#include "assets/bundle_names.h"
#include "assets/patch/download_manager.h"
#include "assets/resource_manager.h"
#include "assets/sound_manager.h"
#include "base/format.h"
#include "data/characters/character_tables.h"
#include "data/dungeons/dungeon_group_tables.h"
#include "data/dungeons/stage_tables.h"
#include "data/items/reward_tables.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "features/progression/dungeons/dungeon_data.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/progression/unlock/content_manager.h"
#include "foundation/bundle_readiness.h"
#include "foundation/debug.h"
#include "foundation/graphic_helpers.h"
#include "foundation/node_helpers.h"
#include "foundation/text.h"
#include "player/characters/character_inventory.h"
#include "player/characters/deck.h"
#include "player/messages/dungeon_progress_messages.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "ui/adventure/dungeon_info.h"
#include "ui/adventure/scenario_clear_popup.h"
#include "ui/adventure/side_story_dungeon_popup.h"
#include "ui/controls/button.h"
#include "ui/controls/toggle.h"
#include "ui/display/display_lists.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_root.h"
#include "ui/team/dungeon_team.h"
#include "ui/thumbnails/item_slot.h"
#include "ui/trust/trust_main.h"

#include <algorithm>

namespace {

// The fade tweens and the waits in CoClose and CoHide share this value, so a node is switched off
// when its fade is over and not before.
constexpr float SideStoryFadeSeconds = 0.5f;

Row<CDungeonTemplet> SideStoryDungeon(int id) { return StageTables::Instance().GetDungeonTemplet(id); }

/// The size of a 2:1 picture that covers the interface's root.
Vec2 SideStoryCoverSize() {
    // Without a root or its rectangle a size of 1280x720 is assumed, which gives 1440x720.
    const Handle<CUIRoot> root = CUIManager::UIRoot();
    const Handle<RectTransform> canvas = root ? RectTransform::Of(root->GetNode()) : nullptr;
    const Vec2 size = canvas ? canvas->Size() : Vec2(1280, 720);
    // A root narrower than 2:1 is fitted by height and a wider one by width, so the spare part
    // always overhangs. 1280x720 has a ratio of 1.78 and gives 1440x720; 2400x1000 has 2.4 and
    // gives 2400x1200. The height test comes first to keep a zero height out of the division.
    return size.y > 0 && size.x / size.y < 2 ? Vec2(size.y * 2, size.y) : Vec2(size.x, size.x * 0.5f);
}

/// A dungeon's progress record, made with no clears when it has none.
Shared<CDungeonData> EnsureSideStoryProgress(int dungeonID) {
    auto& dungeons = CDungeonDataManager::Instance();
    // The stored record is read back below rather than the one built here, so callers share what
    // the manager holds.
    if (!dungeons.GetDungeonData(dungeonID)) dungeons.SetDungeonData(WSDungeonData{.DungeonID = dungeonID});
    return dungeons.GetDungeonData(dungeonID);
}

}  // namespace

// ---- The illustration ----

void CUISideStoryCGItem::Open(Row<CSideStoryTemplet> story) { OnClickCG(story); }

// The node's active flag is the only open state. It stays true during the fade-out, because
// CoClose clears it as its last step.
bool CUISideStoryCGItem::IsShown() const { return GetNode()->IsActive(); }

void CUISideStoryCGItem::OnClickCG(Row<CSideStoryTemplet> story) {
    if (!story) return;
    GetNode()->SetActive(true);
    CUIManager::HideTopMenu(true);
    // Reopening the same story keeps the texture already held and only replays the fade.
    if (m_TextureName != story->RewardImage) {
        // A picture that is not found keeps what the image showed.
        if (const auto texture =
                CResourceManager::Instance()->GetTexture(BundleNames::Tex_ScenarioCG, story->RewardImage)) {
            // The old texture is given back only once the new one is in hand. When the fetch fails
            // the old name stays too, so the next opening of that story tries again.
            ReleaseTexture();
            m_Texture = texture;
            m_TextureName = story->RewardImage;
            m_RawImageCG->SetTexture(texture);
        }
    }
    const Handle<RawImage> image = m_RawImageCG;
    // CoClose switches the image off as well as the node, so both have to be switched on again
    // here.
    image->SetEnabled(true);
    const Handle<RectTransform> rect = RectTransform::Of(image->GetNode());
    rect->SetSizeDelta(SideStoryCoverSize());
    rect->SetAnchoredPosition(Vec2(0, 0));
    image->SetAlpha(0);
    Tweens::Value(image, 0, 1, SideStoryFadeSeconds, [image](float a) { image->SetAlpha(a); });
}

void CUISideStoryCGItem::OnClickCloseCG() {
    if (IsShown()) Run(CoClose());
}

// Fades from the alpha the image has at that moment, so closing halfway through the fade-in does
// not jump to full first. The top menu comes back only after the wait, when the picture no longer
// covers the screen.
Routine CUISideStoryCGItem::CoClose() {
    const Handle<RawImage> image = m_RawImageCG;
    Tweens::Value(image, image->GetColor().a, 0, SideStoryFadeSeconds, [image](float a) { image->SetAlpha(a); });
    co_await WaitRealSeconds(SideStoryFadeSeconds);
    CUIManager::HideTopMenu(false);
    image->SetEnabled(false);
    GetNode()->SetActive(false);
}

// Harmless with nothing held. Clearing the name matters as much as returning the texture:
// OnClickCG compares names alone, and a stale one would make it skip the fetch and show an image
// without its texture.
void CUISideStoryCGItem::ReleaseTexture() {
    if (m_Texture) CResourceManager::Instance()->ReturnTexture(m_Texture);
    m_Texture = nullptr;
    m_TextureName.clear();
}

void CUISideStoryCGItem::OnDestroy() { ReleaseTexture(); }

// ---- The picture box ----

void CUISideStoryImgBox::SetImg(const std::string& textureName) {
    GetNode()->SetActive(true);
    // The new texture is fetched before the old one is returned, so the old one is still held
    // during the fetch. Unlike the illustration, a picture that is not found does replace the old
    // one: m_Texture becomes null and the image is left without a texture.
    const auto texture = CResourceManager::Instance()->GetTexture(BundleNames::Tex_ScenarioCG, textureName);
    if (m_Texture) CResourceManager::Instance()->ReturnTexture(m_Texture);
    m_Texture = texture;
    m_BackGroundImage->SetTexture(texture);
    UpdateBackGround();
    if (m_BackGroundRect) RectTransform::Of(m_BackGroundRect)->SetAnchoredPosition(Vec2(0, 0));
    const Handle<RawImage> image = m_BackGroundImage;
    image->SetAlpha(0);
    Tweens::Value(image, 0, 1, SideStoryFadeSeconds, [image](float a) { image->SetAlpha(a); });
    ShowEffect(true);
}

// Enlarges the picture until it covers the root. The larger of the two side ratios is used, since
// the smaller would leave a gap on the other side. For a 1024x512 picture on a 1280x720 root they
// are 1.25 and about 1.41, so the scale becomes about 1.51 with the extra 0.1 as a margin. At a
// ratio of 1 or less the scale is left as it is.
void CUISideStoryImgBox::UpdateBackGround() {
    if (!m_BackGroundImage) return;
    const Handle<RectTransform> rect = RectTransform::Of(m_BackGroundImage->GetNode());
    const Vec2 image = rect->Size();
    const Handle<CUIRoot> root = CUIManager::UIRoot();
    const Handle<RectTransform> canvas = root ? RectTransform::Of(root->GetNode()) : nullptr;
    if (!canvas || image.x <= 0 || image.y <= 0) return;
    const float ratio = std::max(canvas->Size().x / image.x, canvas->Size().y / image.y);
    if (ratio > 1) m_BackGroundImage->GetNode()->SetLocalScale(Vec3(ratio + 0.1f));
}

void CUISideStoryImgBox::ShowEffect(bool shown) { CExtension::SetActive(m_Effect, shown); }

void CUISideStoryImgBox::HideImage() { Run(CoHide()); }

// The effect stays on during the fade and goes off together with the node. The texture is kept:
// Release is what hands it back.
Routine CUISideStoryImgBox::CoHide() {
    const Handle<RawImage> image = m_BackGroundImage;
    Tweens::Value(image, image->GetColor().a, 0, SideStoryFadeSeconds, [image](float a) { image->SetAlpha(a); });
    co_await WaitRealSeconds(SideStoryFadeSeconds);
    ShowEffect(false);
    GetNode()->SetActive(false);
}

void CUISideStoryImgBox::Release() {
    if (m_Texture) CResourceManager::Instance()->ReturnTexture(m_Texture);
    m_Texture = nullptr;
    if (m_BackGroundImage) m_BackGroundImage->SetTexture(nullptr);
}

// ---- One dungeon ----

void CUISideStoryDungeonScrollCell::UpdateContent(const int& dungeonID) {
    // Cells are reused, so everything the previous dungeon may have switched on is reset before
    // the early return for a dungeon without a templet.
    m_DungeonTemplet = SideStoryDungeon(dungeonID);
    m_DungeonData = CDungeonDataManager::Instance().GetDungeonData(dungeonID);
    GetNode()->SetName("SideStoryDungeon_" + std::to_string(dungeonID));
    CExtension::SetActive(m_OpenEffect, false);
    if (m_PieceThumbnailSlot) m_PieceThumbnailSlot->GetNode()->SetActive(false);
    if (!m_DungeonTemplet) return;
    for (const auto& text : m_DungeonNameTexts) text->SetText(m_DungeonTemplet->FullName());

    // A dungeon is open once it has a progress record, cleared or not. The first in the list
    // counts as open even without one.
    const bool open = m_DungeonData || DataIndex == 0;
    for (const auto& text : m_DungeonNameTexts) text->SetColor(open ? m_EnableColor : m_DisableColor);
    CExtension::SetActive(m_NormalObject, open);
    CExtension::SetActive(m_LockObject, !open);

    const bool scenario = m_DungeonTemplet->DungeonPlayMode == DUNGEON_PLAY_MODE::DPM_SCENARIO;
    CExtension::SetActive(m_ScenarioObject, scenario);
    const int stars = m_DungeonData ? m_DungeonData->StarCount : 0;
    for (const auto& star : m_StarOffImages) CExtension::SetActive(star, !scenario);
    // Lights the first images up to the star count: with 2 stars, images 0 and 1 are on and image
    // 2 is off. Scenario dungeons show neither the lit nor the unlit stars.
    for (size_t i = 0; i < m_StarOnImages.size(); ++i)
        CExtension::SetActive(m_StarOnImages[i], !scenario && m_DungeonData && int(i) < stars);
    UpdateSelection();
}

void CUISideStoryDungeonScrollCell::UpdateSelection() { CExtension::SetActive(m_SelectObject, IsSelected()); }

void CUISideStoryDungeonScrollCell::OnCellClick() {
    // A click goes by the record alone, without the exception UpdateContent makes for the first
    // cell. OnOpen therefore gives the first dungeon a record when no dungeon of the story has
    // one.
    if (!m_DungeonData) {
        // Locked: name the dungeon that opens it.
        if (m_DungeonTemplet)
            if (const auto before = StageTables::Instance().GetPrevDungeonTemplet(m_DungeonTemplet->ID))
                CUIManager::Instance().SimpleMessage(GetML("SYS_CONTENT_LOCK_MSG", before->SeasonFullName()), 2);
        return;
    }
    // The action is called through a copy, so it stays alive even if the call replaces
    // OnClickAction.
    if (const auto action = OnClickAction) action(DataIndex);
}

void CUISideStoryDungeonScrollCell::ShowOpenEffect(std::function<void()> onEnd) { Run(CoOpenEffect(std::move(onEnd))); }

// onEnd is taken by value so that it lives in the coroutine's frame through the wait; a reference
// could dangle by the time the effect ends.
Routine CUISideStoryDungeonScrollCell::CoOpenEffect(std::function<void()> onEnd) {
    CExtension::SetActive(m_OpenEffect, true);
    CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Dungeon_Unlock");
    co_await WaitRealSeconds(1.4f);
    CExtension::SetActive(m_OpenEffect, false);
    if (onEnd) onEnd();
}

void CUISideStoryDungeonScrollView::InitializeCell(Handle<CUIReuseCell<int>> cell) {
    CUIReuseScrollView<int>::InitializeCell(cell);
    if (const auto dungeon = cell.As<CUISideStoryDungeonScrollCell>()) {
        // Selection is matched by dungeon ID and not by position, so the mark stays on its dungeon
        // when the data changes. With data {101, 102, 103} and m_SelectID 102, only index 1 is
        // selected. The range test covers a cell whose index lies outside the current data.
        dungeon->IsSelectFunc = Guard([this](int index) {
            return index >= 0 && index < int(CellData()->size()) && CellData()->at(index) == m_SelectID;
        });
    }
}

// onEnd runs either way: after the effect when the cell is found, at once when it is not. A caller
// can hang its next step on it without checking that the cell is laid out.
void CUISideStoryDungeonScrollView::ShowOpenEffect(int index, std::function<void()> onEnd) {
    if (const auto cell = FindCell(index).As<CUISideStoryDungeonScrollCell>())
        return cell->ShowOpenEffect(std::move(onEnd));
    if (onEnd) onEnd();
}

// ---- The window ----

void CUISideStory::Open(int characterID) {
    // The members are set only after all lookups succeed, so a failed call leaves the story shown
    // before untouched. A window that is already open is filled again through OnOpen instead of
    // being opened twice.
    if (characterID == 0) return CDebug::LogWarning("sideStory open characterID is 0");
    const auto character = CPlayer::CharacterInventory().GetCharacterByID(characterID);
    if (!character) return CDebug::LogWarning(Format("CharacterData is null. _nCharacterID : {0}", characterID));
    const auto story = DungeonGroupTables::Instance().GetSideStoryTempletByCharacterID(characterID);
    if (!story) return;
    m_CharacterData = character;
    m_SideStoryTemplet = story;
    if (IsOpen) return OnOpen();
    OpenUI();
}

TextHash CUISideStory::GetWindowNameID() { return Symbol::GetCustomHashCode("SYS_SIDE_STORY_TITLE"); }

void CUISideStory::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    m_maskTopMenuHashSet = {TT_BACK, TT_CREDIT, TT_ALL_CRISTAL, TT_STAMINA, TT_ALL_MENU, TT_TITLE, TT_HELP};
}

// While the illustration is up, a back step closes only that and returns false without reaching
// the window's own step. The window's step is taken once the illustration is gone.
bool CUISideStory::OnTopMenuBackStep() {
    if (m_CGItem->IsShown()) {
        m_CGItem->OnClickCloseCG();
        return false;
    }
    return CUIWindow::OnTopMenuBackStep();
}

// The chosen dungeon's mission and reward lists close before the window does.
bool CUISideStory::OnTopSubMenuBackStep() {
    if (m_DungeonInfoItem->OnTopSubMenuBackStep()) return true;
    return CUIWindow::OnTopSubMenuBackStep();
}

// Also runs on a window that is already open, when Open switches it to another story, so it must
// reset what the previous story left, starting with the illustration.
void CUISideStory::OnOpen() {
    m_CGItem->GetNode()->SetActive(false);
    if (!m_SideStoryTemplet) return;
    const CSideStoryTemplet& story = *m_SideStoryTemplet;
    if (const auto top = CUIManager::Instance().m_UITopMenu) top->SetTitle(m_eColorTopMenu, GetML(story.NameIDSymbol));

    std::vector<int> ids;
    for (const auto dungeon : StageTables::Instance().GetSideStoryDungeonTemplets(story.ID)) ids.push_back(dungeon->ID);
    auto& dungeons = CDungeonDataManager::Instance();
    if (ids.empty()) {
        CDebug::LogWarning("dungeonIDList is null or emtpy");
        m_DungeonScrollView->SetData(std::vector<int>{}, false, true);
        return;
    }

    // current ends as the last dungeon in table order that has a record, which is the furthest one
    // opened. With dungeons {11, 12, 13}, 11 cleared and 12 only opened, current is 12, cleared is
    // 1 and the text reads 1/3.
    int current = 0;
    int cleared = 0;
    for (const int id : ids) {
        const auto data = dungeons.GetDungeonData(id);
        if (!data) continue;
        current = id;
        if (data->IsClear()) ++cleared;
    }
    // No record at all means the story has not been started. The first dungeon gets an empty one
    // before SetData, because the cells read their record when they are filled and treat a click
    // without one as locked.
    if (current == 0) {
        dungeons.SetDungeonData(WSDungeonData{.DungeonID = ids.front(), .MissionClear = {0, 0, 0}});
        current = ids.front();
    }
    const int total = int(ids.size());

    // Set before SetData, since the cells compare their dungeon with this ID when they draw the
    // selection mark.
    m_DungeonScrollView->m_SelectID = current;
    OpenInfo(current);
    m_DungeonScrollView->SetData(ids, false, true);
    m_DungeonScrollView->OnClickAction = Guard([this](const int& dungeonID) { OnClickDungeonItem(dungeonID); });
    // Centres the last cleared dungeon, taking the clears as made in list order: 3 clears go to
    // index 2. Without clears the list stays where SetData put it.
    if (cleared > 0) m_DungeonScrollView->GotoCell(cleared - 1, JumpOffset::Center, false);

    // RefreshRewardState and the reward and illustration buttons all depend on this flag, so it
    // has to be settled before the refresh below.
    m_bAllClear = cleared >= total;
    m_AllClearImageRedot->SetActive(m_bAllClear && dungeons.IsNoticeNewImgRedDotSideStory(story.ID));
    SetCardImage(m_bAllClear ? story.CardImage + "_Clear" : story.CardImage);

    // A side story without dungeons yet fills nothing rather than the gauge with a division by none.
    m_DungeonClearCountGaguge->SetValue(total > 0 ? float(cleared) / float(total) : 0.f);
    m_DungeonClearCountText->SetText(Format("{0}/{1}", cleared, total));

    // The slot shows only the first reward, without its count, and is hidden when there is none.
    const DisplayItemList rewards = CUtilUI::GetDisplayItemListFromRewardID(story.ClearRewardID);
    m_ItemThunbnailSlot->GetNode()->SetActive(!rewards.empty());
    if (!rewards.empty()) {
        m_ItemThunbnailSlot->SetData(rewards.front());
        m_ItemThunbnailSlot->SetShowCount(false);
    }
    // The order of these three steps matters. RefreshRewardState needs the choices to decide
    // whether the pick is shown, and FillPieceChoices fills the list only if that left it active.
    m_PieceChoices = RewardTables::Instance().GetPieceChoices(story.ClearRewardID);
    RefreshRewardState();
    FillPieceChoices();
}

void CUISideStory::FillPieceChoices() {
    // The list lays out its cells only while it is shown.
    if (!m_PieceSelectScrollView || !m_PieceSelectScrollView->GetNode()->IsActiveInTree()) return;
    // A pick made earlier is dropped on each fill, so a choice from another story cannot be sent
    // with this one's claim.
    m_PieceSelectScrollView->ClearSelectItems();
    m_PieceSelectScrollView->OnClickAction =
        Guard([this](const Row<CRewardGroupTemplet>& entry) { OnClickPieceChoice(entry); });
    m_PieceSelectScrollView->SetData(m_PieceChoices, false, true);
}

void CUISideStory::OnClickPieceChoice(const Row<CRewardGroupTemplet>& entry) {
    if (!entry || !m_PieceSelectScrollView) return;
    m_PieceSelectScrollView->SetSelectItem(entry->TypeID);
}

void CUISideStory::SetCardImage(const std::string& name) {
    // Nothing is done only when the texture is held under the same name. While a load is running
    // m_CardTexture is null, so even the same name stops that load and starts again.
    if (m_CardTexture && m_CardTextureName == name) return;
    ReleaseCardImage();
    // A large picture: it is decoded off the frame, and shown when it comes.
    m_CoCard = CExtension::SetTextureOffFrame(*this, m_CardImage, std::string(BundleNames::Tex_SideStoryCard), name,
                                              Guard([this, name](const Shared<Texture>& texture) {
                                                  // A failed load records an empty name and hides the
                                                  // image, so the next call tries the same picture
                                                  // again.
                                                  m_CardTexture = texture;
                                                  m_CardTextureName = texture ? name : std::string();
                                                  m_CardImage->GetNode()->SetActive(texture != nullptr);
                                              }));
}

void CUISideStory::ReleaseCardImage() {
    // The load is stopped before anything is cleared; one that finished afterwards would put a
    // picture back on a released card.
    m_CoCard.Stop();
    if (m_CardTexture) CResourceManager::Instance()->ReturnTexture(m_CardTexture);
    m_CardTexture = nullptr;
    m_CardTextureName.clear();
    m_CardImage->SetTexture(nullptr);
}

// Sorts the reward into three states. Before all dungeons are cleared it is neither claimable nor
// claimed; after that, a stored value of 1 means claimed and any other means claimable. Only the
// claimable state shows the red dot and the enabled button.
void CUISideStory::RefreshRewardState() {
    const int id = SideStoryID();
    const bool claimed = m_bAllClear && CDungeonDataManager::Instance().GetSideStoryRewardData(id) == 1;
    const bool claimable = m_bAllClear && !claimed;
    m_AllClearRewardRedot->SetActive(claimable);
    m_RewardButtonEnableObject->SetActive(claimable);
    m_RewardButtonDisableObject->SetActive(!claimable);
    m_ItemThunbnailSlot->SetDim(claimed);
    m_ItemThunbnailSlot->SetCheck(claimed);
    // The pick is offered until the reward is taken.
    CExtension::SetActive(m_PieceChoiceObject, !m_PieceChoices.empty() && !claimed);
}

void CUISideStory::OnClickRewardButton() {
    // Checked again on the click, so an early or repeated press ends here without sending a
    // request.
    if (!m_bAllClear || CDungeonDataManager::Instance().GetSideStoryRewardData(SideStoryID()) == 1) return;
    // A reward that offers a choice is not requested until a piece is picked, because the request
    // carries that pick. A missing list counts as nothing picked.
    if (!m_PieceChoices.empty() && (!m_PieceSelectScrollView || m_PieceSelectScrollView->SelectedItems().empty())) {
        CUIManager::Instance().SimpleMessage(GetML("SYS_SIDE_STORY_PIECE_CHOICE_NEED"), 2);
        return;
    }
    Run(CoClaim());
}

Routine CUISideStory::CoClaim() {
    CWebREQ_SideStoryReward request;
    request.SideStoryID = SideStoryID();
    // The picks are the type IDs stored by OnClickPieceChoice, and only the first is sent. A
    // reward without choices leaves the list unset.
    if (!m_PieceChoices.empty() && m_PieceSelectScrollView && !m_PieceSelectScrollView->SelectedItems().empty())
        request.RewardNumList = {*m_PieceSelectScrollView->SelectedItems().begin()};
    const auto answer = co_await CNetwork::Request(request);
    // Without an answer nothing on the window changes, so the button can be pressed again.
    if (!answer) co_return;
    CUITopMenu::UpdateProperties();
    RefreshRewardState();
    // The trust window marks the heroes whose side story still holds a reward.
    if (Handle<CUITrustMain> trust; CUIManager::Instance().IsOpen(trust)) trust->RefreshSideStoryNotiIcon();
    if (const auto popup = CUIManager::Instance().OpenReward(answer->ResultInfoList, true))
        popup->SetTitle(GetML("SYS_SIDE_STORY_STAR_REWARD_TITLE"));
}

// Looking at the illustration is what uses up its notice, so the notice and the dot go before the
// picture opens. Until every dungeon is cleared the button does nothing.
void CUISideStory::OnClickCGButton() {
    if (!m_bAllClear || !m_SideStoryTemplet) return;
    CDungeonDataManager::Instance().DeleteRewardedSideStory(m_SideStoryTemplet->ID);
    m_AllClearImageRedot->SetActive(false);
    m_CGItem->Open(m_SideStoryTemplet);
}

void CUISideStory::OnClickDungeonItem(int dungeonID) {
    // The ID has to change before UpdateCellsSelection, which makes the cells compare themselves
    // with it again. The list keeps its data and is not rebuilt.
    m_DungeonScrollView->m_SelectID = dungeonID;
    OpenInfo(dungeonID);
    m_DungeonScrollView->UpdateCellsSelection();
}

void CUISideStory::OpenInfo(int dungeonID) {
    // A side story's dungeons have no stars to earn on the panel: the list shows them.
    m_DungeonInfoItem->Open(SideStoryDungeon(dungeonID), Guard([this, dungeonID] { OnClickEnter(dungeonID); }), false);
}

// First step of entering a dungeon: the scene, then the story's bundles, then OnClickTeamSetting.
// Each step runs from the callback of the one before, so a step that never calls back ends the
// entry there.
void CUISideStory::OnClickEnter(int dungeonID) {
    CUtils::EnsureDungeonScene(dungeonID, Guard([this, dungeonID] { EnsureSideStoryBundles(dungeonID); }));
}

void CUISideStory::EnsureSideStoryBundles(int dungeonID) {
    const auto dungeon = SideStoryDungeon(dungeonID);
    const auto downloads = CBundleDownloadManager::Instance();
    // The bundle step is skipped when the dungeon belongs to no side story or there is no download
    // manager working from a local manifest. OnClickTeamSetting does its own check for a missing
    // dungeon, so passing one on is harmless.
    if (!dungeon || dungeon->SideStoryID == 0 || !downloads || !downloads->IsUsingLocalManifest())
        return OnClickTeamSetting(dungeonID);
    downloads->EnsureBySideStoryId(dungeon->SideStoryID, Guard([this, dungeonID](bool ready) {
                                       // A download that does not end ready stops the entry, and
                                       // the window stays as it was.
                                       if (ready) Run(CoOnClickTeamSettingSafely(dungeonID));
                                   }));
}

// Taken only after EnsureBySideStoryId reports ready. The log texts give the reason for the pause:
// it lets the bundle loader settle before the dungeon is entered. The direct path has no such
// wait.
Routine CUISideStory::CoOnClickTeamSettingSafely(int dungeonID) {
    CDebug::LogWarning(
        Format("[다운로드 안전장치] 외전 던전 {0} 다운로드 완료 - 번들 로더 안정화 대기 시작", dungeonID));
    co_await WaitRealSeconds(0.2f);
    CDebug::LogWarning(Format("[다운로드 안전장치] 외전 던전 {0} 대기 종료 - 진입", dungeonID));
    OnClickTeamSetting(dungeonID);
}

void CUISideStory::OnClickTeamSetting(int dungeonID) {
    const auto dungeon = SideStoryDungeon(dungeonID);
    if (!dungeon) return;
    // Made before the branch, so the dungeon has a record whichever way it is entered and the team
    // window is never handed an empty one.
    const auto data = EnsureSideStoryProgress(dungeonID);
    CPlayer::CurrentSideStoryID = dungeon->SideStoryID;

    // Scenario dungeons need no team, so they start straight from here; the others go through the
    // team window below. The ticket test comes before the player's dungeon IDs are changed, so a
    // refusal leaves those as they were.
    if (dungeon->DungeonPlayMode == DUNGEON_PLAY_MODE::DPM_SCENARIO) {
        if (!CPlayer::CheckTicket(dungeon->DungeonMode, 1)) {
            CUIManager::Instance().SimpleMessage(GetML("SYS_NOT_ENOUGH_DUNGEON_TICKET"), 2);
            return;
        }
        CPlayer::CurrentDungeonID = dungeon->ID;
        if (dungeon->DungeonMode == DUNGEON_MODE::DM_SIDESTORY) {
            CPlayer::CurrentSideStoryID = dungeon->SideStoryID;
            CPlayer::SideStoryDungeonID = dungeon->ID;
        } else {
            CPlayer::EventDungeonID = dungeon->ID;
        }
        CPlayer::Deck().SetTeamType(DUNGEON_TEAM_TYPE::Dungeon);
        // Copied out so that the callback carries a plain number and does not need the table row
        // when the answer arrives.
        const int sceneID = dungeon->SceneID;
        CNetwork::ReqDungeonStart(dungeon->ID, Guard([this, sceneID](Shared<CWebRES_DungeonStart>) {
                                      CloseUI();
                                      CSceneManager::Instance().LoadScene(SCENE_TYPE::DUNGEON, Format("{0}", sceneID));
                                  }),
                                  false, false, 0, true);
        return;
    }
    const auto team = CUIManager::Instance().GetUI<CUIDungeonTeam>();
    if (!team) return;
    if (dungeon->DungeonMode == DUNGEON_MODE::DM_SIDESTORY)
        team->Open(data, nullptr);
    else
        team->OpenEvent(data);
}

void CUISideStory::OnClose() {
    m_DungeonScrollView->Release();
    if (m_PieceSelectScrollView) m_PieceSelectScrollView->Release();
    m_PieceChoices.clear();
    // Closing the window with the illustration up bypasses CoClose, which would otherwise bring
    // the top menu back. Without this the menu would stay hidden on the next screen.
    if (m_CGItem->IsShown()) {
        CUIManager::HideTopMenu(false);
        m_CGItem->GetNode()->SetActive(false);
    }
    ReleaseCardImage();
}

// ---- The cards ----

namespace {

std::string SideStoryHeroName(int characterID) {
    const auto hero = CharacterTables::Instance().GetCharacterTemplet(characterID);
    return hero ? GetML(hero->NameIDSymbol) : std::string();
}

}  // namespace

void CUISideStoryTabMenuItem::SetData(int category, Handle<CUIToggleGroup> group, bool contentOpen) {
    m_Category = category;
    m_Toggle->SetGroup(group);
    m_Toggle->m_nIndex = category;
    for (const auto& text : m_TabNameTexts) text->SetText(GetML("SYS_SIDE_STORY_CATEGORY_{0}", category));
    CExtension::SetActive(m_LockObject, !contentOpen);
    m_Toggle->SetInteractable(contentOpen);
    UpdateRedDotActive();
}

void CUISideStoryTabMenuItem::UpdateRedDotActive() {
    // Tabs beyond the number of categories are hidden and never given one, so they are passed
    // over. OnCreated activates a tab before calling SetData for the same reason: the dot would
    // otherwise not be set.
    if (!GetNode()->IsActive()) return;
    const auto& dungeons = CDungeonDataManager::Instance();
    m_RedDot->SetActive(dungeons.IsNoticeCategorySideStoryStarReward(m_Category) ||
                        dungeons.IsNoticeCategorySideStoryImgReward(m_Category));
}

void CUISideStoryTabMenuItem::OnClickLock() {
    CUIContentManager::LockInfoMessage(CONTENT_LOCK_TYPE::MAIN_MENU_SIDESTORY);
}

void CUISideStoryScrollCell::UpdateContent(const int& sideStoryID) {
    const auto story = DungeonGroupTables::Instance().GetSideStoryTemplet(sideStoryID);
    if (!story) return CDebug::LogError(Format("SideTemplet null {0}", sideStoryID));
    // A reused card must not finish another story's unlock.
    m_UnLock.Stop();
    GetNode()->SetName("SideStory_" + std::to_string(sideStoryID));
    m_nCurrentId = sideStoryID;
    m_TitleText->SetText(GetML(story->NameIDSymbol, 46));

    auto& dungeons = CDungeonDataManager::Instance();
    RedDotImgReward->SetActive(false);
    const bool starDot = dungeons.IsNoticeSideStoryStarReward(sideStoryID);
    RedDotStarReward->SetActive(starDot);
    int total = 0;
    int stars = 0;
    const bool allClear = dungeons.IsSideStoryAllClear(sideStoryID, total, stars);
    ShowRewardButton->SetInteractable(allClear);
    // The illustration dot waits until the reward dot is gone, so a card shows at most one of the
    // two.
    if (allClear && !starDot) RedDotImgReward->SetActive(dungeons.IsNoticeNewImgRedDotSideStory(sideStoryID));

    const std::string name = allClear ? story->CardImage + "_Clear" : story->CardImage;
    // A card refilled with the same picture keeps its texture. The story being completed changes
    // the name through the _Clear ending, so that alone makes the picture load again.
    if (!m_CardTexture || m_CardTextureName != name) {
        // The callback runs before the texture is returned, so it still receives one that the card
        // holds.
        if (m_CardTexture && CardReleaseCallBack) CardReleaseCallBack(m_CardTexture);
        if (m_CardTexture) CResourceManager::Instance()->ReturnTexture(m_CardTexture);
        m_CardTexture = CResourceManager::Instance()->GetTexture(BundleNames::Tex_SideStoryCard, name);
        m_CardTextureName = m_CardTexture ? name : std::string();
        m_CardImage->SetTexture(m_CardTexture);
        if (CardUsedCallBack) CardUsedCallBack(name);
    }

    // The percentage is cut and not rounded: 2 of 3 stars show 66%. A story with no stars to earn
    // shows 0% instead of dividing by zero.
    const float fraction = total > 0 ? float(stars) / float(total) : 0.f;
    m_ProgressSlider->SetValue(fraction);
    m_ProgressValueText->SetText(Format("{0}%", int(fraction * 100)));

    const bool heroCondition = story->CharID >= 1;
    const auto hero = heroCondition ? CPlayer::CharacterInventory().GetCharacterByID(story->CharID) : nullptr;
    // A required level of 1 means that owning the hero is enough. With a required level of 30, a
    // missing hero or one at level 25 leaves the condition unmet.
    const bool heroUnmet = heroCondition && (!hero || (story->CharLevel != 1 && hero->Level() < story->CharLevel));
    const bool dungeonUnmet = story->ClearDungeonID > 0 && !dungeons.IsDungeonClear(story->ClearDungeonID);
    const bool levelUnmet = CPlayer::UserLevel() < story->UserLevel;

    bool locked;
    // A story that has just opened is drawn locked once more so that UnLock has a lock to remove.
    // The notice is deleted first, so the effect plays only once. Otherwise any unmet condition
    // locks the card, unless the manager already lists the story as open.
    if (dungeons.IsNoticeNewOpenSideStory(sideStoryID)) {
        dungeons.DeleteOpenSideStory(sideStoryID);
        m_UnLock = Run(UnLock());
        locked = true;
    } else {
        locked = (heroUnmet || dungeonUnmet || levelUnmet) && !dungeons.IsOpenSideStory(sideStoryID);
    }
    m_LockObj->SetActive(locked);
    m_LockEffect->SetActive(false);
    if (!locked) return;
    m_LockIcon->SetActive(true);
    std::vector<std::string> lines;
    // The hero line appears whenever the story asks for a hero, even if that part is met. The
    // dungeon and level lines appear only while unmet.
    if (heroCondition) {
        const std::string heroName = SideStoryHeroName(story->CharID);
        lines.push_back(story->CharLevel == 1
                            ? GetML("SYS_SIDE_STORY_OPEN_GET_CHARACTER", heroName)
                            : GetML("SYS_SIDE_STORY_OPEN_CHARACTER_LEVEL", heroName, story->CharLevel));
    }
    if (dungeonUnmet) {
        const auto dungeon = StageTables::Instance().GetDungeonTemplet(story->ClearDungeonID);
        const auto area = dungeon ? StageTables::Instance().GetAreaTemplet(dungeon->AreaID) : nullptr;
        // A missing dungeon or area row leaves its part of the name empty, and the line is still
        // shown.
        const std::string where =
            (area ? area->SeasonName() : std::string()) + (dungeon ? GetML(dungeon->ShortNameIDSymbol) : std::string());
        lines.push_back(GetML("SYS_SIDE_STORY_OPEN_DUNGEON_CLEAR", where));
    }
    if (levelUnmet) lines.push_back(GetML("SYS_SIDE_STORY_LOCK_USERLEVEL", story->UserLevel));
    std::string text;
    // The break goes before each line except the first, so two conditions give one break and no
    // empty line at either end.
    for (const auto& line : lines) text += (text.empty() ? "" : "\n") + line;
    OpenConditionText->SetText(text);
}

// The short first wait lets UpdateContent finish: it starts this routine and only then shows the
// lock and its icon and hides the effect. After that the effect plays for 2 seconds before the
// whole lock goes, about 2.1 seconds in all.
Routine CUISideStoryScrollCell::UnLock() {
    co_await WaitSeconds(0.1f);
    m_LockIcon->SetActive(false);
    m_LockEffect->SetActive(true);
    co_await WaitSeconds(2);
    m_LockObj->SetActive(false);
}

void CUISideStoryScrollCell::OnClickShowReward() {
    CDungeonDataManager::Instance().DeleteRewardedSideStory(m_nCurrentId);
    if (RedDotImgReward->IsActive()) RedDotImgReward->SetActive(false);
}

// Hands the texture back without calling CardReleaseCallBack, which fires only when UpdateContent
// swaps pictures. The cleared name and texture make the next UpdateContent load the picture again.
void CUISideStoryScrollCell::Release() {
    if (m_CardTexture) CResourceManager::Instance()->ReturnTexture(m_CardTexture);
    m_CardTexture = nullptr;
    m_CardTextureName.clear();
    if (m_CardImage) m_CardImage->SetTexture(nullptr);
}

void CUISideStoryScrollCell::SetCallBackCardRelease(std::function<void(Shared<Texture>)> onRelease,
                                                    std::function<void(const std::string&)> onUsed) {
    CardReleaseCallBack = std::move(onRelease);
    CardUsedCallBack = std::move(onUsed);
}

void CUISideStoryScrollView::InitCardReleaseAction(std::function<void(Shared<Texture>)> onRelease,
                                                   std::function<void(const std::string&)> onUsed) {
    // These have to be set before the cells are created, because InitializeCell copies them into
    // each card. Cards that already exist keep the callbacks they were given.
    m_CardReleaseCallBack = std::move(onRelease);
    m_CardUsedCallBack = std::move(onUsed);
}

void CUISideStoryScrollView::InitializeCell(Handle<CUIReuseCell<int>> cell) {
    CUIReuseScrollView<int>::InitializeCell(cell);
    if (const auto card = cell.As<CUISideStoryScrollCell>())
        card->SetCallBackCardRelease(m_CardReleaseCallBack, m_CardUsedCallBack);
}

void CUISideStoryCardList::OnCreated() {
    // Open calls this each time, but only the first call gets past here; the tabs and the toggle
    // callback are set up once.
    if (std::exchange(m_bSetUp, true)) return;
    for (const int id : DungeonGroupTables::Instance().GetAllSideStoryTempletIds()) {
        const auto story = DungeonGroupTables::Instance().GetSideStoryTemplet(id);
        // Collects each category once, in the order the stories first mention it: categories 2, 1,
        // 2 give {2, 1}. That order is the order of the tabs, and the first one is what Open
        // selects.
        if (story && std::ranges::find(m_CategoryList, int(story->Category)) == m_CategoryList.end())
            m_CategoryList.push_back(story->Category);
    }
    for (size_t i = 0; i < m_TabMenuItems.size(); ++i) {
        // Spare tabs are hidden. Categories beyond the number of tabs get none, so their stories
        // cannot be reached through a tab.
        const bool shown = i < m_CategoryList.size();
        m_TabMenuItems[i]->GetNode()->SetActive(shown);
        if (shown) m_TabMenuItems[i]->SetData(m_CategoryList[i], m_MenuTapGroup, true);
    }
    // Every tab is open; the menu's own lock already keeps a player out of the side stories.
    (void)CUIContentManager::IsUnLock(CONTENT_LOCK_TYPE::MAIN_MENU_SIDESTORY);
    // Each tab's index is its category.
    m_ToggleTabs = CExtension::InitToggleGroup(m_MenuTapGroup, Guard([this](Handle<CUIToggle> toggle) {
                                                   if (toggle->IsOn()) OnClickTab(toggle->m_nIndex);
                                               }));
    m_ScrollView->InitCardReleaseAction([](Shared<Texture>) {}, [](const std::string&) {});
}

void CUISideStoryCardList::Open() {
    GetNode()->SetActive(true);
    OnCreated();
    if (m_CategoryList.empty()) return;
    // The toggle is set without a notification and the tab is then opened by hand, so the card
    // list is built once and also when that toggle was already on.
    m_MenuTapGroup->SetIsOnWithoutNotify(m_CategoryList.front());
    OnClickTab(m_CategoryList.front());
    RedDotUpdateCategory();
}

void CUISideStoryCardList::Close() {
    Release();
    GetNode()->SetActive(false);
}

void CUISideStoryCardList::OnClickTab(int category) {
    m_SideStoryObject->SetActive(true);
    UpdateCardList(category);
}

std::vector<int> CUISideStoryCardList::OrderCards(const std::vector<int>& storyIDs) {
    std::vector<CSideStoryCard> cards;
    auto& dungeons = CDungeonDataManager::Instance();
    for (const int id : storyIDs) {
        const auto story = DungeonGroupTables::Instance().GetSideStoryTemplet(id);
        cards.push_back({.m_nID = id, .m_bIsLock = !dungeons.IsOpenSideStory(id), .m_nSort = story ? story->Sort : 0});
    }
    // Open stories come first, then lower sort values, and ties keep the order they came in. For
    // story 1 locked with sort 1, story 2 open with sort 5 and story 3 open with sort 3, the
    // result is 3, 2, 1. A story without a table row sorts as 0.
    std::ranges::stable_sort(cards, [](const CSideStoryCard& a, const CSideStoryCard& b) {
        if (a.m_bIsLock != b.m_bIsLock) return !a.m_bIsLock;
        return a.m_nSort < b.m_nSort;
    });
    std::vector<int> ids;
    for (const auto& card : cards) ids.push_back(card.m_nID);
    return ids;
}

void CUISideStoryCardList::UpdateCardList(int category) {
    m_nCategory = category;
    std::vector<int> ids;
    for (const auto story : DungeonGroupTables::Instance().GetSideStoryTempletList(category)) ids.push_back(story->ID);
    // The view is released before the new data goes in, so the previous category's cards are let
    // go first.
    m_ScrollView->Release();
    m_ScrollView->SetData(OrderCards(ids), false, true);
}

void CUISideStoryCardList::RedDotUpdateCategory() {
    for (const auto& tab : m_TabMenuItems) tab->UpdateRedDotActive();
}

void CUISideStoryCardList::Release() { m_ScrollView->Release(); }

void CUISideStoryCardList::InitCardClickAction(std::function<void(int sideStoryID)> onClick) {
    // The lambda keeps its own copy of onClick and does not refer to this list. An empty function
    // is allowed and makes a click do nothing.
    m_ScrollView->OnClickAction = [onClick](const int& id) {
        if (onClick) onClick(id);
    };
}
