#include "features/import/todoist/todoist_mapping.h"

#include "core/types/small_helpers.h"
#include "features/import/core/import_plan.h"
#include "features/import/core/import_text.h"
#include "features/import/todoist/todoist_due.h"
#include "features/import/todoist/todoist_records.h"
#include "features/organisation/public/tag_names.h"

#include <QHash>
#include <QSet>

namespace quellory {

namespace {

// Top-level projects refer to the area by this id, and the area itself is created with it in
// assemble; both have to use the same value.
const QString areaExternalId = QStringLiteral("area");

QString plural(qint64 count)
{
    return count == 1 ? QString() : QStringLiteral("s");
}

// The count held for `id`, 0 when there is none.
qint64 countFor(const std::map<QString, qint64> &counts, const QString &id)
{
    const auto found = counts.find(id);
    return found == counts.end() ? 0 : found->second;
}

QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// The first `limit` code points of `text`, or none when it is not longer.
std::optional<QString> cutToCodePoints(const QString &text, int limit)
{
    // Counts a surrogate pair as one character, so a cut never falls inside a pair. With a limit
    // of 2, a letter, an emoji and a letter (4 code units) are cut after 3 units. The limit is
    // tested before the next character is taken, so a text of exactly that length gives none.
    qsizetype index = 0;
    int points = 0;
    while (index < text.size()) {
        if (points == limit)
            return text.left(index);
        index +=
            text.at(index).isHighSurrogate() && index + 1 < text.size() && text.at(index + 1).isLowSurrogate()
                ? 2
                : 1;
        ++points;
    }
    return std::nullopt;
}

// Points into the account's item list, which must stay unchanged while the mapping runs. An item
// without a title is kept as well, because subtasks below it still have to climb through it.
struct KnownItem {
    const TodoistItem *item = nullptr;
    std::optional<QString> title; // none: it becomes no task
};

class Mapping {
public:
    Mapping(const TodoistAccount &account, const std::optional<QString> &profileZone)
        : m_account(account), m_user(account.user), m_profileZone(profileZone)
    {
    }

    // mapSections and projectOf ask for the projects that were kept, mapTask asks for the section
    // table, and readLabels settles the spelling of tags before tasks use them. Unused labels are
    // known only after the last task.
    ImportPlan run()
    {
        mapProjects();
        mapSections();
        readLabels();
        mapTasks();
        reportUnusedLabels();
        reportProjectComments();
        return assemble();
    }

private:
    // Names come from the user and may contain text such as "%2". Callers insert them in the last
    // arg call, together with any other texts left, so that nothing inside a name is taken for a
    // placeholder.
    void notice(const char *code, QString message, std::optional<QString> subject = std::nullopt)
    {
        m_notices.push_back({QString::fromLatin1(code), std::move(message), std::move(subject)});
    }

    bool isInbox(const std::optional<QString> &projectId) const
    {
        // Both ids must be present: a task without a project and a user without an Inbox id do not
        // count as a match.
        return projectId && m_user.inboxProjectId && *projectId == *m_user.inboxProjectId;
    }

    QString limitedName(const QString &name, const char *kind)
    {
        const auto cut = cutToCodePoints(name, todoistNameLimit);
        if (!cut)
            return name;
        // The subject is the shortened name, the one the plan will carry.
        notice("name_truncated",
               QStringLiteral("A %1 name is longer than %2 characters and is cut to fit")
                   .arg(QLatin1String(kind))
                   .arg(todoistNameLimit),
               *cut);
        return *cut;
    }

    // --- Projects ---------------------------------------------------------------------------

    void mapProjects()
    {
        // First collects the projects to import, one per id: a later entry replaces an earlier one
        // but keeps its place. The list must be complete before addProject runs, since that looks
        // up parents in it and holds references to its elements.
        for (const TodoistProject &project : m_account.projects) {
            if (project.inboxProject || isInbox(project.id))
                continue;
            if (const auto known = m_importableIndex.find(project.id); known != m_importableIndex.end()) {
                m_importable[*known] = project;
            } else {
                m_importableIndex.insert(project.id, int(m_importable.size()));
                m_importable.push_back(project);
            }
        }
        // Active projects go first, then archived ones. An archived parent of an active project is
        // still added early, because addProject adds a parent before its child.
        for (const bool archived : {false, true})
            for (const TodoistProject &project : m_importable)
                if (project.archived == archived) {
                    QSet<QString> inProgress;
                    addProject(project, inProgress);
                }
    }

    // Adds a project after its parent, so the plan lists parents first. The in-progress set ends a
    // cycle: if A and B name each other as parent, adding A starts B, B finds A unfinished and
    // goes under the area, and A then becomes a child of B.
    void addProject(const TodoistProject &project, QSet<QString> &inProgress)
    {
        if (m_projectIndex.contains(project.id) || inProgress.contains(project.id))
            return;
        inProgress.insert(project.id);
        std::optional<QString> parent;
        if (project.parentId && m_importableIndex.contains(*project.parentId)) {
            addProject(m_importable[m_importableIndex.value(*project.parentId)], inProgress);
            // Being importable is not enough: in a cycle the parent is still unfinished here, and
            // naming it would refer to a project that comes later.
            if (m_projectIndex.contains(*project.parentId))
                parent = project.parentId;
        }
        if (project.shared)
            notice("shared_project_personal",
                   QStringLiteral(
                       "The shared project %1 imports as your own project; nobody else is added to it")
                       .arg(quoted(project.name)),
                   project.name);
        PlanProject planned;
        planned.name = limitedName(project.name, "project");
        planned.externalId = project.id;
        // A project has either a parent or the area, never both. One whose parent is not imported
        // moves up to the area.
        planned.areaExternalId = parent ? std::nullopt : std::optional<QString>(areaExternalId);
        planned.parentProjectExternalId = parent;
        planned.board = project.board;
        planned.archived = project.archived;
        m_projectIndex.insert(project.id, int(m_projects.size()));
        m_projects.push_back(std::move(planned));
    }

    // --- Sections ---------------------------------------------------------------------------

    void mapSections()
    {
        QSet<QString> seen;
        for (const TodoistSection &section : m_account.sections) {
            if (section.archived) {
                notice("section_archived",
                       QStringLiteral("The archived section %1 is not imported; its tasks keep their project")
                           .arg(quoted(section.name)),
                       section.name);
                continue;
            }
            // Sections of projects that are not imported are skipped; only those of the Inbox get
            // a notice.
            if (!m_projectIndex.contains(section.projectId)) {
                if (isInbox(section.projectId))
                    notice("inbox_section_dropped",
                           QStringLiteral(
                               "The Inbox section %1 is not imported: the Quellory Inbox has no sections. "
                               "Its tasks stay in the Inbox")
                               .arg(quoted(section.name)),
                           section.name);
                continue;
            }
            // An archived project's sections may come twice; the first one counts.
            if (seen.contains(section.id))
                continue;
            seen.insert(section.id);
            m_sections.push_back({limitedName(section.name, "section"), section.projectId, section.id});
            // Only sections that enter the plan are recorded here, so a task cannot refer to one
            // that was left out.
            m_sectionProject.insert(section.id, section.projectId);
        }
    }

    // --- Tags -------------------------------------------------------------------------------

    void readLabels()
    {
        // Labels that differ only in capitals share one key, and the first spelling becomes the
        // tag. With "Home" and then "home", both use the key "home", the tag is "Home", and the
        // second label gets the merge notice.
        for (const QString &label : m_account.labelNames) {
            const QString tag = normalizeTagName(label);
            if (tag.isEmpty() || tag.size() > todoistTagLimit)
                continue;
            const QString key = tag.toLower();
            if (!m_tagByKey.contains(key))
                m_tagByKey.insert(key, tag);
            // Kept apart from the tag table, which tasks extend with labels missing from this
            // list; only labels from this list can later be reported as unused.
            if (!m_labelByKey.contains(key)) {
                m_labelByKey.insert(key, label);
                m_labelKeys.push_back(key);
            }
            const QString form = m_tagByKey.value(key);
            if (form != label)
                notice("labels_merged",
                       QStringLiteral(
                           "The label %1 becomes the tag %2: Quellory tags ignore capitals and a leading #")
                           .arg(quoted(label), quoted(form)),
                       label);
        }
    }

    // Builds the task's tags and their keys side by side. Two labels with the same key give one
    // tag, and a label the account list did not contain sets its own spelling on first use.
    QStringList tagsOf(const TodoistItem &item, const QString &title)
    {
        QStringList tags;
        QStringList keys;
        for (const QString &label : item.labels) {
            const QString tag = normalizeTagName(label);
            if (tag.isEmpty())
                continue;
            if (tag.size() > todoistTagLimit) {
                notice("label_too_long",
                       QStringLiteral("A label on %1 is longer than %2 characters and is left off")
                           .arg(quoted(title), QString::number(todoistTagLimit)),
                       title);
                continue;
            }
            const QString key = tag.toLower();
            if (!m_tagByKey.contains(key))
                m_tagByKey.insert(key, tag);
            if (!keys.contains(key)) {
                keys.push_back(key);
                tags.push_back(m_tagByKey.value(key));
            }
        }
        // The count is taken after repeats and overlong labels are gone, so those do not use up
        // places.
        if (tags.size() > todoistTagsPerTask) {
            notice("too_many_labels",
                   QStringLiteral("%1 has %2 labels; only the first %3 are kept")
                       .arg(quoted(title), QString::number(tags.size()), QString::number(todoistTagsPerTask)),
                   title);
            tags = tags.mid(0, todoistTagsPerTask);
            // The keys are cut along with the tags. Otherwise a dropped label would count as used,
            // and the plan would get a tag that no task carries.
            keys = keys.mid(0, todoistTagsPerTask);
        }
        for (const QString &key : keys)
            if (!m_usedKeys.contains(key))
                m_usedKeys.push_back(key);
        return tags;
    }

    // --- Tasks ------------------------------------------------------------------------------

    std::optional<QString> cleanTitle(const TodoistItem &item)
    {
        QString title = trimText(item.content);
        // The asterisk marks a heading only when a space follows: "* Plan" becomes "Plan", while
        // "*Plan" stays as it is.
        if (title.startsWith(QLatin1String("* "))) {
            title = trimText(QStringView(title).mid(2));
            if (!title.isEmpty())
                notice("uncompletable_task",
                       QStringLiteral(
                           "%1 is a heading in Todoist (it starts with an asterisk); it imports as an "
                           "ordinary task")
                           .arg(quoted(title)),
                       title);
        }
        // Without a title the item becomes no task, and there is no name to give the notice as its
        // subject.
        if (title.isEmpty()) {
            notice("empty_title",
                   QStringLiteral("A Todoist task has no text, which a task needs; it is skipped"));
            return std::nullopt;
        }
        if (const auto cut = cutToCodePoints(title, todoistTitleLimit)) {
            notice("title_truncated",
                   QStringLiteral("A task title is longer than %1 characters and is cut to fit")
                       .arg(todoistTitleLimit),
                   *cut);
            return *cut;
        }
        return title;
    }

    void mapTasks()
    {
        // All items are registered before any parent is looked up, since a subtask may come before
        // its parent in the list. For a repeated id the first item counts, and its title notices
        // appear once.
        std::vector<QString> order;
        for (const TodoistItem &item : m_account.items) {
            if (m_known.contains(item.id))
                continue;
            m_known.insert(item.id, KnownItem{&item, cleanTitle(item)});
            order.push_back(item.id);
        }
        std::vector<PlanTask> topLevel;
        std::vector<PlanTask> children;
        for (const QString &id : order) {
            const KnownItem &known = m_known[id];
            if (!known.title)
                continue;
            const std::optional<QString> parent = resolveParent(*known.item, *known.title);
            PlanTask task = mapTask(*known.item, *known.title, parent);
            (parent ? children : topLevel).push_back(std::move(task));
        }
        // Subtasks follow all top-level tasks, so a parent comes before its children whatever the
        // order in the account. This holds because resolveParent returns only items that have no
        // parent themselves.
        m_tasks = std::move(topLevel);
        std::move(children.begin(), children.end(), std::back_inserter(m_tasks));
    }

    // Climbs to the topmost ancestor, since the plan keeps one level of subtasks. For C under B
    // under A, the search starts at B with 1 step, reaches A with 2, and C becomes a subtask of A
    // with a notice.
    std::optional<QString> resolveParent(const TodoistItem &item, const QString &title)
    {
        if (!item.parentId)
            return std::nullopt;
        QSet<QString> visited{item.id};
        int steps = 1;
        auto found = m_known.find(*item.parentId);
        // The visited set starts with the item itself, so a task that is its own ancestor ends the
        // loop instead of circling forever.
        while (found != m_known.end() && found->item->parentId && !visited.contains(found->item->id)) {
            visited.insert(found->item->id);
            found = m_known.find(*found->item->parentId);
            ++steps;
        }
        // The climb can also end at an unknown id or inside a cycle; neither is a root. A root
        // without a title becomes no task, so its descendants move to the top level too.
        const bool onRoot = found != m_known.end() && !found->item->parentId;
        if (onRoot && found->title) {
            if (steps > 1)
                notice("subtask_nesting_flattened",
                       QStringLiteral("%1 is nested more than one level deep; it imports as a subtask of %2")
                           .arg(quoted(title), quoted(*found->title)),
                       title);
            return found->item->id;
        }
        notice("dangling_parent",
               QStringLiteral(
                   "%1 is a subtask of a task that is not being imported; it imports at the top level")
                   .arg(quoted(title)),
               title);
        return std::nullopt;
    }

    std::optional<QString> projectOf(const TodoistItem &item, const QString &title)
    {
        // No project in the plan means the Inbox, so an item that already belongs there needs no
        // notice.
        if (!item.projectId || isInbox(item.projectId))
            return std::nullopt;
        if (m_projectIndex.contains(*item.projectId))
            return item.projectId;
        notice("project_missing",
               QStringLiteral("The project %1 belongs to is not being imported; the task goes to the Inbox")
                   .arg(quoted(title)),
               title);
        return std::nullopt;
    }

    std::optional<TodoistDueReading> readDue(const TodoistDue &due, const QString &title)
    {
        // At most one notice per due: either it was unreadable, or it was read as UTC for lack of
        // a zone. An unreadable due also costs the task its repeat and its duration.
        const auto reading = readTodoistDueDate(due, m_user.timeZone);
        if (!reading)
            notice("due_date_unreadable",
                   QStringLiteral("The due date of %1 (%2) could not be read; it imports with no due date")
                       .arg(quoted(title), quoted(due.date)),
                   title);
        else if (reading->readAsUtc)
            notice("timezone_unknown",
                   QStringLiteral("The time zone for %1 is not known, so its time is read as UTC")
                       .arg(quoted(title)),
                   title);
        return reading;
    }

    // Call it only for an item that has a due. The checks go from the broadest reason to the
    // narrowest and each refusal returns at once, so a lost repeat gets exactly one notice; a
    // completed subtask is reported as completed.
    std::optional<PlanRecurrence> repeatOfTask(const TodoistItem &item, const QString &title, bool isSubtask,
                                               const std::optional<TodoistDueReading> &reading)
    {
        const TodoistDue &due = *item.due;
        if (item.completedAt) {
            notice("completed_recurrence_dropped",
                   QStringLiteral("The completed task %1 repeated (%2); a finished task carries no repeat")
                       .arg(quoted(title), quoted(due.string)),
                   title);
            return std::nullopt;
        }
        if (isSubtask) {
            notice("subtask_recurrence_dropped",
                   QStringLiteral("The subtask %1 repeated (%2); a subtask cannot repeat in Quellory")
                       .arg(quoted(title), quoted(due.string)),
                   title);
            return std::nullopt;
        }
        const auto rule =
            reading ? parseTodoistDue(m_user.daysOff, due.lang, reading->date, due.string) : std::nullopt;
        // A rule exists only if the reading does, so the reading can be dereferenced here.
        if (rule && !repeatKeepsItsDay(*rule, *reading, m_profileZone)) {
            notice("recurrence_inexpressible",
                   QStringLiteral(
                       "The repeat %1 on %2 names a day, and the task falls on a different day in your "
                       "Quellory time zone; it imports with its next date and no repeat")
                       .arg(quoted(due.string), quoted(title)),
                   title);
            return std::nullopt;
        }
        if (!rule)
            notice("recurrence_inexpressible",
                   QStringLiteral(
                       "The repeat %1 on %2 has no exact match in Quellory; it imports with its next date "
                       "and no repeat")
                       .arg(quoted(due.string), quoted(title)),
                   title);
        return rule;
    }

    std::optional<int> durationOf(const TodoistItem &item, const QString &title,
                                  const std::optional<TodoistDueReading> &reading)
    {
        if (!item.durationAmount)
            return std::nullopt;
        const qint64 amount = *item.durationAmount;
        // A duration needs a start time and must be 1 to 1440 minutes, at most one day. 90 minutes
        // on a date-only due is dropped, as is a duration in another unit.
        if (item.durationUnit == QLatin1String("minute") && reading && reading->hasTime && amount >= 1 &&
            amount <= 1440)
            return int(amount);
        notice("duration_dropped",
               QStringLiteral("The duration of %1 (%2 %3) cannot be kept; it imports without one")
                   .arg(quoted(title), QString::number(amount),
                        item.durationUnit.value_or(QStringLiteral("units"))),
               title);
        return std::nullopt;
    }

    QString priorityOf(const TodoistItem &item, const QString &title)
    {
        switch (item.priority) {
        case 4:
            return QStringLiteral("high");
        case 3:
            return QStringLiteral("medium");
        case 2:
            return QStringLiteral("low");
        case 1:
            return QStringLiteral("none");
        default:
            break;
        }
        notice("priority_out_of_range",
               QStringLiteral("Priority %1 on %2 is outside Todoist's 1 to 4; it imports with no priority")
                   .arg(item.priority)
                   .arg(quoted(title)),
               title);
        return QStringLiteral("none");
    }

    PlanTask mapTask(const TodoistItem &item, const QString &title, const std::optional<QString> &parent)
    {
        PlanTask task;
        task.title = title;
        task.externalId = item.id;
        task.parentExternalId = parent;
        task.projectExternalId = projectOf(item, title);
        // The section must belong to the project the task ends up in. If the task went to the
        // Inbox, or its section is in another project or was left out, the task keeps no section.
        if (task.projectExternalId && item.sectionId &&
            m_sectionProject.value(*item.sectionId) == *task.projectExternalId)
            task.sectionExternalId = item.sectionId;
        // Declared outside the block because the repeat and the duration need it later; it stays
        // empty for a task without a readable due.
        std::optional<TodoistDueReading> reading;
        if (item.due) {
            reading = readDue(*item.due, title);
            if (reading) {
                task.due = reading->instant;
                task.dueHasTime = reading->hasTime;
            }
        }
        if (countFor(m_account.reminderCounts, item.id) > 0)
            notice("reminders_not_imported",
                   QStringLiteral("Reminders on %1 are not imported").arg(quoted(title)), title);
        // Todoist's own count on the task has gone to 0 for good; the sync's comments count instead.
        const qint64 comments = std::max(item.noteCount, countFor(m_account.taskNoteCounts, item.id));
        if (comments > 0)
            notice("comments_not_imported",
                   QStringLiteral("%1 comment%2 on %3 stay in Todoist")
                       .arg(comments)
                       .arg(plural(comments), quoted(title)),
                   title);
        // A task assigned to the user themselves, or to nobody, needs no notice.
        if (item.responsibleUid && *item.responsibleUid != m_user.id)
            notice("assignee_dropped",
                   QStringLiteral("%1 is assigned to someone else in Todoist; it imports with no assignee")
                       .arg(quoted(title)),
                   title);
        if (item.due && item.due->recurring)
            task.recurrence = repeatOfTask(item, title, parent.has_value(), reading);
        // The count is kept only with a repeat that survived; for a dropped one it would have
        // nothing to belong to.
        if (task.recurrence && item.completedCount > 0) {
            notice("repeat_history_dates_unavailable",
                   QStringLiteral(
                       "%1 was completed %2 time%3 in Todoist. The count comes across; Todoist does not "
                       "provide the dates")
                       .arg(quoted(title), QString::number(item.completedCount), plural(item.completedCount)),
                   title);
            // The account's count is 64 bits wide and the plan's is an int, so larger values stop
            // at the int's maximum rather than wrap.
            task.recurrenceCompletedCount =
                int(std::min<qint64>(item.completedCount, std::numeric_limits<int>::max()));
        }
        // Only a text of exactly year, month and day sets the deadline; any other text leaves it
        // empty.
        if (item.deadlineDate)
            task.deadline = readIsoDate(*item.deadlineDate);
        if (!item.description.isEmpty())
            task.description = normalizeLineEndings(item.description);
        task.durationMinutes = durationOf(item, title, reading);
        task.priority = priorityOf(item, title);
        task.tags = tagsOf(item, title);
        task.completedAt = item.completedAt;
        return task;
    }

    // --- Leftovers --------------------------------------------------------------------------

    void reportUnusedLabels()
    {
        // Runs through the account's own label list, in its order. A label can end up here because
        // no task has it, or because every task that had it went over the tag limit or was
        // skipped.
        for (const QString &key : m_labelKeys) {
            if (m_usedKeys.contains(key))
                continue;
            const QString label = m_labelByKey.value(key);
            notice("labels_unused",
                   QStringLiteral("No imported task has the label %1, so no tag is made").arg(quoted(label)),
                   label);
        }
    }

    void reportProjectComments()
    {
        // Covers all projects of the account, the Inbox included, since their comments stay behind
        // whether or not the project is imported.
        for (const TodoistProject &project : m_account.projects) {
            const qint64 count = countFor(m_account.projectNoteCounts, project.id);
            if (count <= 0)
                continue;
            notice("comments_not_imported",
                   QStringLiteral("%1 comment%2 on the project %3 stay in Todoist")
                       .arg(count)
                       .arg(plural(count), quoted(project.name)),
                   project.name);
        }
    }

    ImportPlan assemble()
    {
        ImportPlan plan;
        // The area exists only to hold projects, so an account with nothing but an Inbox creates
        // none. The test must come before the projects are moved out.
        if (!m_projects.empty())
            plan.areas.push_back({QStringLiteral("Todoist"), areaExternalId});
        plan.projects = std::move(m_projects);
        plan.sections = std::move(m_sections);
        // Tags appear in the order tasks first used them, in the spelling settled for each key.
        // Labels without a task never reach this list.
        for (const QString &key : m_usedKeys)
            plan.tags.push_back(m_tagByKey.value(key));
        plan.tasks = std::move(m_tasks);
        plan.notices = std::move(m_notices);
        return plan;
    }

    // Held by reference, so the account must outlive the mapping.
    const TodoistAccount &m_account;
    const TodoistUser &m_user;
    std::optional<QString> m_profileZone;
    std::vector<ImportNotice> m_notices;

    // Projects that may be imported, one per id, with their positions in the index below; the
    // planned ones are filled from it, parents first.
    std::vector<TodoistProject> m_importable;
    QHash<QString, int> m_importableIndex;
    std::vector<PlanProject> m_projects;
    QHash<QString, int> m_projectIndex;

    std::vector<PlanSection> m_sections;
    QHash<QString, QString> m_sectionProject;

    QHash<QString, QString> m_tagByKey;
    QHash<QString, QString> m_labelByKey;
    // Hashes have no fixed order, so these lists keep the order of the account's labels and of
    // first use.
    QStringList m_labelKeys;
    QStringList m_usedKeys;

    QHash<QString, KnownItem> m_known;
    std::vector<PlanTask> m_tasks;
};

} // namespace

ImportPlan mapTodoistAccount(const TodoistAccount &account, const std::optional<QString> &profileTimeZone)
{
    // The mapping lives for this one call, so its references to the account and its emptied lists
    // are never seen again.
    return Mapping(account, profileTimeZone).run();
}

} // namespace quellory
