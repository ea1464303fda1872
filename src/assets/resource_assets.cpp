// CResourceManager: sprites, textures, materials and sounds.

#include "assets/bundles/bundle.h"
#include "assets/resource_manager.h"
#include "assets/voice_manager.h"
#include "engine/ui/sprite.h"
#include "foundation/debug.h"

namespace {

std::string AtlasBundleName(std::string_view atlasName) {
    return Format("{0}/{1}", BundleNames::spriteAtlas, atlasName);
}

// Effect and UI sounds share a bundle per SoundGroup, while each ambient sound or BGM has a bundle
// named after its own file. Other types give an empty name; GetAudioClip sends VOICE elsewhere
// before it gets here.
std::string SoundBundleName(SOUND_TYPE type, std::string_view fileName) {
    using namespace BundleNames;
    switch (type) {
        case SOUND_TYPE::EFFECT: return Format("{0}/{1}", Sound_Effect, SoundGroup(fileName));
        case SOUND_TYPE::UI: return Format("{0}/{1}", Sound_UI, SoundGroup(fileName));
        case SOUND_TYPE::AMBIENT: return Format("{0}/{1}", Sound_Ambient, fileName);
        case SOUND_TYPE::BGM: return Format("{0}/{1}", Sound_Bgm, fileName);
        default: return {};
    }
}

}  // namespace

// Searches a short fixed table, in which two types may name the same atlas, as Re_Common shows. An
// unlisted type gives an empty name, which GetSprite treats as an error. The views point at
// literals, so they stay valid after the call.
std::string_view CResourceManager::GetAtlasName(RESOURCE_TYPE type) {
    using enum RESOURCE_TYPE;
    static constexpr std::pair<RESOURCE_TYPE, std::string_view> Atlases[] = {
        {RT_SPRITE_DUNGEON, "AT_DungeonRuntime"},
        {RT_SPRITE_WORLD, "AT_WorldRuntime"},
        {RT_SPRITE_SIDE_STORY, "AT_SideStoryRuntime"},
        {RT_SPRITE_SKILL, "AT_SkillRuntime"},
        {RT_SPRITE_THUMBNAIL_ITEM, "AT_ThumbnailItemRuntime"},
        {RT_SPRITE_THUMBNAIL_CHARACTER, "AT_ThumbnailCharacterRuntime"},
        {RT_SPRITE_THUMBNAIL_MONSTER, "AT_ThumbnailMonsterRuntime"},
        {RT_TUTORIAL, "AT_TutorialRuntime"},
        {RT_SPRITE_ARTIFACT, "AT_RemainsArtifact"},
        {RT_PVP, "AT_PVPRuntime"},
        {RT_GUIDE, "AT_Guide"},
        {RT_GUILD, "AT_GuildRuntime"},
        {RT_SPRITE_THUMBNAIL_COSTUME, "AT_ThumbnailCostumeRuntime"},
        {RT_CHALLENGE, "AT_Challenge"},
        {RT_SPRITE_COMMON, "Re_Common"},
        {RT_ADVENTURE_LICENSE, "Re_Common"},
    };
    for (const auto& [listed, name] : Atlases) {
        if (listed == type) return name;
    }
    return {};
}

// Only a found atlas is remembered, so a failed lookup is tried again on the next call.
Shared<Bundle> CResourceManager::GetAtlas(const std::string& atlasName) {
    if (const auto cached = m_SpriteAtlasList.find(atlasName); cached != m_SpriteAtlasList.end()) return cached->second;

    const Shared<Bundle> atlas = FindBundle(AtlasBundleName(atlasName), true);
    if (atlas) m_SpriteAtlasList[atlasName] = atlas;
    return atlas;
}

// Adds one to the count on behalf of the caller, who is expected to give it back through
// ReturnSprite. Null means the name is not counted yet, and the caller has to load it.
Shared<Sprite> CResourceManager::TakeCountedSprite(const std::string& fileName) {
    const auto counted = m_SpriteList.find(fileName);
    if (counted == m_SpriteList.end()) return nullptr;

    ++counted->second.RefCount;
    return counted->second.Img;
}

// Looks in the atlas of the type first, then among the built-in assets. Passing false for
// errorOnMissing silences only a missing sprite; a type without an atlas is logged regardless.
Shared<Sprite> CResourceManager::GetSprite(RESOURCE_TYPE type, const std::string& fileName, bool errorOnMissing) {
    const std::string atlasName(GetAtlasName(type));
    if (atlasName.empty()) {
        CDebug::LogErrorFormat("SpriteAtlas RESOURCE_TYPE Error!! : [{0}] ", type);
        return nullptr;
    }
    // Only dungeon sprites are counted here; the other types are looked up anew on each call and
    // need no return.
    const bool isCounted = type == RESOURCE_TYPE::RT_SPRITE_DUNGEON;
    if (const Shared<Sprite> counted = isCounted ? TakeCountedSprite(fileName) : nullptr) return counted;

    const Shared<Bundle> atlas = GetAtlas(atlasName);
    Asset<Sprite> found = atlas ? atlas->LoadAsset<Sprite>(fileName) : nullptr;
    if (!found) found = Typed<Sprite>(FindBuiltInAsset(TypeName<Sprite>(), fileName), fileName);

    const Shared<Sprite> sprite(found.Share());
    // The count starts at 1, for the caller who receives this first reference.
    if (sprite && isCounted) m_SpriteList[fileName] = {type, 1, sprite};
    if (sprite || !errorOnMissing) return sprite;

    // An atlas whose sprites are all lines of icon lists has no bundle.
    if (!atlas) {
        CDebug::LogWarningFormat("SpriteAtlas not found!! : bundle : [{0}, name : {1}] ", AtlasBundleName(atlasName),
                                 atlasName);
    }
    CDebug::LogErrorFormat("Sprite not found!! : [{0}] [{1}]", type, fileName);
    return nullptr;
}

// Counts sprites of every type, unlike GetSprite. Both use one list keyed by file name alone, so a
// name already counted is returned without looking at bundleName or type.
Shared<Sprite> CResourceManager::GetSpriteByBundleName(RESOURCE_TYPE type, std::string_view bundleName,
                                                       const std::string& fileName) {
    if (fileName.empty()) {
        CDebug::LogErrorFormat("_strFileName Is NullOrEmpty!! : [{0}] ", type);
        return nullptr;
    }
    if (const Shared<Sprite> counted = TakeCountedSprite(fileName)) return counted;

    const Shared<Sprite> sprite(LoadAsset<Sprite>(bundleName, fileName).Share());
    if (sprite)
        m_SpriteList[fileName] = {type, 1, sprite};
    else
        CDebug::LogErrorFormat("sprite not found!! : bundle : [{0}, name : {1}] ", bundleName, fileName);
    return sprite;
}

// Finds the entry by the sprite's own name, and ignores null and names that are not counted. A
// sprite taken twice goes from 2 to 1 on the first return and leaves the list on the second.
// Erasing drops only the list's own reference, so other holders keep theirs.
void CResourceManager::ReturnSprite(const Shared<Sprite>& sprite) {
    if (!sprite) return;
    const auto counted = m_SpriteList.find(sprite->Name());
    if (counted != m_SpriteList.end() && --counted->second.RefCount <= 0) m_SpriteList.erase(counted);
}

// The callback runs before this returns, and not at all when Resources is null or the atlas is
// missing. An atlas that is already loaded is only noted in the log; the callback still receives
// it, from the cache.
void CResourceManager::RequestSpriteAtlas(const std::string& atlasName, const AtlasCallback& callback) {
    if (!Resources) return CDebug::Log("null : " + atlasName);
    if (m_SpriteAtlasList.contains(atlasName)) CDebug::Log("Already Loaded : " + atlasName);

    if (const Shared<Bundle> atlas = GetAtlas(atlasName))
        callback(atlas);
    else
        CDebug::LogErrorFormat("SpriteAtlas not found!! : [{0}, {1}] ", AtlasBundleName(atlasName), atlasName);
}

void CResourceManager::RequestLateBindingAtlas(const std::string& atlasName, const AtlasCallback& callback) {
    CDebug::LogWarning("--------- RequestLateBindingAtlas : " + atlasName + " -----------");
    Instance()->RequestSpriteAtlas(atlasName, callback);
}

// PreparedTextures also ends here once its decoding is done, so a miss is logged in the same way
// for both routes.
Shared<Texture> CResourceManager::GetTexture(std::string_view bundleName, std::string_view textureName) {
    const Shared<Texture> texture(LoadAsset<Texture>(bundleName, textureName).Share());
    if (!texture)
        CDebug::LogErrorFormat("Texture not found !! bundleName : {0}, fileName : {1}", bundleName, textureName);
    return texture;
}

// Releases nothing itself: the texture is only put on m_UnloadDue, the list UnloadAsset also
// fills.
void CResourceManager::ReturnTexture(const Shared<Texture>& texture) {
    if (texture) m_UnloadDue.push_back(texture.Get());
}

// Each of these materials has a bundle of its own name, so the name serves twice: Stone is the
// asset Stone in the bundle Stone under BundleNames::materials.
Shared<Material> CResourceManager::GetMaterial(std::string_view materialName) {
    return GetMaterial(Format("{0}/{1}", BundleNames::materials, materialName), materialName);
}

Shared<Material> CResourceManager::GetMaterial(std::string_view bundleName, std::string_view materialName) {
    const Shared<Material> material(LoadAsset<Material>(bundleName, materialName).Share());
    if (!material)
        CDebug::LogErrorFormat("Material not found !! bundleName : {0}, fileName : {1}", bundleName, materialName);
    return material;
}

// Voice clips are found by their path and cached; the other sounds go by a bundle name built from
// type and file name. A miss is logged here for both.
Asset<AudioClip> CResourceManager::GetAudioClip(SOUND_TYPE type, const std::string& fileName) {
    const Asset<AudioClip> clip = type == SOUND_TYPE::VOICE
                                      ? GetVoiceAudioClip(BundleNames::Sound_Voice, fileName)
                                      : LoadAsset<AudioClip>(SoundBundleName(type, fileName), fileName);
    if (!clip) CDebug::LogErrorFormat("AudioClip not found!! : [{0}] ", fileName);
    return clip;
}

Asset<AudioClip> CResourceManager::GetVoiceAudioClip(std::string_view bundleName, const std::string& clipPath) {
    // By the whole path: characters and languages may have clips of one name.
    if (const auto cached = m_VoiceAudioClipList.find(clipPath); cached != m_VoiceAudioClipList.end())
        return cached->second;

    const Shared<Bundle> bundle = FindBundle(CVoiceManager::GetBundlePath(bundleName, clipPath), false);
    // Returns without a message, as GetAudioClip logs the null it gets back.
    if (!bundle) return nullptr;

    // Keeps what follows the last slash: en/hero/hit_01 gives hit_01. Without a slash, rfind
    // returns npos, and adding 1 wraps to 0, so the whole path is the name.
    const std::string clipName = clipPath.substr(clipPath.rfind('/') + 1);
    const Asset<AudioClip> clip = bundle->LoadAsset<AudioClip>(clipName);
    // Only a found clip is cached, so a missing one is looked for again next time.
    if (clip)
        m_VoiceAudioClipList[clipPath] = clip;
    else
        CDebug::LogErrorFormat("Voice AudioClip not found!! : [{0}] ", clipName);
    return clip;
}

void CResourceManager::UnloadAsset(const Asset<AudioClip>& clip) {
    if (const AudioClip* loaded = clip.Get()) m_UnloadDue.push_back(loaded);
}

void CResourceManager::AddBannerTexture(int bannerId, Shared<Texture> texture) {
    // The first texture for an id stays; try_emplace ignores a later one for the same id.
    m_BannerTextureDic.try_emplace(bannerId, std::move(texture));
}

// Gives null for an id that was never added. Nothing is loaded here, so AddBannerTexture must have
// come first.
Shared<Texture> CResourceManager::GetBannerTexture(int bannerId) const {
    const auto found = m_BannerTextureDic.find(bannerId);
    return found == m_BannerTextureDic.end() ? nullptr : found->second;
}
