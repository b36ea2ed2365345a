#pragma once

// Results of derived selections and pickers, wrapped so that watchers are told of a change only
// when the content changes: list wrappers compare in order, set and map wrappers regardless of it.

#include "core/model/own_rule_record.h"
#include "core/model/tasks_notes.h"

#include <QHash>
#include <QSet>
#include <QString>

namespace quellory {

// The move-to picker's and the saved-filter editor's choice of areas and projects.
struct AreaProjectSelection {
    QSet<QString> areaIds;
    QSet<QString> projectIds;

    friend bool operator==(const AreaProjectSelection &a, const AreaProjectSelection &b)
    {
        return a.areaIds == b.areaIds && a.projectIds == b.projectIds;
    }
    std::size_t hashCode() const { return orderedHash({unorderedHash(areaIds), unorderedHash(projectIds)}); }
    QString toString() const;
};

// The tasks that pass a predicate, in the selection's order.
struct TaskListSelection {
    RecordList<Task> tasks;

    friend bool operator==(const TaskListSelection &a, const TaskListSelection &b)
    {
        return valueEquals(a.tasks, b.tasks);
    }
    // Only the identifiers take part, in list order.
    std::size_t hashCode() const;
    QString toString() const;
};

// The notes that pass a predicate, in the selection's order.
struct NoteListSelection {
    RecordList<Note> notes;

    friend bool operator==(const NoteListSelection &a, const NoteListSelection &b)
    {
        return valueEquals(a.notes, b.notes);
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
    QHash<QString, qint64> counts;

    friend bool operator==(const TaskCountByProject &a, const TaskCountByProject &b)
    {
        return a.counts == b.counts;
    }
    // The project identifiers only: the counts change often and take no part.
    std::size_t hashCode() const { return unorderedHash(counts.keys()); }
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
