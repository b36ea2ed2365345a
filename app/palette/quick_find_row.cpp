/*
 * Converts one search result into the finished texts, marks and flags of a quick find row, without
 * keeping state. A task with a due day, priority or completion gets a meta line of pieces, which
 * is also joined into the second line; other results fall back to their subtitle. Today's date,
 * the date wording and the mention handling come from the context.
 */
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

// The local calendar day, not the stored one, decides what is overdue: in a zone two hours ahead
// of UTC, 23:00 UTC on the 4th is the 5th.
QDate localDay(const DateTime &value)
{
    const auto local = value.toLocal();
    return QDate(local.year(), local.month(), local.day());
}

// Matches the exact lower-case words, so callers pass the raw priority and not the capitalised
// label, which would give 0.
int priorityLevel(const QString &word)
{
    if (word == QLatin1String("high"))
        return 3;
    if (word == QLatin1String("medium"))
        return 2;
    if (word == QLatin1String("low"))
        return 1;
    return 0;
}

} // namespace

std::vector<QuickFindMetaPiece> taskResultMetaLine(const SearchResult &result, const QuickFindRowContext &context)
{
    const bool completed = result.completedAt.has_value();
    std::vector<QuickFindMetaPiece> pieces;
    if (result.dueDate) {
        // Completion is tested first, so a task finished late is muted, not overdue. The
        // comparison is strict: a task due today is not overdue yet.
        const QuickFindDueTone tone = completed                                    ? QuickFindDueTone::muted
                                      : localDay(*result.dueDate) < context.today ? QuickFindDueTone::overdue
                                                                                  : QuickFindDueTone::tertiary;
        pieces.push_back({QuickFindMetaKind::due, context.formatDueLabel(*result.dueDate, result.hasDueTime), tone});
    }
    if (hasPriority(result))
        pieces.push_back({QuickFindMetaKind::priority, capitalised(*result.priority), QuickFindDueTone::tertiary,
                          priorityLevel(*result.priority)});
    if (completed)
        pieces.push_back({QuickFindMetaKind::done, QStringLiteral("Done"), QuickFindDueTone::muted});
    return pieces;
}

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
    // The condition mirrors the three checks in taskResultMetaLine, so the meta line is never
    // empty here. A completed task of high priority without a due day gets "High · Done", while
    // row.priority keeps "high".
    if (isTask && (result.dueDate || hasPriority(result) || result.completedAt)) {
        row.metaLine = taskResultMetaLine(result, context);
        QStringList texts;
        for (const auto &piece : row.metaLine) {
            texts.append(piece.text);
            if (piece.kind == QuickFindMetaKind::due)
                row.dueTone = piece.tone;
            if (piece.kind == QuickFindMetaKind::priority)
                row.priority = *result.priority;
        }
        row.secondLine = texts.join(kSeparator);
    } else if (result.subtitle)
        row.secondLine = *result.subtitle;
    row.archived = result.archived;
    row.kindLabel = resultKindLabel(result.entityType);
    return row;
}

} // namespace quellory
