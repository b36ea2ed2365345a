/*
 * Turns the daily-note state into a state name and a note id that a view can bind to. The
 * constructor subscribes and then calls follow() itself, so the first state doesn't wait for a
 * notification; later ones go through the same method. follow() works out the state, starts or
 * cancels the placeholder timer and signals only when the state or the note id differs from
 * before.
 */
#include "features/notes/journal/daily_note_panel.h"

#include "features/notes/journal/journal_state.h"
#include "platform/async/detach.h"
#include "platform/providers/held_subscription.h"
#include "platform/providers/provider_container.h"

#include <QPointer>

#include <chrono>

namespace quellory {

namespace {
constexpr auto kPlaceholderDelay = std::chrono::milliseconds(150);
}

DailyNotePanelModel::DailyNotePanelModel(ProviderContainer &container, Scheduler &scheduler, QObject *parent)
    : QObject(parent), m_container(container), m_scheduler(scheduler)
{
    // With a disposed container there is no subscription and the state stays "none"; retry() tests
    // the same condition before using the container.
    if (m_container.isDisposed()) {
        m_state = QStringLiteral("none");
        return;
    }
    m_watch = holdSubscription(
        m_container.listen(dailyNoteProvider, [this](const auto &, const auto &) { follow(); }));
    follow();
}

DailyNotePanelModel::~DailyNotePanelModel()
{
    m_watch.reset();
}

void DailyNotePanelModel::retry()
{
    if (m_container.isDisposed() || m_state == u"loading")
        return;
    if (m_state == u"failed")
        m_container.invalidate(dailyNoteProvider);
    else
        detach(m_container.notifier(dailyNoteProvider).refresh(), QStringLiteral("DailyNotePanel"));
}

void DailyNotePanelModel::follow()
{
    const auto daily = m_container.read(dailyNoteProvider);
    const QString previousState = m_state;
    const QString previousNote = m_noteId;
    if (daily.isLoading() && !daily.hasValue()) {
        // A note already shown stays while the state reads the day again.
        if (m_state == u"note")
            return;
        m_state = QStringLiteral("loading");
        m_noteId.clear();
    } else if (daily.hasError()) {
        m_state = QStringLiteral("failed");
        m_noteId.clear();
    } else if (const auto *note = daily.valueOrNull(); note && *note) {
        m_state = QStringLiteral("note");
        m_noteId = (*note)->id;
    } else {
        m_state = QStringLiteral("none");
        m_noteId.clear();
    }
    if (m_state != u"loading") {
        m_placeholderDelay.cancel();
        // Needs no signal of its own: the flag is only set while the state is "loading", so
        // clearing it comes with a state change that is signalled below.
        m_loadingShown = false;
    } else if (!m_placeholderDelay.isActive() && !m_loadingShown) {
        // Started once per loading phase. A second notification 100 ms into the load finds the
        // timer active and leaves it, so the placeholder still comes at 150 ms, not at 250.
        const QPointer<DailyNotePanelModel> self(this);
        m_placeholderDelay = m_scheduler.singleShot(kPlaceholderDelay, [self] {
            if (self && self->m_state == u"loading") {
                self->m_loadingShown = true;
                emit self->changed();
            }
        });
    }
    // A newer copy of the same note is the editor's to take in; the view stays.
    if (m_state != previousState || m_noteId != previousNote)
        emit changed();
}

} // namespace quellory
