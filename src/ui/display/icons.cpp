/*
 * Puts sprites on icons and star rows, and builds the resource names they are loaded by. PvP icons
 * follow a strict exchange with the resource manager, in which the old sprite is handed back
 * before another is taken. Star rows come in two kinds: nodes that are only switched on or off,
 * and images that are also given a sprite, with the last star of a hero coloured by its
 * transcendence step.
 */
#include "ui/display/icons.h"

#include "assets/resource_manager.h"
#include "base/format.h"
#include "data/characters/growth_tables.h"
#include "engine/particles/particle_system.h"
#include "engine/ui/image.h"
#include "foundation/language.h"

namespace {

/// Leaves the image alone when it already shows that sprite.
void SetPvpSprite(Handle<Image> image, const std::string& spriteName) {
    if (!image) return;
    const Shared<Sprite> shown = image->GetSprite();
    if (shown && shown->Name() == spriteName) return;
    if (shown) {
        CResourceManager::Instance()->ReturnSprite(shown);
        // The image is emptied as soon as its sprite is handed back. If the new one cannot be
        // loaded, the icon stays empty instead of holding a sprite that was already returned.
        image->SetSprite(nullptr);
    }
    if (Shared<Sprite> sprite = CResourceManager::Instance()->GetSprite(RESOURCE_TYPE::RT_PVP, spriteName)) {
        image->SetSprite(std::move(sprite));
    }
}

Shared<Sprite> CommonSprite(const std::string& name) {
    return CResourceManager::Instance()->GetSprite(RESOURCE_TYPE::RT_SPRITE_COMMON, name);
}

void ShowStars(std::span<const Handle<Image>> stars, int count, const Shared<Sprite>& sprite) {
    // A missing star still uses up its place in the count, and stars beyond the end of the row are
    // dropped.
    for (int i = 0; i < count && size_t(i) < stars.size(); ++i) {
        const Handle<Image>& star = stars[size_t(i)];
        if (!star) continue;
        star->SetSprite(sprite);
        star->GetNode()->SetActive(true);
    }
}

}  // namespace

void CUtilUI::SetPvpTierIcon(Handle<Image> image, const std::string& spriteName) { SetPvpSprite(image, spriteName); }

void CUtilUI::SetPvpLeagueIcon(Handle<Image> image, const std::string& spriteName) { SetPvpSprite(image, spriteName); }

void CUtilUI::ReleasePvpIcon(Handle<Image> image) {
    // Releasing twice is harmless to the count of returned sprites, as the first call leaves the
    // image empty and the second stops here.
    if (!image || !image->GetSprite()) return;
    CResourceManager::Instance()->ReturnSprite(image->GetSprite());
    image->SetSprite(nullptr);
}

std::string CUtilUI::PvpRealtimeRankIcon(int rank, const std::string& spriteName) {
    return rank == 0 ? std::string(UnrankedIconName) : spriteName;
}

void CUtilUI::SetCharacterEvolutionIcon(Handle<Image> image, int step) {
    if (!image) return;
    // The sprite numbers run one behind the step and are padded to two digits, so step 3 shows
    // "CM_Evolution_02".
    image->SetSprite(CommonSprite(Format("CM_Evolution_{0:D2}", step - 1)));
}

std::string CUtilUI::GetRuinIslandBossIconName(int modelID) { return Format("IG_Island_{0}", modelID); }

std::string CUtilUI::GetNameWithLanguageSuffix(std::string_view assetName) {
    return std::string(assetName) + CLanguageTable::GetAssetSuffix(COption::LanguageType());
}

void CUtilUI::SetStarCount(std::span<const Handle<Node>> stars, int count) {
    for (size_t i = 0; i < stars.size(); ++i) {
        if (stars[i]) stars[i]->SetActive(int(i) < count);
    }
}

void CUtilUI::SetSmeltingStarCount(std::span<const Handle<Node>> stars, int count) {
    // The first six stand for one count each, and each count beyond lights a pair.
    for (size_t i = 0; i < stars.size(); ++i) {
        if (!stars[i]) continue;
        const int index = int(i);
        // A count of 5 lights five stars and 6 lights six. A count of 8 gives 2 * 8 - 6 = 10, so
        // indexes 6 to 9 are lit as two pairs.
        stars[i]->SetActive(index < 6 ? index < count : index < 2 * count - 6);
    }
}

void CUtilUI::SetStarImage(std::span<const Handle<Image>> stars, int basicStar, int transcendStar,
                           CHARACTER_TYPE type) {
    if (stars.empty()) return;
    const Shared<Sprite> star = CommonSprite("CM_icon_star_y");
    // All stars are hidden first, because ShowStars only switches stars on and would leave those
    // of an earlier, higher count showing.
    for (const Handle<Image>& image : stars) {
        if (image) image->GetNode()->SetActive(false);
    }

    if (type != CHARACTER_TYPE::CT_PC) {
        ShowStars(stars, transcendStar, star);
        return;
    }

    const Row<CCharacterTranscendentTemplet> step =
        GrowthTables::Instance().GetCharacterTranscendent(basicStar, transcendStar, 0);
    // Without a row for this pair of stars, the whole row stays hidden.
    if (!step) return;
    ShowStars(stars, step->ShowUIStar, star);
    // For 0 shown stars this wraps to a huge index, which is never used because the next condition
    // requires at least 1. With 4 shown stars the index is 3, the last one lit, and its plain
    // sprite is replaced by the coloured one.
    const size_t last = size_t(step->ShowUIStar - 1);
    if (step->ShowUIStar >= 1 && last < stars.size() && stars[last]) {
        stars[last]->SetSprite(CommonSprite(GetStarColorImageName(step->StarColor)));
    }
}

std::string CUtilUI::GetStarColorImageName(CHARACTER_STAR_COLOR color) {
    switch (color) {
        case CHARACTER_STAR_COLOR::YELLOW: return "CM_icon_star_y";
        case CHARACTER_STAR_COLOR::ORANGE: return "CM_icon_star_o";
        case CHARACTER_STAR_COLOR::RED: return "CM_icon_star_r";
        case CHARACTER_STAR_COLOR::VIOLET: return "CM_icon_star_v";
        default: return "";
    }
}

// A missing node and a node without a particle system both give 0, so a caller waiting for this
// time does not wait at all.
float CUtilUI::GetTotalParticlesDuration(Handle<Node> effect) {
    if (!effect) return 0;
    const Handle<ParticleSystem> particles = effect->GetComponent<ParticleSystem>();
    return particles ? particles->Duration : 0;
}
