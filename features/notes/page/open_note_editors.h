#pragma once

// The note editors open in this window (the note page, the note in the side panel, the side panel's
// daily note). A note open in two of them is one text: the editor opened second starts from the
// first one's unsaved text, and each save hands the service's answer to the other editors of the
// note, which take it once nothing of their own is pending.

#include "core/model/tasks_notes.h"
#include "platform/async/shared_future.h"
#include "platform/json/json.h"
#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quellory {

// What an open editor holds of its note right now.
struct LiveNoteText {
    // The base of its next save, with the editor's current body as "content_delta".
    Note note;
    // The title as typed.
    QString title;
    // Its last save was kept in the outbox (no service answer yet).
    bool keptLocally = false;
    // When its text last changed (nextNoteEditStamp()); 0 while unchanged since it was opened.
    quint64 editStamp = 0;
};

// A stamp later than every one given before, for the order in which the editors' texts changed.
quint64 nextNoteEditStamp();

enum class NoteSaveProblem;

struct OpenNoteEditor {
    QString noteId;
    std::function<LiveNoteText()> live;
    // live().editStamp, without writing out the body.
    std::function<quint64()> editStamp;
    // Cancels the pending save and saves at once: true when everything is saved after.
    std::function<QCoro::Task<bool>()> flush;
    // flush(), answering why the text did not reach the service; none once it did (or was queued).
    std::function<QCoro::Task<std::optional<NoteSaveProblem>>()> settle;
    // A copy of the note as the service has it; the editor takes it when it is newer.
    std::function<void(const Note &)> offerNewerCopy;
    // Inserts a block into the text shown at a kept position (empty: the end); false when no
    // page shows the text any more.
    std::function<bool(const Json &block, const std::vector<int> &path)> insertBlock;
};

class OpenNoteEditors {
public:
    // The editor stays listed while the returned handle is held.
    [[nodiscard]] std::shared_ptr<void> add(OpenNoteEditor editor);
    // Another open editor of the note than `except`, or none: of several (one that closed may still
    // be saving), the one whose text changed last, so that an older text never comes back.
    const OpenNoteEditor *other(const QString &noteId, const std::shared_ptr<void> &except) const;
    // The saved note goes to every open editor of it but `from`.
    void offerSaved(const Note &saved, const std::shared_ptr<void> &from) const;
    // An editor that closed and is still saving what it held; saveAll() waits for it too.
    void addClosing(SharedFuture<bool> closing);
    // Every open editor saves what is pending now (the window goes to the background or quits);
    // completes once every one of those saves, and every close still saving, has ended.
    QCoro::Task<> saveAll() const;
    // The window's providers are gone (the registry itself may live on in what an editor holds).
    bool windowGone() const { return m_windowGone; }
    void markWindowGone() { m_windowGone = true; }

private:
    struct Entry {
        std::shared_ptr<const OpenNoteEditor> editor;
    };
    std::vector<Entry> live() const;
    std::shared_ptr<std::vector<Entry>> m_entries = std::make_shared<std::vector<Entry>>();
    std::shared_ptr<std::vector<SharedFuture<bool>>> m_closing =
        std::make_shared<std::vector<SharedFuture<bool>>>();
    bool m_windowGone = false;
};

// One registry for the whole window.
extern const Provider<std::shared_ptr<OpenNoteEditors>> openNoteEditorsProvider;

} // namespace quellory
