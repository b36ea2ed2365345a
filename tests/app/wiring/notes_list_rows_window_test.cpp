// The notes list's rows over the stand-in service: a row dragged by its grip to another place (the
// service keeps the new order and the list turns to the manual sort), Alt+Up and Alt+Down on the
// focused row, Delete with its Undo, a sideways swipe that pins a note, and today's note, which opens
// in the docked side panel.

#include "tests/app/wiring/notes_list_window.h"
#include "tests/app/wiring/shown_items.h"
#include "tests/app/wiring/window_shots.h"

#include "app/shell/panel_layout_state.h"
#include "core/store/collections/collection_providers.h"
#include "core/items/lookups/item_lookups.h"
#include "features/tasks/public/multi_select.h"
#include "ui/toast/toast_controller.h"

#include <QAccessible>
#include <QScopeGuard>
#include <QTest>

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

using namespace std::chrono_literals;

// Listed by name (a, b, c) while their stored positions say c, b, a; "top" is pinned.
struct ReorderedNotesList : NotesListWindow {
    ReorderedNotesList()
    {
        addNote({{"id", "top"}, {"title", "Top"}, {"is_pinned", true}, {"sort_order", 5}});
        addNote({{"id", "a"}, {"title", "Apples"}, {"sort_order", 2}});
        addNote({{"id", "b"}, {"title", "Bread"}, {"sort_order", 1}});
        addNote({{"id", "c"}, {"title", "Cheese"}, {"sort_order", 0}});
    }

    // Listed by name: a, b, c under the pinned note.
    bool open()
    {
        if (!openFromSidebar())
            return false;
        screen()->chooseSort(QStringLiteral("alphabetical"));
        return waitUntil([this] { return rowsInOrder(all) == QStringList{"top", "a", "b", "c"}; });
    }

    QQuickItem *row(const char *id) const
    {
        return shownItem(QStringLiteral("noteRow_") + QString::fromLatin1(id));
    }

    // The unpinned notes in the order of their positions on the service.
    QStringList storedOrder()
    {
        std::vector<std::pair<qint64, QString>> placed;
        for (const auto &note : service.entities().all(QStringLiteral("notes"), adaId))
            if (!note.value("is_pinned", false))
                placed.emplace_back(note.value("sort_order", qint64(0)),
                                    QString::fromStdString(note.at("id").get<std::string>()));
        std::ranges::sort(placed);
        QStringList order;
        for (const auto &entry : placed)
            order << entry.second;
        return order;
    }

    QString focusedName() const
    {
        QQuickItem *focused = context->window()->activeFocusItem();
        return focused ? focused->objectName() : QString();
    }

    std::optional<Toast> toast() const
    {
        return context->providers().notifier(toastControllerProvider).current();
    }

    const QStringList all{"top", "a", "b", "c"};
};

TEST(NotesListRowsWindowTest, ARowDraggedByItsGripKeepsItsNewPlaceOnTheService)
{
    ReorderedNotesList window;
    ASSERT_TRUE(window.open()) << window.rowsInOrder(window.all).join(u' ').toStdString();
    QQuickWindow *shown = window.context->window();

    // c, dragged by its grip into the upper half of a, goes first among the unpinned notes.
    window.hover(window.row("c"));
    QQuickItem *grip = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        grip = window.shownItem(QStringLiteral("dragHandle_c"));
        return grip && grip->opacity() == 1.0;
    }));
    const QPoint from = StandInWindow::centreOf(grip);
    QQuickItem *target = window.row("a");
    const QPoint to = target->mapToScene(QPointF(target->width() / 2, target->height() / 4)).toPoint();
    QTest::mousePress(shown, Qt::LeftButton, {}, from);
    for (int step = 1; step <= 10; ++step) {
        QTest::mouseMove(shown, from + (to - from) * step / 10);
        QTest::qWait(15);
    }
    EXPECT_TRUE(window.context->providers().read(isDraggingNoteProvider));
    QQuickItem *place = window.shownItem(QStringLiteral("noteRowSlot_c"));
    ASSERT_TRUE(place);
    EXPECT_EQ(place->height(), 0) << "the dragged row's place closes up";
    QTest::qWait(200);
    shown->grabWindow().save(QStringLiteral(QUELLORY_BINARY_DIR "/../shots/notes-list-mid-drag-1280.png"));
    QTest::mouseRelease(shown, Qt::LeftButton, {}, to);

    EXPECT_TRUE(waitUntil([&] {
        return window.storedOrder() == QStringList{"c", "a", "b"};
    })) << window.storedOrder().join(u' ').toStdString();
    EXPECT_TRUE(waitUntil([&] {
        return window.rowsInOrder(window.all) == QStringList{"top", "c", "a", "b"};
    })) << window.rowsInOrder(window.all).join(u' ').toStdString();
    EXPECT_EQ(window.screen()->sortName(), QStringLiteral("manual"))
        << "the list shows the order it was given";
    EXPECT_EQ(window.requestsTo(QStringLiteral("POST"), QStringLiteral("/notes/reorder")), 1)
        << "the pinned group, alone, needed no new positions";
    EXPECT_FALSE(window.context->providers().read(isDraggingNoteProvider));
}

TEST(NotesListRowsWindowTest, AltArrowsMoveTheFocusedRowAndDeleteHandsTheFocusOnWithUndo)
{
    ReorderedNotesList window;
    ASSERT_TRUE(window.open());
    window.row("b")->forceActiveFocus();
    ASSERT_EQ(window.focusedName(), QStringLiteral("noteRow_b"));

    // Alt+Down: b after c, still focused.
    window.press(Qt::Key_Down, Qt::AltModifier);
    EXPECT_TRUE(waitUntil([&] {
        return window.storedOrder() == QStringList{"a", "c", "b"};
    })) << window.storedOrder().join(u' ').toStdString();
    EXPECT_TRUE(waitUntil([&] {
        return window.rowsInOrder(window.all) == QStringList{"top", "a", "c", "b"};
    }));
    EXPECT_TRUE(waitUntil([&] { return window.focusedName() == u"noteRow_b"; }))
        << window.focusedName().toStdString();

    // The last row goes no lower, the pinned note no higher (and never into the other group).
    const int sent = window.requestsTo(QStringLiteral("POST"), QStringLiteral("/notes/reorder"));
    window.press(Qt::Key_Down, Qt::AltModifier);
    QTest::qWait(100);
    window.row("top")->forceActiveFocus();
    // The keys go to the pinned note only once it holds the focus; a busy machine may take a while.
    ASSERT_TRUE(waitUntil([&] { return window.focusedName() == u"noteRow_top"; }))
        << window.focusedName().toStdString();
    window.press(Qt::Key_Down, Qt::AltModifier);
    window.press(Qt::Key_Up, Qt::AltModifier);
    QTest::qWait(300);
    EXPECT_EQ(window.requestsTo(QStringLiteral("POST"), QStringLiteral("/notes/reorder")), sent);
    EXPECT_EQ(window.rowsInOrder(window.all), (QStringList{"top", "a", "c", "b"}));

    // Delete on the focused pinned note: gone on the service, the focus on the row after it, and Undo.
    window.row("top")->forceActiveFocus();
    window.press(Qt::Key_Delete);
    EXPECT_TRUE(waitUntil([&] {
        return !window.service.entities().current(QStringLiteral("notes"), window.adaId,
                                                  QStringLiteral("top"));
    }));
    EXPECT_TRUE(waitUntil([&] { return window.focusedName() == u"noteRow_a"; }))
        << window.focusedName().toStdString();
    ASSERT_TRUE(waitUntil([&] { return window.toast() && window.toast()->hasUndo(); }))
        << (window.toast() ? window.toast()->message.toStdString() : std::string("no toast"));
    EXPECT_EQ(window.toast()->message, QStringLiteral("Note deleted"));
    ASSERT_TRUE(window.context->providers().notifier(toastControllerProvider).runUndoShortcut());
    EXPECT_TRUE(waitUntil([&] {
        return window.service.entities()
                   .current(QStringLiteral("notes"), window.adaId, QStringLiteral("top"))
                   .has_value() &&
               window.rowsInOrder(window.all).contains(u"top");
    }));

    // In selection mode Delete deletes nothing.
    window.screen()->selection()->selectNote(QStringLiteral("a"));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("multiSelectBar")) != nullptr; }));
    window.row("a")->forceActiveFocus();
    window.press(Qt::Key_Delete);
    QTest::qWait(300);
    EXPECT_TRUE(
        window.service.entities().current(QStringLiteral("notes"), window.adaId, QStringLiteral("a")));
}

// The service gives the notes a reorder renumbers new versions without sending them back: the list
// takes them in, so deleting a note that has just moved is not refused as a conflict.
// Down and Up move the keys from note row to note row and stop at the last and the first.
TEST(NotesListRowsWindowTest, DownAndUpMoveTheFocusFromRowToRow)
{
    ReorderedNotesList window;
    ASSERT_TRUE(window.open());
    window.row("top")->forceActiveFocus(Qt::TabFocusReason);
    ASSERT_EQ(window.focusedName(), QStringLiteral("noteRow_top"));
    const struct {
        Qt::Key key;
        const char *then;
    } steps[] = {{Qt::Key_Down, "noteRow_a"}, {Qt::Key_Down, "noteRow_b"}, {Qt::Key_Down, "noteRow_c"},
                 {Qt::Key_Down, "noteRow_c"}, {Qt::Key_Up, "noteRow_b"},   {Qt::Key_Up, "noteRow_a"}};
    for (const auto &step : steps) {
        window.press(step.key);
        EXPECT_TRUE(waitUntil([&] { return window.focusedName() == QString::fromLatin1(step.then); }))
            << "expected " << step.then << ", focused " << window.focusedName().toStdString();
    }
}

TEST(NotesListRowsWindowTest, ANoteJustMovedCanBeDeletedAtOnce)
{
    ReorderedNotesList window;
    ASSERT_TRUE(window.open());
    window.row("b")->forceActiveFocus();
    window.press(Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(waitUntil([&] { return window.storedOrder() == QStringList{"a", "c", "b"}; }));
    const auto listedVersion = [&] {
        const auto listed = window.context->providers().read(notesProvider);
        if (listed.hasValue())
            for (const auto &note : listed.value())
                if (note->id == u"b")
                    return note->version;
        return qint64(-1);
    };
    const qint64 stored = window.service.entities()
                              .current(QStringLiteral("notes"), window.adaId, QStringLiteral("b"))
                              ->value("version", 0);
    EXPECT_TRUE(waitUntil([&] { return listedVersion() == stored; }))
        << listedVersion() << " listed, " << stored;

    window.row("b")->forceActiveFocus();
    window.press(Qt::Key_Delete);
    EXPECT_TRUE(waitUntil(
        [&] {
            return !window.service.entities().current(QStringLiteral("notes"), window.adaId,
                                                      QStringLiteral("b"));
        },
        5s))
        << "deleted, not refused";
}

TEST(NotesListRowsWindowTest, ASidewaysSwipePinsTheNote)
{
    ReorderedNotesList window;
    ASSERT_TRUE(window.open());
    QQuickWindow *shown = window.context->window();
    QQuickItem *row = window.row("b");
    const QPoint from = row->mapToScene(QPointF(row->width() / 2, row->height() / 2)).toPoint();
    QTest::mousePress(shown, Qt::LeftButton, {}, from);
    for (int step = 1; step <= 12; ++step) {
        QTest::mouseMove(shown, from + QPoint(step * 12, 0));
        QTest::qWait(15);
    }
    QTest::qWait(100);
    saveThemeShots(window, QStringLiteral("notes-list-swipe"), 1280);
    QTest::mouseRelease(shown, Qt::LeftButton, {}, from + QPoint(144, 0));
    EXPECT_TRUE(waitUntil([&] {
        const auto note =
            window.service.entities().current(QStringLiteral("notes"), window.adaId, QStringLiteral("b"));
        return note && note->value("is_pinned", false);
    }));
    EXPECT_TRUE(waitUntil([&] {
        const QStringList pinnedFirst = window.rowsInOrder(window.all).mid(0, 2);
        return pinnedFirst.contains(u"top") && pinnedFirst.contains(u"b");
    })) << window.rowsInOrder(window.all).join(u' ').toStdString();
    EXPECT_NE(window.location(), QStringLiteral("/notes/b")) << "a swipe is not a click";
}

TEST(NotesListRowsWindowTest, TodaysNoteOpensInTheDockedPanelInPlaceOfTheNoteShownThere)
{
    NotesListWindow window;
    window.addNote({{"id", "n1"}, {"title", "Groceries"}});
    ASSERT_TRUE(window.openFromSidebar());
    // The sidebar folded, the list has the room to dock the side panel beside it.
    PanelLayoutState &panels = *window.context->shell()->panels();
    panels.toggleSidebarCollapsed();
    ASSERT_TRUE(waitUntil([&] { return panels.canDockDetail(); }));
    const auto button = [&]() -> QQuickItem * {
        QQuickItem *entry = window.shownItem(QStringLiteral("notesTodayNote"));
        return entry ? StandInWindow::shownItem(entry, QStringLiteral("todayNoteCardButton")) : nullptr;
    };
    ASSERT_TRUE(waitUntil([&] { return button() && button()->isEnabled(); }));
    EXPECT_EQ(button()->property("label").toString(), QStringLiteral("Today's note"));
    // The list may build its rows anew as the first sync lands: the row is clicked once it stands still.
    ASSERT_TRUE(window.clickAtRest(QStringLiteral("noteRow_n1")));
    ASSERT_TRUE(waitUntil([&] { return window.textOf("detailPanelTitle") != u"Daily note"; }))
        << window.textOf("detailPanelTitle").toStdString();
    window.click(button());
    EXPECT_TRUE(waitUntil([&] { return window.textOf("detailPanelTitle") == u"Daily note"; }))
        << window.textOf("detailPanelTitle").toStdString();
    EXPECT_EQ(window.location(), QStringLiteral("/notes"));
}

TEST(NotesListRowsWindowTest, EveryRowControlIsNamedAndTabStillWalksTheList)
{
    ReorderedNotesList window;
    ASSERT_TRUE(window.open());
    window.hover(window.row("a"));
    QTest::qWait(250);
    const QStringList visited = window.tabWalkFromSearch();
    const QStringList rows{"noteRow_top", "noteRow_a", "noteRow_b", "noteRow_c"};
    for (qsizetype n = 0; n + 1 < rows.size(); ++n)
        EXPECT_LT(visited.indexOf(rows[n]), visited.indexOf(rows[n + 1])) << visited.join(u' ').toStdString();
    EXPECT_GE(visited.indexOf(rows.front()), 0) << visited.join(u' ').toStdString();
    // A row's "More options" shows only under the pointer or with the row's focus: no stop of its own,
    // the row's Menu key opens the same menu.
    EXPECT_FALSE(visited.contains(QStringLiteral("noteRowMenu"))) << visited.join(u' ').toStdString();
}

// Tab stops only at what is drawn: a row's "More options" shows while its row has the keys and is
// no stop while hidden; a screen reader finds no button a pixel wide standing for the swipes (the
// row's menu has Pin and Archive).
TEST(NotesListRowsWindowTest, TabAndTheScreenReaderMeetOnlyTheRowControlsThatShow)
{
    QAccessible::setActive(true);
    const auto quiet = qScopeGuard([] { QAccessible::setActive(false); });
    ReorderedNotesList window;
    ASSERT_TRUE(window.open());
    QTest::qWait(250);
    const auto drawn = [](QQuickItem *item) {
        qreal opacity = 1;
        for (QQuickItem *at = item; at; at = at->parentItem())
            opacity *= at->isVisible() ? at->opacity() : 0;
        return opacity > 0;
    };
    QStringList hiddenStops;
    QStringList visited;
    window.row("top")->forceActiveFocus(Qt::TabFocusReason);
    for (int step = 0; step < 12; ++step) {
        QQuickItem *focus = window.context->window()->activeFocusItem();
        if (!focus)
            break;
        visited << focus->objectName();
        if (!drawn(focus))
            hiddenStops << focus->objectName();
        window.press(Qt::Key_Tab);
        QTest::qWait(200); // the button's fade
    }
    EXPECT_TRUE(hiddenStops.isEmpty()) << hiddenStops.join(u' ').toStdString() << " in " << visited.join(u' ').toStdString();
    EXPECT_LT(visited.indexOf(u"noteRow_top"), visited.indexOf(u"noteRow_a")) << visited.join(u' ').toStdString();

    QStringList dots;
    for (const char *name : {"swipeActionLeading", "swipeActionTrailing"})
        for (QQuickItem *item : shownItemsTopDown(window, QString::fromLatin1(name)))
            if (QAccessibleInterface *face = QAccessible::queryAccessibleInterface(item); face && !face->state().invisible)
                dots << QString::fromLatin1(name);
    EXPECT_TRUE(dots.isEmpty()) << dots.join(u' ').toStdString();
}

} // namespace
} // namespace quellory::testing
