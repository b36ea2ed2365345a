// The tag writes over loopback HTTP against the stand-in service: what is sent, what the tags list and
// the entity-tag index show at once, and what they show once the service has answered.

#include "core/sync/outbox/offline_queue_service.h"
#include "features/organisation/public/entity_tags_cache.h"
#include "features/organisation/tags/screen/merge_tag_form.h"
#include "features/organisation/public/tag_collections.h"
#include "features/organisation/public/tag_mutations.h"
#include "features/organisation/public/tag_names.h"
#include "features/organisation/tags/tag_repository.h"
#include "features/tasks/public/task_mutations.h"
#include "tests/features/organisation/organisation_service_fixture.h"
#include "ui/toast/toast_controller.h"

#include <QSignalSpy>

namespace quellory::testing {
namespace {

// Collections of the service into which the tests put their rows.
const char *kTags = "tags";
const char *kLinks = "entity_tag_associations";

// Builds a tag list without a container or service. Only id and name are set, as the name checks
// need no more.
std::vector<std::shared_ptr<const Tag>> tagsNamed(std::initializer_list<std::pair<const char *, const char *>> tags)
{
    std::vector<std::shared_ptr<const Tag>> list;
    for (const auto &[id, name] : tags) {
        Tag tag;
        tag.id = QString::fromLatin1(id);
        tag.name = QString::fromLatin1(name);
        list.push_back(std::make_shared<const Tag>(tag));
    }
    return list;
}

// Normalising and checking are tested on the same typed text, since the form needs both.
TEST(TagNames, TypedNamesAreNormalisedAndChecked)
{
    const auto tags = tagsNamed({{"t1", "Work"}, {"t2", "Home"}});
    struct Case {
        const char *what;
        QString typed;
        // The id of the tag being renamed, empty for a new one. It keeps a tag from clashing with
        // itself: "WORK" is accepted while t1 is edited, although "work" is refused for a new tag.
        std::optional<QString> editing;
        QString normalised;
        std::optional<QString> problem;
    };
    // Exactly at the limit: 100 characters pass and one more is refused.
    const QString longest(100, u'a');
    // Leading blanks and hashes go in any mixture, so "  # #Work " becomes "Work". Names are
    // compared without regard to case, and the message quotes the existing spelling. A rename onto
    // another tag also suggests merging, which would make no sense for a tag not yet created.
    const Case cases[] = {
        {"blanks and hashes", QStringLiteral("  # #Work "), QStringLiteral("t1"), QStringLiteral("Work"), std::nullopt},
        {"two hashes, trailing blank", QStringLiteral("##Errands "), std::nullopt, QStringLiteral("Errands"), std::nullopt},
        {"a hash alone", QStringLiteral("#"), std::nullopt, QString(), QStringLiteral("Give the tag a name")},
        {"blanks only", QStringLiteral("   "), std::nullopt, QString(), QStringLiteral("Give the tag a name")},
        {"100 characters", longest, std::nullopt, longest, std::nullopt},
        {"101 characters", longest + u'a', std::nullopt, longest + u'a', QStringLiteral("Keep it under 100 characters")},
        {"another case of an existing name", QStringLiteral("work"), std::nullopt, QStringLiteral("work"),
         QStringLiteral("You already have a tag called \"Work\".")},
        {"renaming to another tag's name", QStringLiteral("#home"), QStringLiteral("t1"), QStringLiteral("home"),
         QStringLiteral("You already have a tag called \"Home\". Merge them from the Tags screen.")},
        {"renaming to another case of its own name", QStringLiteral("WORK"), QStringLiteral("t1"),
         QStringLiteral("WORK"), std::nullopt},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(normalizeTagName(c.typed), c.normalised) << c.what;
        // Takes the raw text and not the normalised name, so the check has to strip it itself;
        // otherwise "#" would pass as a name.
        EXPECT_EQ(tagNameProblem(tags, c.typed, c.editing), c.problem) << c.what;
    }
}

TEST(TagBodies, ColoursAreSentAsTheRequestsSay)
{
    // A new tag names its colour even when it has none, unlike an update.
    EXPECT_EQ(createTagBody(CreateTagRequest{.name = QStringLiteral("Work")}), (Json{{"name", "Work"}, {"color", nullptr}}));
    struct Case {
        const char *what;
        UpdateTagRequest request;
        Json body;
    };
    // In an update a missing colour key means "leave it", null means "remove it", and a string
    // sets it. The version is sent only when known, but the name is always there, as null if the
    // request has none.
    const Case cases[] = {
        {"colour cleared", {.name = QStringLiteral("Work"), .clearColor = true}, {{"name", "Work"}, {"color", nullptr}}},
        {"colour untouched", {.name = QStringLiteral("Work")}, {{"name", "Work"}}},
        {"colour chosen, version known",
         {.name = QStringLiteral("Work"), .color = QStringLiteral("#995C74"), .expectedVersion = 3},
         {{"name", "Work"}, {"color", "#995C74"}, {"expected_version", 3}}},
        {"no name", {.color = QStringLiteral("#995C74")}, {{"name", nullptr}, {"color", "#995C74"}}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(updateTagBody(c.request), c.body) << c.what;
}

TEST(TagBodies, AMergeAlreadyAppliedReadsTheTagItself)
{
    // The plain tag row, without the wrapper that an ordinary merge reply puts around it.
    const Json tag = {{"id", "y"},         {"name", "Y"},         {"usage_count", 4},
                      {"created_at", "2026-01-05T10:00:00.000Z"}, {"updated_at", "2026-01-05T10:00:00.000Z"}};
    // With the flag set, the reply itself is read as the tag. It says nothing of moved links, so
    // both counts are 0.
    const MergeTagsResponse replayed = readMergeReply(tag, true);
    EXPECT_EQ(replayed.tag.usageCount, 4);
    EXPECT_EQ(replayed.linksMoved, 0);
    EXPECT_EQ(replayed.tagsMerged, 0);
    // An ordinary reply holds the tag under "tag"; a count missing beside it reads as 0.
    const MergeTagsResponse plain = readMergeReply(Json{{"tag", tag}}, false);
    EXPECT_EQ(plain.tag.id, QStringLiteral("y"));
    EXPECT_EQ(plain.linksMoved, 0);
}

class TagMutationsTest : public OrganisationServiceTest {
protected:
    TagMutationsTest() { m_client->addInterceptor(m_outbox); }

    // `extra` is a copy, so the defaults filled in below do not reach the caller's object.
    QString addTag(const char *name, nlohmann::ordered_json extra = nlohmann::ordered_json::object())
    {
        extra["name"] = name;
        // In creation order: tags of equal order list in no set order among themselves.
        if (!extra.contains("sort_order"))
            extra["sort_order"] = m_nextSortOrder++;
        if (!extra.contains("usage_count"))
            extra["usage_count"] = 0;
        return QString::fromStdString(add(kTags, extra).at("id").get<std::string>());
    }
    // Advances only when a test gives no order of its own: two plain tags get 0 and 1 and so list
    // in the order they were made.
    int m_nextSortOrder = 0;
    // Writes the link straight into the service. The container's index does not know of it until
    // the links are read again.
    void link(const char *kind, const char *entityId, const QString &tagId)
    {
        add(kLinks, {{"entity_type", kind}, {"entity_id", entityId}, {"tag_id", tagId.toStdString()}});
    }
    // The tags list and the index, read from the service.
    void load()
    {
        ASSERT_TRUE(runToEnd(tags().silentRefresh()));
        ASSERT_TRUE(runToEnd(links().silentRefresh()));
    }
    TagsNotifier &tags() { return container().notifier(tagsProvider); }
    EntityTagsCache &links() { return container().notifier(entityTagsCacheProvider); }
    TagMutations &mutations() { return container().notifier(tagMutationsProvider); }
    // The names in the order the list has them, so a comparison checks the order too.
    QStringList listedNames()
    {
        QStringList names;
        for (const Tag &tag : tagValues(container().read(tagsProvider)))
            names << tag.name;
        return names;
    }
    // A copy of the index. Its keys join kind and id, as in "task:P", and each value holds the tag
    // ids in order.
    EntityTagIndex index() { return *container().read(entityTagsCacheProvider); }

    std::shared_ptr<OutboxNextWrite> m_outbox = std::make_shared<OutboxNextWrite>();
};

// The same call has two outcomes: a tag when the service answers, nothing when the write is kept
// for later.
TEST_F(TagMutationsTest, CreatedTagsJoinTheListAndQueuedOnesWaitForTheOutbox)
{
    load();
    const std::optional<Tag> created =
        runToEnd(mutations().createTag(CreateTagRequest{.name = QStringLiteral("Work"), .color = QStringLiteral("#995C74")}));
    ASSERT_TRUE(created);
    EXPECT_EQ(listedNames(), QStringList{QStringLiteral("Work")});
    EXPECT_EQ(writesSent(), QStringList{QStringLiteral("POST /tags {\"name\":\"Work\",\"color\":\"#995C74\"}")});
    // The new tag is also in the local store, not just in the list on screen.
    EXPECT_TRUE(m_cache->snapshotNow(QStringLiteral("tag")).has_value());

    // From here the write is taken as queued, so no tag comes back and the list must stay as it
    // is.
    m_outbox->armed = true;
    EXPECT_EQ(runToEnd(mutations().createTag(CreateTagRequest{.name = QStringLiteral("Later")})), std::nullopt);
    EXPECT_EQ(listedNames(), QStringList{QStringLiteral("Work")}) << "nothing shows before the service has it";
}

// One edit is accepted and one refused; after the second the list must be back at the result of
// the first.
TEST_F(TagMutationsTest, EditsShowAtOnceAndFollowTheServiceAnswer)
{
    const QString work = addTag("Work", {{"color", "#995C74"}});
    load();
    const Tag saved = runToEnd(mutations().updateTag(work, UpdateTagRequest{.name = QStringLiteral("Job"), .clearColor = true}));
    EXPECT_EQ(saved.name, QStringLiteral("Job"));
    EXPECT_FALSE(saved.color);
    EXPECT_EQ(listedNames(), QStringList{QStringLiteral("Job")});
    ASSERT_EQ(writesSent().size(), 1);
    // The caller gave no version; the mutation added the one of the listed tag, so the service can
    // detect an edit made elsewhere.
    EXPECT_EQ(writesSent().front(), QStringLiteral("PUT /tags/") + work + QStringLiteral(" {\"name\":\"Job\",\"color\":null,\"expected_version\":1}"))
        << writesSent().front().toStdString();
    // The colour has to be gone in the service too, not only in the returned tag.
    EXPECT_FALSE(m_service.entities().get(QStringLiteral("tags"), m_userId, work).at("color").is_string());

    // Refused: the tag as it was before comes back.
    failNext("PUT", "");
    EXPECT_THROW(runToEnd(mutations().updateTag(work, UpdateTagRequest{.name = QStringLiteral("Gig")})), ApiError);
    EXPECT_EQ(listedNames(), QStringList{QStringLiteral("Job")});
}

// First the service has a newer copy than the client, then the client edits a tag that its list
// does not hold.
TEST_F(TagMutationsTest, AConflictShowsTheServiceCopyAndAnUnlistedTagIsOnlySent)
{
    const QString work = addTag("Work");
    load();
    runToEnd(container().read(tagRepositoryProvider)->getTag(work));
    // Changes the tag behind the client's back. The list still has the older version, so the edit
    // that follows is out of date.
    m_service.entities().update(QStringLiteral("tags"), m_userId, work, {{"name", "Work (phone)"}});

    EXPECT_THROW(runToEnd(mutations().updateTag(work, UpdateTagRequest{.name = QStringLiteral("Desk")})), ApiError);
    // Neither the old "Work" nor the attempted "Desk": after a conflict the copy of the service
    // wins.
    EXPECT_EQ(listedNames(), QStringList{QStringLiteral("Work (phone)")});

    // Made after load(), so the list does not have it. The edit must reach the service without
    // adding a row to the list.
    const QString other = addTag("Other");
    runToEnd(mutations().updateTag(other, UpdateTagRequest{.name = QStringLiteral("Renamed")}));
    EXPECT_EQ(listedNames(), QStringList{QStringLiteral("Work (phone)")}) << "a tag not listed stays unlisted";
    EXPECT_EQ(m_service.entities().get(QStringLiteral("tags"), m_userId, other).at("name"), "Renamed");
}

// The same tag is deleted three ways in turn: refused, accepted and undone. List, index and stored
// links are followed through each.
TEST_F(TagMutationsTest, DeletingLeavesListAndItemsAndARefusalPutsThemBackAtTheEnd)
{
    const QString work = addTag("Work");
    const QString home = addTag("Home");
    link("task", "P", work);
    link("task", "P", home);
    link("note", "Q", work);
    load();

    failNext("DELETE", "");
    EXPECT_THROW(runToEnd(mutations().deleteTag(work)), ApiError);
    // The list was Work, Home. The deletion took Work out at once, and the refusal appends it
    // instead of restoring its place.
    EXPECT_EQ(listedNames(), (QStringList{QStringLiteral("Home"), QStringLiteral("Work")}));
    // The tags of an item behave the same: task P had Work before Home and now has it last. Note Q
    // had no other tag, so its order is unchanged.
    EXPECT_EQ(index(), (EntityTagIndex{{"note:Q", {work}}, {"task:P", {home, work}}}));

    runToEnd(mutations().deleteTag(work));
    EXPECT_EQ(listedNames(), QStringList{QStringLiteral("Home")});
    // Note Q lost its last tag, so its whole entry goes instead of staying behind with an empty
    // list.
    EXPECT_EQ(index(), (EntityTagIndex{{"task:P", {home}}}));
    const auto storedLinks = m_cache->snapshotNow(QStringLiteral("entity_tag_association"));
    ASSERT_TRUE(storedLinks);
    // Of the three links only the one between task P and Home is left.
    EXPECT_EQ(storedLinks->size(), 1u) << "the deleted tag's stored links go";

    // Undo: the tag is back at the end, and its links come back with the service's.
    const Tag restored = runToEnd(mutations().restoreTag(work));
    EXPECT_EQ(restored.name, QStringLiteral("Work"));
    EXPECT_EQ(listedNames(), (QStringList{QStringLiteral("Home"), QStringLiteral("Work")}));
    // The restored tag is back before its links are, so the entry of note Q has to be waited for.
    EXPECT_TRUE(settle([&] { return index().size() == 2; }));
    EXPECT_TRUE(writesSent().last().startsWith(QStringLiteral("POST /tags/") + work + QStringLiteral("/restore")));
}

// The index can know a tag that the list does not; the deletion must not depend on finding it in
// the list.
TEST_F(TagMutationsTest, DeletingATagNotListedStillTakesItOffTheItems)
{
    load();
    const QString late = addTag("Late");
    link("task", "P", late);
    // Only the links are read again. The index now holds the tag while the tags list is still the
    // empty one from load().
    runToEnd(links().silentRefresh());
    runToEnd(mutations().deleteTag(late));
    EXPECT_TRUE(index().empty());
    EXPECT_FALSE(m_service.entities().current(QStringLiteral("tags"), m_userId, late));
}

// Task P has both tags of the merge and note Q only the source, so the two ways a link can go are
// both covered.
TEST_F(TagMutationsTest, MergingMovesTheItemsOfTheSourceOntoTheTarget)
{
    const QString x = addTag("X", {{"usage_count", 2}});
    const QString y = addTag("Y", {{"usage_count", 1}});
    const QString z = addTag("Z");
    link("task", "P", x);
    link("task", "P", y);
    link("task", "P", z);
    link("note", "Q", z);
    link("note", "Q", x);
    load();

    const MergeTagsResponse merged = runToEnd(mutations().mergeTags(y, {x}));
    // Only the link of note Q moves. Task P already has Y, so its link to X is dropped instead of
    // becoming a second link to Y.
    EXPECT_EQ(merged.linksMoved, 1);
    EXPECT_EQ(merged.tagsMerged, 1);
    // Y is now on task P and note Q, one use each.
    EXPECT_EQ(merged.tag.usageCount, 2);
    // Tags made in the same instant list in no set order among themselves.
    QStringList names = listedNames();
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("Y"), QStringLiteral("Z")}));
    EXPECT_EQ(tags().findTag(y)->usageCount, 2);
    // In note Q the target takes the place of the source, so Z stays first. In task P the source
    // simply disappears and Y and Z keep their order.
    EXPECT_EQ(index(), (EntityTagIndex{{"note:Q", {z, y}}, {"task:P", {y, z}}}));

    // The single stored copy of the source has to go as well, or it could still be found after the
    // merge.
    EXPECT_FALSE(runToEnd(container().read(tagRepositoryProvider)->readCachedTag(x)));
    const auto storedLinks = m_cache->snapshotNow(QStringLiteral("entity_tag_association"));
    ASSERT_TRUE(storedLinks);
    for (const Json &row : *storedLinks)
        EXPECT_NE(row.at("tag_id").get<std::string>(), x.toStdString()) << "no stored link of the source stays";
    // The service agrees once the links are read again.
    ASSERT_TRUE(runToEnd(links().silentRefresh()));
    // Reading the links from the service gives the same index, so what was shown locally matched
    // the real result.
    EXPECT_EQ(index(), (EntityTagIndex{{"note:Q", {z, y}}, {"task:P", {y, z}}}));
}

// The tags keep their order here, whereas a refused deletion moves its tag to the end of the list.
TEST_F(TagMutationsTest, AMergeThatFailsChangesNothing)
{
    const QString x = addTag("X");
    const QString y = addTag("Y");
    link("task", "P", x);
    load();
    failNext("POST", "");
    EXPECT_THROW(runToEnd(mutations().mergeTags(y, {x})), ApiError);
    EXPECT_EQ(listedNames(), (QStringList{QStringLiteral("X"), QStringLiteral("Y")}));
    EXPECT_EQ(index(), (EntityTagIndex{{"task:P", {x}}}));
}

// The service's order is A 0, C 2, B 5. Naming C and A gives them 0 and 1; B keeps 5 and so comes
// last.
TEST_F(TagMutationsTest, ReorderingRenumbersTheNamedTagsFirst)
{
    const QString a = addTag("A", {{"sort_order", 0}});
    const QString b = addTag("B", {{"sort_order", 5}});
    const QString c = addTag("C", {{"sort_order", 2}});
    load();
    runToEnd(mutations().reorderTags({c, a}));
    EXPECT_EQ(listedNames(), (QStringList{QStringLiteral("C"), QStringLiteral("A"), QStringLiteral("B")}));
    EXPECT_EQ(tags().findTag(c)->sortOrder, 0);
    EXPECT_EQ(tags().findTag(a)->sortOrder, 1);
    EXPECT_EQ(tags().findTag(b)->sortOrder, 5) << "a tag not named keeps its order";
    EXPECT_EQ(m_service.entities().get(QStringLiteral("tags"), m_userId, c).at("sort_order"), 0);

    failNext("POST", "/tags/reorder");
    // This order would put B first, so C at the head of the list shows that the old numbers were
    // restored.
    EXPECT_THROW(runToEnd(mutations().reorderTags({b, c, a})), ApiError);
    EXPECT_EQ(listedNames().first(), QStringLiteral("C")) << "the previous order is back";
}

// Setting the tags of an item and adding a single one both change the index; a refused change must
// leave it exactly as it was.
TEST_F(TagMutationsTest, ItemTagsShowAtOnceAndARefusalLeavesNoEmptyEntry)
{
    const QString work = addTag("Work");
    load();
    runToEnd(mutations().setEntityTags(TaggableEntityType::task, QStringLiteral("P"), {work}));
    EXPECT_EQ(index(), (EntityTagIndex{{"task:P", {work}}}));
    // The service counts the use itself, as addTag() stored the tag with 0.
    EXPECT_EQ(m_service.entities().get(QStringLiteral("tags"), m_userId, work).at("usage_count"), 1);

    failNext("PUT", "");
    // Note Q had no entry before, so undoing the change means removing the key. An empty list
    // under it would make the comparison below fail.
    EXPECT_THROW(runToEnd(mutations().setEntityTags(TaggableEntityType::note, QStringLiteral("Q"), {work})), ApiError);
    EXPECT_EQ(index(), (EntityTagIndex{{"task:P", {work}}}));

    runToEnd(mutations().addTagToNote(QStringLiteral("Q"), work));
    EXPECT_EQ(index(), (EntityTagIndex{{"note:Q", {work}}, {"task:P", {work}}}));
    // A logged write is method, path and body separated by blanks. This one has no body, so the
    // text ends with the blank.
    EXPECT_EQ(writesSent().last(), QStringLiteral("POST /tags/note/Q/") + work + u' ');
}

TEST_F(TagMutationsTest, ATagsContentsComeFromTheService)
{
    const QString work = addTag("Work");
    // The link needs the id of the stored row, so the task is added first and its answer kept.
    const auto task = add("tasks", {{"title", "Report"}});
    add(kLinks, {{"entity_type", "task"}, {"entity_id", task.at("id")}, {"tag_id", work.toStdString()}});
    const TagContents contents = runToEnd(container().read(tagRepositoryProvider)->getTagContents(work));
    EXPECT_EQ(contents.tagName, QStringLiteral("Work"));
    ASSERT_EQ(contents.tasks.size(), 1u);
    EXPECT_EQ(contents.tasks.front()->name, QStringLiteral("Report"));
    // The totals are looked up by kind and give a null pointer for one they do not have, so the
    // pointer is checked before it is read.
    const qint64 *tasks = contents.totals.find(QStringLiteral("task"));
    ASSERT_TRUE(tasks);
    EXPECT_EQ(*tasks, 1);
}

// With the real outbox: a delete made offline and undone before the service hears of it.
class OfflineTagTest : public OrganisationServiceTest {
protected:
    // Builds the queue, loads its outbox, and only then adds the interceptor, so a write cannot
    // arrive before the stored ones are in. The container is replaced last, because its overrides
    // refer to the client and the queue.
    OfflineTagTest()
    {
        OfflineQueueOptions options;
        // Raw pointers to the fixture's cache and clock: the queue does not own them and must not
        // be used after they are gone.
        options.cache = m_cache.get();
        options.clock = &m_scheduler.clock();
        m_queue = std::make_shared<OfflineQueueService>(options);
        runToEnd(m_queue->loadOutbox());
        m_client->addInterceptor(std::make_shared<OfflineQueueInterceptor>(m_connectivity,
                                                                           std::make_shared<OutboxHandOff>(m_queue)));
        // The lambda below holds its own reference, so the queue lives at least as long as the
        // override that calls it.
        const std::shared_ptr<OfflineQueueService> queue = m_queue;
        // Lets the tag code take a waiting delete back out of the real outbox, which is what an
        // undo made offline depends on.
        m_container = std::make_unique<ProviderContainer>(
            m_scheduler,
            std::vector<Override>{apiClientProvider.overrideWithValue(m_client),
                                  collectionReadContextProvider.overrideWithValue(readContext()),
                                  dropQueuedDeleteProvider.overrideWithValue(DropQueuedDelete(
                                      [queue](QString root, QString id) { return queue->dropQueuedDelete(root, id); }))});
    }
    ~OfflineTagTest() override
    {
        // The container goes first, since its providers can still reach the queue through the
        // override; the queue is disposed of after that.
        m_container.reset();
        m_queue->dispose();
    }

    // A connection that only the test can switch. Reports of reachability are ignored, so a
    // request that succeeds or fails does not change the state halfway through a test.
    class Connectivity final : public ConnectivityView {
    public:
        bool online = true;
        ConnectivityStatus effectiveStatus() const override
        {
            return online ? ConnectivityStatus::online : ConnectivityStatus::offline;
        }
        void markReachable() override {}
        void markUnreachable() override {}
    };
    // Starts online, so the collections can be loaded before a test goes offline.
    std::shared_ptr<Connectivity> m_connectivity = std::make_shared<Connectivity>();
    std::shared_ptr<OfflineQueueService> m_queue;
};

TEST_F(OfflineTagTest, AnOfflineDeleteUndoneSendsNothing)
{
    const QString work = QString::fromStdString(
        add(kTags, {{"name", "Work"}, {"sort_order", 0}, {"usage_count", 1}}).at("id").get<std::string>());
    add(kLinks, {{"entity_type", "task"}, {"entity_id", "P"}, {"tag_id", work.toStdString()}});
    ProviderContainer &providers = container();
    ASSERT_TRUE(runToEnd(providers.notifier(tagsProvider).silentRefresh()));
    ASSERT_TRUE(runToEnd(providers.notifier(entityTagsCacheProvider).silentRefresh()));
    // Taken after both loads, so an equal count at the end means that neither the deletion nor its
    // undo sent a request.
    const auto requestsBefore = m_service.requestLog().size();

    m_connectivity->online = false;
    runToEnd(providers.notifier(tagMutationsProvider).deleteTag(work));
    // The deletion shows at once although it is only waiting in the outbox.
    EXPECT_TRUE(tagValues(providers.read(tagsProvider)).empty());
    EXPECT_TRUE(providers.read(entityTagsCacheProvider)->empty());

    // The undo takes the waiting deletion out of the queue instead of sending a restore, which is
    // why the queue is empty below.
    const Tag restored = runToEnd(providers.notifier(tagMutationsProvider).restoreTag(work));
    EXPECT_EQ(restored.name, QStringLiteral("Work"));
    ASSERT_EQ(tagValues(providers.read(tagsProvider)).size(), 1u);
    EXPECT_EQ(m_service.requestLog().size(), requestsBefore) << "the service never heard of either";
    EXPECT_TRUE(m_queue->queue().empty());
    // The service still has the tag, as it was never asked to delete it.
    EXPECT_TRUE(m_service.entities().current(QStringLiteral("tags"), m_userId, work));
}

TEST_F(OfflineTagTest, AnOfflineMergeIsNeverQueuedAndTheDialogSaysItFailed)
{
    // A merge left in the outbox would run later over whatever the tags are then; it is refused at once.
    const auto tagNamed = [this](const char *name) {
        return QString::fromStdString(
            add(kTags, {{"name", name}, {"sort_order", 0}, {"usage_count", 1}}).at("id").get<std::string>());
    };
    const QString home = tagNamed("Home");
    const QString work = tagNamed("Work");
    ProviderContainer &providers = container();
    ASSERT_TRUE(runToEnd(providers.notifier(tagsProvider).silentRefresh()));
    // The form needs the listed tag, so it is looked up while the list is fresh and before the
    // connection goes.
    const auto source = providers.notifier(tagsProvider).findTag(home);
    ASSERT_TRUE(source);

    // Both are needed: the switch makes the client regard itself as offline, and the fault makes a
    // POST fail if it goes out all the same.
    m_connectivity->online = false;
    FaultRule noNetwork; // offline: every write to the service is lost on the way
    noNetwork.count = 0;
    noNetwork.method = QStringLiteral("POST");
    m_service.faults().arm(noNetwork);
    MergeTagForm form(providers, *source, [] { return true; });
    QSignalSpy closed(&form, &MergeTagForm::finished);
    form.choose(work);
    // Pressed twice, so a second try is covered as well. Each press is waited for, as the next one
    // should start from an idle form.
    for (int press = 0; press < 2; ++press) {
        form.merge();
        ASSERT_TRUE(settle([&] { return !form.merging(); }));
    }
    EXPECT_TRUE(m_queue->queue().empty()) << "nothing waits in the outbox";
    EXPECT_EQ(closed.count(), 0);
    EXPECT_FALSE(form.merged());
    EXPECT_TRUE(providers.notifier(tagsProvider).findTag(home)) << "the source is still listed";
    // A failed merge still has to tell the user something, and it must not read like the message
    // of a merge that worked.
    const auto &toast = providers.notifier(toastControllerProvider).current();
    ASSERT_TRUE(toast);
    EXPECT_FALSE(toast->message.startsWith(QStringLiteral("Merged"))) << toast->message.toStdString();
    // The source must survive in the service too, not just in the local list.
    EXPECT_TRUE(m_service.entities().current(QStringLiteral("tags"), m_userId, home));
}

} // namespace
} // namespace quellory::testing
