/*
 * Turns conflict notices about tasks and notes into toasts with an Open action. Both handlers end
 * in show, which drops a notice whose copy identifier equals the last one seen; that memory is one
 * identifier deep, so copies A, A, B, A give three toasts. The window's functions may be unset,
 * and each is tested before it is called.
 */
#include "ui/sync/conflict_notice_listener.h"

#include "ui/sync/sync_status_texts.h"

namespace quellory {

ConflictNoticeListener::ConflictNoticeListener(ConflictNoticeOutlets outlets) : m_outlets(std::move(outlets))
{
}

void ConflictNoticeListener::onTaskNotice(const std::optional<ConflictNotice> &notice)
{
    if (!notice)
        return;
    const QString title =
        m_outlets.stripMentionMarkup ? m_outlets.stripMentionMarkup(notice->copyTitle) : notice->copyTitle;
    show(QStringLiteral("task"), notice->copyId, title);
}

void ConflictNoticeListener::onNoteNotice(const std::optional<ConflictNotice> &notice)
{
    if (notice)
        show(QStringLiteral("note"), notice->copyId, notice->copyTitle);
}

void ConflictNoticeListener::listen(const Stream<std::optional<ConflictNotice>> &taskNotices,
                                    const Stream<std::optional<ConflictNotice>> &noteNotices)
{
    // Both lambdas capture this, so the subscriptions are held as members; listening again
    // replaces them.
    m_taskSubscription = taskNotices.listen([this](const auto &notice) { onTaskNotice(notice); });
    m_noteSubscription = noteNotices.listen([this](const auto &notice) { onNoteNotice(notice); });
}

void ConflictNoticeListener::show(const QString &kind, const QString &copyId, const QString &title)
{
    if (m_lastShownCopyId == copyId)
        return;
    m_lastShownCopyId = copyId;
    if (!m_outlets.showToast)
        return;
    // Without a route function the route stays empty: the toast still appears, but its action then
    // does nothing.
    const QString route = m_outlets.entityRoutePath ? m_outlets.entityRoutePath(kind, copyId) : QString();
    ActionToast toast;
    toast.tone = ToastTone::info;
    toast.text = conflictNoticeText(kind, title);
    toast.duration = toastDuration;
    toast.actionLabel = QStringLiteral("Open");
    // The toast may outlive this listener: the action holds only what it needs.
    toast.action = [pushRoute = m_outlets.pushRoute, route] {
        if (pushRoute && !route.isEmpty())
            pushRoute(route);
    };
    m_outlets.showToast(std::move(toast));
}

} // namespace quellory
