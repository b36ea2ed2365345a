#pragma once

// External ids of the items read from a TickTick export, derived from content (never from the
// export's taskId), and the joining of the completed copies of a repeating task to its series.

#include <QHash>
#include "features/import/core/import_plan.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

namespace quellory {

struct TickTickRow;

// The first 16 hexadecimal digits of the SHA-256 of the parts written as "4:area4:Work" (each part's
// length in UTF-16 code units, ":", the part).
QString externalIdHash(const QStringList &parts);

struct RowExternalIds {
    QStringList ids; // by row position
    std::vector<ImportNotice> notices;

};

// One id per row from its created time, title, completed time and (for completed rows) due date;
// rows alike in all four are numbered "-2", "-3", … in the order of their other fields, so the
// numbering does not depend on the order of the file.
RowExternalIds assignRowExternalIds(const QList<TickTickRow> &rows);

struct RepeatSeriesLinks {
    QHash<qsizetype, QString> seriesOf;       // completed copy's row → the series it joins
    QHash<qsizetype, int> completedCountOf;   // open series row → copies joined to it
    std::vector<ImportNotice> notices;

};

// Joins the completed copies of each repeating task (same created time and title) to its open row,
// or, without an open row, to its latest copy. Throws DateTimeParseError for a copy whose completed
// time is not a date.
RepeatSeriesLinks joinRepeatCopies(const QList<TickTickRow> &rows, const QStringList &rowIds);

} // namespace quellory
