// Mention candidates: local scoring, merging with the service's answer, the note a wiki-link
// names, and the label a mention shows after its item was renamed or deleted.

#include "features/editor/public/mention_candidates.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

// Kind, id and name are all plain strings, so swapped arguments would still compile.
SearchResult candidate(QString kind, QString id, QString name, bool archived = false)
{
    SearchResult result;
    result.entityType = std::move(kind);
    result.id = std::move(id);
    result.name = std::move(name);
    result.archived = archived;
    return result;
}

// Keeps the order and any repeats, so comparing the lists checks ranking and count as well as
// membership.
QStringList ids(const std::vector<SearchResult> &results)
{
    QStringList out;
    for (const SearchResult &result : results)
        out << result.id;
    return out;
}

TEST(LocalMentionResults, ExactBeforePrefixBeforeContainedAndArchivedNever)
{
    // The weakest match stands first, so the expected order cannot come from the input. For "ann"
    // the note is exact, "Anne" and "Annual review" are prefixes in list order, and "Joann" only
    // contains it. The archived "Ann" is left out although it would be exact.
    const std::vector<SearchResult> candidates{
        candidate("person", "contains", "Joann"),
        candidate("person", "prefix", "Anne"),
        candidate("note", "exact", "ann"),
        candidate("person", "other", "Bob"),
        candidate("person", "archived", "Ann", true),
        candidate("task", "prefix2", "Annual review"),
        candidate("person", "empty", ""),
    };
    struct Case {
        const char *label;
        QString query;
        QStringList kinds;
        int limit;
        QStringList expected;
    };
    // The query is trimmed and compared without case, so " ANN " finds "ann". An empty list of
    // kinds means no filter, but a blank query gives nothing, not everything.
    const Case cases[] = {
        {"scored, ties in candidate order", " ANN ", {}, 8, {"exact", "prefix", "prefix2", "contains"}},
        {"only the kinds asked", "ann", {"person"}, 8, {"prefix", "contains"}},
        {"cut to the limit", "ann", {}, 2, {"exact", "prefix"}},
        {"a blank query", "  ", {}, 8, {}},
        {"nothing contains it", "zed", {}, 8, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ids(localMentionResults(candidates, c.query, c.kinds, c.limit)), c.expected) << c.label;
}

TEST(MergeMentionResults, TheServiceOrderFirstEachItemOnceAndExcludedKindsOut)
{
    const std::vector<SearchResult> local{candidate("person", "p1", "Ann"),
                                          candidate("note", "n1", "Ann's notes"),
                                          candidate("habit", "h-local", "Annual")};
    struct Case {
        const char *label;
        std::vector<SearchResult> service;
        QStringList excluded;
        QStringList expected;
    };
    // The merged list has room for eight, so a full answer from the service pushes out the local
    // matches.
    std::vector<SearchResult> eight;
    for (int i = 0; i < 8; ++i)
        eight.push_back(candidate("task", QString("t%1").arg(i), "Ann task"));
    // An item is identified by kind and id together, so task p1 and person p1 both stay. Excluded
    // kinds are dropped from the service's results only: h1 goes but the local habit h-local is
    // kept, so local results have to be filtered before the merge.
    const Case cases[] = {
        {"one item in both, at the service's place",
         {candidate("note", "n2", "Annals"), candidate("person", "p1", "Ann")},
         {},
         {"n2", "p1", "n1", "h-local"}},
        {"same id, another kind is another item",
         {candidate("task", "p1", "Ann")},
         {},
         {"p1", "p1", "n1", "h-local"}},
        {"habits off drops the service's habits",
         {candidate("habit", "h1", "Annual")},
         {"habit"},
         {"p1", "n1", "h-local"}},
        {"eight from the service leave no room", eight, {}, ids(eight)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ids(mergeMentionResults(c.service, local, c.excluded)), c.expected) << c.label;
}

TEST(FindNoteCandidateByTitle, TheFirstLiveNoteOfExactlyThatTitle)
{
    // The person and the archived note carry the right title but are passed over, so "first" is
    // found; "second" shows that the earlier of two equal titles is taken.
    const std::vector<SearchResult> candidates{
        candidate("person", "p", "Project plan"), candidate("note", "old", "Project plan", true),
        candidate("note", "lower", "project plan"), candidate("note", "first", "Project plan"),
        candidate("note", "second", "Project plan")};
    EXPECT_EQ(findNoteCandidateByTitle(candidates, "Project plan")->id, "first");
    EXPECT_EQ(findNoteCandidateByTitle(candidates, "project plan")->id, "lower");
    EXPECT_FALSE(findNoteCandidateByTitle(candidates, "Project"));
    EXPECT_FALSE(findNoteCandidateByTitle({}, "Project plan"));
}

TEST(MentionLabel, RenamesFollowAliasesAndDeletionsAreStruck)
{
    using State = MentionTarget::State;
    struct Case {
        const char *label;
        QString kind;
        MentionTarget target;
        std::optional<QStringList> aliases;
        MentionLabel expected;
    };
    // An empty list means loaded with no aliases; nullopt means not loaded yet.
    const QStringList none;
    // The name saved in the mention is "Ann" throughout. A renamed item shows its new name unless
    // the saved one is among its aliases, compared without case. While aliases are unknown the
    // saved name stays, except for a note, which has none to wait for. Only notFound strikes the
    // label; unavailable leaves it alone.
    const Case cases[] = {
        {"renamed person", "person", {State::named, "Ann Lee"}, none, {"Ann Lee", false}},
        {"mentioned by an alias", "person", {State::named, "Annabel"}, QStringList{"ann"}, {"Ann", false}},
        {"aliases not loaded yet", "organization", {State::named, "Acme Ltd"}, std::nullopt, {"Ann", false}},
        {"a renamed note has no aliases", "note", {State::named, "Plan 2"}, std::nullopt, {"Plan 2", false}},
        {"the same name", "task", {State::named, "Ann"}, none, {"Ann", false}},
        {"deleted on the service", "person", {State::notFound, {}}, none, {"Ann", true}},
        {"not known", "goal", {State::unavailable, {}}, none, {"Ann", false}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(mentionLabel(c.kind, "Ann", c.target, c.aliases), c.expected) << c.label;
    EXPECT_EQ(mentionChipDescription("person", {"Ann", true}), "Deleted person: Ann");
    EXPECT_EQ(mentionChipDescription("note", {"Plan", false}), "note: Plan");
}

} // namespace
} // namespace quellory
