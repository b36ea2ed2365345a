/*
 * Puts a tag on a note from the text of a typed hashtag. The cleaned name is looked up among the
 * current tags, a tag is created only when that finds none, and the attach comes last because it
 * needs the tag's id. Every early exit answers nullopt.
 */
#include "features/notes/data/note_tagging.h"

#include "core/api/api_error.h"
#include "core/api/error_presentation.h"
#include "features/organisation/public/entity_tags_cache.h"
#include "features/organisation/public/tag_collections.h"
#include "features/organisation/public/tag_mutations.h"
#include "features/organisation/public/tag_names.h"
#include "features/tasks/public/task_action_context.h"
#include "ui/actions/task_action_seams.h"

namespace quellory {

QCoro::Task<std::optional<NoteTag>> tagNoteByName(ProviderContainer *container, std::weak_ptr<ScreenContext> screen,
                                                  QString noteId, QString typed)
{
    const QString name = normalizeTagName(typed);
    if (name.isEmpty() || name.size() > kMaxTagNameLength)
        co_return std::nullopt;
    std::optional<Tag> tag = findTagByName(container->notifier(tagsProvider).currentTags(), name);
    if (!tag) {
        const auto create = container->read(createTagForScreenProvider);
        tag = co_await create(screen, name);
        if (!tag)
            co_return std::nullopt;
    }
    // Creating the tag can suspend, and the screen may close or the container be disposed
    // meanwhile, so this check comes before the container is read again.
    if (!isScreenShown(screen) || container->isDisposed())
        co_return std::nullopt;
    const QStringList carried = container->read(cachedEntityTagIdsProvider(TaggedEntity{TaggableEntityType::note, noteId}));
    if (!carried.contains(tag->id)) {
        try {
            co_await container->notifier(tagMutationsProvider).addTagToNote(noteId, tag->id);
        } catch (const ApiError &error) {
            if (const auto shown = screen.lock(); shown && shown->isShown())
                shown->showErrorToast(ErrorPresentation::fromApiError(error).message);
            co_return std::nullopt;
        }
    }
    // The name is the tag's own, so its letter case can differ from what was typed.
    co_return NoteTag{tag->color, tag->id, tag->name};
}

} // namespace quellory
