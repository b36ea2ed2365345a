#pragma once

// A signed-in window on one note of the stand-in service: the note is made on the service, its page
// opened, and its body read back as the service saved it.

#include "tests/app/wiring/shown_items.h"
#include "tests/app/wiring/stand_in_window.h"

#include "platform/router/router.h"

#include <chrono>
#include <functional>
#include <string>

namespace quellory::testing {

struct NoteWindow : StandInWindow {
    // True once the page shows what `ready` waits for.
    bool openNote(const char *id, const char *title, const char *body, const std::function<bool()> &ready)
    {
        noteId = QString::fromLatin1(id);
        service.entities().create(QStringLiteral("notes"), adaId, {{"id", id}, {"title", title}, {"content_delta", body}});
        if (!boot() || !signIn())
            return false;
        context->router()->push(QStringLiteral("/notes/") + noteId);
        return waitUntil(ready);
    }

    std::string savedBody()
    {
        const auto row = service.entities().current(QStringLiteral("notes"), adaId, noteId);
        return row ? row->value("content_delta", "") : std::string();
    }

    // Waits until the saved body holds `part`.
    bool saved(const std::string &part)
    {
        using namespace std::chrono_literals;
        return waitUntil([&] { return savedBody().find(part) != std::string::npos; }, 6s);
    }

    // The shown text of a block whose text is exactly `text`, or nullptr.
    QQuickItem *blockWithText(const QString &text)
    {
        for (QQuickItem *edit : shownItemsTopDown(*this, QStringLiteral("blockText")))
            if (edit->property("text").toString() == text)
                return edit;
        return nullptr;
    }

    QString noteId;
};

} // namespace quellory::testing
