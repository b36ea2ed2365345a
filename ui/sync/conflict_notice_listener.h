#pragma once

#include "core/types/enums.h"
#include "platform/async/clock.h"
#include "platform/providers/stream.h"

#include <QString>

#include <chrono>
#include <functional>
#include <optional>

namespace quellory {

// An edit that could not be applied because the item changed elsewhere, saved as a copy.
struct ConflictNotice {
    QString copyId;
    QString copyTitle;
    bool operator==(const ConflictNotice &) const = default;
};

// A toast with one action, as the window's toast controller shows it.
struct ActionToast {
    ToastTone tone = ToastTone::info;
    QString text;
    Duration duration{0};
    QString actionLabel;
    std::function<void()> action;
};

// What the listener needs of the window.
struct ConflictNoticeOutlets {
    std::function<void(ActionToast)> showToast;
    // Pushes a route on the application router.
    std::function<void(const QString &route)> pushRoute;
    // The route of an entity of a kind ("task", "note") and identifier.
    std::function<QString(const QString &kind, const QString &id)> entityRoutePath;
    // A task title with its mention markup reduced to the visible text; unset keeps titles as they are.
    std::function<QString(const QString &title)> stripMentionMarkup;
};

// Tells the user when one of their edits was saved as a copy: one info toast per copy with an
// action that opens it. Both notice sources share one memory of the last copy shown, so a copy
// announced by both, or twice, shows once.
class ConflictNoticeListener {
public:
    static constexpr Duration toastDuration = std::chrono::seconds(10);

    explicit ConflictNoticeListener(ConflictNoticeOutlets outlets);

    // A notice source's new value; none (a cleared notice) shows nothing.
    void onTaskNotice(const std::optional<ConflictNotice> &notice);
    void onNoteNotice(const std::optional<ConflictNotice> &notice);

    // Follows two notice streams until the listener goes away.
    void listen(const Stream<std::optional<ConflictNotice>> &taskNotices,
                const Stream<std::optional<ConflictNotice>> &noteNotices);

private:
    void show(const QString &kind, const QString &copyId, const QString &title);

    ConflictNoticeOutlets m_outlets;
    std::optional<QString> m_lastShownCopyId;
    StreamSubscription m_taskSubscription;
    StreamSubscription m_noteSubscription;
};

} // namespace quellory
