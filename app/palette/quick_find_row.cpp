#include "app/palette/quick_find_row.h"

#include "core/types/entity_kind.h"

namespace quellory {

namespace {

const QString kTask = QStringLiteral("task");
const QString kSeparator = QStringLiteral(" · ");

bool hasPriority(const SearchResult &result)
{
    return result.priority && !result.priority->isEmpty() && *result.priority != QLatin1String("none");
}

QString capitalised(const QString &word)
{
    return word.left(1).toUpper() + word.mid(1);
}

QDate localDay(const DateTime &value)
{
    const auto local = value.toLocal();
    return QDate(local.year(), local.month(), local.day());
}

QString kindLabel(const QString &kind)
{
    if (kind == QLatin1String("organization"))
        return QStringLiteral("Org");
    return entityKindLabel(kind).value_or(QStringLiteral("Link"));
}

void fillTaskLine(QuickFindRow &row, const SearchResult &result, const QuickFindRowContext &context)
{
    const bool completed = result.completedAt.has_value();
    QStringList parts;
    if (result.dueDate) {
        parts.append(context.formatDueLabel(*result.dueDate, result.hasDueTime));
        if (completed)
            row.dueTone = QuickFindDueTone::muted;
        else
            row.dueTone = localDay(*result.dueDate) < context.today ? QuickFindDueTone::overdue
                                                                    : QuickFindDueTone::tertiary;
    }
    if (hasPriority(result)) {
        row.priority = *result.priority;
        parts.append(capitalised(*result.priority));
    }
    if (completed)
        parts.append(QStringLiteral("Done"));
    row.secondLine = parts.join(kSeparator);
}

} // namespace

QuickFindRow quickFindRow(const SearchResult &result, const QString &query,
                          const QuickFindRowContext &context)
{
    QuickFindRow row;
    const bool isTask = result.entityType == kTask;
    const bool completedTask = isTask && result.completedAt.has_value();
    row.icon = completedTask ? completedTaskIcon.codePoint : entityKindIcon(result.entityType).codePoint;
    row.usesKindColor = result.entityType != QLatin1String("tag");
    row.title = context.plainTextFromMentionMarkup(result.name);
    row.titleMarks = highlightSpans(row.title, query);
    row.struckThrough = completedTask;
    if (isTask && (result.dueDate || hasPriority(result) || result.completedAt))
        fillTaskLine(row, result, context);
    else if (result.subtitle)
        row.secondLine = *result.subtitle;
    row.archived = result.archived;
    row.kindLabel = kindLabel(result.entityType);
    return row;
}

} // namespace quellory
