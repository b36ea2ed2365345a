#pragma once

// A hashtag committed in a note's text: the named tag is found (or made) and put on the note, and
// what the editor needs to show it comes back.

#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>
#include <optional>

namespace quellory {

class ScreenContext;

struct NoteTag {
    std::optional<QString> color;
    QString id;
    QString name;
    friend bool operator==(const NoteTag &, const NoteTag &) = default;
};

// The typed text without its "#" and blanks names the tag (ignoring letter case); a name that is
// empty or longer than 100 characters gives none. A missing tag is created (explained on the screen
// when that is impossible offline); the note gets the tag unless it carries it already. A refused
// attach is shown on the screen while it is shown and gives none; other failures reach the caller.
QCoro::Task<std::optional<NoteTag>> tagNoteByName(ProviderContainer *container, std::weak_ptr<ScreenContext> screen,
                                                  QString noteId, QString typed);

} // namespace quellory
