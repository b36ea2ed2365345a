#pragma once

// The small line beside an editor that tells whether its text is being saved, when it was last
// saved, or why it was not saved. The screen hosting the editor feeds it (saving flag, time of the
// last save, failure message and what "Show why" does); the line keeps its "Saved · 3m ago" current
// with a refresh every 30 s while it shows a save time.

#include "platform/async/clock.h"
#include "platform/async/scheduler.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace quellory {

// The age of a save, each unit cut to whole units: "just now" under 5 s (and for a save time in the
// future), then "12s ago", "3m ago", "2h ago" up to 23 whole hours, then "1d ago".
QString relativeSaveTime(Duration elapsed);

class SaveStatus : public QObject {
    Q_OBJECT
    // "message" (a failure), "saved", "saving" or "none" (nothing shown).
    Q_PROPERTY(QString kind READ kind NOTIFY changed)
    Q_PROPERTY(QString text READ text NOTIFY changed)
    // The message when there is one, else "Saved" or "Saving".
    Q_PROPERTY(QString accessibleLabel READ accessibleLabel NOTIFY changed)
    // A failure message with a "Show why" action: the row is a button.
    Q_PROPERTY(bool explainable READ explainable NOTIFY changed)
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    // The 30 s refresh is running.
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY changed)

public:
    static constexpr Duration refreshInterval = std::chrono::seconds(30);

    explicit SaveStatus(Scheduler &scheduler, QObject *parent = nullptr);
    ~SaveStatus() override;

    void setSaving(bool saving);
    void setLastSavedAt(std::optional<TimePoint> savedAt);
    // A failure message ("Not saved", "Not saved: too long", ...) and what "Show why" does; none
    // clears it.
    void setMessage(std::optional<QString> message, std::function<void()> onShowWhy = {});

    bool saving() const { return m_saving; }
    const std::optional<TimePoint> &lastSavedAt() const { return m_lastSavedAt; }
    const std::optional<QString> &message() const { return m_message; }

    QString kind() const;
    QString text() const;
    QString accessibleLabel() const;
    bool explainable() const { return m_message && bool(m_onShowWhy); }
    bool shown() const { return kind() != u"none"; }
    bool refreshing() const { return m_refresh.isActive(); }

    // A tap on a failure message: runs "Show why" when given.
    Q_INVOKABLE void showWhy();

signals:
    void changed();

private:
    // Applies the refresh rule for the current inputs and tells the view.
    void update();

    Scheduler &m_scheduler;
    bool m_saving = false;
    std::optional<TimePoint> m_lastSavedAt;
    std::optional<QString> m_message;
    std::function<void()> m_onShowWhy;
    Timer m_refresh;
};

} // namespace quellory
