#pragma once

// One short message at the bottom of the window. At most one shows at a time.

#include "core/types/enums.h"
#include "platform/async/clock.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <variant>

namespace quellory {

inline constexpr Duration kDefaultToastDuration = std::chrono::seconds(4);

using ToastCallback = std::function<void()>;
// Reverts what the toast announced; may fail.
using UndoAction = std::function<QCoro::Task<>()>;

// A toast's identity: new for every toast, so a toast with the same text as the current one is
// still a new toast, and a late dismissal of an old toast never removes a newer one.
class ToastIdentity {
public:
    static ToastIdentity fresh();

    std::uint64_t value() const { return m_value; }
    friend bool operator==(const ToastIdentity &, const ToastIdentity &) = default;

private:
    explicit ToastIdentity(std::uint64_t value) : m_value(value) {}
    std::uint64_t m_value;
};

struct ToastRetryAction {
    ToastCallback callback;
};

// A button with its own label, for example "View".
struct ToastLabelledAction {
    QString label;
    ToastCallback callback;
};

struct ToastUndoAction {
    UndoAction undo;
    // Shown as "Wrong person" before "Undo".
    std::optional<ToastCallback> secondary;
};

using ToastAction = std::variant<std::monostate, ToastRetryAction, ToastLabelledAction, ToastUndoAction>;

struct Toast {
    QString message;
    ToastTone tone = ToastTone::success;
    ToastAction action;
    Duration duration = kDefaultToastDuration;
    ToastIdentity identity = ToastIdentity::fresh();
    // None: the message wraps fully.
    std::optional<int> maxLines;

    bool hasUndo() const { return std::holds_alternative<ToastUndoAction>(action); }

    // Two toasts are the same toast only when they are one toast (copies of it).
    friend bool operator==(const Toast &a, const Toast &b) { return a.identity == b.identity; }
};

// The name the tasks domain and sync know a toast by.
using ToastMessage = Toast;

} // namespace quellory
