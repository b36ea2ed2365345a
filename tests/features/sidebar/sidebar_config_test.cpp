// The sidebar configuration: its stored form, the schema migration, and the notifier's local copy,
// service reconciliation and roll-back.

#include "core/session/local_preferences.h"
#include "features/sidebar/public/sidebar_config_notifier.h"
#include "platform/async/scheduler.h"
#include "platform/log/log.h"
#include "tests/support/run_task.h"

#include <QCoro/QCoroTimer>

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

// The service's "sidebar_config" object: what fetch answers and whether patches are accepted.
class FakeDocument final : public SidebarConfigDocument {
public:
    // Left empty, fetch answers that the service holds no object, which is the starting point of
    // the tests that only change settings.
    std::optional<Json> remote;
    bool accept = true;
    std::vector<Json> patches;
    // Runs while a save is in flight, so a test can switch the user or make a second change before
    // the first one gets its answer.
    std::function<void()> duringPatch;

    QCoro::Task<std::optional<Json>> fetch(Ref) override { co_return remote; }
    QCoro::Task<bool> patch(Ref, Json entries) override
    {
        // Recorded before the hook and the answer. Refused patches are therefore counted too, and
        // a patch sent from inside the hook comes after the outer one in the list.
        patches.push_back(entries);
        if (duringPatch)
            duringPatch();
        // accept is read after the hook has run, so the hook can still decide how the outer patch
        // ends.
        co_return accept;
    }
};

// Stands for the signed-in user. The scope override watches it, so setting another id through its
// notifier moves the sidebar configuration to that user in the middle of a test; an empty optional
// means signed out.
const StateProvider<std::optional<QString>> testScope(QStringLiteral("testScope"), [](Ref &) {
    return std::optional<QString>(QStringLiteral("u1"));
});

// A store that answers reads a moment later, as one on disk does.
class SlowPreferences final : public LocalPreferences {
public:
    // Holds the actual values. Writes and removals go straight through to it, and only get() is
    // delayed.
    InMemoryLocalPreferences values;

    QCoro::Task<std::optional<QVariant>> get(QString key) override
    {
        // The answer is what the store held when asked.
        auto answer = co_await values.get(key);
        co_await QCoro::sleepFor(std::chrono::milliseconds(5));
        co_return answer;
    }
    QCoro::Task<> set(QString key, QVariant value) override { return values.set(key, value); }
    QCoro::Task<> remove(QString key) override { return values.remove(key); }
    QCoro::Task<QStringList> keys() override { return values.keys(); }
};

// Keeps the store and the service document outside the container. A test can destroy one container
// and build another on the same data, which is how a restart of the app is imitated.
struct Harness {
    VirtualScheduler scheduler;
    std::shared_ptr<InMemoryLocalPreferences> store = std::make_shared<InMemoryLocalPreferences>();
    std::shared_ptr<FakeDocument> document = std::make_shared<FakeDocument>();

    // With withDocument false the document provider yields a null pointer. The notifier then works
    // without a service, and whatever it reads can only come from the local store.
    std::unique_ptr<ProviderContainer> container(bool withDocument = true)
    {
        std::vector<Override> overrides{
            sidebarConfigScopeProvider.overrideWith([](Ref &ref) { return ref.watch(testScope); }),
            sidebarPreferencesProvider.overrideWithValue(std::shared_ptr<LocalPreferences>(store)),
            sidebarConfigDocumentProvider.overrideWithValue(
                withDocument ? std::shared_ptr<SidebarConfigDocument>(document) : nullptr)};
        return std::make_unique<ProviderContainer>(scheduler, std::move(overrides));
    }
    std::optional<Json> cached(const QString &user) const
    {
        // The key carries the user id between a prefix and a suffix, for example
        // sidebar_cfg_u_u1_config, so each user has a separate copy. The result is empty when
        // nothing was ever written for that user, which differs from a stored empty object.
        const auto found =
            store->values().find(QStringLiteral("sidebar_cfg_u_") + user + QStringLiteral("_config"));
        if (found == store->values().end())
            return std::nullopt;
        return Json::parse(found->second.toString().toStdString());
    }
    void cache(const QString &user, const QString &text)
    {
        // The text is stored unchecked, so a test can also plant a damaged copy. Call this before
        // the container first reads the configuration.
        runToEnd(store->set(QStringLiteral("sidebar_cfg_u_") + user + QStringLiteral("_config"), text));
    }
};

TEST(SidebarConfigValue, ItemsFollowTheirOverrideElseTheDefault)
{
    const SidebarConfig fresh = SidebarConfig::defaults();
    for (SidebarItem item : kSidebarItems) {
        SCOPED_TRACE(sidebarItemName(item).toStdString());
        // These three items are hidden unless the user turns them on.
        const bool hidden = item == SidebarItem::notes || item == SidebarItem::statistics ||
                            item == SidebarItem::meetingNotes;
        EXPECT_EQ(isSidebarItemVisible(fresh, item), !hidden);
        // The override is the opposite of the default, so each item flips: notes has hidden =
        // true, gets the override true and becomes visible, while a shown item gets false and
        // disappears.
        EXPECT_EQ(isSidebarItemVisible(fresh.withItemOverride(item, hidden), item), hidden);
    }
    // SidebarConfig{} has no section entries at all, unlike defaults(), so this checks the
    // fallback and not a stored false.
    for (SidebarSection section : kSidebarSections)
        EXPECT_FALSE(isSectionCollapsed(SidebarConfig{}, section)) << "an absent section is expanded";
}

TEST(SidebarConfigValue, ReadingIgnoresUnknownKeysAndWrongTypesKeyByKey)
{
    // Good and bad entries are mixed on purpose: one wrong type must cost only its own key. In
    // collapsed_nodes the check goes down to the element, so 7 and null drop out while "a1" and
    // "p2" stay.
    const Json stored = {{"items_schema", 2},
                         {"item_notes", true},
                         {"item_graph", "yes"},
                         {"item_unknown", false},
                         {"section_areas", "collapsed"},
                         {"section_tags", true},
                         {"section_nowhere", true},
                         {"collapsed_nodes", {"a1", 7, "p2", nullptr}},
                         {"onboarding_completed", true}};
    const SidebarConfig config = SidebarConfig::fromJson(stored);
    EXPECT_EQ(config.itemOverrides, (std::vector<std::pair<SidebarItem, bool>>{{SidebarItem::notes, true}}));
    // "collapsed" is text and not a boolean, so the section falls back to expanded.
    EXPECT_FALSE(config.isSectionCollapsed(SidebarSection::areas));
    EXPECT_TRUE(config.isSectionCollapsed(SidebarSection::tags));
    // Only section_tags was readable, yet there are six entries: reading fills in the sections
    // that are missing, and section_nowhere adds none.
    EXPECT_EQ(config.collapsedSections.size(), 6u);
    EXPECT_EQ(config.collapsedNodes, (std::set<QString>{QStringLiteral("a1"), QStringLiteral("p2")}));
    // A stored value that is not an object gives the defaults instead of an error.
    EXPECT_EQ(SidebarConfig::fromJson(Json::array()), SidebarConfig::defaults());
    EXPECT_EQ(SidebarConfig::fromJson({{"collapsed_nodes", "a1"}}).collapsedNodes.size(), 0u);

    // The written form reads back to the same value and starts with the schema stamp.
    const Json written = config.toJson();
    EXPECT_EQ(written.begin().key(), "items_schema");
    // Favorites was absent from the input and is still written, as an explicit false.
    EXPECT_EQ(written.at("section_favorites"), false);
    EXPECT_EQ(SidebarConfig::fromJson(written), config);
}

TEST(SidebarConfigValue, MigrationClearsOnlyValuesThatRepeatedTheOldDefaults)
{
    // changes is the patch that brings a stored object up to schema 2. A null removes an override,
    // so the item follows today's default again, and the new stamp keeps the migration from
    // running twice. In a server copy item_journal is cleared only when item_notes is present as
    // well; alone it is kept.
    const struct {
        const char *name;
        Json stored;
        SidebarConfigSource source;
        Json changes;
    } cases[] = {
        {"cache copy: old defaults dropped",
         {{"item_calendar", false}, {"item_tags", true}},
         SidebarConfigSource::cache,
         {{"item_calendar", nullptr}, {"item_tags", nullptr}, {"items_schema", 2}}},
        {"cache copy: a real choice kept",
         {{"item_calendar", true}},
         SidebarConfigSource::cache,
         {{"items_schema", 2}}},
        {"server copy without consulted items",
         {{"item_journal", true}},
         SidebarConfigSource::server,
         {{"items_schema", 2}}},
        {"server copy with a consulted item",
         {{"item_journal", true}, {"item_notes", true}},
         SidebarConfigSource::server,
         {{"item_journal", nullptr}, {"items_schema", 2}}},
        {"schema 1 stamp still migrates",
         {{"items_schema", 1}, {"item_tags", true}},
         SidebarConfigSource::cache,
         {{"item_tags", nullptr}, {"items_schema", 2}}},
        {"already at schema 2",
         {{"items_schema", 2}, {"item_tags", true}},
         SidebarConfigSource::cache,
         Json::object()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(migrateSidebarItems(c.stored, c.source), c.changes);
    }
    // Reading applies the migration at once. Both values repeated old defaults, so no override is
    // left and the calendar is shown by its current default.
    const SidebarConfig read =
        readStoredSidebarConfig({{"item_calendar", false}, {"item_tags", true}}, SidebarConfigSource::cache);
    EXPECT_TRUE(read.itemOverrides.empty());
    EXPECT_TRUE(isSidebarItemVisible(read, SidebarItem::calendar));
}

TEST(SidebarConfigNotifierTest, ASectionCollapsedStaysCollapsedInANewContainer)
{
    Harness h;
    {
        // The inner block destroys this container before the next one is built, so no state can
        // pass between them in memory.
        auto container = h.container();
        EXPECT_EQ(container->read(sidebarConfigProvider), SidebarConfig::defaults());
        runToEnd(container->notifier(sidebarConfigProvider).setSectionCollapsed(SidebarSection::areas, true));
        EXPECT_TRUE(container->read(sidebarConfigProvider).isSectionCollapsed(SidebarSection::areas));
        ASSERT_EQ(h.document->patches.size(), 1u);
        // The patch holds the changed key and the schema stamp, not the whole configuration.
        EXPECT_EQ(h.document->patches[0], (Json{{"section_areas", true}, {"items_schema", 2}}));

        // The same value again sends nothing.
        runToEnd(container->notifier(sidebarConfigProvider).setSectionCollapsed(SidebarSection::areas, true));
        EXPECT_EQ(h.document->patches.size(), 1u);
    }
    // With no service attached, the collapsed flag can only have come from the local store.
    auto reopened = h.container(false);
    EXPECT_TRUE(reopened->read(sidebarConfigProvider).isSectionCollapsed(SidebarSection::areas));
    EXPECT_FALSE(reopened->read(sidebarConfigProvider).isSectionCollapsed(SidebarSection::views));
}

TEST(SidebarConfigNotifierTest, AnAbsentSectionEntryIsStoredEvenWhenExpanded)
{
    Harness h;
    h.cache(QStringLiteral("u1"), QStringLiteral("{\"items_schema\":2}"));
    auto container = h.container();
    SidebarConfig partial;
    // Puts a configuration without any section entries into the notifier, with no keys to change.
    // The patches are cleared afterwards so that only the next call is counted.
    runToEnd(container->notifier(sidebarConfigProvider).applyChange(partial, Json::object()));
    h.document->patches.clear();
    // Tags already reads as expanded, yet the call must send false. The check for "nothing
    // changed" therefore looks at the entry itself, and a missing entry is not the same as a
    // stored false.
    runToEnd(container->notifier(sidebarConfigProvider).setSectionCollapsed(SidebarSection::tags, false));
    ASSERT_EQ(h.document->patches.size(), 1u);
    EXPECT_EQ(h.document->patches[0].at("section_tags"), false);
}

TEST(SidebarConfigNotifierTest, ChangesWriteTheirOwnKeys)
{
    Harness h;
    auto container = h.container();
    auto &notifier = container->notifier(sidebarConfigProvider);

    // Notes starts hidden and tags starts shown, so the two toggles store true and false. Toggling
    // writes the opposite of what is visible now, even where no override existed.
    runToEnd(notifier.toggleItem(SidebarItem::notes));
    runToEnd(notifier.toggleItem(SidebarItem::tags));
    runToEnd(notifier.setNodeCollapsed(QStringLiteral("a1"), true));
    runToEnd(notifier.setNodeCollapsed(QStringLiteral("a1"), true));
    runToEnd(notifier.setNodeCollapsed(QStringLiteral("p1"), true));
    runToEnd(notifier.setNodeCollapsed(QStringLiteral("a1"), false));
    const SidebarConfig config = container->read(sidebarConfigProvider);
    EXPECT_TRUE(isSidebarItemVisible(config, SidebarItem::notes));
    EXPECT_FALSE(isSidebarItemVisible(config, SidebarItem::tags));
    EXPECT_EQ(config.collapsedNodes, std::set<QString>{QStringLiteral("p1")});

    // Six calls give five patches, since the second collapse of a1 changes nothing.
    ASSERT_EQ(h.document->patches.size(), 5u) << "collapsing a collapsed node sends nothing";
    EXPECT_EQ(h.document->patches[0], (Json{{"item_notes", true}, {"items_schema", 2}}));
    EXPECT_EQ(h.document->patches[1], (Json{{"item_tags", false}, {"items_schema", 2}}));
    // The collapsed nodes travel as one complete list: after a1 and p1 the patch holds both, and
    // expanding a1 sends only p1. The service never gets a single node added or removed.
    EXPECT_EQ(h.document->patches[3].at("collapsed_nodes"), (Json{"a1", "p1"}));
    EXPECT_EQ(h.document->patches[4].at("collapsed_nodes"), (Json{"p1"}));
    EXPECT_EQ(h.cached(QStringLiteral("u1")).value().at("item_tags"), false);

    runToEnd(notifier.resetItems());
    EXPECT_EQ(container->read(sidebarConfigProvider), SidebarConfig::defaults());
    const Json &reset = h.document->patches.back();
    // A patch carries only the keys it changes, so a reset has to name each item with null to
    // clear its override. Leaving an item out would say nothing about it.
    for (SidebarItem item : kSidebarItems)
        EXPECT_TRUE(reset.at("item_" + sidebarItemName(item).toStdString()).is_null());
    // Sections and nodes are reset to plain values, false and an empty list, and not to null as
    // the items are.
    EXPECT_EQ(reset.at("section_views"), false);
    EXPECT_EQ(reset.at("collapsed_nodes"), Json::array());
    EXPECT_EQ(reset.at("items_schema"), 2);
}

TEST(SidebarConfigNotifierTest, ARefusedChangeIsPutBackOnlyForTheSameUser)
{
    Harness h;
    auto container = h.container();
    h.document->accept = false;
    runToEnd(container->notifier(sidebarConfigProvider).setSectionCollapsed(SidebarSection::views, true));
    EXPECT_FALSE(container->read(sidebarConfigProvider).isSectionCollapsed(SidebarSection::views));
    // The roll-back reaches the local store too; otherwise the refused value would come back at
    // the next start.
    EXPECT_EQ(h.cached(QStringLiteral("u1")).value().at("section_views"), false);

    // The user changes while the refused save is in flight: nothing is put back.
    h.document->duringPatch = [&] { container->notifier(testScope).set(QStringLiteral("u2")); };
    runToEnd(container->notifier(sidebarConfigProvider).setSectionCollapsed(SidebarSection::views, true));
    // The change was written to u1's copy before the patch went out, and it stays there because
    // the user had changed when the refusal arrived. A roll-back at that point would have mixed
    // u1's state into u2's, so u2 must have no stored copy.
    EXPECT_EQ(h.cached(QStringLiteral("u1")).value().at("section_views"), true);
    EXPECT_FALSE(h.cached(QStringLiteral("u2")).has_value());
    EXPECT_EQ(container->read(sidebarConfigProvider), SidebarConfig::defaults()) << "u2 starts fresh";
}

TEST(SidebarConfigNotifierTest, ARefusedChangeTakesBackOnlyItsOwnKeysAndLeavesALaterChange)
{
    Harness h;
    auto container = h.container();
    auto &config = container->notifier(sidebarConfigProvider);
    // While the first change waits for its refusal, a second one of another key is saved.
    h.document->accept = false;
    h.document->duringPatch = [&] {
        h.document->duringPatch = nullptr;
        h.document->accept = true;
        runToEnd(config.toggleItem(SidebarItem::notes));
        // Set back to false because the outer patch reads accept only after this hook returns; the
        // inner save succeeds and the outer one is refused.
        h.document->accept = false;
    };
    // The order of events is: views is collapsed, its patch starts, notes is toggled and accepted,
    // then views is refused. Restoring the whole configuration from before the first change would
    // lose notes, so only section_views may go back.
    runToEnd(config.setSectionCollapsed(SidebarSection::views, true));
    const SidebarConfig shown = container->read(sidebarConfigProvider);
    EXPECT_FALSE(shown.isSectionCollapsed(SidebarSection::views));
    EXPECT_EQ(shown.itemOverride(SidebarItem::notes), true);
    EXPECT_EQ(h.cached(QStringLiteral("u1")).value().at("item_notes"), true);
    EXPECT_EQ(h.cached(QStringLiteral("u1")).value().at("section_views"), false);

    // A later change of the same key is not undone by the older refusal.
    h.document->duringPatch = [&] {
        h.document->duringPatch = nullptr;
        h.document->accept = true;
        runToEnd(config.setNodeCollapsed(QStringLiteral("a2"), true));
        h.document->accept = false;
    };
    // Both changes touch the same key, because collapsed_nodes is one list. By the time a1 is
    // refused the list is already {a1, a2}, which is not the value that change wrote, so it is
    // left alone. The accepted later list contains a1, so a1 stays collapsed.
    runToEnd(config.setNodeCollapsed(QStringLiteral("a1"), true));
    EXPECT_EQ(container->read(sidebarConfigProvider).collapsedNodes,
              (std::set<QString>{QStringLiteral("a1"), QStringLiteral("a2")}));
}

TEST(SidebarConfigNotifierTest, TheServiceCopyWinsAndIsPushedBackOnlyWhenMigrated)
{
    // Both cases store item_calendar false, and only the stamp differs. Without it the value
    // counts as an old default and is cleared, so the calendar shows; with schema 2 it is the
    // user's choice, and the calendar stays hidden.
    const struct {
        const char *name;
        Json remote;
        bool pushed;
        bool calendarShown;
    } cases[] = {
        {"first schema", {{"item_calendar", false}, {"section_areas", true}}, true, true},
        {"current schema",
         {{"items_schema", 2}, {"item_calendar", false}, {"section_areas", true}},
         false,
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        // Favorites is collapsed only in the local copy. If the two copies were merged instead of
        // replaced, the flag would survive and the check below would fail.
        h.cache(QStringLiteral("u1"), QStringLiteral("{\"items_schema\":2,\"section_favorites\":true}"));
        h.document->remote = c.remote;
        auto container = h.container();
        // The fake answers fetch without suspending, so the first read already gives the service's
        // copy.
        const SidebarConfig config = container->read(sidebarConfigProvider);
        EXPECT_TRUE(config.isSectionCollapsed(SidebarSection::areas));
        EXPECT_FALSE(config.isSectionCollapsed(SidebarSection::favorites)) << "the local copy is replaced";
        EXPECT_EQ(isSidebarItemVisible(config, SidebarItem::calendar), c.calendarShown);
        EXPECT_EQ(h.cached(QStringLiteral("u1")).value().at("section_areas"), true);
        EXPECT_EQ(h.document->patches.size(), c.pushed ? 1u : 0u);
        if (c.pushed) {
            // The push back holds just what the migration altered; section_areas came from the
            // service and is not sent again.
            EXPECT_EQ(h.document->patches[0], (Json{{"item_calendar", nullptr}, {"items_schema", 2}}));
        }
    }
}

TEST(SidebarConfigNotifierTest, UnreadableLocalCopiesGiveTheDefaults)
{
    // logged is null where no message is checked: "[1,2]" is valid JSON, only not an object.
    const struct {
        const char *name;
        QString text;
        const char *logged;
    } cases[] = {
        {"not JSON", QStringLiteral("{oops"), "SidebarConfig: cache parse failed: "},
        {"not an object", QStringLiteral("[1,2]"), nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        h.cache(QStringLiteral("u1"), c.text);
        // Capture has to start before the configuration is first read, since the message is logged
        // during that read.
        LogCapture log;
        auto container = h.container(false);
        EXPECT_EQ(container->read(sidebarConfigProvider), SidebarConfig::defaults());
        if (c.logged) {
            EXPECT_TRUE(log.contains(QString::fromLatin1(c.logged)));
        }
    }

    Harness h;
    // A boolean under the key fails one step earlier than damaged text: there is no string to
    // parse, so the message is about reading and not about parsing.
    runToEnd(h.store->set(QStringLiteral("sidebar_cfg_u_u1_config"), true));
    LogCapture log;
    auto container = h.container(false);
    EXPECT_EQ(container->read(sidebarConfigProvider), SidebarConfig::defaults());
    EXPECT_TRUE(log.contains(QStringLiteral("SidebarConfig: cache read failed: ")));
}

TEST(SidebarConfigNotifierTest, ALocalCopyReadLaterLandsUnlessAChangeCameFirst)
{
    for (const bool changeFirst : {false, true}) {
        SCOPED_TRACE(changeFirst);
        VirtualScheduler scheduler;
        auto store = std::make_shared<SlowPreferences>();
        runToEnd(store->set(QStringLiteral("sidebar_cfg_u_u1_config"),
                            QStringLiteral("{\"items_schema\":2,\"section_areas\":true}")));
        ProviderContainer container(
            scheduler,
            {sidebarConfigScopeProvider.overrideWith([](Ref &ref) { return ref.watch(testScope); }),
             sidebarPreferencesProvider.overrideWithValue(std::shared_ptr<LocalPreferences>(store))});
        // The store needs 5 ms to answer and a read of the provider doesn't wait for it, so the
        // first value is the defaults.
        EXPECT_EQ(container.read(sidebarConfigProvider), SidebarConfig::defaults()) << "nothing read yet";
        if (changeFirst)
            runToEnd(
                container.notifier(sidebarConfigProvider).setSectionCollapsed(SidebarSection::tags, true));
        // 30 ms is well beyond the store's delay, so the late answer has arrived in both rounds
        // before the state is checked.
        runToEnd(QCoro::sleepFor(std::chrono::milliseconds(30)));
        const SidebarConfig config = container.read(sidebarConfigProvider);
        // When a change came first, the late copy is dropped as a whole and not merged: areas
        // stays expanded although the store had it collapsed. Letting it land would overwrite what
        // the user just did.
        EXPECT_EQ(config.isSectionCollapsed(SidebarSection::areas), !changeFirst);
        EXPECT_EQ(config.isSectionCollapsed(SidebarSection::tags), changeFirst);
    }
}

TEST(SidebarConfigNotifierTest, SignedOutChangesStayInMemory)
{
    Harness h;
    auto container = h.container();
    const std::optional<QString> signedOut;
    container->notifier(testScope).set(signedOut);
    runToEnd(container->notifier(sidebarConfigProvider).setSectionCollapsed(SidebarSection::tags, true));
    EXPECT_TRUE(container->read(sidebarConfigProvider).isSectionCollapsed(SidebarSection::tags));
    // Without a user id there is no key to save under, so the change must leave the store empty
    // and live only in the container.
    EXPECT_TRUE(h.store->values().empty());
}

} // namespace
} // namespace quellory::testing
