/*
 * Shows queued notices through a single check, present(), which runs when the queue changes, when
 * the visible toast changes and when the delay ends. Each pass reads the queue again and decides
 * from its head and two markers: m_waiting names the entry whose delay is running, m_ready the one
 * whose delay is over.
 */
#include "features/statistics/toasts/gamification_toast_presenter.h"

#include "features/preferences/public/bool_preference.h"
#include "features/tasks/public/gamification_notices.h"
#include "platform/providers/held_subscription.h"
#include "ui/toast/toast_controller.h"

namespace quellory {

GamificationToastPresenter::GamificationToastPresenter(ProviderContainer &container, Scheduler &scheduler,
                                                       std::function<void()> openStatistics, QObject *parent)
    : QObject(parent), m_container(container), m_scheduler(scheduler), m_openStatistics(std::move(openStatistics))
{
    const auto changed = [this](const auto &, const auto &) { present(); };
    m_watches.push_back(holdSubscription(m_container.listen(gamificationNoticesProvider, changed)));
    m_watches.push_back(holdSubscription(m_container.listen(toastControllerProvider, changed)));
    present();
}

GamificationToastPresenter::~GamificationToastPresenter()
{
    m_timer.cancel();
    m_watches.clear();
}

void GamificationToastPresenter::present()
{
    // Showing a toast and removing the shown entry both come back here; finish this pass first.
    if (m_presenting) {
        m_again = true;
        return;
    }
    m_presenting = true;
    do {
        // Every `continue` below jumps to the m_again test, so a pass ends there unless a nested
        // call asked for another.
        m_again = false;
        const GamificationNoticeQueue queue = m_container.read(gamificationNoticesProvider);
        // The preference is read on each pass but not watched, so switching it off acts at the
        // next pass.
        if (!queue.empty() && !m_container.read(riseEnabledProvider)) {
            m_container.notifier(gamificationNoticesProvider).clear();
            continue;
        }
        if (queue.empty()) {
            m_timer.cancel();
            m_waiting.reset();
            m_ready.reset();
            continue;
        }
        const GamificationNotice head = queue.front();
        // Only a new head starts a delay; awards joining behind it do not restart the wait.
        if (head.entry != m_waiting && head.entry != m_ready) {
            m_ready.reset();
            m_waiting = head.entry;
            m_timer = m_scheduler.singleShot(kGamificationToastDelay, [this] {
                m_ready = m_waiting;
                m_waiting.reset();
                present();
            });
            continue;
        }
        // A ready head keeps its marker while another toast is visible, so it shows without a
        // second delay once that one goes.
        if (head.entry != m_ready || m_container.read(toastControllerProvider).has_value())
            continue;
        m_ready.reset();
        if (const std::optional<QString> text = gamificationNoticeText(head.award)) {
            Toast toast;
            toast.message = *text;
            toast.tone = ToastTone::success;
            toast.action = ToastLabelledAction{gamificationNoticeActionLabel, m_openStatistics};
            toast.duration = kGamificationToastDuration;
            m_container.notifier(toastControllerProvider).present(std::move(toast));
        }
        // Removed even when the award has no text, otherwise it would block the queue.
        m_container.notifier(gamificationNoticesProvider).removeEntry(head.entry);
    } while (m_again);
    m_presenting = false;
}

} // namespace quellory
