/*
 * Files a new untitled note under a checked project or area, waits for its creation, then
 * registers and opens it, or offers a retry on failure.
 */
#include "features/notes/new_note_opener.h"

namespace quellory {

QCoro::Task<> NewNoteOpener::open(std::optional<QString> areaId, std::optional<QString> projectId)
{
    if (m_creating)
        co_return;
    // Held across the awaits: the opener lives until its creation is done.
    const auto self = shared_from_this();
    m_creating = true;
    std::optional<QString> project = m_seams.validProjectIdOrNull(projectId);
    std::optional<QString> area;
    // A valid project wins: the area is looked up only when no project remains, so at most one of
    // the two is set.
    if (!project)
        area = m_seams.validAreaIdOrNull(areaId);

    std::optional<QString> noteId;
    std::exception_ptr failure;
    try {
        const QString emptyTitle;
        auto created = co_await m_seams.createNote(emptyTitle, area, project);
        noteId = created;
    } catch (...) {
        failure = std::current_exception();
    }
    // Cleared on success and failure alike, before the toast, so that a retry gets past the check
    // at the top.
    m_creating = false;

    if (failure) {
        // Weak, so a waiting toast doesn't keep the opener alive; Retry then does nothing once it
        // is gone, and otherwise validates the original ids again.
        std::weak_ptr<NewNoteOpener> weak = self;
        m_seams.showFailureToast(failure, [weak, areaId, projectId] {
            if (const auto opener = weak.lock())
                opener->open(areaId, projectId);
        });
        co_return;
    }
    if (!noteId)
        co_return;
    m_seams.registerOpenNote(*noteId);
    m_seams.openNoteFromLink(*noteId);
}

} // namespace quellory
