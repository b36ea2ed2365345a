#pragma once

// The open tasks filed by what the day lists and the Inbox ask of them: by attention day, and the
// open top-level tasks filed in no area or project. Kept with the task list: a change of the list
// files only the tasks that changed, so Today and the Inbox read their tasks from it instead of
// judging every cached task.

#include "core/model/tasks_notes.h"
#include "core/store/collections/record_memo.h"

#include <QDate>

#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace quellory {

using TaskRef = std::shared_ptr<const Task>;

class OpenTaskIndex {
public:
    // Files the tasks of `list` that the last list did not hold, and forgets those it no longer holds.
    // Returns whether what the index answers changed.
    bool bringTo(const std::shared_ptr<const DecodedList<Task>> &list);

    // Open tasks whose attention day is before `day`, or on it too with `includingDay`; in no order.
    std::vector<TaskRef> dueBefore(QDate day, bool includingDay = false) const;
    // Open top-level tasks in no area and no project; in no order.
    std::vector<TaskRef> inbox() const;

private:
    // Where one task is filed.
    struct Filing {
        std::optional<QDate> day;
        bool inbox = false;
    };
    using Shelf = std::unordered_map<const Task *, TaskRef>;
    static Filing filingOf(const TaskRef &task);
    void file(const Filing &filing, const TaskRef &task);
    void unfile(const Filing &filing, const TaskRef &task);

    RecordMemo<Task, Filing> m_filings;
    quint64 m_zone = 0;
    std::map<QDate, Shelf> m_byDay;
    Shelf m_inbox;
};

} // namespace quellory
