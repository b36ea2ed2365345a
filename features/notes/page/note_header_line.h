#pragma once

// The line under a note's title: where the note lives, the day of a daily note, how it was kept (the
// save status, or when it was last updated) and how many words it has, apart by "  ·  ".

#include "core/model/tasks_notes.h"
#include "features/tasks/public/task_row_view.h"

#include <QColor>
#include <QString>

namespace quellory {

struct NoteHeaderLine {
    // The area or project the note is in, with its dot's colour (invalid: the text's colour); no
    // name, no label.
    QString locationName;
    QColor locationColor;
    // The text between the location label and the save status.
    QString lead;
    // The text after the save status.
    QString tail;

    friend bool operator==(const NoteHeaderLine &, const NoteHeaderLine &) = default;
};

// "1 word", "3 words".
QString wordCountText(int count);

// `saveStatusShown`: the save status stands in for "Updated …". A count of no words is left out.
NoteHeaderLine noteHeaderLine(const Note &note, const TaskRowLocation &location, bool saveStatusShown, int words);

} // namespace quellory
