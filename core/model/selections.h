#pragma once

// Results of derived selections and pickers, wrapped so that watchers are told of a change only
// when the content changes: list wrappers compare in order, set and map wrappers regardless of it.

#include "core/model/own_rule_record.h"
#include "core/model/tasks_notes.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace quellory {

// The records a list selection hands out, shared with the list they were selected from.
template <typename T> using SelectedRecords = std::vector<std::shared_ptr<const T>>;

// Equal lists: the same length, and the records equal one by one in order (the same object or
// equal content).
template <typename T> bool sameRecordsInOrder(const SelectedRecords<T> &a, const SelectedRecords<T> &b)
{
    return std::ranges::equal(a, b, [](const auto &x, const auto &y) { return valueEquals(x, y); });
}

// The move-to picker's and the saved-filter editor's choice of areas and projects. Each list holds
// an identifier once, in the order it was chosen; two choices compare as sets, so the order takes
// no part.
struct AreaProjectSelection {
    QStringList areaIds;
    QStringList projectIds;

    friend bool operator==(const AreaProjectSelection &a, const AreaProjectSelection &b)
    {
        return sameMembers(a.areaIds, b.areaIds) && sameMembers(a.projectIds, b.projectIds);
    }
    std::size_t hashCode() const { return orderedHash({unorderedHash(areaIds), unorderedHash(projectIds)}); }
    QString toString() const;

private:
    static bool sameMembers(const QStringList &a, const QStringList &b)
    {
        return a.size() == b.size() && std::ranges::all_of(a, [&b](const QString &id) { return b.contains(id); });
    }
};

// The tasks that pass a predicate, in the selection's order.
struct TaskListSelection {
    SelectedRecords<Task> tasks;

    friend bool operator==(const TaskListSelection &a, const TaskListSelection &b)
    {
        return sameRecordsInOrder(a.tasks, b.tasks);
    }
    // Only the identifiers take part, in list order.
    std::size_t hashCode() const;
    QString toString() const;
};

// The notes that pass a predicate, in the selection's order.
struct NoteListSelection {
    SelectedRecords<Note> notes;

    friend bool operator==(const NoteListSelection &a, const NoteListSelection &b)
    {
        return sameRecordsInOrder(a.notes, b.notes);
    }
    // Only the identifiers take part, in list order.
    std::size_t hashCode() const;
    QString toString() const;
};

// The identifiers of the tasks that pass a predicate.
struct TaskIdSelection {
    QSet<QString> ids;

    friend bool operator==(const TaskIdSelection &a, const TaskIdSelection &b) { return a.ids == b.ids; }
    std::size_t hashCode() const { return unorderedHash(ids); }
    QString toString() const;
};

// For every project that tasks belong to, the number of its top-level tasks.
struct TaskCountByProject {
    std::map<QString, int> counts;

    friend bool operator==(const TaskCountByProject &a, const TaskCountByProject &b)
    {
        return a.counts == b.counts;
    }
    // The project identifiers only: the counts change often and take no part.
    std::size_t hashCode() const;
    QString toString() const;
};

// The identifiers of one project's sections, the value of projectSectionIdsProvider.
struct ProjectSectionIds {
    QSet<QString> ids;

    friend bool operator==(const ProjectSectionIds &a, const ProjectSectionIds &b) { return a.ids == b.ids; }
    std::size_t hashCode() const { return unorderedHash(ids); }
    QString toString() const;
};

// The Inbox among the scopes by which task lists are selected. It has no fields: every instance
// equals every other.
struct InboxTaskScope {
    friend bool operator==(const InboxTaskScope &, const InboxTaskScope &) { return true; }
    std::size_t hashCode() const;
    QString toString() const { return QStringLiteral("InboxTaskScope()"); }
};

} // namespace quellory
