#pragma once

// Today's daily note as a card: the title "Today's note", the journal streak or when the note was
// last edited, and a preview of what was written; under it, once, the offer to be reminded to write
// again tomorrow. The Today screen and the notes list show it; the notes feature feeds it.

#include "core/model/tasks_notes.h"
#include "platform/async/scheduler.h"
#include "platform/providers/providers.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quellory {

class ProviderContainer;
class SkeletonLoader;

// Today's daily note as the card sees it.
struct TodayNoteSource {
    // off: daily notes are switched off (or nobody is signed in).
    enum class Phase { off, loading, failed, none, note };
    Phase phase = Phase::off;
    std::optional<Note> note;

    bool operator==(const TodayNoteSource &) const = default;
};
// Seam: off until the notes feature binds it.
extern const Provider<TodayNoteSource> todayNoteSourceProvider;

// Whether the card offers to turn on the daily-note reminder. Seam: no offer until the notes feature
// binds it.
extern const Provider<bool> dailyNoteReminderOfferVisibleProvider;

// What the offer's buttons do. Seam: nothing until the notes feature binds it (the offer is never
// shown then).
struct ReminderOfferActions {
    std::function<QString()> timeText;
    std::function<void(QString timeText)> accept;
    std::function<void()> decline;
    std::function<void()> shown;

    explicit operator bool() const { return accept && decline && timeText && shown; }
};
extern const Provider<ReminderOfferActions> reminderOfferActionsProvider;

// The card's subtitle: "N days in a row" from a streak of 2; else "Last edited " and how long ago
// when the note has text; else empty.
QString todayNoteSubtitle(const std::optional<Note> &note, int streak);
// Whether the note holds any text beyond white space.
bool todayNoteHasText(const std::optional<Note> &note);

class TodayNoteCardModel : public QObject {
    Q_OBJECT
    // The card takes space: while the note loads, and once there is a note.
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    // The notes list's entry shows the card whenever daily notes are on: with today's note, or
    // without one (still loading, failed, or not written yet).
    Q_PROPERTY(bool listed READ listed NOTIFY changed)
    Q_PROPERTY(bool hasNote READ hasNote NOTIFY changed)
    Q_PROPERTY(QString noteId READ noteId NOTIFY changed)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(bool hasText READ hasText NOTIFY changed)
    Q_PROPERTY(QString preview READ preview NOTIFY changed)
    // Shown in place of the preview while the note has no text.
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY changed)
    Q_PROPERTY(QString streakText READ streakText NOTIFY changed)
    Q_PROPERTY(bool compact READ compact WRITE setCompact NOTIFY changed)
    Q_PROPERTY(bool offerShown READ offerShown NOTIFY changed)
    Q_PROPERTY(QString offerTitle READ offerTitle CONSTANT)
    Q_PROPERTY(QString offerText READ offerText NOTIFY changed)
    // While the note loads: the card without its text, above a shimmering bar (this loader); when it
    // could not be read: the card without its text alone.
    Q_PROPERTY(bool placeholder READ placeholder NOTIFY changed)
    Q_PROPERTY(QObject *loader READ loader NOTIFY changed)

public:
    explicit TodayNoteCardModel(ProviderContainer &container, QObject *parent = nullptr);
    ~TodayNoteCardModel() override;

    bool shown() const;
    bool listed() const { return m_source.phase != TodayNoteSource::Phase::off; }
    bool hasNote() const { return m_source.note.has_value(); }
    QString noteId() const { return m_source.note ? m_source.note->id : QString(); }
    QString title() const { return QStringLiteral("Today's note"); }
    QString subtitle() const { return todayNoteSubtitle(m_source.note, m_streak); }
    bool hasText() const { return todayNoteHasText(m_source.note); }
    QString preview() const;
    QString emptyText() const;
    QString streakText() const;
    bool compact() const { return m_compact; }
    void setCompact(bool compact);
    bool offerShown() const { return m_offerVisible && bool(m_actions); }
    QString offerTitle() const { return QStringLiteral("Write again tomorrow?"); }
    QString offerText() const;
    bool placeholder() const;
    QObject *loader() const;

    // "Remind me", "Not now", and the offer's first showing.
    Q_INVOKABLE void acceptOffer();
    Q_INVOKABLE void declineOffer();
    Q_INVOKABLE void offerDisplayed();

signals:
    void changed();

private:
    void rebuild();

    ProviderContainer &m_container;
    TodayNoteSource m_source;
    int m_streak = 0;
    bool m_offerVisible = false;
    bool m_compact = false;
    ReminderOfferActions m_actions;
    std::unique_ptr<SkeletonLoader> m_loader;
    // "Last edited 5m ago" ages while the card is shown.
    Timer m_ageTick;
    std::vector<std::shared_ptr<void>> m_watches;
};

} // namespace quellory
