/*
 * Derives the tags page's order from the list preferences and writes a choice back there. Because
 * build() watches the preferences, a stored change runs it again and replaces the state that
 * select() set.
 */
#include "features/organisation/tags/screen/tag_sort.h"

#include "features/tasks/public/list_preferences.h"

namespace quellory {

TagSortOrder TagSortNotifier::build(Ref &ref)
{
    const ListPreferenceMap preferences = ref.watch(listPreferencesProvider);
    const auto stored = preferences.find(QString::fromLatin1(kTagsSortKey));
    // A value that cannot convert to a string counts as nothing stored.
    if (stored == preferences.end() || !stored->second.canConvert<QString>())
        return TagSortOrder::usage;
    return tagSortFromWord(stored->second.toString());
}

QCoro::Task<> TagSortNotifier::select(TagSortOrder order)
{
    setState(order);
    return ref().container().notifier(listPreferencesProvider).set(QString::fromLatin1(kTagsSortKey), tagSortWord(order));
}

const NotifierProvider<TagSortNotifier> tagSortProvider(QStringLiteral("tagSortProvider"));

} // namespace quellory
