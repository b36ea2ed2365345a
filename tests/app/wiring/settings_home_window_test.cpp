// The settings home in a real main window over the stand-in: reached from the account menu, its
// width-dependent rows, a feature switch saved to the account, the assistant's consent question,
// the desktop rows, the theme, the sidebar page, and a row that pushes a settings page with back returning home.

#include "tests/app/wiring/stand_in_window.h"
#include "tests/app/wiring/page_wheel.h"

#include "core/session/auth/auth_state_notifier.h"
#include "core/session/preference_store.h"
#include "features/preferences/public/bool_preference.h"
#include "features/preferences/public/privacy_toggle.h"
#include "features/sidebar/public/sidebar_config.h"
#include "features/sidebar/public/sidebar_config_notifier.h"
#include "tests/app/wiring/focus_audit.h"
#include "tests/support/recording_url_launcher.h"
#include "ui/links/external_link.h"
#include "ui/theme/theme.h"
#include "tools/stand-in-service/fault_injection.h"
#include "ui/toast/toast_controller.h"

#include <QAccessible>
#include <QCborMap>

#include <QDir>

#include <gtest/gtest.h>

namespace quellory {
namespace {

using namespace testing;
using namespace std::chrono_literals;

// Fixture for the tests below: each one starts with its own window, already booted and signed in,
// and its own link recorder. GoogleTest builds a new fixture object for every test, so the
// switches, toasts and request counts of one test do not reach the next. Derived fixtures do their
// preparation first and then call this SetUp().
class SettingsHomeWindowTest : public ::testing::Test {
protected:
    // The recorder is put in place before boot(), so the window starts with it. A fatal failure in
    // here makes GoogleTest skip the test's body, which can therefore rely on a signed-in window.
    void SetUp() override
    {
        window.shellServices.urlLauncher = opener;
        ASSERT_TRUE(window.boot());
        // A wide start: the rows that depend on the width change between 599 and 600, so 1280
        // gives the wide set.
        window.context->window()->resize(1280, 800);
        ASSERT_TRUE(window.signIn());
    }

    // Looks the item up afresh on each call, so it can be polled inside waitUntil while pages and
    // dialogs come and go.
    bool shown(const char *name) { return window.shownItem(QString::fromLatin1(name)) != nullptr; }
    // Clicks without scrolling, so it suits menus, dialogs and controls already in view. The
    // ASSERT ends only this helper: a missing item is recorded as a failure, but the calling test
    // goes on to its next line.
    void click(const char *name)
    {
        QQuickItem *item = window.shownItem(QString::fromLatin1(name));
        ASSERT_TRUE(item) << name;
        window.click(item);
    }
    // Scrolls the settings list until the item is inside the window, then clicks it.
    void clickRow(const char *name, const char *listName = "settingsHomeList")
    {
        QQuickItem *item = window.shownItem(QString::fromLatin1(name));
        ASSERT_TRUE(item) << name;
        auto *list = window.shownItem(QString::fromLatin1(listName));
        ASSERT_TRUE(list);
        // The position is relative to the list's visible top, so adding contentY gives the place
        // within the content, and taking off 100 leaves the row 100 pixels below the top. With
        // contentY 300 and a row at 700, the new contentY is 900 and the row lands at 100. A row
        // at 40 in an unscrolled list would give -60, which is held at 0.
        const QPointF inList = item->mapToItem(list, QPointF(0, 0));
        const double contentY = list->property("contentY").toDouble();
        list->setProperty("contentY", std::max(0.0, contentY + inList.y() - 100));
        // Lets the event loop handle the scroll before the click is aimed at the row's new place.
        QTest::qWait(50);
        window.click(item);
    }

    // Takes the way a user takes, waiting for each item before clicking it. The last wait asks for
    // the route and the page together, because the location alone does not show that the page's
    // items are there to be clicked.
    void openSettingsFromAccountMenu()
    {
        ASSERT_TRUE(waitUntil([&] { return shown("footerButton_account"); }));
        click("footerButton_account");
        ASSERT_TRUE(waitUntil([&] { return shown("accountMenuItem_settings"); }));
        click("accountMenuItem_settings");
        ASSERT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/settings") && shown("settingsHomePage"); }))
            << window.location().toStdString();
    }

    // Shared with the window's shell services, so a test can read what was opened through this
    // pointer and set whether the next link is refused.
    std::shared_ptr<RecordingUrlLauncher> opener = std::make_shared<RecordingUrlLauncher>();
    StandInWindow window;
};

// Needs the window at the fixture's 1280 pixels to begin with; the widths are then changed in
// place on the open page, without going to it again.
TEST_F(SettingsHomeWindowTest, TheAccountMenuOpensTheHomeWhoseRowsFollowTheWindowWidth)
{
    openSettingsFromAccountMenu();
    ASSERT_TRUE(shown("signedInAs"));
    EXPECT_EQ(window.shownItem(QStringLiteral("signedInAs"))->property("value").toString(), kAdaEmail);

    // 600 and 599 sit on the two sides of the boundary, and the return to 1280 checks that the
    // rows change back as well as over.
    const struct {
        int width;
        bool shortcuts;
        bool bottomBar;
    } widths[] = {{600, true, false}, {599, false, true}, {1280, true, false}};
    for (const auto &w : widths) {
        SCOPED_TRACE(w.width);
        window.context->window()->resize(w.width, 800);
        // Only the shortcuts row is waited for. The bottom bar row is then read once, so both must
        // have followed the same resize by that moment.
        EXPECT_TRUE(waitUntil([&] { return shown("keyboardShortcutsRow") == w.shortcuts; }));
        EXPECT_EQ(shown("bottomBarRow"), w.bottomBar);
    }

    const QString dir = QStringLiteral(QUELLORY_BINARY_DIR "/test-output/screenshots");
    QDir().mkpath(dir);
    window.photograph(dir, QStringLiteral("settings_home"));
    // The lower categories too, in both themes.
    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        window.context->themeMode().set(mode);
        auto *list = window.shownItem(QStringLiteral("settingsHomeList"));
        ASSERT_TRUE(list);
        for (const double fraction : {0.45, 1.0}) {
            // The largest contentY that still fills the view: content of 2400 in a list 800 high
            // gives 1600, so the fraction 0.45 scrolls to 720. It is measured on each pass, so a
            // height that changed with the theme or the scroll is taken into account.
            const double end = list->property("contentHeight").toDouble() - list->height();
            list->setProperty("contentY", end * fraction);
            QTest::qWait(300);
            window.context->window()->grabWindow().save(
                dir + QStringLiteral("/settings_home_scrolled_%1_%2.png")
                          .arg(int(fraction * 100))
                          .arg(mode == ThemeMode::dark ? QStringLiteral("dark") : QStringLiteral("light")));
        }
        // Back to the top, so the second theme's pictures start from the same place as the
        // first's.
        list->setProperty("contentY", 0);
    }
    window.context->themeMode().set(ThemeMode::light);
}

// A new account has not confirmed its address: the home asks for it and resends the link; once the
// address is confirmed the card goes.
TEST_F(SettingsHomeWindowTest, TheVerifyCardResendsTheLinkUntilTheAddressIsConfirmed)
{
    openSettingsFromAccountMenu();
    QQuickItem *card = nullptr;
    // The single = is meant: the lambda stores the item it found, and the wait ends once the
    // pointer is not null. The ASSERT then guards the uses of card below.
    ASSERT_TRUE(waitUntil([&] { return (card = window.shownItem(QStringLiteral("settingsVerifyEmailCard"))); }));
    EXPECT_EQ(card->property("title").toString(), QStringLiteral("Verify your email"));
    const QString dir = QStringLiteral(QUELLORY_BINARY_DIR "/test-output/screenshots");
    QDir().mkpath(dir);
    window.photograph(dir, QStringLiteral("settings_verify_email_card"));

    // Counts by path in the service's own log. The log is held in a local so that begin() and
    // end() belong to the same container.
    const auto resends = [&] {
        const auto log = window.service.requestLog();
        return std::count_if(log.begin(), log.end(), [](const LoggedRequest &r) {
            return r.path == QStringLiteral("/users/me/resend-verification");
        });
    };
    // Searched for under the card, so that the action of some other banner with the same object
    // name is not the one clicked.
    QQuickItem *resend = card->findChild<QQuickItem *>(QStringLiteral("bannerAction"));
    ASSERT_TRUE(resend);
    window.click(resend);
    EXPECT_TRUE(waitUntil([&] {
        const auto toast = window.context->providers().notifier(toastControllerProvider).current();
        return toast && toast->message == QStringLiteral("Verification email sent");
    }));
    // Read once after the toast: the success message follows the service's answer, so the request
    // is in the log by then, and one click must have made exactly one.
    EXPECT_EQ(resends(), 1);

    // The address is confirmed on the service alone. The window learns of it through
    // refreshCurrentUser(), and the card goes only after the user has been read again.
    window.service.accounts().confirmEmail(window.adaId);
    EXPECT_TRUE(QCoro::waitFor(window.context->providers().notifier(authStateProvider).refreshCurrentUser()));
    EXPECT_TRUE(waitUntil([&] { return !window.shownItem(QStringLiteral("settingsVerifyEmailCard")); }));
}

// The assistant's pages and the habits lead back to the settings while their switches are off.
TEST_F(SettingsHomeWindowTest, AssistantAndHabitPagesFollowTheirSwitches)
{
    ASSERT_TRUE(waitUntil([&] { return window.context->shellShown(); }));
    ProviderContainer &providers = window.context->providers();
    // Goes to a route and reports where the window ends up, which differs from the route asked for
    // when a redirect steps in. The short wait lets such a redirect happen before the location is
    // read.
    const auto landsOn = [&](const char *route) {
        window.context->router()->go(QString::fromLatin1(route));
        QTest::qWait(50);
        return window.location();
    };
    // Each row gives the route, the two switches and the expected location. The switches are set
    // against each other in most rows, which shows that a page follows its own one: the habits
    // stay open with the assistant off, and close with the assistant on once their own switch is
    // off.
    const struct {
        const char *route;
        bool assistant;
        bool habits;
        const char *shown;
    } cases[] = {
        {"/settings/knowledge", false, true, "/settings"},
        {"/settings/action-permissions", false, true, "/settings"},
        {"/habits", false, true, "/habits"},
        {"/settings/knowledge", true, true, "/settings/knowledge"},
        {"/habits", true, false, "/settings"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.route);
        // Both settings are waited for before any navigation, so the route is judged by this row's
        // values and not by those of the row before.
        QCoro::waitFor(providers.notifier(aiEnabledProvider).set(c.assistant));
        QCoro::waitFor(providers.notifier(habitTrackingSwitchProvider).set(c.habits));
        // Every case starts from a page that neither switch governs. The first two cases both end
        // on /settings, so without this step the second would pass even if its navigation did
        // nothing.
        landsOn("/tasks/today");
        EXPECT_EQ(landsOn(c.route), QString::fromLatin1(c.shown));
    }
}

// Turning daily notes back on makes sure the journal's area exists on the service; turning them off
// asks for nothing.
TEST_F(SettingsHomeWindowTest, TurningTheDailyNoteOnProvisionsTheJournalArea)
{
    // Each comparison adds 1 when it holds and 0 otherwise, so the sum is the number of POSTs to
    // the journal route, whatever their status.
    const auto journalRequests = [&] {
        qsizetype count = 0;
        for (const LoggedRequest &request : window.service.requestLog())
            count += request.method == QLatin1String("POST") && request.path == QLatin1String("/areas/journal");
        return count;
    };
    // Counts the areas marked is_system on the service. An area without that field counts as an
    // ordinary one.
    const auto journalAreas = [&] {
        qsizetype count = 0;
        for (const Json &area : window.service.entities().all(QStringLiteral("areas"), window.adaId))
            count += area.value("is_system", false);
        return count;
    };
    openSettingsFromAccountMenu();
    clickRow("dailyNoteSwitch");
    // The default is true, so a document without the key does not end the wait: only a stored
    // false does. The last check of this test uses the default false for the same reason, so that
    // a missing key cannot pass as on.
    ASSERT_TRUE(waitUntil([&] { return window.service.preferences().document(window.adaId).value("daily_note_enabled", true) == false; }));
    // Lets requests still on their way finish first; otherwise a late one could arrive after the
    // zero had been checked.
    window.settleRequests();
    EXPECT_EQ(journalRequests(), 0);

    // The row shows the switch off before it is turned on again; a click a busy machine drops
    // while the list still settles is given once more.
    const auto rowOn = [&] {
        // Reads the state the row itself displays, from its model, and not the account's document.
        // A row without a model reads as off.
        QObject *row = window.shownItem(QStringLiteral("dailyNoteSwitch"))->property("model").value<QObject *>();
        return row && row->property("value").toBool();
    };
    ASSERT_TRUE(waitUntil([&] { return !rowOn(); }));
    clickRow("dailyNoteSwitch");
    // The second click comes only after a full wait has found the row still off. Given to a row
    // that is already on, it would turn the switch off again.
    if (!waitUntil([&] { return rowOn(); }))
        clickRow("dailyNoteSwitch");
    // The area is waited for and the requests are counted after it, so one area made by two
    // requests would still fail.
    EXPECT_TRUE(waitUntil([&] { return journalAreas() == 1; }));
    EXPECT_EQ(journalRequests(), 1);
    EXPECT_TRUE(window.service.preferences().document(window.adaId).value("daily_note_enabled", false));
}

// Covers the plain switches first, then the assistant, which is declined once and accepted once.
// The order matters: the declined round has to leave the switch off for the next click to ask the
// question again.
TEST_F(SettingsHomeWindowTest, ASwitchIsSavedToTheAccountAndTheAssistantAsksFirst)
{
    openSettingsFromAccountMenu();
    // Each switch writes its own key of the account's document.
    const std::pair<const char *, const char *> switches[] = {{"riseSwitch", "gamification_enabled"},
                                                              {"trayIconSwitch", "desktop_system_tray_enabled"},
                                                              {"dailyNoteSwitch", "daily_note_enabled"}};
    // All three are expected to become false after one click, so each must be on when the page
    // opens.
    for (const auto &[row, key] : switches) {
        SCOPED_TRACE(row);
        clickRow(row);
        // key = key makes an ordinary copy for the lambda, because a structured binding could not
        // be captured directly before C++20. contains() is asked first, since indexing a const
        // document needs the key to exist, and a missing key must not count as saved.
        EXPECT_TRUE(waitUntil([&, key = key] {
            const Json document = window.service.preferences().document(window.adaId);
            return document.contains(key) && document[key] == false;
        }));
    }
    // Without the shell's quick capture there are no global shortcuts to offer, and without its
    // login item no launch at startup.
    EXPECT_FALSE(shown("launchAtStartupSwitch"));
    EXPECT_FALSE(shown("scratchPadShortcutRow"));
    EXPECT_FALSE(shown("createTaskShortcutRow"));

    // "Not now" leaves the assistant off and its rows hidden; "Allow" turns it on and shows them.
    EXPECT_FALSE(shown("manageKnowledgeRow"));
    clickRow("assistantSwitch");
    ASSERT_TRUE(waitUntil([&] { return shown("dialogButton_cancel"); }));
    EXPECT_EQ(window.shownItem(QStringLiteral("dialogTitle"))->property("text").toString(),
              QStringLiteral("Turn on the AI assistant?"));
    EXPECT_TRUE(window.shownItem(QStringLiteral("dialogMessage"))
                    ->property("text")
                    .toString()
                    .startsWith(QStringLiteral("Quellory will send your tasks, notes, knowledge and calendar events")));
    // A screen reader reads the question and what is sent.
    const auto spoken = [&](const char *name) {
        // A missing item or interface gives an empty string, so the comparison fails with a
        // message instead of the test crashing.
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(window.shownItem(QString::fromLatin1(name)));
        return face ? face->text(QAccessible::Name) : QString();
    };
    EXPECT_EQ(spoken("dialogTitle"), QStringLiteral("Turn on the AI assistant?"));
    EXPECT_TRUE(spoken("dialogMessage").startsWith(QStringLiteral("Quellory will send your tasks")))
        << spoken("dialogMessage").toStdString();
    // "See who receives your data" opens the providers' page and asks again.
    click("dialogButton_providers");
    // The whole list is compared, so the link must have been opened once and nothing else with it.
    // Waiting for it first means the cancel button looked for next belongs to the time after the
    // providers were opened.
    EXPECT_TRUE(waitUntil([&] { return opener->opened == QStringList{QStringLiteral("https://getquellory.app/subprocessors.html")}; }));
    ASSERT_TRUE(waitUntil([&] { return shown("dialogButton_cancel"); }));
    click("dialogButton_cancel");
    EXPECT_TRUE(waitUntil([&] { return !shown("dialogButton_cancel"); }));
    EXPECT_FALSE(shown("manageKnowledgeRow"));
    // The default false lets the check pass whether the document holds false or has no such key:
    // declining need not write anything.
    EXPECT_FALSE(window.service.preferences().document(window.adaId).value("ai_enabled", false));

    clickRow("assistantSwitch");
    ASSERT_TRUE(waitUntil([&] { return shown("dialogButton_confirm"); }));
    click("dialogButton_confirm");
    EXPECT_TRUE(waitUntil([&] { return shown("manageKnowledgeRow") && shown("actionPermissionsRow"); }));
    EXPECT_TRUE(waitUntil([&] { return window.service.preferences().document(window.adaId).value("ai_enabled", false); }));

    // With the assistant on, its privacy switches show; People (off at first, marked Sensitive) turns on
    // and stays on once the service took it.
    ASSERT_TRUE(waitUntil([&] { return shown("aiPrivacySection"); }));
    EXPECT_FALSE(window.context->providers().read(aiIncludePeopleProvider));
    clickRow("privacySwitch_People");
    EXPECT_TRUE(waitUntil([&] { return window.context->providers().read(aiIncludePeopleProvider); }));
    // The first read may see the value before the service has answered. Once the requests have
    // settled, the second read shows that the answer did not take it back.
    window.settleRequests();
    EXPECT_TRUE(window.context->providers().read(aiIncludePeopleProvider));
}

// Three ways a row can act: on a stored setting, through the system's opener, and by pushing a
// page of its own.
TEST_F(SettingsHomeWindowTest, TheThemeIsStoredAndARowPushesItsPageWithBackReturningHome)
{
    openSettingsFromAccountMenu();
    clickRow("themeSegment_dark");
    EXPECT_TRUE(waitUntil([&] { return window.context->theme()->isDark(); }));
    EXPECT_TRUE(window.shownItem(QStringLiteral("themeSegment_dark"))->property("current").toBool());
    // Reads through the provider's own type are awaited, so the cast reaches the store's direct
    // getString(). It gives null if the provider holds another kind of store, which the ASSERT
    // catches.
    const auto store = std::dynamic_pointer_cast<PreferenceStore>(
        window.context->providers().read(sessionPreferencesProvider));
    ASSERT_TRUE(store);
    EXPECT_EQ(store->getString(QStringLiteral("theme_mode")), QStringLiteral("dark"));

    // Outside pages go to the system's opener; a refusal says so.
    clickRow("contactSupportRow");
    // value(0) gives an empty string when nothing was recorded, so a link that was not opened
    // fails the comparison without reading outside the list.
    EXPECT_EQ(opener->opened.value(0), QStringLiteral("mailto:support@getquellory.app"));
    // From here the recorder refuses, yet it still notes the address, which is why the next link
    // is expected at index 1.
    opener->opens = false;
    clickRow("privacyPolicyRow");
    EXPECT_EQ(opener->opened.value(1), QStringLiteral("https://getquellory.app/privacy.html"));
    EXPECT_TRUE(waitUntil([&] {
        const auto toast = window.context->providers().read(toastControllerProvider);
        return toast && toast->message == QStringLiteral("Could not open that link.");
    }));

    clickRow("trashRow");
    ASSERT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/settings/trash"); }));
    // pop() has to report that it left a page: it tests that the row pushed the trash on top of
    // the settings and did not replace them.
    ASSERT_TRUE(window.context->router()->pop());
    EXPECT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/settings") && shown("settingsHomePage"); }));
}

TEST_F(SettingsHomeWindowTest, TheSidebarPageHidesAnItemAndResetsOnlyWhenConfirmed)
{
    openSettingsFromAccountMenu();
    clickRow("customizeSidebarRow");
    ASSERT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/settings/sidebar") && shown("sidebarSettingsPage"); }));
    QTest::qWait(400); // the page has come in
    // Gives a null value when the configuration or its item is absent, which keeps "nothing
    // stored" apart from a stored false.
    const auto itemValue = [&]() -> Json {
        const Json document = window.service.preferences().document(window.adaId);
        if (!document.contains("sidebar_config") || !document["sidebar_config"].contains("item_tomorrow"))
            return nullptr;
        return document["sidebar_config"]["item_tomorrow"];
    };
    // This page scrolls a list of its own, so its name is passed in place of the default one. The
    // change is then checked twice: in the window's state, and in the account's document.
    clickRow("sidebarItemRow_tomorrow", "sidebarSettingsList");
    EXPECT_TRUE(waitUntil([&] {
        return !isSidebarItemVisible(window.context->providers().read(sidebarConfigProvider), SidebarItem::tomorrow);
    }));
    EXPECT_TRUE(waitUntil([&] { return itemValue() == Json(false); }))
        << window.service.preferences().document(window.adaId).dump();

    // Cancelling the question keeps the hidden item; confirming brings it back.
    clickRow("sidebarSettingsReset", "sidebarSettingsList");
    ASSERT_TRUE(waitUntil([&] { return shown("dialogButton_cancel"); }));
    EXPECT_EQ(window.shownItem(QStringLiteral("dialogTitle"))->property("text").toString(), QStringLiteral("Reset the sidebar?"));
    click("dialogButton_cancel");
    ASSERT_TRUE(waitUntil([&] { return !shown("dialogButton_cancel"); }));
    // Had the cancelled question sent a reset after all, its request would finish here and show in
    // the next check.
    window.settleRequests();
    EXPECT_EQ(itemValue(), Json(false));
    clickRow("sidebarSettingsReset", "sidebarSettingsList");
    ASSERT_TRUE(waitUntil([&] { return shown("dialogButton_confirm"); }));
    click("dialogButton_confirm");
    // Either a stored true or a removed key ends this wait, as both mean the item is no longer
    // hidden. The check after it confirms what the window makes of that.
    EXPECT_TRUE(waitUntil([&] { return itemValue() != Json(false); }));
    EXPECT_TRUE(isSidebarItemVisible(window.context->providers().read(sidebarConfigProvider), SidebarItem::tomorrow));

    // click() does not scroll, so the list is put back at its top before the back control is used.
    window.shownItem(QStringLiteral("sidebarSettingsList"))->setProperty("contentY", 0);
    QTest::qWait(50);
    click("sidebarSettingsBack");
    EXPECT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/settings"); }));
}

// With a version, the footer's version line opens the packaged changelog in its reading surface.
TEST_F(SettingsHomeWindowTest, TheVersionLineOpensTheChangelog)
{
    // The version belongs to the whole process, not to this window, so the old value is kept and
    // put back at the end. The new one is set before the page opens, so the footer has a version
    // to show from the start.
    const QString before = QCoreApplication::applicationVersion();
    QCoreApplication::setApplicationVersion(QStringLiteral("1.4.0"));
    openSettingsFromAccountMenu();
    ASSERT_TRUE(waitUntil([&] { return shown("versionLine"); }));
    QQuickItem *footer = window.shownItem(QStringLiteral("settingsVersionFooter"));
    ASSERT_TRUE(footer);
    // Checked before the click, so a changelog that did not load can be told from a click that
    // opened nothing.
    EXPECT_TRUE(footer->property("opensChangelog").toBool()) << "the packaged changelog loaded";
    clickRow("versionLine");
    EXPECT_TRUE(waitUntil([&] { return shown("changelogText"); })) << "the changelog surface opened";
    const QString dir = QStringLiteral(QUELLORY_BINARY_DIR "/test-output/screenshots");
    QDir().mkpath(dir);
    window.context->window()->grabWindow().save(dir + QStringLiteral("/settings_changelog_1280_light.png"));
    QCoreApplication::setApplicationVersion(before);
}

// The meeting-note location lists the Inbox, the areas and their projects; a choice is saved to the
// account and named on the row.
class SettingsWithAreasWindowTest : public SettingsHomeWindowTest {
protected:
    // The area and its project are put on the service before the base SetUp() signs in, so they
    // are there for the window's first sync. Their ids are fixed because the menu's row names are
    // built from them, as in area:home and project:garden, and area_id places the project under
    // the area.
    void SetUp() override
    {
        auto &entities = window.service.entities();
        entities.create(QStringLiteral("areas"), window.adaId, {{"id", "home"}, {"name", "Home"}, {"sort_order", 0}});
        entities.create(QStringLiteral("projects"), window.adaId,
                        {{"id", "garden"}, {"name", "Garden"}, {"area_id", "home"}, {"sort_order", 0}});
        SettingsHomeWindowTest::SetUp();
    }
};

// The choice is followed in two forms: the account stores the kind and the id, project:garden,
// while the row shows the project's name, Garden.
TEST_F(SettingsWithAreasWindowTest, TheMeetingNoteLocationOffersTheAreaTreeAndSavesTheChoice)
{
    openSettingsFromAccountMenu();
    ASSERT_TRUE(waitUntil([&] { return shown("meetingNoteDestinationMenu"); }));
    EXPECT_EQ(window.shownItem(QStringLiteral("meetingNoteDestinationLabel"))->property("text").toString(),
              QStringLiteral("Inbox"));

    clickRow("meetingNoteDestinationMenu");
    ASSERT_TRUE(waitUntil([&] { return shown("choiceMenuRow_inbox"); }));
    // Areas and projects come from synced data and may join the menu after the Inbox, so the
    // project has its own wait. The Inbox is looked for again afterwards, as it must still be
    // there once they have arrived.
    ASSERT_TRUE(waitUntil([&] { return shown("choiceMenuRow_project:garden"); }));
    EXPECT_TRUE(shown("choiceMenuRow_inbox"));
    EXPECT_TRUE(shown("choiceMenuRow_area:home"));
    const QString dir = QStringLiteral(QUELLORY_BINARY_DIR "/test-output/screenshots");
    QDir().mkpath(dir);
    QTest::qWait(400);
    window.context->window()->grabWindow().save(dir + QStringLiteral("/settings_meeting_note_location_1280_light.png"));
    click("choiceMenuRow_project:garden");
    EXPECT_TRUE(waitUntil([&] {
        return window.service.preferences().document(window.adaId).value("event_note_destination", "") ==
               "project:garden";
    }));
    EXPECT_TRUE(waitUntil([&] {
        return window.shownItem(QStringLiteral("meetingNoteDestinationLabel"))->property("text").toString() ==
               QStringLiteral("Garden");
    }));
}

// The shell's login item: whether it is registered, and whether the system refuses a change.
struct ShellLoginItem {
    bool enabled = true;
    bool refuse = false;
    // The changes the system accepted, in order. A refused one is not added.
    QList<bool> changes;
};

// A coroutine whose text and arguments are taken by value, so they live in its own frame if it is
// suspended. The item is only pointed to and must outlive the call.
QCoro::Task<QCborValue> answerLoginItem(ShellLoginItem *item, QString method, QCborValue arguments)
{
    if (method == QLatin1String("launchAtStartupIsEnabled"))
        co_return QCborValue(item->enabled);
    if (method == QLatin1String("launchAtStartupSetEnabled")) {
        // Thrown before anything is written, so a refusal leaves both enabled and changes as they
        // were.
        if (item->refuse)
            throw MethodChannelError(QStringLiteral("LOGIN_ITEM_FAILED"), QStringLiteral("refused"));
        item->enabled = arguments.toMap().value(QStringLiteral("setEnabledValue")).toBool();
        item->changes << item->enabled;
        co_return QCborValue();
    }
    // Any other method is reported as not implemented, so an unexpected call does not pass for a
    // successful one.
    throw MethodChannelError::notImplemented();
}

class SettingsLaunchAtStartupWindowTest : public SettingsHomeWindowTest {
protected:
    // The handler and the registry are in place before the base SetUp() boots the window, so the
    // login item can be asked about from the start. The lambda is no coroutine itself: it hands
    // the work to the function above, so no captured state has to survive a suspension.
    void SetUp() override
    {
        shell.setHandler(QStringLiteral("launch_at_startup"), [this](QString method, QCborValue arguments) {
            return answerLoginItem(&item, std::move(method), std::move(arguments));
        });
        window.shellChannels = &shell;
        SettingsHomeWindowTest::SetUp();
    }

    MethodChannelRegistry shell;
    ShellLoginItem item;
};

// The account says nothing and this computer has a login item: the switch shows the system's state,
// turning it off unregisters and saves to the account, and a refusal puts it back with its toast.
TEST_F(SettingsLaunchAtStartupWindowTest, TheSwitchFollowsTheLoginItemAndARefusalPutsItBack)
{
    openSettingsFromAccountMenu();
    ASSERT_TRUE(waitUntil([&] { return shown("launchAtStartupSwitch"); }));
    // The model is kept for the whole test: the value it shows is compared with the login item's
    // state both after the accepted change and after the refused one.
    auto *model = window.shownItem(QStringLiteral("launchAtStartupSwitch"))->property("model").value<QObject *>();
    ASSERT_TRUE(model);
    EXPECT_TRUE(waitUntil([&] { return model->property("value").toBool(); })) << "the system's login item wins";
    clickRow("launchAtStartupSwitch");
    // One accepted change to false, and no other, so showing the system's state at the start must
    // not have registered the item anew.
    EXPECT_TRUE(waitUntil([&] { return item.changes == QList<bool>{false}; }));
    const QString dir = QStringLiteral(QUELLORY_BINARY_DIR "/test-output/screenshots");
    QDir().mkpath(dir);
    window.context->window()->grabWindow().save(dir + QStringLiteral("/settings_launch_at_startup_1280_light.png"));
    EXPECT_TRUE(waitUntil([&] {
        const Json document = window.service.preferences().document(window.adaId);
        return document.contains("desktop_launch_at_startup") && document["desktop_launch_at_startup"] == false;
    }));
    EXPECT_FALSE(model->property("value").toBool());

    item.refuse = true;
    clickRow("launchAtStartupSwitch");
    ToastController &toasts = window.context->providers().notifier(toastControllerProvider);
    // An ASSERT, because the next line reads the message from the optional, which must hold a
    // toast by then.
    ASSERT_TRUE(waitUntil([&] { return toasts.current().has_value(); }));
    EXPECT_EQ(toasts.current()->message, QStringLiteral("Couldn't change launch-at-startup on this device."));
    EXPECT_TRUE(waitUntil([&] { return !model->property("value").toBool(); })) << "the refused change is taken back";
    EXPECT_FALSE(item.enabled);
}

// A full page scrolls its list under the wheel anywhere over it, the empty margins beside the
// column included: the settings home and the notes list.
TEST_F(SettingsHomeWindowTest, TheWheelOverAPagesMarginScrollsItsList)
{
    // Enough notes to make their list longer than the window. They are created after sign-in, so
    // they reach the window through a later sync.
    for (int i = 0; i < 40; ++i)
        window.service.entities().create(QStringLiteral("notes"), window.adaId,
                                         {{"title", QStringLiteral("Note %1").arg(i).toStdString()}, {"content", ""}});
    struct Case {
        const char *route;
        const char *list;
    };
    for (const Case &c : {Case{"/settings", "settingsHomeList"}, Case{"/notes", "notesList"}}) {
        SCOPED_TRACE(c.route);
        window.context->router()->go(QString::fromLatin1(c.route));
        QQuickItem *list = nullptr;
        // Waits for at least 200 pixels of content beyond the view, so there is room to scroll: a
        // list 700 high needs more than 900. The item is looked up on every try, since the page
        // may still be coming in.
        ASSERT_TRUE(waitUntil([&] {
            list = window.shownItem(QString::fromLatin1(c.list));
            return list && list->property("contentHeight").toReal() > list->height() + 200;
        }, 10s));
        // Any movement left from opening the page ends first, so it cannot be taken for the
        // wheel's scrolling.
        window.waitUntilStill();
        EXPECT_TRUE(wheelBesideScrollsDown(window, list));
    }
}

// "Resend" keeps the keys while the link is on its way: Tab from it goes on to the next row of the
// card's column (the password row), never back to the start of the window's Tab order.
TEST_F(SettingsHomeWindowTest, ResendKeepsTheKeysWhileTheLinkIsSent)
{
    window.context->window()->resize(1280, 800);
    openSettingsFromAccountMenu();
    QQuickItem *card = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (card = window.shownItem(QStringLiteral("settingsVerifyEmailCard"))); }));
    QQuickItem *resend = card->findChild<QQuickItem *>(QStringLiteral("bannerAction"));
    ASSERT_TRUE(resend);
    QTest::qWait(400);
    ASSERT_TRUE(tabTo(window, QStringLiteral("bannerAction")));
    // Compares the item itself and not just its name, so focus on another banner's action would
    // not do.
    ASSERT_EQ(focused(window), resend);
    // Holds the answer back for 1.5 seconds so that the sending state can be observed. The key
    // presses up to the second Space have to fall within that time, or the second press would meet
    // a button that is no longer busy.
    window.service.faults().arm(FaultRule{.kind = FaultKind::Delay,
                                          .method = QStringLiteral("POST"),
                                          .path = QStringLiteral("/users/me/resend-verification"),
                                          .delay = 1500ms});
    window.press(Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return card->property("busy").toBool(); }));
    QTest::qWait(100);
    EXPECT_EQ(auditName(focused(window)).toStdString(), "bannerAction") << "the keys stay on Resend while it sends";
    // Tab and Shift+Tab are both pressed while the request is held. Coming back to the same button
    // shows that it stayed in the Tab order while busy.
    window.press(Qt::Key_Tab);
    EXPECT_EQ(auditName(focused(window)).toStdString(), "passwordRow") << "Tab goes on in the order on screen";
    window.press(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(focused(window), resend);
    // The second Space, pressed during the send; the count at the end expects that it added no
    // request.
    window.press(Qt::Key_Space);
    EXPECT_TRUE(waitUntil([&] {
        const auto toast = window.context->providers().notifier(toastControllerProvider).current();
        return toast && toast->message == QStringLiteral("Verification email sent");
    }));
    EXPECT_EQ(focused(window), resend) << "and keeps them once it is sent";
    const auto log = window.service.requestLog();
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const LoggedRequest &r) { return r.path == QStringLiteral("/users/me/resend-verification"); }),
              1)
        << "a press while it sends sends nothing more";
}

} // namespace
} // namespace quellory
