#include "features/notes/journal/daily_note_panel.h"

#include "features/notes/journal/journal_drafts.h"
#include "features/preferences/bool_preference.h"
#include "platform/async/detach.h"
#include "platform/log/log.h"
#include "platform/providers/provider_container.h"

#include <QPointer>

#include <chrono>

namespace quellory {

namespace {

constexpr auto kPlaceholderDelay = std::chrono::milliseconds(150);

QCoro::Task<> fetchInto(ProviderContainer &container, QDate day,
                        std::function<void(QString state, QString noteId)> settle)
{
    QString state = QStringLiteral("note");
    QString noteId;
    try {
        noteId = (co_await noteForDay(container, day, day)).id;
    } catch (...) {
        logLine(QStringLiteral("[DailyNotePanel] load failed"));
        state = QStringLiteral("failed");
    }
    settle(state, noteId);
}

} // namespace

DailyNotePanelModel::DailyNotePanelModel(ProviderContainer &container, Scheduler &scheduler, QDate today,
                                         QObject *parent)
    : QObject(parent), m_container(container), m_scheduler(scheduler), m_today(today)
{
    load();
}

DailyNotePanelModel::~DailyNotePanelModel() = default;

void DailyNotePanelModel::retry()
{
    if (m_state == u"loading")
        return;
    load();
}

void DailyNotePanelModel::load()
{
    m_state = QStringLiteral("loading");
    m_loadingShown = false;
    m_noteId.clear();
    emit changed();
    if (m_container.isDisposed() || !m_container.read(dailyNoteEnabledProvider)) {
        settle(QStringLiteral("none"), QString());
        return;
    }
    const QPointer<DailyNotePanelModel> self(this);
    m_placeholderDelay = m_scheduler.singleShot(kPlaceholderDelay, [self] {
        if (self && self->m_state == u"loading") {
            self->m_loadingShown = true;
            emit self->changed();
        }
    });
    // Only the latest load settles the view.
    const int load = ++m_loads;
    detach(fetchInto(m_container, m_today,
                     [self, load](QString state, QString noteId) {
                         if (self && self->m_loads == load)
                             self->settle(state, noteId);
                     }),
           QStringLiteral("DailyNotePanel"));
}

void DailyNotePanelModel::settle(const QString &state, const QString &noteId)
{
    m_placeholderDelay.cancel();
    m_state = state;
    m_noteId = noteId;
    m_loadingShown = false;
    emit changed();
}

} // namespace quellory
