#pragma once

// Journal drafts: a day that has no daily note on the service yet is written in a draft held only
// in memory, under the id remembered for that day; the service makes the note at the draft's first
// save. Drafts start empty for every signed-in user.

#include "core/model/tasks_notes.h"
#include "platform/async/shared_future.h"
#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QString>

#include <map>
#include <optional>
#include <vector>

namespace quellory {

class ProviderContainer;

// "March 5, 2026": the month's full name, the day without leading zeros and the year.
QString journalDraftTitle(QDate day);

// A note made on this device: version 0, nothing written yet, in the journal area `areaId`.
Note newJournalDraft(QString title, QString id, bool isDailyNote, std::optional<QDate> dailyNoteDate,
                     std::optional<QString> areaId, DateTime now);

// The drafts in the order they were made.
class JournalDrafts final : public Notifier<std::vector<Note>> {
public:
    std::vector<Note> build(Ref &ref) override;

    // The draft of that id, if one is held.
    std::optional<Note> draft(const QString &id) const;
    // Holds `note` as a draft (in place of one with its id) and answers it.
    Note put(Note note);
    // The draft became a note of the service.
    void remove(const QString &id);
    // The day's draft, made when missing: the id remembered for the day (a fresh one when that id
    // already names a stored note), flagged as a daily note unless the day is before `today`.
    // Callers asking for one day at once share one draft.
    QCoro::Task<Note> draftForDay(QDate day, QDate today);

private:
    static QCoro::Task<Note> createDraft(JournalDrafts *self, ProviderAliveToken alive, QDate day, QDate today);

    std::map<QDate, SharedFuture<Note>> m_creating;
};

extern const NotifierProvider<JournalDrafts> journalDraftsProvider;

// The service's note of the day, never made there; the day's draft when the service has none or
// cannot be reached. Other failures pass on.
QCoro::Task<Note> noteForDay(ProviderContainer &container, QDate day, QDate today);
// True while the note of that id is a draft the service does not have yet.
extern const ProviderFamily<bool, QString> isJournalDraftProvider;

} // namespace quellory
