#pragma once

// The side detail panel's view of today's daily note as the daily-note state holds it (a day the
// service has no note for yet is written in a journal draft): a loading placeholder only once a
// load has taken 150 ms, a failure that a tap retries, "No daily note" while daily notes are off,
// and otherwise the note for its editor. A new day's note takes the old one's place.

#include "platform/async/scheduler.h"

#include <QObject>
#include <QString>

#include <memory>

namespace quellory {

class ProviderContainer;

class DailyNotePanelModel : public QObject {
    Q_OBJECT
    // "loading", "failed", "none" or "note".
    Q_PROPERTY(QString state READ state NOTIFY changed)
    // The loading placeholder, shown once a load has lasted 150 ms.
    Q_PROPERTY(bool loadingShown READ loadingShown NOTIFY changed)
    Q_PROPERTY(QString noteId READ noteId NOTIFY changed)
    Q_PROPERTY(QString loadingLabel READ loadingLabel CONSTANT)
    Q_PROPERTY(QString failureText READ failureText CONSTANT)
    Q_PROPERTY(QString failureAction READ failureAction CONSTANT)
    Q_PROPERTY(QString failureTail READ failureTail CONSTANT)
    Q_PROPERTY(QString noneText READ noneText CONSTANT)

public:
    DailyNotePanelModel(ProviderContainer &container, Scheduler &scheduler, QObject *parent = nullptr);
    ~DailyNotePanelModel() override;

    QString state() const { return m_state; }
    bool loadingShown() const { return m_loadingShown; }
    QString noteId() const { return m_noteId; }
    QString loadingLabel() const { return QStringLiteral("Loading daily note"); }
    QString failureText() const { return QStringLiteral("Could not load daily note. "); }
    QString failureAction() const { return QStringLiteral("Click"); }
    QString failureTail() const { return QStringLiteral(" to retry."); }
    QString noneText() const { return QStringLiteral("No daily note"); }

    // Loads the note again after a failure (the failure text's tap); otherwise reads the held day
    // again, for a note that may have just been made.
    Q_INVOKABLE void retry();

signals:
    void changed();

private:
    void follow();

    ProviderContainer &m_container;
    Scheduler &m_scheduler;
    QString m_state = QStringLiteral("loading");
    bool m_loadingShown = false;
    QString m_noteId;
    Timer m_placeholderDelay;
    std::shared_ptr<void> m_watch;
};

} // namespace quellory
