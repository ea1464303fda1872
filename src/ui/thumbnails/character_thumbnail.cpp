/*
 * Draws a character on a pooled portrait card: face, stars, class, element, level, battle power
 * and a set of marks. The fills run through Fill into the long SetData, which blanks the card with
 * ShowNoneUI and then lights what applies; SetFaceIcon finishes with the picture. Because of that
 * blanking, marks such as dim, lock or bonus have to be set after the fill. The loaded face is
 * remembered by name so that a refill with the same one reuses it, and Release gives it back
 * before the card goes to the pool.
 */
#include "ui/thumbnails/character_thumbnail.h"

#include "assets/bundle_names.h"
#include "assets/resource_manager.h"
#include "base/format.h"
#include "data/characters/character_records.h"
#include "data/characters/character_tables.h"
#include "data/dungeons/dungeon_records.h"
#include "engine/template/template.h"
#include "features/friends/friends.h"
#include "features/irregular/infiltrate.h"
#include "features/progression/dungeons/monster_slot_data.h"
#include "foundation/debug.h"
#include "foundation/node_helpers.h"
#include "foundation/text.h"
#include "foundation/type_mappings.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"
#include "ui/controls/character_pictures.h"
#include "ui/display/display_character.h"
#include "ui/display/icons.h"
#include "ui/display/item_names.h"
#include "ui/display/number_texts.h"
#include "ui/framework/ui_manager.h"
#include "ui/team/clear_deck_history.h"

namespace {

constexpr int ClassMarkCount = 5;
constexpr Color EnterCountColor = Color::FromRgb(0x42f43e);
constexpr Color NoEnterCountColor = Color::FromRgb(0xf6644c);
constexpr auto SynchroEffectName = "FX_UI_Character_List_Synchro";

void SetLabel(const Handle<Text>& text, std::string value) {
    if (text) text->SetText(std::move(value));
}

// The plate of a monster says how strong it is; heroes and figures keep theirs.
std::optional<int> MonsterPlate(CHARACTER_TYPE type) {
    using enum CHARACTER_TYPE;
    switch (type) {
        case CT_MONSTER: return 0;
        case CT_NAMED_MONSTER: return 1;
        case CT_BOSS_MONSTER:
        case CT_AREA_BOSS_MONSTER:
        case CT_SEASON_BOSS_MONSTER: return 2;
        default: return std::nullopt;
    }
}

}  // namespace

// Fills

void CUICharacterThumbnail::SetData(const Shared<CCharacterData>& character) {
    if (!character) return ShowNoneUI();
    // The UID lets SetFaceIcon look up the character's current model, and the character's own
    // Type() is passed to stand in for the record's type.
    Fill(character->Templet, character->Level(), character->Star(), character->BattlePower(),
         {character->CostumeID, character->FusionCharID, FACE_TYPE::THUMBNAIL, character->UID}, character->Type());
}

void CUICharacterThumbnail::SetData(const Shared<CUIDisplayCharacter>& character) {
    if (!character) return ShowNoneUI();
    const Row<CCharacterTemplet> templet = CharacterTables::Instance().GetCharacterTemplet(character->m_nTempletID);
    // Star 0 means not given: a record with BasicStar 3 then shows as star 3.
    const int star = character->m_nStar != 0 ? character->m_nStar : templet ? templet->BasicStar : 0;
    Fill(templet, character->m_nLevel, star, character->m_nBattlePower,
         {character->m_nCostumeID, character->m_nFusionCharID, character->m_eFaceType, character->m_nCharUID});
    // Replaces the plate the fill chose from the basic star, for monster types only.
    SetMonsterBG(character->m_eMonsterType);
}

void CUICharacterThumbnail::SetData(int templetID, int level, int star, int battlePower) {
    Fill(CharacterTables::Instance().GetCharacterTemplet(templetID), level, star, battlePower,
         {.Type = FACE_TYPE::THUMBNAIL});
}

void CUICharacterThumbnail::SetData(Row<CCharacterTemplet> templet, int costumeID, int fusionCharID, int level,
                                    int star, int battlePower) {
    Fill(templet, level, star, battlePower, {costumeID, fusionCharID, FACE_TYPE::THUMBNAIL});
}

void CUICharacterThumbnail::SetData(int64_t uid, Row<CCharacterTemplet> templet, int costumeID, int fusionCharID,
                                    int level, int star, int battlePower) {
    // With a UID, the costume and fusion given here decide the face only when neither the
    // inventory nor the supporters know that UID.
    Fill(templet, level, star, battlePower, {costumeID, fusionCharID, FACE_TYPE::THUMBNAIL, uid});
}

void CUICharacterThumbnail::SetLongData(const Shared<CCharacterData>& character) {
    if (!character) return ShowNoneUI();
    Fill(character->Templet, character->Level(), character->Star(), character->BattlePower(),
         {character->CostumeID, character->FusionCharID, FACE_TYPE::LONGTHUMBNAIL}, character->Type());
    SetEffect(character);
    SetAdditionalNameText(CExtension::IsDemiuege(character->Race()), GetML(character->Templet->NickNameIDSymbol));
}

void CUICharacterThumbnail::SetLongData(int64_t uid, Row<CCharacterTemplet> templet, int level, int star,
                                        int battlePower) {
    Fill(templet, level, star, battlePower, {.Type = FACE_TYPE::LONGTHUMBNAIL, .UID = uid});
}

void CUICharacterThumbnail::Fill(Row<CCharacterTemplet> templet, int level, int star, int battlePower, const Face& face,
                                 std::optional<CHARACTER_TYPE> ownType) {
    if (!templet) return ShowNoneUI();
    SetData(templet->NameIDSymbol, templet->Class, templet->Element, level, templet->BasicStar, star, battlePower,
            ownType.value_or(templet->Type));
    // Has to follow SetData, whose reset hides the face; SetFaceIcon shows it again.
    SetFaceIcon(*templet, face);
}

void CUICharacterThumbnail::SetData(const Symbol& nameKey, CHARACTER_CLASS_TYPE classType,
                                    CHARACTER_ELEMENT_TYPE element, int level, uint8_t basicStar, int star,
                                    int battlePower, CHARACTER_TYPE type) {
    ShowNoneUI();

    SetStar(basicStar, star, type);
    CExtension::SetActive(m_StarObjRoot, star > 0);
    // The plates are ordered by basic star: 3 lights plate 2, and 0 gives -1, which lights none.
    SetBGActive(basicStar - 1);

    // Class values start at 1, so class 3 lights mark 2 and class 0 lights none. In a layout with
    // another number of marks they all stay off after the reset.
    if (m_ClassObjs.size() == ClassMarkCount) {
        for (int i = 0; i < ClassMarkCount; ++i) CExtension::SetActive(m_ClassObjs.at(i), int(classType) == i + 1);
    }
    for (int i = 0; i < int(m_ElementObjs.size()); ++i) CExtension::SetActive(m_ElementObjs.at(i), int(element) == i);

    SetLabel(m_NameText, GetML(nameKey));
    SetLabel(m_LevelText, std::to_string(level));
    SetVisbleLevel(level > 0);
    SetLabel(m_BattlePowerText, CUtilUI::GetNumberText(battlePower));
    CExtension::SetActive(m_BossImage, CUtilUI::IsBoss(type));
}

void CUICharacterThumbnail::SetFaceIcon(const CCharacterTemplet& templet, const Face& face) {
    std::string name = CUtilUI::GetFaceIconName(templet.FaceIconID);
    const Row<CCostumeTemplet> costume =
        face.CostumeID != 0 ? CharacterTables::Instance().GetCostumeTemplet(face.CostumeID) : nullptr;
    const Row<CCharacterTemplet> fusion =
        face.FusionCharID != 0 ? CharacterTables::Instance().GetCharacterTemplet(face.FusionCharID) : nullptr;
    // A costume wins over a fusion, but is asked for the fused character's model when there is
    // one. With character 10, fusion 20 and a costume, the costume's model for 20 is used; if the
    // costume has no record, the ModelID of 20 is.
    if (costume)
        name =
            CUtilUI::GetFaceIconName(costume->GetModelNameID(face.FusionCharID != 0 ? face.FusionCharID : templet.ID));
    else if (fusion)
        name = CUtilUI::GetFaceIconName(fusion->ModelID);

    // What the player's own character wears wins over what the caller asked for.
    if (face.UID != 0) {
        // Own characters are looked for before supporters; a UID found in neither leaves the name
        // chosen above.
        if (const Shared<CCharacterData> owned = CPlayer::CharacterInventory().GetCharacter(face.UID))
            name = CUtilUI::GetFaceIconName(owned->GetChracterModelID());
        else if (const auto supporter = CPlayer::Friends().GetSupporterData(face.UID))
            name = CUtilUI::GetFaceIconName(supporter->GetModelID());
    }

    // The same face stays, even when it was made for the other face type.
    if (name != m_strLoadedIcon) {
        // The old icon goes back before its handle is overwritten, or it could no longer be
        // returned.
        CUIFaceIcon::Return(m_FaceIcon);
        m_strLoadedIcon = name;
        m_FaceIcon = CUIManager::GetFaceIcon(name, face.Type, m_FaceIconRect, {0, 0});
        if (m_FaceIcon) {
            m_FaceIcon->GetNode()->SetActive(true);
            m_FaceIcon->SetAlpha(1);
        }
    }
    // Stands outside the name test, because the reset hid the rectangle even when the same face
    // stays loaded.
    CExtension::SetActive(m_FaceIconRect, true);
}

// Marks

void CUICharacterThumbnail::SetSupporter(bool show) { CExtension::SetActive(m_SupporterImage, show); }
void CUICharacterThumbnail::SetDim(bool show) { CExtension::SetActive(m_DimImage, show); }
void CUICharacterThumbnail::SetBossFrame(bool show) { CExtension::SetActive(m_FrameBossImage, show); }
void CUICharacterThumbnail::SetUnusable(bool show) { CExtension::SetActive(m_UnusablekImage, show); }
void CUICharacterThumbnail::SetNew(bool show) { CExtension::SetActive(m_NewImage, show); }
void CUICharacterThumbnail::SetBonus(bool show) { CExtension::SetActive(m_BonusImage, show); }
void CUICharacterThumbnail::SetSelectModeImage(bool show) { CExtension::SetActive(m_SelectLineImage, show); }
void CUICharacterThumbnail::SetRecommand(bool show) { CExtension::SetActive(m_RecommandImage, show); }
void CUICharacterThumbnail::SetCheck(bool show) { CExtension::SetActive(m_CheckObj, show); }
void CUICharacterThumbnail::SetHiddenImage(bool show) { CExtension::SetActive(m_HiddenImage, show); }
// Can also be true after SetBlind or SetHiddenlabel, which switch the same image; the last of the
// calls decides.
bool CUICharacterThumbnail::IsHiddenImageShown() const { return m_HiddenImage && m_HiddenImage->IsActive(); }
void CUICharacterThumbnail::SetFusionIcon(bool show) { CExtension::SetActive(m_FusionIconObj, show); }
void CUICharacterThumbnail::SetBookMark(bool show) { CExtension::SetActive(m_BookMark, show); }
void CUICharacterThumbnail::SetBan(bool show) { CExtension::SetActive(m_Ban, show); }
void CUICharacterThumbnail::SetAce(bool show) { CExtension::SetActive(m_Ace, show); }
void CUICharacterThumbnail::SetLock(bool show) { CExtension::SetActive(m_LockImage, show); }
void CUICharacterThumbnail::SetLockRareFrame(bool show) { CExtension::SetActive(m_LockRareFrameImage, show); }

void CUICharacterThumbnail::SetGrayBG(bool grey) {
    CExtension::SetActive(m_GrayBG, grey);
    CExtension::SetActive(m_DefaultBG, !grey);
}

void CUICharacterThumbnail::SetBlind(bool blind) {
    CExtension::SetActive(m_HiddenImage, blind);
    CExtension::SetActive(m_HiddenEyeObj, blind);
}

void CUICharacterThumbnail::SetHiddenlabel(bool hidden, bool boss) {
    // At most one of the three shows: a hidden boss gets the hidden boss mark alone, a visible
    // boss the boss mark, a hidden common monster the hidden mark, and the rest none.
    CExtension::SetActive(m_HiddenImage, hidden && !boss);
    CExtension::SetActive(m_HiddenBossImage, hidden && boss);
    CExtension::SetActive(m_BossImage, boss && !hidden);
}

void CUICharacterThumbnail::SetOnlyIcon() {
    for (const Handle<Node>& mark : m_ClassObjs) CExtension::SetActive(mark, false);
    for (const Handle<Node>& mark : m_ElementObjs) CExtension::SetActive(mark, false);
    SetHiddenlabel(false, false);
}

void CUICharacterThumbnail::HideInfoUIs() {
    CExtension::SetActive(m_StarObjRoot, false);
    for (const Handle<Image>& star : m_StarImage) CExtension::SetActive(star, false);
    for (const Handle<Node>& mark : m_ClassObjs) CExtension::SetActive(mark, false);
    for (const Handle<Node>& mark : m_ElementObjs) CExtension::SetActive(mark, false);
    SetVisbleLevel(false);
}

void CUICharacterThumbnail::SetBGActive(int index) {
    for (int i = 0; i < int(m_BGObjects.size()); ++i) CExtension::SetActive(m_BGObjects.at(i), i == index);
}

void CUICharacterThumbnail::SetMonsterBG(CHARACTER_TYPE type) {
    // Types without a plate of their own keep the one already lit. A boss, area boss or season
    // boss gets plate 2, whatever its basic star was.
    if (const std::optional<int> plate = MonsterPlate(type)) SetBGActive(*plate);
}

void CUICharacterThumbnail::SetStar(int basicStar, int star, CHARACTER_TYPE type) {
    CUtilUI::SetStarImage(m_StarImage, basicStar, star, type);
}

// Texts

void CUICharacterThumbnail::SetVisbleLevel(bool show) {
    if (!m_LevelText) return;
    // A level in a box of its own goes with its box.
    const Handle<Node> parent = m_LevelText->GetNode()->Parent();
    // If the text sits directly on the card, only the text is switched; switching its parent would
    // hide the whole card.
    CExtension::SetActive(parent == GetNode() ? m_LevelText->GetNode() : parent, show);
}

void CUICharacterThumbnail::SetLevelText(std::string_view level) { SetLabel(m_LevelText, std::string(level)); }

void CUICharacterThumbnail::SetLevelColor(Color color) {
    // Fills write the level's text but not its colour, so a colour set here stays through them.
    if (m_LevelText) m_LevelText->SetColor(color);
}

void CUICharacterThumbnail::SetDataSynchroDisabled(const CCharacterData& character) {
    SetLabel(m_LevelText, std::to_string(character.m_byRealLevel));
}

void CUICharacterThumbnail::SetEvolution(int stage) {
    CExtension::SetActive(m_EvolutionIconImage, stage != 0);
    if (stage != 0) CUtilUI::SetCharacterEvolutionIcon(m_EvolutionIconImage, stage);
}

void CUICharacterThumbnail::SetEvolutionMoand(int stage) {
    CExtension::SetActive(m_EvolutionIconImage, true);
    // Stage 0 has no picture of its own: the icon stands empty rather than with the last one it showed.
    if (stage != 0)
        CUtilUI::SetCharacterEvolutionIcon(m_EvolutionIconImage, stage);
    else if (m_EvolutionIconImage)
        m_EvolutionIconImage->SetSprite(nullptr);
    m_LevelText->SetText({});
}

void CUICharacterThumbnail::SetEventBonusText(int rate) {
    // A rate of 15 shows as 15%; 0 or less hides the mark, which is how the reset clears it.
    CExtension::SetActive(m_EventBonusObj, rate > 0);
    SetLabel(m_EventBonusText, Format("{0}%", rate));
}

void CUICharacterThumbnail::SetNumber(bool show, int count) {
    if (!m_NumberObj) return;
    m_NumberObj->SetActive(show);
    SetLabel(m_NumberText, std::to_string(count));
}

void CUICharacterThumbnail::SetEnterCountText(int count) {
    if (!m_EnterCountObj) return;
    // A count of -1 stands for no count and hides it. 3 shows in green; 0 shows in red and also
    // blocks the card through ShowNoEnter.
    m_EnterCountObj->SetActive(count != -1);
    if (count == -1) return;
    SetLabel(m_EnterCountText, std::to_string(count));
    if (m_EnterCountText) m_EnterCountText->SetColor(count != 0 ? EnterCountColor : NoEnterCountColor);
    if (count == 0) ShowNoEnter();
}

void CUICharacterThumbnail::SetAntiBodyText(int remaining, int needed) {
    if (!m_AntiBodyObj) return;
    // Both numbers must be known, -1 being unknown. With 2 remaining and 3 needed the card is
    // blocked; with 3 and 3 it is not.
    const bool known = remaining != -1 && needed != -1;
    m_AntiBodyObj->SetActive(known);
    if (!known) return;
    if (m_AntiBodyText) CInfiltrate::SetAntiBodyTextColor(m_AntiBodyText, remaining);
    if (remaining < needed) ShowNoEnter();
}

void CUICharacterThumbnail::ShowNoEnter() {
    // Only switches on, so either limit is enough to block the card, and a later good count does
    // not lift the block. The next fill does.
    CExtension::SetActive(m_DimImage, true);
    CExtension::SetActive(m_NoEnterObject, true);
}

void CUICharacterThumbnail::SetAdditionalNameText(bool show, std::string_view text) {
    if (!m_AdditionalNameText) return;
    m_AdditionalNameText->GetNode()->SetActive(show);
    m_AdditionalNameText->SetText(std::string(text));
}

// Effects

void CUICharacterThumbnail::SetEffect(const Shared<CCharacterData>& character) {
    if (!m_EffectHolder) return;
    // The holder keeps a single effect, so the old one goes before the new one is added. A null
    // character stops after this, which clears the effect.
    for (const Handle<Node>& child : m_EffectHolder->Children()) child->Destroy();
    if (!character) return;
    const std::string name = CharacterTables::Instance().GetCharacterCardEffectByID(character->ID());
    if (!name.empty() && !ReplaceEffect(name)) CDebug::LogWarning("effect Object is null. : " + name);
}

void CUICharacterThumbnail::SetSynchro(bool show) { CExtension::SetActive(m_SynchroObj, show); }

void CUICharacterThumbnail::SetSynchroEffect() {
    if (!m_EffectHolder) return;
    for (const Handle<Node>& child : m_EffectHolder->Children()) child->Destroy();
    ReplaceEffect(SynchroEffectName);
}

bool CUICharacterThumbnail::ReplaceEffect(const std::string& name) {
    // Only adds to the holder; the callers empty it first. False means the template could not be
    // loaded, and the holder then stays empty.
    const Asset<Template> effect =
        CResourceManager::Instance()->LoadAsset<Template>(BundleNames::Prefab_Character_UI_Effect, name);
    if (!effect) return false;
    effect->Instantiate(m_EffectHolder);
    return true;
}

// Reset and release

void CUICharacterThumbnail::ShowNoneUI() {
    // An empty card is still a visible card: the node is switched on, so a caller that wants it
    // gone hides it afterwards.
    GetNode()->SetActive(true);
    // Hides the face without returning it; m_strLoadedIcon still names it, so a refill with the
    // same face only has to show it.
    CExtension::SetActive(m_FaceIconRect, false);

    // A mark that is not in this list keeps its state through refills. The select line, fusion
    // icon, locked rare frame and antibody mark are such, so their callers switch them off as well
    // as on. A new mark belongs here if a refill should clear it.
    for (const Handle<Node>& mark : {m_LockImage,
                                     m_DimImage,
                                     m_BonusImage,
                                     m_RareFrameImage,
                                     m_RecommandImage,
                                     m_EnterCountObj,
                                     m_NoEnterObject,
                                     m_CheckObj,
                                     m_StarObjRoot,
                                     m_PieceObj,
                                     m_BossImage,
                                     m_HiddenImage,
                                     m_HiddenBossImage,
                                     m_HiddenEyeObj,
                                     m_NumberObj,
                                     m_BookMark,
                                     m_Ban,
                                     m_Ace,
                                     m_SupporterImage,
                                     m_FrameBossImage,
                                     m_UnusablekImage,
                                     m_SynchroObj,
                                     m_NewImage})
        CExtension::SetActive(mark, false);
    CExtension::SetActive(m_PieceText, false);
    for (const Handle<Image>& star : m_StarImage) CExtension::SetActive(star, false);
    for (const Handle<Node>& plate : m_BGObjects) CExtension::SetActive(plate, false);
    for (const Handle<Node>& mark : m_ClassObjs) CExtension::SetActive(mark, false);
    for (const Handle<Node>& mark : m_ElementObjs) CExtension::SetActive(mark, false);
    SetGrayBG(false);

    SetEventBonusText(0);
    SetEvolution(0);
    SetVisbleLevel(false);
    SetLabel(m_NameText, {});
    SetLabel(m_BattlePowerText, {});
}

void CUICharacterThumbnail::Release() {
    if (m_ColorController) m_ColorController->SetColor(1, 1);
    if (m_FaceIcon) m_FaceIcon->SetColor(1);
    CExtension::SetActive(m_SelectLineImage, false);
    if (m_strLoadedIcon.empty() || !m_FaceIcon) return;

    CUIFaceIcon::Return(m_FaceIcon);
    // Forgets the name together with the icon. If it stayed, the next fill with that face would
    // take it as loaded and fetch nothing.
    m_strLoadedIcon.clear();
}

void CUICharacterThumbnail::Close() {
    // The card stays with its holder and only gives up its face; ReturnObject is what sends it to
    // the pool. A later fill switches the node on again.
    Release();
    GetNode()->SetActive(false);
}

namespace CExtension {

void ReturnObject(Handle<CUICharacterThumbnail> thumbnail) {
    if (!thumbnail) return;
    // Comes before the pool takes the node, so that the pooled card does not keep its face icon,
    // tint or select line.
    thumbnail->Release();
    CResourceManager::Instance()->ReturnObject(thumbnail->GetNode(), RESOURCE_TYPE::RT_UI);
}

void SetBossThumbnail(Handle<CUICharacterThumbnail> thumbnail, Row<CDungeonTemplet> dungeon) {
    // Without a thumbnail the boss is not looked up, and without a boss the thumbnail keeps what
    // it showed.
    const Shared<CUIMonsterSlotData> boss = thumbnail ? ClearDeckHistory::FindBoss(dungeon) : nullptr;
    if (!boss) return;
    // Star and battle power are 0, and star 0 hides the stars. The frame and plate follow, since
    // the fill clears the one and picks the other from the basic star.
    thumbnail->SetData(boss->MonsterId, boss->MonsterLevel, 0, 0);
    thumbnail->SetBossFrame(true);
    thumbnail->SetMonsterBG(boss->Type);
}

}  // namespace CExtension
