#include "features/remains/remains_messages.h"
#include "server/handler.h"
