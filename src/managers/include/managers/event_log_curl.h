#pragma once
// The desktop event log's sender, through libcurl. Only builds configured
// with an event log endpoint link it (and so depend on libcurl).
#include <memory>

#include "managers/event_log_sink.h"

namespace lumora {

std::shared_ptr<EventLogTransport> makeCurlTransport();

}  // namespace lumora
