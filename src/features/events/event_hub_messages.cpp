/*
 * Hands a received event UI reply to CTotalEventManager, ignoring the request.
 */
#include "features/events/event_hub_messages.h"

#include "features/events/total_event_manager.h"

void CWebRES_EventUIInfo::OnApply(const CWebRequestBase&) { CTotalEventManager::Instance().Init(*this); }
