#include "features/notes/page/open_note_editors.h"

#include <algorithm>

namespace quellory {

std::shared_ptr<void> OpenNoteEditors::add(OpenNoteEditor editor)
{
    auto shared = std::make_shared<const OpenNoteEditor>(std::move(editor));
    // The handle takes the entry out when dropped, even after the registry is gone.
    // The handle points at the entry's editor, which names it in other() and offerSaved().
    auto handle = std::shared_ptr<void>(
        const_cast<OpenNoteEditor *>(shared.get()), [entries = std::weak_ptr(m_entries), shared](void *) {
            if (const auto list = entries.lock())
                std::erase_if(*list, [&](const Entry &entry) { return entry.editor == shared; });
        });
    m_entries->push_back({shared});
    return handle;
}

std::vector<OpenNoteEditors::Entry> OpenNoteEditors::live() const
{
    // A copy: an editor told of a note may open or close another one meanwhile.
    return *m_entries;
}

quint64 nextNoteEditStamp()
{
    static quint64 last = 0;
    return ++last;
}

const OpenNoteEditor *OpenNoteEditors::other(const QString &noteId, const std::shared_ptr<void> &except) const
{
    const OpenNoteEditor *latest = nullptr;
    quint64 latestStamp = 0;
    for (const Entry &entry : *m_entries) {
        if (entry.editor->noteId != noteId || entry.editor.get() == except.get())
            continue;
        // Of two with the same text, the one opened later.
        const quint64 stamp = entry.editor->editStamp ? entry.editor->editStamp() : 0;
        if (!latest || stamp >= latestStamp) {
            latest = entry.editor.get();
            latestStamp = stamp;
        }
    }
    return latest;
}

void OpenNoteEditors::offerSaved(const Note &saved, const std::shared_ptr<void> &from) const
{
    for (const Entry &entry : live()) {
        if (entry.editor->noteId != saved.id || entry.editor.get() == from.get())
            continue;
        // Still listed: an earlier editor's answer may have closed this one.
        const bool listed = std::any_of(m_entries->begin(), m_entries->end(),
                                        [&](const Entry &now) { return now.editor == entry.editor; });
        if (listed)
            entry.editor->offerNewerCopy(saved);
    }
}

void OpenNoteEditors::addClosing(SharedFuture<bool> closing)
{
    std::erase_if(*m_closing, [](const SharedFuture<bool> &done) { return done.isReady(); });
    m_closing->push_back(std::move(closing));
}

QCoro::Task<> OpenNoteEditors::saveAll() const
{
    // Every save starts before the first is waited for.
    std::vector<SharedFuture<bool>> saves = *m_closing;
    for (const Entry &entry : live())
        saves.emplace_back(entry.editor->flush());
    for (SharedFuture<bool> &save : saves) {
        try {
            co_await SharedFuture<bool>(save);
        } catch (const std::exception &) {
            // A save that failed keeps its text in the note's draft; the others still finish.
        }
    }
}

const Provider<std::shared_ptr<OpenNoteEditors>> openNoteEditorsProvider(
    QStringLiteral("openNoteEditorsProvider"),
    [](Ref &ref) {
        auto editors = std::make_shared<OpenNoteEditors>();
        ref.onDispose([held = std::weak_ptr(editors)] {
            if (const auto open = held.lock())
                open->markWindowGone();
        });
        return editors;
    },
    KeepAlive::yes);

} // namespace quellory
