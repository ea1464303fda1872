/*
 * Plays an advert network without adverts: Load notes a placement in a set and Show takes it out
 * again. Two Loads of one placement in a row therefore still allow one Show.
 */
#include "engine/services/adverts.h"

AdvertService& AdvertService::Get() { return GetSystem<LocalAdvertService>(); }

void LocalAdvertService::Initialize(const std::string& gameId, bool testMode, ServiceCallback done) {
    Answer("Initialize", testMode ? gameId + " test" : gameId, std::move(done));
}

void LocalAdvertService::Load(const std::string& placement, ServiceCallback done) {
    Answer("Load", placement, std::move(done), [&] {
        m_Loaded.insert(placement);
        return ServiceResult::Success();
    });
}

void LocalAdvertService::Show(const std::string& placement, ServiceCallback done) {
    // Erased outside the work, so the advert is used up whether or not Answer runs the work.
    const bool loaded = m_Loaded.erase(placement) > 0;
    Answer("Show", placement, std::move(done), [&] {
        return loaded ? ServiceResult::Success() : ServiceResult::Failure(NotReady, "No advert is loaded.");
    });
}

void LocalAdvertService::ShowBanner(const std::string& placement, int position) {
    Record("ShowBanner", placement + " " + std::to_string(position));
}
