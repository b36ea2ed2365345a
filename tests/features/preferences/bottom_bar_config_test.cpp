/*
 * Checks the user's choice of bottom bar destinations, from the stored text through the editing
 * rules to the slots shown, and the hidden quick-add buttons. Editing functions are pure: they
 * return a new order, or nullopt when the change is not allowed or alters nothing. The notifier
 * applies such a change, caches it per user and sends it to the server, and a refusal puts the
 * earlier order back unless something newer has happened. Tests that depend on stored text write
 * it before the provider is first read.
 */
#include "features/preferences/public/bool_preference.h"
#include "features/preferences/public/bottom_bar_config.h"
#include "features/preferences/public/quick_add_attributes.h"
#include "tests/features/preferences/preferences_fixture.h"
#include "ui/toast/toast_controller.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

using namespace testing;
using enum NavDestinationId;

// The key contains the user id, so it holds the order of user U alone; V has a separate key,
// checked further down.
const QString kOrderKey = QStringLiteral("bottom_bar_cfg_u_U_enabled_order");

class BottomBarConfigTest : public ::testing::Test, protected PreferencesFixture {
protected:
    void SetUp() override { serveDocument(); }

    BottomBarOrder order() { return container->read(bottomBarConfigProvider); }
    BottomBarConfigNotifier &bar() { return container->notifier(bottomBarConfigProvider); }
    // Settles before finishing the task so that its requests can be answered, and again afterwards
    // so that follow-up work is done before the checks. Tests that hold back an answer keep the
    // task themselves and pass it here after releasing it.
    void run(QCoro::Task<> task)
    {
        settle();
        runToEnd(std::move(task));
        settle();
    }
    std::optional<QString> cached() { return store->getString(kOrderKey); }
    // Meant for use after a synced change: the non-const operator[] would insert null entries into
    // serverDocument if the keys were missing.
    Json serverOrder() { return serverDocument["sidebar_config"]["bottombar_order"]; }
};

TEST_F(BottomBarConfigTest, StoredOrdersAreReadWithDuplicatesDroppedAndTheBoundsKept)
{
    // Unknown names, non-strings and repeats are dropped first, and the bounds are applied to what
    // remains. One entry is too few and gives the default, six are cut to the first five, and
    // ["nowhere", 3, "goals", "habits"] still leaves a valid pair.
    const std::vector<std::pair<const char *, BottomBarOrder>> rows{
        {R"(["notes","notes","inbox"])", {notes, inbox}},
        {R"(["notes"])", defaultBottomBarOrder()},
        {R"(["today","inbox","notes","settings","habits","goals"])", {today, inbox, notes, settings, habits}},
        {R"(["nowhere", 3, "goals", "habits"])", {goals, habits}},
        {R"({"a":1})", defaultBottomBarOrder()},
        {"not json", defaultBottomBarOrder()},
    };
    for (const auto &[stored, expected] : rows) {
        runToEnd(store->setValue(kOrderKey, QString::fromLatin1(stored)));
        // A fresh container makes the provider read the text just stored; the old one would still
        // hold the previous row's order.
        container = makeContainer({});
        signIn(QStringLiteral("U"));
        // Checked before settling, so the result comes from the local copy and not from the
        // server.
        EXPECT_EQ(order(), expected) << stored;
        settle();
    }
}

TEST_F(BottomBarConfigTest, OrderChangesFollowTheirRules)
{
    const BottomBarOrder standard = defaultBottomBarOrder();
    // The target is a position in the list before the item is taken out. Moving today from 0 to 2
    // puts it in front of notes, and since its removal shifts the rest, it ends at index 1. Moving
    // backwards, as in 3 to 0, needs no such correction.
    EXPECT_EQ(reorderedBottomBarOrder(standard, 0, 2), (BottomBarOrder{inbox, today, notes, settings}));
    EXPECT_EQ(reorderedBottomBarOrder(standard, 3, 0), (BottomBarOrder{settings, today, inbox, notes}));
    // Nothing would change here, and index 4 on the next line is past the end of four items; both
    // give nullopt.
    EXPECT_EQ(reorderedBottomBarOrder(standard, 1, 1), std::nullopt);
    EXPECT_EQ(reorderedBottomBarOrder(standard, 4, 0), std::nullopt);
    // A target beyond the end is clamped, so 10 means last. A destination that is not in the bar
    // cannot be moved.
    EXPECT_EQ(movedInBottomBarOrder(standard, today, 10), (BottomBarOrder{inbox, notes, settings, today}));
    EXPECT_EQ(movedInBottomBarOrder(standard, goals, 0), std::nullopt);
    // Two and five are the limits: the second-last destination cannot be switched off and a sixth
    // cannot be switched on. Within them, toggling a new one appends it.
    EXPECT_EQ(toggledBottomBarOrder({today, inbox}, today), std::nullopt);
    EXPECT_EQ(toggledBottomBarOrder({today, inbox, notes, settings, goals}, habits), std::nullopt);
    EXPECT_EQ(toggledBottomBarOrder(standard, notes), (BottomBarOrder{today, inbox, settings}));
    EXPECT_EQ(toggledBottomBarOrder(standard, goals), (BottomBarOrder{today, inbox, notes, settings, goals}));
    EXPECT_EQ(removedFromBottomBarOrder({today, inbox}, inbox), std::nullopt);
    // The assistant goes in ahead of settings here and at the end of {today, inbox}. A bar that
    // already has five entries has no room for it.
    EXPECT_EQ(withAssistantSlot(standard), (BottomBarOrder{today, inbox, notes, aiChat, settings}));
    EXPECT_EQ(withAssistantSlot({today, inbox}), (BottomBarOrder{today, inbox, aiChat}));
    EXPECT_EQ(withAssistantSlot({today, inbox, notes, settings, goals}), std::nullopt);

    // Unavailable destinations drop out; the default order pads up to two slots.
    EXPECT_EQ(bottomBarSlots({journal, notes}, {journal}), (BottomBarSlots{{notes, today}, {today}}));
    // Padding skips unavailable defaults as well: inbox is passed over, so today and notes fill
    // both slots. The second list names the slots that were padded.
    EXPECT_EQ(bottomBarSlots({journal, goals}, {journal, goals, inbox}), (BottomBarSlots{{today, notes}, {today, notes}}));
    EXPECT_EQ(bottomBarSlots(standard, {}), (BottomBarSlots{standard, {}}));
}

TEST_F(BottomBarConfigTest, TheSlotsFollowTheDailyNoteSwitch)
{
    runToEnd(store->setValue(kOrderKey, QStringLiteral(R"(["journal","notes"])")));
    signIn(QStringLiteral("U"));
    EXPECT_EQ(container->read(visibleBottomBarSlotsProvider), (BottomBarOrder{journal, notes}));
    auto off = container->notifier(dailyNoteEnabledProvider).set(false);
    settle();
    runToEnd(std::move(off));
    // With the daily note off, journal drops out and leaves one slot, which the first default,
    // today, brings back to two.
    EXPECT_EQ(container->read(visibleBottomBarSlotsProvider), (BottomBarOrder{notes, today}));
    EXPECT_EQ(container->read(paddedBottomBarSlotsProvider), (BottomBarOrder{today}));
}

TEST_F(BottomBarConfigTest, TheServerCopyReplacesTheLocalOneOnlyWhenItIsUsable)
{
    runToEnd(store->setValue(kOrderKey, QStringLiteral(R"(["goals","habits"])")));
    // A single entry is below the minimum of two, so this server order is unusable and the local
    // goals and habits stay.
    serverDocument = Json{{"sidebar_config", {{"bottombar_order", {"notes"}}}}};
    signIn(QStringLiteral("U"));
    (void)order();
    settle();
    EXPECT_EQ(order(), (BottomBarOrder{goals, habits}));

    serverDocument = Json{{"sidebar_config", {{"bottombar_order", {"inbox", "calendar", "inbox"}}}}};
    // The store is kept while the container is new, so the second part starts from the same local
    // order and loads the changed document.
    container = makeContainer({});
    signIn(QStringLiteral("U"));
    (void)order();
    settle();
    EXPECT_EQ(order(), (BottomBarOrder{inbox, calendar}));
    // The adopted order is cached in its cleaned form, without the repeated inbox.
    EXPECT_EQ(cached(), QStringLiteral(R"(["inbox","calendar"])"));
}

TEST_F(BottomBarConfigTest, ASavedChangeIsCachedAndSyncedAndARefusedOneGoesBackSilently)
{
    signIn(QStringLiteral("U"));
    (void)order();
    settle();
    run(bar().reorder(0, 2));
    EXPECT_EQ(order(), (BottomBarOrder{inbox, today, notes, settings}));
    EXPECT_EQ(cached(), QStringLiteral(R"(["inbox","today","notes","settings"])"));
    EXPECT_EQ(serverOrder(), Json({"inbox", "today", "notes", "settings"}));

    refusePuts = true;
    // The refusal restores both the shown order and the cached text. Unlike the on/off switches,
    // no toast is raised.
    run(bar().addAssistantSlot());
    EXPECT_EQ(order(), (BottomBarOrder{inbox, today, notes, settings}));
    EXPECT_EQ(cached(), QStringLiteral(R"(["inbox","today","notes","settings"])"));
    EXPECT_FALSE(container->read(toastControllerProvider));

    // Offline the change is queued and stays.
    refusePuts = false;
    offlinePuts->offline = true;
    run(bar().reset());
    EXPECT_EQ(order(), defaultBottomBarOrder());
    EXPECT_EQ(offlinePuts->queued, 1);
}

TEST_F(BottomBarConfigTest, ARefusalAfterALaterSavedChangeOrAnotherUsersSignInTakesNothingBack)
{
    signIn(QStringLiteral("U"));
    (void)order();
    settle();
    transport->once(HttpMethod::put, kPrefsPath, FakeTransport::Answer::json(Json{{"error", "x"}}, 500).held());
    // Adds goals while its PUT is held open, so the next toggle builds on an order the server has
    // not accepted yet.
    auto refused = bar().toggle(goals);
    settle();
    run(bar().toggle(notes));
    EXPECT_EQ(order(), (BottomBarOrder{today, inbox, settings, goals}));
    transport->releaseAll();
    run(std::move(refused));
    // Going back to the order before the first toggle would drop goals and return notes, undoing a
    // change that was saved in the meantime.
    EXPECT_EQ(order(), (BottomBarOrder{today, inbox, settings, goals}));
    EXPECT_EQ(cached(), QStringLiteral(R"(["today","inbox","settings","goals"])"));

    transport->once(HttpMethod::put, kPrefsPath, FakeTransport::Answer::json(Json{{"error", "x"}}, 500).held());
    auto late = bar().remove(goals);
    settle();
    // Emptied before V signs in, so that V does not load the order U saved.
    serverDocument = Json::object();
    signIn(QStringLiteral("V"));
    // Taken before the held refusal is released, to compare V's bar with itself afterwards.
    const BottomBarOrder others = order();
    transport->releaseAll();
    run(std::move(late));
    EXPECT_EQ(order(), others);
    // U's late refusal must not write U's order under V's key either.
    EXPECT_EQ(store->getString(QStringLiteral("bottom_bar_cfg_u_V_enabled_order")), std::nullopt);
}

TEST_F(BottomBarConfigTest, QuickAddButtonRowsFollowTheComposerKindTheHiddenSetAndWhatApplies)
{
    using enum QuickAddAttribute;
    using Row = std::vector<QuickAddAttribute>;
    // The hidden set comes first, followed by two flags for what applies. With both flags off,
    // goal and attachments disappear from the row while the other buttons stay.
    const ComposerAttributeInputs everything{{}, true, true};
    EXPECT_EQ(composerAttributes(QuickAddButtonRow::attribute, true, everything),
              (Row{schedule, deadline, priority, goal, tags, attachments}));
    EXPECT_EQ(composerAttributes(QuickAddButtonRow::attribute, true, {{}, false, false}),
              (Row{schedule, deadline, priority, tags}));
    // The other composer kind offers fewer buttons: schedule, deadline, priority and goal are gone
    // even though everything applies.
    EXPECT_EQ(composerAttributes(QuickAddButtonRow::attribute, false, everything), (Row{tags, attachments}));
    EXPECT_EQ(composerAttributes(QuickAddButtonRow::action, false, everything), (Row{location}));
    // Hiding location empties the action row; the result is an empty list, not a fallback.
    EXPECT_EQ(composerAttributes(QuickAddButtonRow::action, true, {{location}, true, true}), Row{});

    const QString key = QStringLiteral("quick_add_attributes_u_U_hidden");
    // The repeated name and the unknown one are dropped on reading, leaving goal alone.
    runToEnd(store->setValue(key, QStringLiteral(R"(["goal","goal","nothing"])")));
    signIn(QStringLiteral("U"));
    EXPECT_EQ(container->read(hiddenQuickAddAttributesProvider), HiddenQuickAddAttributes{goal});
    auto &hidden = container->notifier(hiddenQuickAddAttributesProvider);
    // Toggling adds the attribute when it is absent and removes it when present, and the stored
    // text follows both times. That text is written from the cleaned set, so the repeat and the
    // unknown name are gone from it.
    run(hidden.toggle(tags));
    EXPECT_EQ(store->getString(key), QStringLiteral(R"(["goal","tags"])"));
    run(hidden.toggle(tags));
    EXPECT_EQ(container->read(hiddenQuickAddAttributesProvider), HiddenQuickAddAttributes{goal});
    EXPECT_EQ(store->getString(key), QStringLiteral(R"(["goal"])"));
    EXPECT_EQ(quickAddAttributeInfo(attachments).description, QStringLiteral("Files and photos on the task or note"));
}

} // namespace
} // namespace quellory
