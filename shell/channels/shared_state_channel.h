#pragma once

#include "shell/channels/shared_state_store.h"

#include <functional>
#include <memory>

namespace quellory {

class MethodChannelRegistry;

// "app.getquellory/shared_state": the library mirrors its tokens and server URL to the shell and
// reads tokens back. Store work runs on one serial worker thread, "app.getquellory.shared-state",
// so calls are served in the order they arrive; replies come back on the registry's thread.
// Argument errors are answered at once, without touching the worker.
//   "syncTokens" {"accessToken", "refreshToken"}  nothing | INVALID_ARGS | KEYCHAIN
//   "syncServerUrl" {"url"}                       nothing | INVALID_ARGS
//   "clearTokens"                                 nothing | KEYCHAIN
//   "getTokens"                                   {"accessToken", "refreshToken"} | nothing
namespace shared_state_channel {

inline constexpr auto workerName = "app.getquellory.shared-state";

// Run on the worker after every call that changes the shared state (syncTokens, syncServerUrl,
// clearTokens), also when the store reported a failure, before the reply is handed back.
using OnChanged = std::function<void()>;

// Installs the channel's handler on `registry`. The handler owns the store and its worker for
// as long as the registry keeps it.
void registerOn(MethodChannelRegistry &registry, std::shared_ptr<SharedStateStore> store,
                OnChanged onChanged = {});

} // namespace shared_state_channel

} // namespace quellory
