#pragma once

// The open tasks filed by what the day lists, the calendar, the Inbox and the project and area pages
// ask of them: by attention day (and apart, the few whose deadline comes before their due day), and
// the open top-level tasks by their place (no area or project, a project, an area alone). Kept with
// the task list: a change of the list files only the tasks that changed, so those lists read their
// tasks from it instead of judging every cached task.

#include "core/items/lists/key_slots.h"
#include "core/model/tasks_notes.h"
#include "core/store/collections/record_memo.h"

#include <QDate>
#include <QHash>
#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace quellory {

using TaskRef = std::shared_ptr<const Task>;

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

    // Calls visit(attentionDay, tasks) for each day before `day`, or on it too with `includingDay`,
    // in order of day: that day's open tasks, in no order.
    template <class Visit> void forEachDayBefore(QDate day, bool includingDay, Visit visit) const
    {
        const auto end = includingDay ? m_byDay.upper_bound(day) : m_byDay.lower_bound(day);
        for (auto shelf = m_byDay.begin(); shelf != end; ++shelf)
            visit(shelf->first, std::as_const(shelf->second));
    }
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
    // A shelf's tasks in no order, each once: filing a task adds it at the end, and the tasks a
    // change takes away are taken off each shelf in one pass over it. Filing the open tasks of a
    // whole account (the first list after a download) is then a push per task rather than a hash
    // insert, which held the window's thread some 20 ms for 100,000 tasks.
    using Shelf = std::vector<TaskRef>;
    // The tasks a change takes off each shelf, by their records' addresses: a task's record never
    // changes, and a changed task is a new record.
    struct Leaving;
    static Filing filingOf(const TaskRef &task);
    void file(const Filing &filing, TaskRef task);
    void noteLeaving(Leaving &leaving, const Filing &filing, const TaskRef &task);
    void takeOff(Leaving &leaving);
    static void noteChange(OpenTaskFilingChanges &changes, const Filing &filing);

    RecordMemo<Task, Filing> m_filings;
    quint64 m_zone = 0;
    std::map<QDate, Shelf> m_byDay;
    Shelf m_deadlineFirst;
    Shelf m_inbox;
    // A place's shelf by its key's slot: an empty shelf stays.
    struct PlaceShelves {
        KeySlots keys;
        std::vector<Shelf> shelves;
        Shelf &shelfOf(const QString &key);
        std::vector<TaskRef> tasksOf(const QString &key) const;
    };
    PlaceShelves m_byProject;
    PlaceShelves m_byAreaAlone;
};

} // namespace quellory
