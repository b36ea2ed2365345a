#pragma once

#include "ui/toast/toast.h"

#include "platform/providers/providers.h"

#include <QString>

#include <optional>

namespace quellory {

// The window's single current toast, or none. Every operation replaces the state at once, so the
// view of the previous toast goes away without its exit.
class ToastController final : public Notifier<std::optional<Toast>> {
public:
    std::optional<Toast> build(Ref &ref) override;

    const std::optional<Toast> &current() const { return state(); }

    // Publishes `toast` as the current one ("ToastQueue.show" does the same).
    ToastIdentity present(Toast toast);
    // A toast with no action for the default duration.
    ToastIdentity show(const QString &message, ToastTone tone = ToastTone::success);
    // A toast whose "Undo" runs `undo` through runUndo().
    ToastIdentity showUndo(const QString &message, UndoAction undo, ToastTone tone = ToastTone::destructive,
                           Duration duration = kDefaultToastDuration);
    void clear();
    // Removes the current toast only when it is the one with `identity`.
    void dismiss(ToastIdentity identity);

    // Awaits the undo; a failure is shown as a toast (replacing the current one), never thrown.
    QCoro::Task<> runUndo(UndoAction undo);
    // The undo shortcut: when the current toast can be undone, clears it and runs its undo.
    // False when there was nothing to undo.
    bool runUndoShortcut();
};

extern const NotifierProvider<ToastController> toastControllerProvider;

// "Any code that holds the state container can show a toast."
struct ToastQueue {
    static ToastIdentity show(ToastController &controller, Toast toast)
    {
        return controller.present(std::move(toast));
    }
};

ToastIdentity showToast(ToastController &controller, const QString &message,
                        ToastTone tone = ToastTone::success);

// An error toast, with "Retry" when a callback is given. The identity lets the caller dismiss it.
ToastIdentity showErrorToast(ToastController &controller, const QString &message,
                             std::optional<ToastCallback> retry = std::nullopt,
                             Duration duration = kDefaultToastDuration);

inline constexpr auto saveFailedSentence = "Couldn't save that change, check your connection and try again.";

ToastIdentity showSaveFailedToast(ToastController &controller, ToastCallback retry,
                                  const QString &message = QString::fromLatin1(saveFailedSentence));

} // namespace quellory
