#pragma once

// The sort of a note list: the seven options, how each orders notes, and where a list's choice is
// kept in the list preferences ("note_sort_" + the list's scope).

#include "core/model/tasks_notes.h"
#include "core/types/enums.h"
#include "features/tasks/public/list_preferences.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quellory {

using NoteRef = std::shared_ptr<const Note>;

// The name a note sorts by under the name options, before lower-casing.
using NoteSortName = std::function<QString(const Note &)>;

// A note's place in name order among the notes it was worked out for (notes of equal names share
// one), none for a note it was not worked out for.
using NoteNameRank = std::function<std::optional<qint64>(const Note &)>;

// The notes in the option's order, then by sortOrder ascending; notes equal on both keep their
// order. Names compare lower-cased, as `name` gives them (default: the title with mentions as
// their visible text); when `rank` knows every note, its places stand for the names. The input is
// not changed.
std::vector<NoteRef> sortNotesByOption(const std::vector<NoteRef> &notes, NoteSortOption option,
                                       const NoteSortName &name = {}, const NoteNameRank &rank = {});
// "Name · A to Z": the option's label and description.
QString noteSortOptionLabel(NoteSortOption option);
// The option's label alone ("Name") and its description alone ("A to Z").
QString noteSortOptionShortLabel(NoteSortOption option);
QString noteSortOptionDescription(NoteSortOption option);

// "note_sort_" + scope.
QString noteSortKey(const QString &scope);
// The stored option of a scope; the most recently edited first when none (or no option name) is stored.
NoteSortOption storedNoteSort(const ListPreferenceMap &preferences, const QString &scope);

} // namespace quellory
