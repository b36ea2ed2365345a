#pragma once

// The open tasks filed by what the day lists, the calendar, the Inbox and the project and area pages
// ask of them: by attention day (and apart, the few whose deadline comes before their due day), and
// the open top-level tasks by their place (no area or project, a project, an area alone). Kept with
// the task list: a change of the list files only the tasks that changed, so those lists read their
// tasks from it instead of judging every cached task.

#include "core/model/tasks_notes.h"
#include "core/store/collections/record_memo.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace quellory {

using TaskRef = std::shared_ptr<const Task>;

// A task's record by its address, for the shelves below.
inline size_t qHash(const TaskRef &task, size_t seed = 0) noexcept
{
    return ::qHash(task.get(), seed);
}

// What a change of the task list changed of the index's answers, by the kind of shelf.
struct OpenTaskFilingChanges {
    bool days = false;
    bool inbox = false;
    bool places = false; // projects and areas
};

class OpenTaskIndex {
public:
    // Files the tasks of `list` that the last list did not hold, and forgets those it no longer holds.
    OpenTaskFilingChanges bringTo(const std::shared_ptr<const DecodedList<Task>> &list);

    // Open tasks whose attention day is before `day`, or on it too with `includingDay`; in no order.
    std::vector<TaskRef> dueBefore(QDate day, bool includingDay = false) const;
    // Open tasks whose due day is from `first` through `last`; in no order.
    std::vector<TaskRef> dueWithin(QDate first, QDate last) const;
    // Open tasks whose attention day is from `first` through `last`; in no order.
    std::vector<TaskRef> attendedWithin(QDate first, QDate last) const;
    // Open top-level tasks in no area and no project; in no order.
    std::vector<TaskRef> inbox() const;
    // Open top-level tasks of the project, whatever their section; in no order.
    std::vector<TaskRef> inProject(const QString &projectId) const;
    // Open top-level tasks of the area that are in none of its projects; in no order.
    std::vector<TaskRef> inAreaAlone(const QString &areaId) const;

private:
    // Where one task is filed, one per task. Its project and area are the record's own (records never
    // change), so only whether it is shelved by them is kept.
    struct Filing {
        QDate day;                  // invalid when it is filed by no day
        bool deadlineFirst = false; // filed by its deadline's day, before its due day
        bool inbox = false;
        bool project = false;
        bool areaAlone = false;
    };
    // Held by address: a task's record never changes, and a changed task is a new record. A hash
    // that keeps its entries in blocks, not a node per task: shelves hold the open tasks by the
    // hundred thousand.
    using Shelf = QSet<TaskRef>;
    static Filing filingOf(const TaskRef &task);
    void file(const Filing &filing, const TaskRef &task);
    void unfile(const Filing &filing, const TaskRef &task);
    static void noteChange(OpenTaskFilingChanges &changes, const Filing &filing);

    RecordMemo<Task, Filing> m_filings;
    quint64 m_zone = 0;
    std::map<QDate, Shelf> m_byDay;
    Shelf m_deadlineFirst;
    Shelf m_inbox;
    QHash<QString, Shelf> m_byProject;
    QHash<QString, Shelf> m_byAreaAlone;
};

} // namespace quellory
