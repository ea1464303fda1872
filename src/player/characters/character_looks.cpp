/*
 * Turns a character's records into what the screens show: localized names, model and portrait IDs,
 * the tooltip text of a main awakening node, and a check of the lobby touch animations.
 * GetChracterModelID settles which model the character wears, and the portrait, the turn face and
 * the lobby controller build on its result. Nothing is cached here, so a change of costume or
 * fusion shows at the next call.
 */
#include "assets/bundle_names.h"
#include "assets/resource_manager.h"
#include "assets/voice_manager.h"
#include "base/numeric.h"
#include "base/strings.h"
#include "data/battle/level_indexes.h"
#include "data/characters/character_tables.h"
#include "engine/animation/animator_controller.h"
#include "engine/log.h"
#include "foundation/text.h"
#include "player/characters/awakening.h"
#include "player/characters/character_data.h"
#include "ui/display/item_names.h"
#include "ui/display/stat_texts.h"

std::string CCharacterData::Name() const { return GetML(Templet->NameIDSymbol); }

std::string CCharacterData::NickName() const { return GetML(Templet->NickNameIDSymbol); }

std::string CCharacterData::GachaComment() const { return GetML(Templet->GachaCommentIDSymbol); }

std::string CCharacterData::FirstMeetComment() const { return GetML(Templet->FirstMeetIDSymbol); }

std::string CCharacterData::CVName() const { return GetML(CVoiceManager::GetCVID(Templet)); }

// A costume wins over a fusion form, and the character's own model is the last resort. A costume
// ID without a record logs an error and falls straight to the own model, even for a fused
// character, because the fusion branch runs only when no costume is set.
int CCharacterData::GetChracterModelID() const {
    if (CostumeID != 0) {
        const auto costume = CharacterTables::Instance().GetCostumeTemplet(CostumeID);
        if (costume) return costume->GetModelNameID(IsFusion() ? FusionCharID : ID());
        Log::Error("Failed to Load Character : ID[{}] CostumeID[{}]", ID(), CostumeID);
    } else if (IsFusion()) {
        if (const auto form = FusionCharacterTemplet()) return form->ModelID;
        Log::Error("fusionCharacterTemplet is null. FusionCharID is {}", FusionCharID);
    }
    return Templet->ModelID;
}

// A fused character without a costume record is drawn by its fusion ID, not by the model ID of its
// fusion form.
int CCharacterData::IllustCharacterID() const {
    const bool dressed = CostumeID != 0 && CharacterTables::Instance().GetCostumeTemplet(CostumeID);
    return IsFusion() && !dressed ? FusionCharID : GetChracterModelID();
}

std::string CCharacterData::GetTurnFaceIconName(bool enemy) const {
    // Monsters have a face of their own; heroes and their guests show the model that they wear.
    const int face = Type() > CHARACTER_TYPE::CT_NPC ? Templet->FaceIconID : GetChracterModelID();
    return CUtilUI::GetTurnFaceIconName(face, enemy);
}

// Only the class and elemental types have a text. Another type, or no main node that matches this
// character, gives an empty string.
std::string CCharacterData::GetAwakeningMainNodeText(AWAKENING_APPLYING_TYPE type) const {
    const bool byClass = type == AWAKENING_APPLYING_TYPE::AAT_CLASS;
    if (!byClass && type != AWAKENING_APPLYING_TYPE::AAT_ELEMENTAL) return {};

    const auto found = std::ranges::find_if(AwakeningNodeList, [&](const auto& node) {
        const auto row = node->NodeTemplet();
        return row && row->AwakeningNodeType == AWAKENING_NODE_TYPE::ANT_MAIN && row->AwakeningApplyType == type &&
               row->AwakeningApplyTypeValue == (byClass ? int(Class()) : int(Element()));
    });
    if (found == AwakeningNodeList.end()) return {};

    const CAwakeningNodeData& node = **found;
    const auto row = node.NodeTemplet();
    const std::string typeText =
        CUtilUI::GetAwakeningApplyTypeText(row->AwakeningType, row->AwakeningApplyType, row->AwakeningApplyTypeValue);
    std::string text = "\n\n" + GetML("SYS_GIFT_TOOLTIP") + "\n" +
                       GetML("SYS_GIFT_ENCHANT_INFO_MAIN_NODE_01", typeText, node.UpgradeLevel) + "\n";

    if (!node.LevelTemplet || node.LevelTemplet->BuffIDList.empty()) return text;
    // Only the first buff is described, at level 1. Without it the text ends after the node's
    // level.
    if (const auto buff = CBuffTempletContainer::Instance().GetBuffTemplet(node.LevelTemplet->BuffIDList.front(), 1)) {
        text += GetML(row->NodeDescID, CUtilUI::GetStatBuffValue(buff, true));
    }
    return text;
}

// Compares in lower case, without underscores and with the spelling "tocuh" mended, then wants a
// number above 0 right after the last mark. Lobby_Tocuh_02 becomes lobbytouch02 and passes with 2,
// while Lobby_Touch has no number, counts as 0 and fails.
bool CCharacterData::IsLobbyTouchClip(std::string_view clipName) {
    constexpr std::string_view Mark = "lobbytouch";
    const std::string name = Replace(ToLowerAscii(Replace(clipName, "_", "")), "tocuh", "touch");
    const size_t mark = name.rfind(Mark);
    if (mark == name.npos || Contains(name, "speciallobbytouch")) return false;

    const std::string_view rest = std::string_view(name).substr(mark + Mark.size());
    return ParseInt(rest.substr(0, rest.find_first_not_of("0123456789"))).value_or(0) > 0;
}

// True for one distinct touch clip, or for two of about equal length. States that share a clip
// count once. No touch clip, three or more, or no controller gives false.
bool CCharacterData::IsLobbyTouchClipSame() const {
    const int model = GetChracterModelID();
    const std::string bundle = Format("{0}/{1}", BundleNames::Character_PC, model);
    const auto resources = CResourceManager::Instance();
    auto controller = resources->LoadAsset<AnimatorController>(bundle, Format("AC_{0}_Lobby", model));
    if (!controller) controller = resources->LoadAsset<AnimatorController>(bundle, Format("AC_{0}", model));
    if (!controller) return false;

    std::vector<const AnimationClip*> touches;
    for (const AnimatorState& state : controller->States) {
        const AnimationClip* clip = state.Clip.get();
        if (clip && IsLobbyTouchClip(clip->Name) && std::ranges::count(touches, clip) == 0) touches.push_back(clip);
    }
    return touches.size() == 1 || (touches.size() == 2 && Approximately(touches[0]->Length, touches[1]->Length));
}
