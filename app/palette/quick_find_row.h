#pragma once

// What one result row of quick find shows: icon, title with its marks, the second line and the
// kind label at the end.

#include "core/types/highlight_span.h"
#include "app/search/search_result.h"
#include "core/time/date_time.h"

#include <QDate>
#include <QString>

#include <functional>
#include <vector>

namespace quellory {

// How the second line's tone reads: in the accent for an overdue due day, else tertiary or, for a
// completed task, muted.
enum class QuickFindDueTone { none, overdue, tertiary, muted };

// One piece of a task result's meta line, drawn in its own tone; consecutive pieces are set apart
// by a muted "·".
enum class QuickFindMetaKind { due, priority, done };
struct QuickFindMetaPiece {
    QuickFindMetaKind kind = QuickFindMetaKind::due;
    QString text;
    QuickFindDueTone tone = QuickFindDueTone::tertiary;
    // The priority piece's dot: 3 high, 2 medium, 1 low, 0 a word without a colour.
    int priorityLevel = 0;
    bool operator==(const QuickFindMetaPiece &) const = default;
};

struct QuickFindRow {
    char32_t icon = 0;
    bool usesKindColor = true; // tags are drawn in the secondary ink instead
    QString title;
    QList<HighlightSpan> titleMarks;
    bool struckThrough = false;
    // Empty when the row has no second line. A task's meta line as one text, else the subtitle.
    QString secondLine;
    // The pieces of a task's meta line; empty when the second line is a subtitle.
    std::vector<QuickFindMetaPiece> metaLine;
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

// The due day, the priority and "Done", each only when the task has it.
std::vector<QuickFindMetaPiece> taskResultMetaLine(const SearchResult &result, const QuickFindRowContext &context);

QuickFindRow quickFindRow(const SearchResult &result, const QString &query,
                          const QuickFindRowContext &context);

} // namespace quellory
