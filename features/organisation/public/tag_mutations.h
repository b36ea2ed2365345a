#pragma once

// The one place where tags and their links to items change. Each operation changes the tags list and
// the entity-tag index at once where that helps, sends the write, and keeps, adopts or undoes the
// local change by the answer. Failures reach the caller, which shows them.

#include "core/model/organisation.h"
#include "core/types/enums.h"
#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>
#include <QStringList>

#include <optional>
#include <variant>
#include <vector>

namespace quellory {

// The tag shown while an edit is sent: the request's name (or the current one), no colour when the
// request clears it, else the request's colour (or the current one); everything else unchanged.
Tag locallyUpdatedTag(const Tag &current, const UpdateTagRequest &request);

class TagMutations final : public Notifier<std::monostate> {
public:
    std::monostate build(Ref &ref) override;

    // Nothing shows before the service answers; the created tag is then put into the list. None when
    // the create waits in the outbox (the tag is listed once the outbox is replayed). With
    // `neverQueue` an offline create fails instead.
    QCoro::Task<std::optional<Tag>> createTag(CreateTagRequest request, bool neverQueue = false);
    // A listed tag shows the change at once; the service's copy replaces it on success, a queued write
    // keeps (and answers) the local copy, a conflict shows the service's current copy and a failure
    // the old one, both rethrowing. A tag not listed is sent with nothing changed locally.
    QCoro::Task<Tag> updateTag(QString id, UpdateTagRequest request);
    // Shows the item's new tags at once; a refusal puts back its old list (or no entry at all).
    QCoro::Task<> setEntityTags(TaggableEntityType kind, QString entityId, QStringList tagIds);
    // Shows the tag on the note at once; a refusal takes it off again.
    QCoro::Task<> addTagToNote(QString noteId, QString tagId);
    // A listed tag leaves the list and every item at once; a refusal puts it back at the end of the
    // list and of each item's tags. A tag not listed leaves the items after the service agreed.
    QCoro::Task<> deleteTag(QString id);
    // Withdraws a delete still waiting in the outbox and brings the stored tag back without a request;
    // otherwise asks the service. The tag is appended to the list and its links are fetched again.
    QCoro::Task<Tag> restoreTag(QString id);
    // Nothing changes before the service answers; then the sources leave the list, the target takes
    // the answered copy and every item that carried a source carries the target once.
    QCoro::Task<MergeTagsResponse> mergeTags(QString targetId, QStringList sourceIds);
    // The named tags first, each with its position as sort order, then the others unchanged; shown at
    // once, sent, refreshed quietly after success, put back on failure.
    QCoro::Task<> reorderTags(QStringList ids);
};

// Kept while the container lives.
extern const NotifierProvider<TagMutations> tagMutationsProvider;

// Binds the task screens' tag seams to these mutations: setEntityTagsProvider, and
// createTagForScreenProvider (a create never left in the outbox, explained on the screen offline).
std::vector<Override> tagMutationOverrides();

} // namespace quellory
