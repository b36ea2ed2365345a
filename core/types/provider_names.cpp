/*
 * Holds the fixed table of provider families and answers questions about it, and separately checks
 * whether a text is spelled like a provider name. The spelling check does not consult the table,
 * so a well-formed name may still belong to no family. Lookups scan the table from the start and
 * compare whole names, and the keep-alive question is built on that lookup.
 */
#include "core/types/provider_names.h"

#include <algorithm>
#include <array>

namespace quellory {

namespace {

// Compares against the ASCII ranges because QChar's own letter and digit tests also accept
// characters such as "é".
bool isAsciiLetterOrDigit(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

// Every provider family, by owning subsystem.
constexpr ProviderFamilyInfo families[] = {
    {u"pendingEntityIdsProvider", 3, u"text (a collection: \"tasks\", \"notes\")"},
    {u"taskByIdProvider", 5, u"text (task identifier)"},
    {u"taskDetailByIdProvider", 5, u"text"},
    {u"subtasksForProvider", 5, u"text (parent task)"},
    {u"completedSubtasksForProvider", 5, u"text"},
    {u"hasSubtasksProvider", 5, u"text"},
    {u"subtaskProgressProvider", 5, u"text"},
    {u"taskParentProvider", 5, u"two texts"},
    {u"completedHistoryProvider", 5, u"date-time"},
    {u"filteredCompletedTasksProvider", 5, u"date-time"},
    {u"dayScreenCompletedByDateProvider", 5, u"text (a day view: \"today\", \"tomorrow\", \"next7days\")"},
    {u"scopedCompletedProvider", 5, u"completed-tasks scope value"},
    {u"composerAttributesProvider", 11, u"QuickAddItemType and one named value"},
    {u"areaTasksProvider", 13, u"text (area identifier)"},
    {u"completedAreaTasksProvider", 13, u"text"},
    {u"areaNotesProvider", 13, u"text"},
    {u"projectsByAreaProvider", 13, u"text"},
    {u"projectTasksProvider", 13, u"text (project identifier)"},
    {u"completedProjectTasksProvider", 13, u"text"},
    {u"unsectionedProjectTasksProvider", 13, u"text"},
    {u"projectNotesProvider", 13, u"text"},
    {u"projectSectionsProvider", 13, u"text"},
    {u"projectSectionsOrEmptyProvider", 13, u"text"},
    {u"projectSectionIdsProvider", 13, u"text"},
    {u"projectProgressCountsProvider", 13, u"text"},
    {u"parentTaskCountsProvider", 13, u"text"},
    {u"sectionTasksProvider", 13, u"two texts"},
    {u"boardColumnCompletedTasksProvider", 13, u"two texts"},
    {u"scopedCompletedHasOlderProvider", 13, u"completed-tasks scope value"},
    {u"projectRankingProvider", 13, u"a pair of an entity kind word and an identifier"},
    {u"tagContentsProvider", 13, u"text (tag identifier)"},
    {u"cachedEntityTagIdsProvider", 13, u"TaggableEntityType, text"},
    {u"entityTagsFromCacheProvider", 13, u"TaggableEntityType, text"},
    {u"isFavoritedProvider", 13, u"text, FavoriteType"},
    {u"filterResultsTasksProvider", 13, u"FilterCriteria"},
    {u"filterCompletedTasksProvider", 13, u"FilterCriteria"},
    {u"filterCompletedScopeProvider", 13, u"FilterCriteria"},
    {u"displayedFilterTasksProvider", 13, u"FilterCriteria, text"},
    {u"projectViewModeProvider", 15, u"text (project identifier)"},
    {u"inScreenFindProvider", 15, u"text"},
    {u"contentTabProvider", 15, u"two texts (default tab, scope key)"},
    {u"noteDetailFullProvider", 17, u"text (note identifier)"},
    {u"noteNameProvider", 17, u"text"},
    {u"unlistedNoteNameProvider", 17, u"text (note identifier)"},
    {u"isJournalDraftProvider", 17, u"text"},
    {u"filterResultsNotesProvider", 17, u"FilterCriteria"},
    {u"embeddedTaskProvider", 18, u"text"},
    {u"editorImageUploadsProvider", 18, u"text"},
    {u"localMentionCandidatesProvider", 18, u"text", true},
    {u"mentionTargetProvider", 18, u"two texts"},
    {u"mentionLabelProvider", 18, u"three texts"},
    {u"versionHistoryProvider", 19, u"VersionEntityType, text"},
    {u"noteVersionDetailProvider", 19, u"two texts"},
    {u"taskVersionDetailProvider", 19, u"two texts"},
    {u"authControllerProvider", 23, u"AuthForm"},
    {u"habitDetailProvider", 26, u"text (habit identifier)"},
    {u"habitDetailFallbackProvider", 26, u"text"},
    {u"habitCheckinsProvider", 26, u"text"},
    {u"habitHistoryProvider", 26, u"text"},
    {u"habitRemindersProvider", 26, u"text"},
    {u"goalDetailProvider", 27, u"text (goal identifier)"},
    {u"goalDetailFallbackProvider", 27, u"text"},
    {u"goalTasksProvider", 27, u"text"},
    {u"subgoalsProvider", 27, u"text"},
    {u"activeSubgoalsProvider", 27, u"text"},
    {u"goalProgressHistoryProvider", 27, u"text"},
    {u"googleCalendarEventsProvider", 28, u"two date-times (a time window)"},
    {u"drawnGoogleEventsProvider", 28, u"two date-times"},
    {u"googleEventsByMonthProvider", 28, u"date-time (a month)"},
    {u"googleEventsForDateProvider", 28, u"date-time (a day)"},
    {u"calendarTasksByMonthProvider", 28, u"date-time"},
    {u"tasksForDateProvider", 28, u"date-time"},
    {u"tasksForDateRangeProvider", 28, u"date-time, integer"},
    {u"dateEntitiesProvider", 28, u"text"},
    {u"childOrganizationsProvider", 29, u"text (organisation identifier)"},
    {u"organizationParentCandidatesProvider", 29, u"text"},
    {u"peopleByOrgProvider", 29, u"text"},
    {u"entityAliasesProvider", 29, u"two texts"},
    {u"entityLinksProvider", 29, u"two texts"},
    {u"entityBacklinksProvider", 29, u"two texts"},
    {u"entitySuggestionsProvider", 29, u"two texts"},
    {u"allEntitySuggestionsProvider", 29, u"two texts"},
    {u"suggestionsCountProvider", 29, u"two texts"},
    {u"connectionsSummaryProvider", 30, u"two texts"},
    {u"graphConnectedKeysProvider", 31, u"text"},
    {u"chatMessagesProvider", 33, u"text (chat session identifier)"},
    {u"importControllerProvider", 34, u"ImportKind", true},
    {u"composerAttachmentsProvider", 35, u"text", true},
    {u"entityAttachmentsProvider", 35, u"two texts"},
    {u"yearHeatmapProvider", 36, u"year"},
    {u"yearlySummaryProvider", 36, u"year, passed by name and optional (no value prints as \"null\")"},
};

} // namespace

// Accepts "todayTasksProvider" and refuses "TodayTasksProvider" (capital first letter),
// "today_tasksProvider" (underscore) and "areaTasksProvider(a1)", which is a member's printed name
// and does not end in the suffix.
bool isProviderName(QStringView name)
{
    static constexpr QStringView suffix = u"Provider";
    // The name must be longer than the suffix, so "Provider" alone fails and "aProvider", with
    // nine characters, is the shortest kind that can pass. It also means that front() below has a
    // character to read.
    if (name.size() <= suffix.size() || !name.endsWith(suffix)) {
        return false;
    }
    const QChar first = name.front();
    // The first character must be a lower-case letter, which also rules out a leading digit; after
    // it, digits and capitals may stand anywhere.
    return first >= QLatin1Char('a') && first <= QLatin1Char('z') &&
           std::all_of(name.begin(), name.end(), isAsciiLetterOrDigit);
}

// The span views static storage, so it and the entries it leads to stay valid for the whole run.
// Entries come in ascending order of subsystem, not of name.
std::span<const ProviderFamilyInfo> providerFamilies()
{
    return families;
}

// Expects the bare family name, in exact case: "areaTasksProvider" is found, while
// "areaTasksProvider(a1)" gives null. The pointer leads into the static table, so the caller does
// not own it and may keep it.
const ProviderFamilyInfo *findProviderFamily(QStringView name)
{
    // A linear scan, because the table is not sorted by name and a binary search would miss
    // entries. If a name were listed twice, the first entry would win.
    const auto *found = std::find_if(std::begin(families), std::end(families),
                                     [&](const ProviderFamilyInfo &family) { return family.name == name; });
    // The end position is one past the last entry and must not be read, so a miss is turned into
    // null here.
    return found == std::end(families) ? nullptr : found;
}

// True for "importControllerProvider", whose entry sets the flag, and false for
// "areaTasksProvider", whose entry leaves it at its default. A new family is therefore released
// without listeners unless its entry ends in true.
bool providerFamilyKeepsMembersAlive(QStringView name)
{
    const auto *family = findProviderFamily(name);
    // The null check has to come first: an unknown name has no entry to read the flag from, and it
    // gets the same answer as a family that is not kept alive.
    return family && family->keepsMembersAlive;
}

} // namespace quellory
