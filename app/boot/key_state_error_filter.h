#pragma once

#include <QString>

#include <functional>

namespace quellory {

// The UI toolkit's error hook: receives the text of every reported UI error.
using UiErrorHook = std::function<void(const QString &error)>;

// The toolkit reports a key held across a focus change as an error; it is noise, never a fault.
inline constexpr auto stuckKeyMessage =
    "KeyDownEvent is dispatched, but the state shows that the physical key is already pressed";

// A hook that drops the stuck-key error and hands every other error to `previous`, if any.
UiErrorHook filterKeyStateErrors(UiErrorHook previous);

// Puts the filter in front of Qt's message handler, keeping the handler installed before; once per
// process, later calls do nothing.
void installKeyStateErrorFilter();

} // namespace quellory
