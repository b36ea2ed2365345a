// The notes list's rows dragged out of the list and its rows kept through changes: a note dropped on
// a sidebar place (the Inbox, an area, a project) moves there on the service; a drag let go where
// nothing takes it flies its card back to where it began (at once under reduced motion); the
// focused row keeps the focus when a sync makes the rows again; and today's note entry shows a
// shimmering bar while the note loads and the card alone when it cannot be read.

#include "tests/app/wiring/notes_list_window.h"
#include "tests/app/wiring/window_shots.h"

#include "core/sync/service/sync_service.h"
#include "core/sync/service/sync_service_providers.h"
#include "core/items/lookups/item_lookups.h"
#include "tools/stand-in-service/fault_injection.h"
#include "ui/theme/desktop_motion.h"

#include <QCoro/QCoroTask>
#include <QTest>

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

using namespace std::chrono_literals;

// Home (an area) with its project Garden; "a" is in the Inbox, "b" in Home.
struct PlacesNotesList : NotesListWindow {
    PlacesNotesList()
    {
        service.entities().create(QStringLiteral("areas"), adaId,
                                  {{"id", "home"}, {"name", "Home"}, {"sort_order", 0}});
        service.entities().create(
            QStringLiteral("projects"), adaId,
            {{"id", "garden"}, {"name", "Garden"}, {"area_id", "home"}, {"sort_order", 0}});
        addNote({{"id", "a"}, {"title", "Apples"}, {"sort_order", 1}});
        addNote({{"id", "b"}, {"title", "Bread"}, {"area_id", "home"}, {"sort_order", 0}});
    }

    bool open()
    {
        if (!openFromSidebar())
            return false;
        context->window()->resize(1280, 800);
        return waitUntil([this] { return row("a") && row("b"); });
    }

    QQuickItem *row(const char *id) const
    {
        return shownItem(QStringLiteral("noteRow_") + QLatin1String(id));
    }

    std::string storedField(const char *id, const char *field)
    {
        const auto stored =
            service.entities().current(QStringLiteral("notes"), adaId, QString::fromLatin1(id));
        return stored && stored->contains(field) && (*stored)[field].is_string()
                   ? (*stored)[field].get<std::string>()
                   : std::string();
    }

    // Presses the row's grip and moves the pointer to `to` in ten steps; the button stays down.
    // Answers where the drag began.
    QPoint dragRowTo(const char *id, QPoint to)
    {
        hover(row(id));
        QQuickItem *grip = nullptr;
        if (!waitUntil([&] {
                grip = shownItem(QStringLiteral("dragHandle_") + QLatin1String(id));
                return grip && grip->opacity() == 1.0;
            })) {
            ADD_FAILURE() << "no grip for " << id;
            return {};
        }
        const QPoint from = centreOf(grip);
        QTest::mousePress(context->window(), Qt::LeftButton, {}, from);
        for (int step = 1; step <= 10; ++step) {
            QTest::mouseMove(context->window(), from + (to - from) * step / 10);
            QTest::qWait(15);
        }
        return from;
    }

    QString focusedName() const
    {
        QQuickItem *focused = context->window()->activeFocusItem();
        return focused ? focused->objectName() : QString();
    }
};

TEST(NotesListDropsWindowTest, ANoteDroppedOnASidebarPlaceMovesThere)
{
    const struct {
        const char *target;
        const char *note;
        const char *area;
        const char *project;
    } drops[] = {
        {"projectRow_garden", "a", "", "garden"},
        {"areaRow_home", "a", "home", ""},
        {"navRow_inbox", "b", "", ""},
    };
    for (const auto &drop : drops) {
        SCOPED_TRACE(drop.target);
        PlacesNotesList window;
        ASSERT_TRUE(window.open());
        QQuickItem *target = nullptr;
        ASSERT_TRUE(
            waitUntil([&] { return (target = window.shownItem(QLatin1String(drop.target))) != nullptr; }));
        QTest::qWait(500); // the sidebar's sections come to rest
        StandInWindow::bringIntoView(target);
        window.dragRowTo(drop.note, StandInWindow::centreOf(target));
        const QPoint onto = StandInWindow::centreOf(window.shownItem(QLatin1String(drop.target)));
        QTest::mouseMove(window.context->window(), onto);
        QTest::qWait(100);
        EXPECT_TRUE(window.shownItem(QStringLiteral("taskDropHighlight")))
            << "the place shows it takes the note";
        if (drop.project == std::string("garden"))
            saveThemeShots(window, QStringLiteral("notes-list-drop-on-project"), 1280);
        QTest::mouseRelease(window.context->window(), Qt::LeftButton, {}, onto);
        EXPECT_TRUE(waitUntil([&] {
            return window.storedField(drop.note, "area_id") == drop.area &&
                   window.storedField(drop.note, "project_id") == drop.project;
        })) << window.storedField(drop.note, "area_id")
            << " / " << window.storedField(drop.note, "project_id");
        EXPECT_FALSE(window.context->providers().read(isDraggingNoteProvider));
    }
}

TEST(NotesListDropsWindowTest, ADragLetGoWhereNothingTakesItFliesBackUnlessMotionIsReduced)
{
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced motion" : "motion");
        if (reduced)
            qputenv(kReducedMotionVariable, "1");
        PlacesNotesList window;
        const bool opened = window.open();
        qunsetenv(kReducedMotionVariable);
        ASSERT_TRUE(opened);
        QQuickItem *field = window.shownItem(QStringLiteral("notesSearchInput"));
        ASSERT_TRUE(field);
        const QPoint nowhere = StandInWindow::centreOf(field) + QPoint(0, -30);
        window.dragRowTo("a", nowhere);
        QQuickItem *card = window.shownItem(QStringLiteral("taskDragCard"));
        ASSERT_TRUE(card && card->isVisible()) << "the card follows the pointer";
        const QPointF letGo = card->position();
        QTest::mouseRelease(window.context->window(), Qt::LeftButton, {}, nowhere);
        QTest::qWait(60);
        if (reduced) {
            EXPECT_FALSE(card->isVisible()) << "no flight";
        } else {
            EXPECT_TRUE(card->isVisible()) << "on its way back";
            EXPECT_GT(card->position().y(), letGo.y()) << "towards the row";
        }
        EXPECT_TRUE(waitUntil([&] { return !card->isVisible(); }, 1s));
        EXPECT_TRUE(waitUntil([&] { return !window.context->providers().read(isDraggingNoteProvider); }));
        EXPECT_EQ(window.requestsTo(QStringLiteral("POST"), QStringLiteral("/notes/reorder")), 0);
        EXPECT_EQ(window.storedField("a", "area_id"), "");
    }
}

// Another device renames a note; the sync that brings it makes every row again, and the row that
// had the focus has it still.
TEST(NotesListDropsWindowTest, TheFocusedRowKeepsTheFocusThroughASync)
{
    PlacesNotesList window;
    ASSERT_TRUE(window.open());
    QCoro::waitFor(window.context->providers().read(syncServiceProvider)->syncNowForced());
    window.row("b")->forceActiveFocus();
    ASSERT_EQ(window.focusedName(), QStringLiteral("noteRow_b"));
    window.service.entities().update(QStringLiteral("notes"), window.adaId, QStringLiteral("a"),
                                     {{"title", "Apples and pears"}}, std::nullopt);
    QCoro::waitFor(window.context->providers().read(syncServiceProvider)->syncNowForced());
    ASSERT_TRUE(waitUntil([&] {
        return window.row("a") && window.row("a")->property("title").toString() == u"Apples and pears";
    }));
    EXPECT_TRUE(waitUntil([&] { return window.focusedName() == u"noteRow_b"; }))
        << window.focusedName().toStdString();
    // Focus moved away on purpose stays away.
    window.click(window.shownItem(QStringLiteral("notesSearchInput")));
    window.service.entities().update(QStringLiteral("notes"), window.adaId, QStringLiteral("a"),
                                     {{"title", "Apples"}}, std::nullopt);
    QCoro::waitFor(window.context->providers().read(syncServiceProvider)->syncNowForced());
    ASSERT_TRUE(waitUntil([&] { return window.row("a")->property("title").toString() == u"Apples"; }));
    QTest::qWait(100);
    EXPECT_NE(window.focusedName(), QStringLiteral("noteRow_b"));
}

// While today's note loads the entry shows the card above a shimmering bar; when it cannot be read,
// the card alone; both without the note's text.
TEST(NotesListDropsWindowTest, TodaysNoteEntryShowsItsLoadingBarAndItsFailure)
{
    const struct {
        const char *name;
        FaultKind fault;
        bool loading;
    } cases[] = {
        {"loading", FaultKind::Delay, true},
        {"failed", FaultKind::BadRequest, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PlacesNotesList window;
        window.service.faults().arm(
            FaultRule{.kind = c.fault,
                      .count = 0,
                      .method = QStringLiteral("GET"),
                      .path = QStringLiteral("/notes/daily/") + QDate::currentDate().toString(Qt::ISODate),
                      .delay = c.loading ? 20000ms : 0ms});
        ASSERT_TRUE(window.open());
        ASSERT_TRUE(waitUntil([&] {
            QQuickItem *entry = window.shownItem(QStringLiteral("notesTodayNote"));
            return entry && entry->isVisible();
        }));
        const auto bar = [&] { return window.shownItem(QStringLiteral("todayNoteCardLoading")); };
        if (c.loading) {
            ASSERT_TRUE(waitUntil([&] { return bar() != nullptr; }));
            EXPECT_TRUE(waitUntil([&] {
                return bar()->property("model").value<QObject *>()->property("shown").toBool();
            })) << "the bar shows after its delay";
            saveThemeShots(window, QStringLiteral("notes-list-today-loading"), 1280);
        } else {
            QTest::qWait(500);
            EXPECT_EQ(bar(), nullptr);
            saveThemeShots(window, QStringLiteral("notes-list-today-failed"), 1280);
        }
        EXPECT_EQ(window.shownItem(QStringLiteral("todayNoteCardPreview")), nullptr) << "no text of a note";
        EXPECT_TRUE(window.shownItem(QStringLiteral("todayNoteCardTitle")));
        window.service.faults().clear();
    }
}

} // namespace
} // namespace quellory::testing
