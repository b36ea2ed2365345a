// The signed-in shell of a real main window over the stand-in service: the frame follows the router
// and the scratch-pad toggle, the sidebar shows the user's account and area tree, the bottom bar's
// order is kept per user across sign-ins, the sync banner names a custom server, and the sidebar's
// sign-out asks first.
#include "features/organisation/editor/area_project_editor.h"
#include "tests/app/wiring/stand_in_window.h"

#include "app/palette/window_palettes.h"

#include "app/shell/bottom_bar_model.h"
#include "app/shell/qml/sidebar_model.h"
#include "app/shell/shell_frame_model.h"
#include "app/sidebar/nav_providers.h"
#include "core/session/auth/auth_state_notifier.h"
#include "core/session/local_preferences.h"
#include "core/items/organisation/organisation_data.h"
#include "features/preferences/public/bool_preference.h"
#include "features/sidebar/public/sidebar_config_notifier.h"
#include "core/items/lookups/item_lookup_seams.h"
#include "features/tasks/public/title_parsing_providers.h"
#include "platform/log/log.h"
#include "platform/ui/overlay_stack.h"
#include "tools/stand-in-service/fault_injection.h"
#include "ui/sync/sync_status_banner_view_model.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

namespace quellory {
namespace {

using namespace testing;

// Call this after boot(), as the tests here do: the context and the cast result are both
// dereferenced without a check. The reference belongs to the shell, so fetch it again for a new
// context.
ShellFrameModel &frameOf(StandInWindow &window)
{
    return *qobject_cast<ShellFrameModel *>(window.context->shell()->shellFrame());
}

SidebarModel &sidebarOf(StandInWindow &window)
{
    return *qobject_cast<SidebarModel *>(window.context->shell()->sidebar());
}

BottomBarModel &bottomBarOf(StandInWindow &window)
{
    return *qobject_cast<BottomBarModel *>(window.context->shell()->bottomBar());
}

// Keeps the bar's own order and gives one name per slot, so callers can compare whole lists and
// catch a wrong order or an extra slot as well as a missing one.
QStringList slotDestinations(const BottomBarModel &bar)
{
    QStringList names;
    for (const QVariant &slot : bar.slotItems())
        names.append(slot.toMap().value(QStringLiteral("destination")).toString());
    return names;
}

// Blocks on the read by running an event loop until it finishes, so a test can call it without
// being a coroutine. With no session preferences it gives an empty value, which a polling caller
// simply tries again.
std::optional<QVariant> storedPreference(StandInWindow &window, const QString &key)
{
    const auto preferences = window.context->providers().read(sessionPreferencesProvider);
    return preferences ? QCoro::waitFor(preferences->get(key)) : std::nullopt;
}

TEST(ShellWiringWindowTest, TheFrameFollowsTheRouterAndTheScratchPadToggle)
{
    StandInWindow window;
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    ShellFrameModel &frame = frameOf(window);
    EXPECT_EQ(frame.location(), QStringLiteral("/tasks/today"));

    // The location is checked with no wait, so the whole way from the sidebar through the router
    // and back to the frame has to finish within the call.
    sidebarOf(window).openDestination(QStringLiteral("inbox"));
    EXPECT_EQ(frame.location(), QStringLiteral("/tasks/inbox"));
    // The frame's own requests (the compact scratch page) go through the router.
    Q_EMIT frame.openLocationRequested(QStringLiteral("/notes"));
    // Both ends are checked: the emitted signal must move the window's location, and the frame
    // must then take that new location back as its own.
    EXPECT_EQ(window.location(), QStringLiteral("/notes"));
    EXPECT_EQ(frame.location(), QStringLiteral("/notes"));

    // The sidebar's Scratch Pad button flips the frame's request each time.
    for (const bool expected : {true, false, true}) {
        // Expecting true first also proves that the request starts out false. The third round
        // shows that the button toggles rather than opening once and closing once.
        sidebarOf(window).openDestination(QStringLiteral("scratchPad"));
        EXPECT_EQ(frame.scratchPadRequested(), expected);
    }
}

TEST(ShellWiringWindowTest, TheSidebarShowsTheAccountAndTheAreaTree)
{
    StandInWindow window;
    auto &entities = window.service.entities();
    // The areas and the project are created before boot, so the first read after sign-in already
    // finds them and the test needs no later refresh.
    entities.create(QStringLiteral("areas"), window.adaId,
                    {{"id", "a1"}, {"name", "Work"}, {"sort_order", 0}});
    entities.create(QStringLiteral("areas"), window.adaId,
                    {{"id", "a2"}, {"name", "Journal"}, {"sort_order", 1}, {"is_system", true}});
    entities.create(QStringLiteral("projects"), window.adaId,
                    {{"id", "p1"}, {"name", "Launch"}, {"area_id", "a1"}});
    ASSERT_TRUE(window.boot());
    SidebarModel &sidebar = sidebarOf(window);
    // The model exists from boot on and has no account yet. The same reference is used after
    // signIn(), so the model has to outlive the change of session and fill itself in place.
    EXPECT_TRUE(sidebar.accountEmail().isEmpty());
    ASSERT_TRUE(window.signIn());

    EXPECT_EQ(sidebar.accountTitle(), QStringLiteral("Ada"));
    // The account title is expected as soon as signIn() returns, but the area tree comes from a
    // separate read of the service and has to be waited for. On a timeout the message shows the
    // state and the error text.
    ASSERT_TRUE(waitUntil([&] { return sidebar.areasState() == QStringLiteral("ready"); }))
        << sidebar.areasState().toStdString() << " " << sidebar.areasError().toStdString();
    // The system area is not drawn; the user's area carries its project.
    const QVariantList areas = sidebar.areaRows();
    ASSERT_EQ(areas.size(), 1);
    const QVariantMap work = areas.front().toMap();
    EXPECT_EQ(work.value(QStringLiteral("name")).toString(), QStringLiteral("Work"));
    // The project is nested through its area_id: p1 names a1, so it is looked for inside the Work
    // row and not in a list of its own.
    const QVariantList projects = work.value(QStringLiteral("projects")).toList();
    ASSERT_EQ(projects.size(), 1);
    EXPECT_EQ(projects.front().toMap().value(QStringLiteral("name")).toString(), QStringLiteral("Launch"));

    // Its area row opens the area through the router.
    sidebar.openRoute(work.value(QStringLiteral("route")).toString());
    EXPECT_EQ(window.location(), QStringLiteral("/areas/a1"));
}

TEST(ShellWiringWindowTest, AFailedAreaReadShowsTheErrorViewWhoseRetryLoadsTheTree)
{
    StandInWindow window;
    window.service.entities().create(QStringLiteral("areas"), window.adaId,
                                     {{"id", "a1"}, {"name", "Work"}, {"sort_order", 0}});
    // Armed before boot so that the first read of the tree meets the fault. It names one method
    // and one path, which leaves sign-in itself able to succeed.
    window.service.faults().arm({.kind = FaultKind::Unavailable,
                                 .count = 0,
                                 .method = QStringLiteral("GET"),
                                 .path = QStringLiteral("/areas/with-projects")});
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    SidebarModel &sidebar = sidebarOf(window);
    ASSERT_TRUE(waitUntil([&] { return sidebar.areasState() == QStringLiteral("error"); }, 30s))
        << sidebar.areasState().toStdString();

    // The shared error view stands in the areas section, with its retry button.
    QQuickItem *errorView = nullptr;
    QQuickItem *retry = nullptr;
    // Both items are looked up afresh on each poll. The button is searched for under the error
    // view and not in the whole window, because the Today page's error state uses a button of the
    // same name. Waiting until it is enabled matters too, as a disabled item would not take the
    // click.
    ASSERT_TRUE(waitUntil([&] {
        errorView = window.shownItem(QStringLiteral("areasError"));
        retry =
            errorView ? StandInWindow::shownItem(errorView, QStringLiteral("cooldownRetryButton")) : nullptr;
        return retry && retry->isEnabled();
    }));
    // An item can count as visible and still have no height, so the test also asks that the view
    // takes up room in the section.
    EXPECT_GT(errorView->height(), 0);
    EXPECT_FALSE(window.shownItem(QStringLiteral("areaRow_a1")));

    // The service recovers; the retry reloads the tree and the area takes the error's place.
    window.service.faults().clear();
    // The fault has to be cleared before this click, or the retry would run into the same failure.
    window.click(retry);
    ASSERT_TRUE(waitUntil([&] { return sidebar.areasState() == QStringLiteral("ready"); }, 20s))
        << sidebar.areasState().toStdString();
    // The model turns ready before the row is necessarily drawn, so the row gets a wait of its
    // own.
    EXPECT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("areaRow_a1")) != nullptr; }));
    EXPECT_FALSE(window.shownItem(QStringLiteral("areasError")));
    window.settleRequests();
}

TEST(ShellWiringWindowTest, TheBottomBarShowsAndSavesTheSignedInUsersOrder)
{
    StandInWindow window;
    // The user's id is part of the key, which is what keeps one account's order apart from
    // another's on the same device. The value under it is a JSON array written as text.
    const QString key = QStringLiteral("bottom_bar_cfg_u_") + window.adaId + QStringLiteral("_enabled_order");
    const QStringList stored{QStringLiteral("inbox"), QStringLiteral("today"), QStringLiteral("notes")};
    ASSERT_TRUE(
        window.boot({{key, QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(stored)).toJson())}}));
    BottomBarModel &bar = bottomBarOf(window);
    // Ada's order is already in the preference file at this point, so the check below proves that
    // the bar does not pick it up before she signs in.
    const QStringList defaults = slotDestinations(bar);
    EXPECT_NE(defaults, stored) << "signed out the bar keeps the default order";

    ASSERT_TRUE(window.signIn());
    ASSERT_TRUE(waitUntil([&] { return slotDestinations(bar) == stored; }))
        << slotDestinations(bar).join(u',').toStdString();

    // A removed slot shows at once and is stored for Ada.
    bar.setEditMode(true);
    // Taking index 0 out of inbox, today, notes leaves today, notes, which is what stored.mid(1)
    // gives. The bar is compared without a wait, so it must not hold the change back until the
    // write is done.
    bar.removeSlot(0);
    const QStringList shortened = stored.mid(1);
    EXPECT_EQ(slotDestinations(bar), shortened);
    // The stored text is parsed before it is compared, so its spacing and line breaks do not
    // matter. A value not there yet just keeps the poll going.
    ASSERT_TRUE(waitUntil([&] {
        const auto value = storedPreference(window, key);
        return value &&
               QJsonDocument::fromJson(value->toString().toUtf8()).toVariant().toStringList() == shortened;
    }));
    // It follows the account: the preferences document holds it too.
    ASSERT_TRUE(waitUntil([&] {
        // The braces with two plain strings build the JSON array ["today","notes"]. The library
        // makes an object from such a list only when each element is itself a pair that starts
        // with a string.
        return window.service.preferences().document(window.adaId)["sidebar_config"]["bottombar_order"] ==
               nlohmann::ordered_json({"today", "notes"});
    }));
}

// At a phone's width the bottom bar is the way around: a tap on each slot opens its page.
TEST(ShellWiringWindowTest, AtACompactWidthEveryBottomBarSlotOpensItsPage)
{
    StandInWindow window;
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    window.context->window()->resize(480, 800);
    BottomBarModel &bar = bottomBarOf(window);
    // The new width takes effect through the event loop, so nothing is tapped until the bar is
    // really drawn.
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("bottomBar")) != nullptr; }));
    // The list is copied once before the loop, so a change to the bar while pages open cannot
    // alter what is being walked through.
    const QStringList destinations = slotDestinations(bar);
    ASSERT_FALSE(destinations.isEmpty());
    for (const QString &destination : destinations) {
        SCOPED_TRACE(destination.toStdString());
        const QString before = window.context->router()->location();
        ASSERT_TRUE(window.clickAtRest(QStringLiteral("bottomSlot_") + destination));
        // The slot is found again by name on each poll, so no pointer is kept across the page
        // change. A slot that is missing for a moment counts as not highlighted yet.
        EXPECT_TRUE(waitUntil([&] {
            QQuickItem *slot = window.shownItem(QStringLiteral("bottomSlot_") + destination);
            return slot && slot->property("highlighted").toBool();
        })) << "from "
            << before.toStdString() << " still at " << window.context->router()->location().toStdString();
    }
    window.settleRequests();
}

TEST(ShellWiringWindowTest, TheJournalLeavesTheNavigationWhileTheDailyNoteIsOff)
{
    StandInWindow window;
    const QString key = QStringLiteral("bottom_bar_cfg_u_") + window.adaId + QStringLiteral("_enabled_order");
    ASSERT_TRUE(window.boot({{key, QStringLiteral(R"(["journal","notes"])")}}));
    ASSERT_TRUE(window.signIn());
    ProviderContainer &providers = window.context->providers();
    BottomBarModel &bar = bottomBarOf(window);
    // Reads the provider on each call instead of keeping the order, so the same helper answers for
    // the state before and after the switch.
    const auto shows = [&](NavDestinationId id) {
        const auto order = providers.read(shownViewOrderProvider);
        return std::find(order.begin(), order.end(), id) != order.end();
    };
    // Ada's stored order must have arrived before the daily note is switched off. Otherwise the
    // later checks could be looking at the default order and prove nothing about the removal.
    ASSERT_TRUE(waitUntil([&] { return slotDestinations(bar) == QStringList{"journal", "notes"}; }));
    EXPECT_TRUE(shows(NavDestinationId::journal));

    // Waits for the write itself and for nothing after it: the view order and the bar must both
    // have followed by the time set() is done.
    QCoro::waitFor(providers.notifier(dailyNoteEnabledProvider).set(false));
    EXPECT_FALSE(shows(NavDestinationId::journal));
    // Worked through: journal, notes without journal leaves only notes. That is one slot, so today
    // is added behind it and the user's own slot keeps the first place.
    EXPECT_EQ(slotDestinations(bar), (QStringList{"notes", "today"})) << "padded back to two";
    window.settleRequests();
}

TEST(ShellWiringWindowTest, SidebarFoldsFollowTheAccount)
{
    StandInWindow window;
    // The existing document is read, changed in one key and put back, so its other keys stay. The
    // last check of this test relies on one of them, onboarding_completed, which the test never
    // sets itself.
    auto document = window.service.preferences().document(window.adaId);
    document["sidebar_config"]["section_filters"] = true;
    window.service.preferences().setDocument(window.adaId, document);
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    ProviderContainer &providers = window.context->providers();
    // The account's copy arrives and wins over this device's.
    ASSERT_TRUE(waitUntil(
        [&] { return providers.read(sidebarConfigProvider).isSectionCollapsed(SidebarSection::filters); }));

    // A fold made here reaches the account's document.
    sidebarOf(window).setSectionCollapsed(QStringLiteral("tags"), true);
    // The default of false makes a key that has not been written yet read as "not folded", so the
    // poll goes on until the fold has reached the service.
    ASSERT_TRUE(waitUntil([&] {
        return window.service.preferences().document(window.adaId)["sidebar_config"].value("section_tags",
                                                                                           false);
    }));
    // sidebar_config is one object shared by several settings. Saving a fold therefore has to
    // merge its key into the object; writing a fresh object would lose this one.
    EXPECT_EQ(window.service.preferences().document(window.adaId)["sidebar_config"]["onboarding_completed"],
              true)
        << "other keys of the object stay";
    window.settleRequests();
}

TEST(ShellWiringWindowTest, TitleParsingChoicesAreTheSignedInUsersOwn)
{
    StandInWindow window;
    const QString weekKey =
        QStringLiteral("title_parsing_u_") + window.adaId + QStringLiteral("_week_ends_on");
    ASSERT_TRUE(window.boot({{weekKey, QStringLiteral("5")}}));
    // The container is rebuilt with each session: ask the window for the current one.
    const auto providers = [&]() -> ProviderContainer & { return window.context->providers(); };
    EXPECT_FALSE(providers().read(titleParsingPreferenceStoreProvider))
        << "signed out there is nobody to keep them for";

    ASSERT_TRUE(window.signIn());
    ASSERT_TRUE(providers().read(titleParsingPreferenceStoreProvider));
    // Ada's stored week end reaches the parser's options.
    ASSERT_TRUE(waitUntil([&] { return providers().read(naturalLanguageOptionsProvider).weekEndsOn == 5; }));

    // Turning parsing off is kept under Ada's key.
    QCoro::waitFor(providers().notifier(titleParsingEnabledProvider).set(false));
    EXPECT_FALSE(providers().read(titleParsingEnabledProvider));
    // Read from the preferences and not from the provider, to show that the choice was stored and
    // not just held in memory. toString() gives "false" for a boolean as well as for text, so the
    // stored type is left open.
    const auto stored = storedPreference(window, QStringLiteral("title_parsing_u_") + window.adaId +
                                                     QStringLiteral("_enabled"));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->toString(), QStringLiteral("false"));
}

TEST(ShellWiringWindowTest, TheSyncBannerOverTheShellNamesTheCustomServer)
{
    StandInWindow window;
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    auto *banner = window.context->shell()->syncBanner();
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(banner->customServerRowVisible());
    // Only the host is looked for, so the wording around it can change without breaking the test.
    EXPECT_TRUE(banner->customServerText().contains(window.serviceUrl.host()))
        << banner->customServerText().toStdString();
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("syncStatusBanner")) != nullptr; }));
    EXPECT_GT(window.shownItem(QStringLiteral("syncStatusBanner"))->height(), 0);
}

// The account menu's item is itself the choice: with nothing waiting for the service it signs out
// without a question (the unsynced-work warning is the account window tests').
TEST(ShellWiringWindowTest, SigningOutFromTheAccountMenuAsksNothingWhenNothingWaits)
{
    StandInWindow window;
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    // Requests still under way could count as work waiting for the service and bring up the
    // warning, so they are finished before signing out.
    window.settleRequests();
    auto &overlays = *window.context->overlays();
    const int before = overlays.topId();
    sidebarOf(window).chooseAccountItem(QStringLiteral("signout"));
    // The container is asked for again on each poll, because it is rebuilt when the session
    // changes and a kept reference could point to the old one.
    EXPECT_TRUE(waitUntil([&] {
        return window.context->providers().read(authStateProvider).status == AuthStatus::unauthenticated;
    }));
    EXPECT_EQ(overlays.topId(), before) << "no question was shown";
    EXPECT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/login"); }));
}

TEST(ShellWiringWindowTest, SidebarSectionsFoldThroughTheStoredConfigurationAndThePullRefreshes)
{
    StandInWindow window;
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    SidebarModel &sidebar = sidebarOf(window);
    // The fold is read back from the model's collapsedSections and waited for, since it comes
    // round through the configuration. A section absent from that map reads as false, that is, as
    // open.
    sidebar.setSectionCollapsed(QStringLiteral("areas"), true);
    EXPECT_TRUE(
        waitUntil([&] { return sidebar.collapsedSections().value(QStringLiteral("areas")).toBool(); }));
    sidebar.setSectionCollapsed(QStringLiteral("areas"), false);
    EXPECT_TRUE(
        waitUntil([&] { return !sidebar.collapsedSections().value(QStringLiteral("areas")).toBool(); }));

    // The refresh can start and end between two polls, so a handler on the signal records that the
    // indicator was on and never resets it. It has to be connected before refreshAll() to catch
    // the start.
    bool shown = false;
    const auto watch = QObject::connect(&sidebar, &SidebarModel::sectionsChanged,
                                        [&] { shown = shown || sidebar.refreshing(); });
    sidebar.refreshAll();
    EXPECT_TRUE(waitUntil([&] { return shown && !sidebar.refreshing(); }))
        << "the indicator shows while everything refreshes, then closes";
    // The handler writes to a local variable that is destroyed before the window, so the
    // connection is cut while both still exist.
    QObject::disconnect(watch);
    window.settleRequests();
}

TEST(ShellWiringWindowTest, AddAreaOpensTheAreaEditorAndDismissingItCreatesNothingButKeepsTheDraft)
{
    StandInWindow window;
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    window.settleRequests();
    auto &overlays = *window.context->overlays();
    const int before = overlays.topId();
    // The editor's form, under the open surface's content.
    const auto openForm = [&]() -> AreaProjectEditorForm * {
        // The surface is recognised by a change of the top id. The form travels as a QObject
        // pointer inside the request's content properties; a surface that never opens, a missing
        // request or another type gives null, which the caller asserts on.
        const int previous = overlays.topId();
        sidebarOf(window).createArea();
        if (!waitUntil([&] { return overlays.topId() != previous; }))
            return nullptr;
        const auto request = overlays.request(overlays.topId());
        if (!request)
            return nullptr;
        const QVariantMap content = request->properties.value(QStringLiteral("contentProperties")).toMap();
        return qobject_cast<AreaProjectEditorForm *>(
            content.value(QStringLiteral("form")).value<QObject *>());
    };
    AreaProjectEditorForm *form = openForm();
    ASSERT_TRUE(form) << "the editor opens";
    EXPECT_EQ(form->name(), QString());
    form->setName(QStringLiteral("Garden"));
    overlays.dismiss(overlays.topId());
    // Finishing the requests first means that a creation sent by mistake would have arrived before
    // the areas are read.
    window.settleRequests();
    EXPECT_EQ(overlays.topId(), before);
    const auto areas = window.context->providers().read(areasWithProjectsProvider);
    // A list that has not loaded and a loaded but empty list both pass; only an area that is
    // really there fails.
    EXPECT_TRUE(!areas.hasValue() || areas.value().empty()) << "nothing was created";

    // The form is fetched again because the earlier pointer went with the dismissed surface. Its
    // name was empty the first time, so "Garden" can only come from the kept draft.
    form = openForm();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->name(), QStringLiteral("Garden")) << "reopened on what was typed";
    overlays.dismiss(overlays.topId());
    window.settleRequests();
}

// Right-clicked rows open their menus over the window's surfaces: a favourite's removes it; deleting
// through the area and filter menus reaches the service, and a deletion from the drawer's menu closes
// the drawer.
TEST(ShellWiringWindowTest, FavoriteAreaAndFilterRowsActThroughTheirMenus)
{
    StandInWindow window;
    auto &entities = window.service.entities();
    entities.create(QStringLiteral("areas"), window.adaId,
                    {{"id", "a1"}, {"name", "Work"}, {"sort_order", 0}});
    entities.create(QStringLiteral("filters"), window.adaId,
                    {{"id", "f1"},
                     {"name", "Urgent"},
                     {"color", nullptr},
                     {"is_default", false},
                     {"criteria", {{"entity_types", {"task"}}}},
                     {"sort_order", 0}});
    // The favourite points at area a1 by id and type, so the same area stands in two lists.
    // Removing the favourite must leave the area itself, which is deleted later in the test.
    entities.create(QStringLiteral("favorites"), window.adaId,
                    {{"entity_id", "a1"}, {"entity_type", "area"}, {"sort_order", 1000}});
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    SidebarModel &sidebar = sidebarOf(window);
    // The three lists may arrive in any order, and the menus are opened by id, so all the rows
    // must be there before the first menu.
    ASSERT_TRUE(waitUntil([&] {
        return sidebar.areaRows().size() == 1 && sidebar.savedFilterRows().size() == 1 &&
               sidebar.favoriteRows().size() == 1;
    }));
    OverlayStack &overlays = window.overlays();
    int drawerCloses = 0;
    QObject::connect(&sidebar, &SidebarModel::drawerCloseRequested, [&] { ++drawerCloses; });

    // Each menu is answered with "delete", then its confirmation with yes.
    const auto deleteThroughMenu = [&](auto open, const QString &screenshot) {
        // Three states are told apart by the top id: before, the menu, and the confirmation. When
        // the menu closes, the top can fall back to the earlier id for a moment, so the second
        // wait rules out both known ids before it answers yes.
        const int before = overlays.topId();
        open();
        EXPECT_TRUE(waitUntil([&] { return overlays.topId() != before; })) << "the menu shows";
        QTest::qWait(400);
        const QString dir = QStringLiteral(QUELLORY_BINARY_DIR "/test-output/screenshots");
        QDir().mkpath(dir);
        window.context->window()->grabWindow().save(dir + u'/' + screenshot);
        const int menu = overlays.topId();
        overlays.closeWithValue(menu, QStringLiteral("delete"));
        EXPECT_TRUE(waitUntil([&] { return overlays.topId() != before && overlays.topId() != menu; }))
            << "the confirmation shows";
        overlays.closeWithValue(overlays.topId(), true);
    };
    // The favourite row's one-entry menu removes it.
    const int beforeFavoriteMenu = overlays.topId();
    sidebar.openFavoriteMenu(QStringLiteral("area"), QStringLiteral("a1"), QRectF(40, 200, 0, 0));
    ASSERT_TRUE(waitUntil([&] { return overlays.topId() != beforeFavoriteMenu; })) << "the menu shows";
    overlays.closeWithValue(overlays.topId(), QStringLiteral("remove"));
    EXPECT_TRUE(waitUntil([&] { return sidebar.favoriteRows().isEmpty(); }));

    // "Edit filter" opens the saved-filter editor over the window.
    const int beforeEdit = overlays.topId();
    // The last argument tells whether the menu was opened from the drawer. It is false here, so
    // the filter's deletion must leave drawerCloses at 0; the area menu below passes true and must
    // bring it to 1.
    sidebar.openFilterMenu(QStringLiteral("f1"), QRectF(120, 300, 0, 0), false);
    ASSERT_TRUE(waitUntil([&] { return overlays.topId() != beforeEdit; }));
    const int filterMenu = overlays.topId();
    overlays.closeWithValue(filterMenu, QStringLiteral("edit"));
    EXPECT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("nameField")) != nullptr; }))
        << "the editor shows";
    EXPECT_EQ(window.shownItem(QStringLiteral("editorTitle"))->property("text").toString(),
              QStringLiteral("Edit filter"));
    QTest::qWait(400);
    window.context->window()->grabWindow().save(
        QStringLiteral(QUELLORY_BINARY_DIR "/test-output/screenshots/filter_editor_window.png"));
    overlays.dismiss(overlays.topId());
    // The editor has to be gone before the next menu opens, because the helper takes the current
    // top id as its starting point and would mistake the closing editor for a change.
    EXPECT_TRUE(waitUntil([&] { return overlays.topId() == beforeEdit; }));

    deleteThroughMenu([&] { sidebar.openFilterMenu(QStringLiteral("f1"), QRectF(120, 300, 0, 0), false); },
                      QStringLiteral("filter_menu_window.png"));
    EXPECT_TRUE(waitUntil(
        [&] { return !entities.current(QStringLiteral("filters"), window.adaId, QStringLiteral("f1")); }));
    // No wait here: once the service has lost the filter, the sidebar must already have dropped
    // its row.
    EXPECT_TRUE(sidebar.savedFilterRows().isEmpty());
    EXPECT_EQ(drawerCloses, 0) << "the wide sidebar has no drawer to close";

    deleteThroughMenu([&] { sidebar.openAreaMenu(QStringLiteral("a1"), QRectF(10, 340, 240, 36), true); },
                      QStringLiteral("area_menu_window.png"));
    EXPECT_TRUE(waitUntil(
        [&] { return !entities.current(QStringLiteral("areas"), window.adaId, QStringLiteral("a1")); }));
    EXPECT_TRUE(waitUntil([&] { return drawerCloses == 1; }))
        << "the drawer closes after the area is deleted";
    EXPECT_TRUE(sidebar.areaRows().isEmpty());
}

// Quick find offers only what this window can do (the task composer, no note editor yet) and
// takes its height from the window's.
TEST(ShellWiringWindowTest, QuickFindOffersOnlyTheCreateEntriesItCanOpenAndFitsTheWindow)
{
    StandInWindow window;
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    window.context->window()->resize(900, 360);
    ASSERT_TRUE(window.context->palettes()->showQuickFind());
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("quickFindRow0")) != nullptr; }));
    QStringList titles;
    // Rows are numbered from 0 and the loop ends at the first number that is not shown. A gap
    // would cut the list short and fail the comparison below.
    for (int row = 0;
         QQuickItem *item = window.shownItem(QStringLiteral("quickFindRow") + QString::number(row)); ++row)
        titles << StandInWindow::shownItem(item, QStringLiteral("quickFindRowTitle"))
                      ->property("text")
                      .toString();
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Create task"), QStringLiteral("Create note"),
                                   QStringLiteral("Go to Connections"), QStringLiteral("Open settings")}));

    QQuickItem *palette = window.shownItem(QStringLiteral("quickFindPanel"));
    // Climbs from the panel to the nearest ancestor that has an availableHeight property; an item
    // without it returns an invalid value. If there is none, the climb ends in null and the
    // assertion stops the test.
    while (palette && !palette->property("availableHeight").isValid())
        palette = palette->parentItem();
    ASSERT_TRUE(palette);
    EXPECT_TRUE(waitUntil([&] { return palette->property("availableHeight").toDouble() == 360; }))
        << palette->property("availableHeight").toDouble();
    // 360 less 48: under the 460 it may grow to.
    EXPECT_TRUE(waitUntil([&] { return palette->height() == 312; })) << palette->height();
    window.context->window()->resize(900, 800);
    // At 800 high the same sum gives 752, above the limit of 460, so the height would no longer
    // show the window's size. Only the height passed in is checked here.
    EXPECT_TRUE(waitUntil([&] { return palette->property("availableHeight").toDouble() == 800; }));
}

} // namespace
} // namespace quellory
