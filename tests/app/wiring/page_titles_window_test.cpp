// The titles of the top-level pages in a real main window over the stand-in service: every page the
// sidebar and drawer lead to opens with the same page header, its title in the same face as
// Today's, shown once (the compact frame draws no title of its own above the page), and on a narrow
// window the header's Menu opens the drawer, the only way to it there besides the bottom bar.
// Screenshots of a few of these pages in both themes at 1280 x 800 and 480 x 800.
#include "app/palette/nav_destinations.h"
#include "tests/app/wiring/stand_in_window.h"
#include "tests/app/wiring/window_shots.h"
#include "tools/stand-in-service/habit_routes.h"

#include <QAccessible>
#include <QFont>
#include <QTest>

#include <gtest/gtest.h>

namespace quellory {
namespace {

using namespace testing;

struct TopLevelPage {
    QString route;
    QString title;
};

// Every destination with a page of its own, and the two collection pages the sidebar leads to.
std::vector<TopLevelPage> topLevelPages()
{
    std::vector<TopLevelPage> pages;
    for (const auto &destination : navDestinations()) {
        if (destination.route)
            pages.push_back({*destination.route, destination.label});
    }
    pages.push_back({QStringLiteral("/tags"), QStringLiteral("Tags")});
    pages.push_back({QStringLiteral("/favorites"), QStringLiteral("Favorites")});
    return pages;
}

bool isInside(const QQuickItem *item, const QStringList &names)
{
    for (const QQuickItem *at = item; at; at = at->parentItem()) {
        if (names.contains(at->objectName()))
            return true;
    }
    return false;
}

// A control's own caption (a tab named like the page, say) is not a second title.
bool isControlCaption(const QQuickItem *item)
{
    for (QQuickItem *at = item->parentItem(); at; at = at->parentItem()) {
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(at);
        if (accessible &&
            (accessible->role() == QAccessible::Button || accessible->role() == QAccessible::PageTab))
            return true;
    }
    return false;
}

// The shown texts other than `title` that read the same and stand above `bottom` (a scene y),
// outside the sidebar, the drawer and the bottom bar, which name every view.
QStringList repeatedTitles(QQuickItem *item, const QQuickItem *title, double bottom)
{
    QStringList found;
    if (!item->isVisible() || StandInWindow::isLeaving(item) ||
        isInside(item, {QStringLiteral("sidebarBox"), QStringLiteral("drawer"), QStringLiteral("bottomBar")}))
        return found;
    if (item != title && item->opacity() > 0 &&
        item->property("text").toString() == title->property("text") &&
        item->mapToScene(QPointF(0, 0)).y() < bottom && !isControlCaption(item))
        found << QStringLiteral("%1 \"%2\" at y %3")
                     .arg(QLatin1String(item->metaObject()->className()), item->objectName())
                     .arg(item->mapToScene(QPointF(0, 0)).y());
    for (QQuickItem *child : item->childItems())
        found << repeatedTitles(child, title, bottom);
    return found;
}

// A shown control read aloud as Back.
QQuickItem *shownBack(QQuickItem *item)
{
    if (!item->isVisible() || StandInWindow::isLeaving(item))
        return nullptr;
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(item);
    if (accessible && accessible->role() == QAccessible::Button &&
        accessible->text(QAccessible::Name) == QStringLiteral("Back"))
        return item;
    for (QQuickItem *child : item->childItems()) {
        if (QQuickItem *found = shownBack(child))
            return found;
    }
    return nullptr;
}

class PageTitlesWindowTest : public ::testing::Test {
protected:
    QQuickItem *shown(const QString &name) const { return window.shownItem(name); }

    // The routed page's title once the page at `route` shows it.
    QQuickItem *openPage(const TopLevelPage &page)
    {
        window.context->router()->go(page.route);
        QQuickItem *title = nullptr;
        waitUntil([&] {
            title = shown(QStringLiteral("pageHeaderTitle"));
            return window.location() == page.route && title &&
                   title->property("text").toString() == page.title;
        });
        return title && title->property("text").toString() == page.title ? title : nullptr;
    }

    StandInWindow window;
};

TEST_F(PageTitlesWindowTest, EveryTopLevelPageShowsItsTitleOnceInTodaysFaceAndItsMenuOpensTheDrawerWhenNarrow)
{
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("pageHeaderTitle")) != nullptr; }));
    const QFont todays = shown(QStringLiteral("pageHeaderTitle"))->property("font").value<QFont>();
    EXPECT_EQ(todays.pixelSize(), 28);
    EXPECT_EQ(todays.weight(), QFont::Black);
    QObject *drawer = window.context->window()->findChild<QObject *>(QStringLiteral("drawer"));
    ASSERT_TRUE(drawer);

    for (const int width : {1280, 480}) {
        window.context->window()->resize(width, 800);
        for (const auto &page : topLevelPages()) {
            SCOPED_TRACE((page.route + QStringLiteral(" at %1").arg(width)).toStdString());
            ASSERT_TRUE(openPage(page)) << "the page opens with its header";
            // The header has taken the layout of this width.
            const QString body =
                width >= 600 ? QStringLiteral("regularHeader") : QStringLiteral("slottedHeader");
            ASSERT_TRUE(waitUntil([&] { return shown(body) != nullptr; }));
            QQuickItem *title = shown(QStringLiteral("pageHeaderTitle"));
            ASSERT_TRUE(title);
            const QFont font = title->property("font").value<QFont>();
            EXPECT_EQ(font.pixelSize(), todays.pixelSize());
            EXPECT_EQ(font.weight(), todays.weight());
            EXPECT_EQ(font.family(), todays.family());

            QQuickItem *hairline = shown(QStringLiteral("pageHeaderHairline"));
            ASSERT_TRUE(hairline);
            const double headerBottom = hairline->mapToScene(QPointF(0, 0)).y();
            EXPECT_EQ(repeatedTitles(window.context->window()->contentItem(), title, headerBottom)
                          .join(QStringLiteral(", "))
                          .toStdString(),
                      "")
                << "the title shows once";

            if (width >= 600) {
                EXPECT_FALSE(shown(QStringLiteral("headerMenuButton"))) << "the sidebar is beside the page";
                continue;
            }
            QQuickItem *menu = nullptr;
            ASSERT_TRUE(waitUntil([&] {
                return (menu = shown(QStringLiteral("headerMenuButton"))) != nullptr;
            })) << "the page header is the way to the drawer";
            window.click(menu);
            EXPECT_TRUE(waitUntil([&] { return drawer->property("opened").toBool(); }))
                << "Menu opens the drawer";
            window.press(Qt::Key_Escape);
            EXPECT_TRUE(waitUntil([&] { return !drawer->property("visible").toBool(); }));
        }
    }
}

// Without a Menu of their own, the pages under the top-level ones lead back to them.
TEST_F(PageTitlesWindowTest, PagesUnderTheTopLevelOnesShowBackOnANarrowWindow)
{
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    window.context->window()->resize(480, 800);
    const QString secondary[] = {QStringLiteral("/memories/manage"), QStringLiteral("/profile"),
                                 QStringLiteral("/profile/sessions"), QStringLiteral("/dates/2026-12-30")};
    for (const QString &route : secondary) {
        SCOPED_TRACE(route.toStdString());
        window.context->router()->push(route);
        EXPECT_TRUE(waitUntil([&] {
            return window.location() == route && shownBack(window.context->window()->contentItem()) != nullptr;
        })) << window.location().toStdString();
        window.context->router()->go(QStringLiteral("/tasks/today"));
        ASSERT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/tasks/today"); }));
    }
}

TEST_F(PageTitlesWindowTest, ScreenshotsOfTopLevelPagesInBothThemes)
{
    auto &entities = window.service.entities();
    entities.create(QStringLiteral("organizations"), window.adaId, {{"id", "o1"}, {"name", "North Works"}});
    entities.create(QStringLiteral("people"), window.adaId,
                    {{"id", "p1"}, {"name", "Ada Lovelace"}, {"organization_id", "o1"}, {"role", "CTO"}});
    entities.create(QStringLiteral("people"), window.adaId, {{"id", "p2"}, {"name", "Bo Brand"}});
    for (const auto &[id, title, order] : {std::tuple{"h1", "Stretch", 0}, std::tuple{"h2", "Read", 1}}) {
        nlohmann::ordered_json habit = newHabitRow(window.adaId, title, order);
        habit["id"] = id;
        entities.create(QStringLiteral("habits"), window.adaId, habit);
    }
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    const std::pair<TopLevelPage, const char *> pages[] = {
        {{QStringLiteral("/habits"), QStringLiteral("Habits")}, "page_title_habits"},
        {{QStringLiteral("/people"), QStringLiteral("People")}, "page_title_people"},
        {{QStringLiteral("/goals"), QStringLiteral("Goals")}, "page_title_goals"},
        {{QStringLiteral("/notes"), QStringLiteral("Notes")}, "page_title_notes"},
        {{QStringLiteral("/statistics"), QStringLiteral("Statistics")}, "page_title_statistics"},
    };
    for (const auto &[page, shot] : pages) {
        SCOPED_TRACE(page.route.toStdString());
        for (const int width : {1280, 480}) {
            window.context->window()->resize(width, 800);
            ASSERT_TRUE(openPage(page));
            // The page's data arrives; the pointer rests where no tooltip shows in the shot.
            QTest::qWait(300);
            QTest::mouseMove(window.context->window(), QPoint(width / 2, 700));
            saveThemeShots(window, QString::fromLatin1(shot), width);
        }
    }
}

} // namespace
} // namespace quellory
