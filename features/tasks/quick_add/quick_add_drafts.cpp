/*
 * Drafts live in one map held by a provider; saving and removing each copy that map, change one
 * entry and set the copy as the new state, so both must be given the same key, built by
 * quickAddDraftKey.
 */
#include "features/tasks/quick_add/quick_add_drafts.h"

namespace quellory {

// Compares the fields one by one, and the order inside the lists counts. A field added to the
// struct must be added here too, or two drafts that differ only in it compare equal.
bool QuickAddDraft::operator==(const QuickAddDraft &other) const
{
    return itemType == other.itemType && title == other.title && description == other.description &&
           titleTokens == other.titleTokens && descriptionTokens == other.descriptionTokens &&
           areaId == other.areaId && projectId == other.projectId && sectionId == other.sectionId &&
           attributes == other.attributes && durationMinutes == other.durationMinutes &&
           reminderOffsets == other.reminderOffsets && goalId == other.goalId && tagIds == other.tagIds &&
           newTagNames == other.newTagNames && dismissed == other.dismissed;
}

const StateProvider<QuickAddDrafts> quickAddDraftsProvider(QStringLiteral("quickAddDraftsProvider"),
                                                           [](Ref &) { return QuickAddDrafts(); }, KeepAlive::yes);

QString quickAddDraftKey(const std::optional<QString> &areaId, const std::optional<QString> &projectId,
                         const std::optional<QString> &sectionId)
{
    // Both separators are written even around absent ids, so an id cannot pass for one of another
    // kind: area "x" gives "x||", project "x" gives "|x|".
    return areaId.value_or(QString()) + u'|' + projectId.value_or(QString()) + u'|' +
           sectionId.value_or(QString());
}

void saveQuickAddDraft(ProviderContainer &container, const QString &key, QuickAddDraft draft)
{
    auto &drafts = container.notifier(quickAddDraftsProvider);
    QuickAddDrafts next = drafts.get();
    next[key] = std::move(draft);
    drafts.set(std::move(next));
}

void removeQuickAddDraft(ProviderContainer &container, const QString &key)
{
    auto &drafts = container.notifier(quickAddDraftsProvider);
    // An unknown key returns before the copy, so removing nothing sets no new state.
    if (!drafts.get().contains(key))
        return;
    QuickAddDrafts next = drafts.get();
    next.erase(key);
    drafts.set(std::move(next));
}

} // namespace quellory
