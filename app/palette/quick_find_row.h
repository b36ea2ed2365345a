#pragma once

// What one result row of quick find shows: icon, title with its marks, the second line and the
// kind label at the end.

#include "core/types/highlight_span.h"
#include "app/search/search_result.h"
#include "core/time/date_time.h"

#include <QDate>
#include <QString>

#include <functional>

namespace quellory {

// How the second line's tone reads: in the accent for an overdue due day, else tertiary or, for a
// completed task, muted.
enum class QuickFindDueTone { none, overdue, tertiary, muted };

struct QuickFindRow {
    char32_t icon = 0;
    bool usesKindColor = true; // tags are drawn in the secondary ink instead
    QString title;
    QList<HighlightSpan> titleMarks;
    bool struckThrough = false;
    // Empty when the row has no second line.
    QString secondLine;
    QuickFindDueTone dueTone = QuickFindDueTone::none;
    // The priority of the dot before the priority word, empty without one.
    QString priority;
    bool archived = false;
    QString kindLabel;
};

struct QuickFindRowContext {
    QDate today;
    // The relative date, then ", " and the time when the task has one.
    std::function<QString(const DateTime &due, bool hasDueTime)> formatDueLabel;
    // The visible text of a name that may hold mention markup.
    std::function<QString(const QString &markup)> plainTextFromMentionMarkup;
};

inline const QString kArchivedBadge = QStringLiteral("Archived");

QuickFindRow quickFindRow(const SearchResult &result, const QString &query,
                          const QuickFindRowContext &context);

} // namespace quellory
