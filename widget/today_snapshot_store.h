#pragma once

#include "shared-native/shared_session_store.h"
#include "widget/today_payload.h"

#include <optional>

namespace quellory {

// The last answer the widget kept for a signed-in identity.
namespace TodaySnapshotStore {

// The today slot of `identity` read as a payload; none when there is none, it is another identity's,
// or its bytes are not a payload.
std::optional<TodayPayload> load(const SharedSessionIdentity &identity);

} // namespace TodaySnapshotStore

} // namespace quellory
