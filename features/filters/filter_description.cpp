/*
 * Turns a filter's criteria into one readable line, and supplies the labels for due date presets
 * and completion states. describeFilterCriteria goes through the criteria in a fixed order,
 * collects a phrase for each one that is set and joins the phrases with commas. Areas, projects
 * and tags are known here by id alone, so they appear as counts instead of names. The functions
 * work on their arguments and share no state.
 */
#include "features/filters/public/filter_description.h"

#include <QStringList>

namespace quellory {

namespace {

QString itemTypeLabel(const QString &word)
{
    if (word == u"note")
        return QStringLiteral("Notes");
    if (word == u"person")
        return QStringLiteral("People");
    if (word == u"organization")
        return QStringLiteral("Organizations");
    // Words other than the three above end here, "task" among them.
    return QStringLiteral("Tasks");
}

QString priorityLabel(const QString &word)
{
    if (word == u"high")
        return QStringLiteral("High");
    if (word == u"medium")
        return QStringLiteral("Medium");
    if (word == u"low")
        return QStringLiteral("Low");
    return QStringLiteral("None");
}

// `noun` is a singular that takes a plain "s": 1 gives "1 tag", 3 gives "3 tags".
QString counted(qsizetype count, const char *noun)
{
    return QString::number(count) + QLatin1Char(' ') + QString::fromLatin1(noun) +
           (count == 1 ? QString() : QStringLiteral("s"));
}

} // namespace

QString dueDatePresetLabel(DueDatePreset preset)
{
    switch (preset) {
    case DueDatePreset::today:
        return QStringLiteral("Today");
    case DueDatePreset::tomorrow:
        return QStringLiteral("Tomorrow");
    case DueDatePreset::thisWeek:
        return QStringLiteral("This week");
    case DueDatePreset::nextWeek:
        return QStringLiteral("Next week");
    case DueDatePreset::overdue:
        return QStringLiteral("Overdue");
    case DueDatePreset::noDate:
        return QStringLiteral("No date");
    }
    return {};
}

QString completionStatusLabel(CompletionStatus status)
{
    switch (status) {
    case CompletionStatus::active:
        return QStringLiteral("Open");
    case CompletionStatus::completed:
        return QStringLiteral("Completed");
    case CompletionStatus::all:
        return QStringLiteral("Open and completed");
    }
    return {};
}

QString describeFilterCriteria(const FilterCriteria &criteria)
{
    QStringList parts;
    if (!criteria.entityTypes.isEmpty()) {
        QStringList types;
        for (const QString &word : criteria.entityTypes)
            types << itemTypeLabel(word);
        parts << types.join(QStringLiteral(", "));
    }
    if (!criteria.areaIds.isEmpty())
        parts << counted(criteria.areaIds.size(), "area");
    if (!criteria.projectIds.isEmpty())
        parts << counted(criteria.projectIds.size(), "project");
    if (!criteria.tagIds.isEmpty())
        parts << counted(criteria.tagIds.size(), "tag");
    if (!criteria.priorities.isEmpty()) {
        QStringList priorities;
        for (const QString &word : criteria.priorities)
            priorities << priorityLabel(word);
        parts << priorities.join(QStringLiteral(" or ")) + QStringLiteral(" priority");
    }
    if (criteria.dueDatePreset)
        parts << dueDatePresetLabel(*criteria.dueDatePreset);
    // Active is the resting state and is not mentioned, so criteria with nothing else set read "No
    // filters".
    if (criteria.completionStatus != CompletionStatus::active)
        parts << completionStatusLabel(criteria.completionStatus);
    if (criteria.titleContains && !criteria.titleContains->isEmpty())
        parts << QLatin1Char('"') + *criteria.titleContains + QLatin1Char('"');
    // Two areas, the priorities high and low, and the overdue preset give "2 areas, High or Low
    // priority, Overdue".
    return parts.isEmpty() ? QStringLiteral("No filters") : parts.join(QStringLiteral(", "));
}

} // namespace quellory
