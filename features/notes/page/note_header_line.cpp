/*
 * Composes the details line in two halves, because the save status stands between them: what comes
 * before it goes into `lead`, what comes after it into `tail`. An item that is absent leaves no
 * stray separator behind.
 */
#include "features/notes/page/note_header_line.h"

#include "core/time/date_labels.h"

#include <QStringList>

namespace quellory {

namespace {

const QString kSeparator = QStringLiteral("  ·  ");

} // namespace

QString wordCountText(int count)
{
    return QString::number(count) + (count == 1 ? QStringLiteral(" word") : QStringLiteral(" words"));
}

NoteHeaderLine noteHeaderLine(const Note &note, const TaskRowLocation &location, bool saveStatusShown, int words)
{
    NoteHeaderLine line;
    if (location.kind != TaskRowLocation::Kind::inbox && !location.name.isEmpty()) {
        line.locationName = location.name;
        line.locationColor = location.color.value_or(QColor());
    }
    // The items before the save status, then those after it; the status always stands between
    // them, in itself or as "Updated …".
    QStringList before;
    if (note.isDailyNote && note.dailyNoteDate)
        before << formatShortDate(*note.dailyNoteDate);
    QStringList after;
    if (!saveStatusShown)
        after << QStringLiteral("Updated ") + relativeTimeLong(note.updatedAt);
    if (words > 0)
        after << wordCountText(words);

    // With a location name and no day the lead is one separator; with both it is separator, day,
    // separator; with neither it is empty.
    if (!line.locationName.isEmpty())
        line.lead = kSeparator;
    if (!before.isEmpty())
        line.lead += before.join(kSeparator) + kSeparator;
    // Three words give "  ·  3 words" after a shown status, but "Updated …  ·  3 words" without
    // one.
    if (saveStatusShown)
        line.tail = after.isEmpty() ? QString() : kSeparator + after.join(kSeparator);
    else
        line.tail = after.join(kSeparator);
    return line;
}

} // namespace quellory
