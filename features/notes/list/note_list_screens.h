#pragma once

// The journal screen ("/journal": the journal's entries by day, newest first, New entry, Jump to a
// date) and the meeting notes screen ("/meeting-notes": meeting notes, newest created first). Both
// follow the notes collection's load state and offer the note bulk actions on a selection.

#include "core/model/selections.h"
#include "core/model/tasks_notes.h"
#include "core/store/collections/collection_descriptor.h"
#include "core/store/collections/refresh_groups.h"
#include "platform/providers/providers.h"
#include "ui/pickers/schedule_state.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QVariantList>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quellory {

class MultiSelectScaffold;

// The meeting notes among the active notes, newest created first.
extern const Provider<NoteListSelection> meetingNotesProvider;

// "MARCH 2026": the month's full name and the year, in capitals.
QString journalMonthLabel(QDate day);
// "Today", "Yesterday", else "Monday, Mar 3", with ", 2024" for a year other than today's.
QString journalDayLabel(QDate day, QDate today);
// "No entries yet", "1 entry", "12 entries".
QString journalEntryCountText(qsizetype count);

// How far the notes have loaded: "loading", "failed" (with the failure's text) or "loaded".
struct NotesLoadState {
    QString state;
    QString failureText;
};
NotesLoadState readNotesLoadState(ProviderContainer &container);

// Pull to refresh: awaits the refresh of every collection, then runs `finished` while `owner` is
// still alive, also when the refresh failed (its failure is passed on after).
QCoro::Task<> refreshAllThen(GlobalRefresh refreshAll, QPointer<QObject> owner,
                             std::function<void()> finished);

// What the note list screens ask of the window.
struct NoteListScreenSeams {
    // Opens a route on top of the screen ("/notes/<id>").
    std::function<void(const QString &route)> push;
    // Whether the side detail panel can be shown (a wide enough window).
    std::function<bool()> detailPanelAvailable;
    std::function<void(const QString &noteId)> openInDetailPanel;
    std::function<void()> openTodayInPanel;
    // Looks the daily note of a day up (or drafts it) and opens it; failures are shown by the window.
    std::function<QCoro::Task<>(QDate day)> openDailyNote;
    std::function<QCoro::Task<std::optional<QDate>>(DateDialogRange range)> pickDate;
};

// What both screens share: the load state of the notes, the selection, the rows' title mentions and
// menus, pull to refresh and retry.
class NoteListScreenBase : public QObject {
    Q_OBJECT
    // "loading", "failed" or "loaded".
    Q_PROPERTY(QString loadState READ loadState NOTIFY changed)
    Q_PROPERTY(QString failureText READ failureText NOTIFY changed)
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(quellory::MultiSelectScaffold *selection READ selection CONSTANT)
    Q_MOC_INCLUDE("features/tasks/public/multi_select.h")

public:
    NoteListScreenBase(ProviderContainer &container, NoteListScreenSeams seams, QString scope, QObject *parent);
    ~NoteListScreenBase() override;

    QString loadState() const { return m_loadState; }
    QString failureText() const { return m_failureText; }
    QVariantList rows() const { return m_rows; }
    MultiSelectScaffold *selection() const { return m_selection; }

    Q_INVOKABLE virtual void openNote(const QString &noteId);
    Q_INVOKABLE void openTitleMention(const QString &noteId, int index);
    Q_INVOKABLE bool hasNoteMenu() const;
    Q_INVOKABLE void openNoteMenu(const QString &noteId, const QRectF &anchor);
    // The error view's retry: the notes are loaded again.
    Q_INVOKABLE void retry();
    // Pull to refresh: every collection is read again; refreshFinished follows.
    Q_INVOKABLE void refresh();
    // Delete on a row (not in selection mode): the note goes to the trash, with Undo.
    Q_INVOKABLE void deleteNote(const QString &noteId);

signals:
    void changed();
    void refreshFinished();

protected:
    // The screen's notes in display order; rebuild() turns them into rows.
    virtual DecodedList<Note> shownNotes() = 0;
    virtual QVariantList rowsOf(const DecodedList<Note> &notes) = 0;
    void watch(std::shared_ptr<void> subscription) { m_watches.push_back(std::move(subscription)); }
    void rebuild();

    ProviderContainer &m_container;
    NoteListScreenSeams m_seams;
    std::shared_ptr<bool> m_open = std::make_shared<bool>(true);

private:
    QString m_loadState = QStringLiteral("loading");
    QString m_failureText;
    QVariantList m_rows;
    DecodedList<Note> m_notes;
    MultiSelectScaffold *m_selection = nullptr; // a child
    std::vector<std::shared_ptr<void>> m_watches;
};

class JournalScreenModel final : public NoteListScreenBase {
    Q_OBJECT
    Q_PROPERTY(QString countText READ countText NOTIFY changed)
    // The journal area is still being set up: the loading view shows.
    Q_PROPERTY(bool areaPending READ areaPending NOTIFY changed)
    // A daily note is being looked up for Jump to a date or "Write today's entry".
    Q_PROPERTY(bool busy READ busy NOTIFY changed)

public:
    JournalScreenModel(ProviderContainer &container, NoteListScreenSeams seams, QObject *parent = nullptr);

    QString countText() const { return m_countText; }
    bool areaPending() const;
    bool busy() const { return m_busy; }

    // Narrow window: the note's page; else today's daily note in the panel, any other in the panel.
    Q_INVOKABLE void openNote(const QString &noteId) override;
    Q_INVOKABLE void newEntry();
    Q_INVOKABLE void jumpToDate();
    // "Write today's entry".
    Q_INVOKABLE void writeToday();

protected:
    DecodedList<Note> shownNotes() override;
    QVariantList rowsOf(const DecodedList<Note> &notes) override;

private:
    QDate today() const;
    void openById(const QString &noteId);
    void openDailyNoteFor(QDate day);
    static QCoro::Task<> runJump(QPointer<JournalScreenModel> self);
    static QCoro::Task<> runDailyNote(QPointer<JournalScreenModel> self, QDate day);

    QString m_countText;
    bool m_busy = false;
};

class MeetingNotesScreenModel final : public NoteListScreenBase {
    Q_OBJECT
    // "1 note", "12 notes", "1,234 notes".
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)

public:
    MeetingNotesScreenModel(ProviderContainer &container, NoteListScreenSeams seams, QObject *parent = nullptr);

    QString subtitle() const { return m_subtitle; }

protected:
    DecodedList<Note> shownNotes() override;
    QVariantList rowsOf(const DecodedList<Note> &notes) override;

private:
    QString m_subtitle;
};

} // namespace quellory
