// The scratch pad of a real main window over the stand-in service: the sidebar opens it floating in
// a wide window, typing is saved to the user's pad, a tap outside closes it and it opens where it
// was dragged to; a narrow window shows it as its own page.
#include "tests/app/wiring/pad_windows.h"
#include "tests/app/wiring/stand_in_window.h"
#include "tools/stand-in-service/fault_injection.h"

#include "app/desktop/hotkeys/quick_add_trigger.h"
#include "app/scratch_pad_window.h"
#include "app/shell/panel_layout_state.h"
#include "app/shell/qml/sidebar_model.h"
#include "app/shell/shell_frame_model.h"
#include "core/session/auth/auth_state_notifier.h"
#include "core/session/teardown/private_image_caches.h"
#include "core/store/collections/collection_providers.h"
#include "core/store/entity_cache.h"
#include "core/sync/outbox/offline_queue_service.h"
#include "core/sync/service/sync_service.h"
#include "core/sync/service/sync_service_providers.h"
#include "core/sync/wiring/sync_overrides.h"
#include "features/notes/scratch_pad/scratch_pad_model.h"
#include "features/notes/scratch_pad/scratch_pad_notifier.h"
#include "tests/support/qml_items.h"
#include "ui/toast/toast_controller.h"

#include <QDir>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QClipboard>
#include <QTest>

#include <algorithm>
#include <set>

#include <gtest/gtest.h>

namespace quellory {
namespace {

using namespace testing;

// What the pad's save-status line reads.
QString padSaveStatus(StandInWindow &window)
{
    QQuickItem *line = window.shownItem(QStringLiteral("scratchPadSaveStatus"));
    const QObject *status = line ? line->property("status").value<QObject *>() : nullptr;
    return status ? status->property("text").toString() : QString();
}

SidebarModel &sidebarOf(StandInWindow &window)
{
    return *qobject_cast<SidebarModel *>(window.context->shell()->sidebar());
}

// The plain text of Ada's pad as the service keeps it; empty before the pad exists.
QString storedPadText(StandInWindow &window)
{
    for (const auto &row : window.service.entities().all(QStringLiteral("notes"), window.adaId)) {
        if (!row.value("is_scratch_pad", false))
            continue;
        Note pad;
        if (row.contains("content_delta") && row["content_delta"].is_string())
            pad.contentDelta = QString::fromStdString(row["content_delta"].get<std::string>());
        return scratchPadPlainText(pad);
    }
    return {};
}

// The pad's first block, where a click puts the caret.
QQuickItem *firstRow(QQuickItem *body)
{
    return findItem(body, QStringLiteral("blockText"));
}

// Whether the keyboard is in the pad's editor.
bool focusedIn(QQuickItem *body)
{
    QQuickItem *focused = body->window() ? body->window()->activeFocusItem() : nullptr;
    return focused && (focused == body || body->isAncestorOf(focused));
}

// The plain text the pad's editor shows, without the empty paragraph a focus request adds after it.
QString shownText(QQuickItem *body)
{
    for (QQuickItem *item = body; item; item = item->parentItem())
        if (auto *pad = qobject_cast<ScratchPadModel *>(item->property("pad").value<QObject *>()))
            return pad->text().trimmed();
    return {};
}

void typeInto(StandInWindow &window, QQuickItem *body, const QString &text)
{
    ASSERT_TRUE(waitUntil([&] { return firstRow(body) != nullptr; }));
    window.click(firstRow(body));
    EXPECT_TRUE(waitUntil([&] { return focusedIn(body); }));
    window.press(Qt::Key_End);
    window.type(text);
}

// Ada signed in on a window 1280 wide.
bool signInWide(StandInWindow &window)
{
    if (!window.boot() || !window.signIn())
        return false;
    window.context->window()->resize(1280, 800);
    return true;
}

// Ada signed in on a wide window with the pad floating over it, loaded: `body` is its text field.
void openFloatingPad(StandInWindow &window, QQuickItem *&body)
{
    ASSERT_TRUE(signInWide(window));
    sidebarOf(window).openDestination(QStringLiteral("scratchPad"));
    ASSERT_TRUE(waitUntil([&] {
        body = window.shownItem(QStringLiteral("scratchPadBody"));
        return body && body->isVisible();
    }));
}

// Opens the pad from the sidebar and presses its pop-out button; false when the button never shows.
bool popOutPad(StandInWindow &window)
{
    sidebarOf(window).openDestination(QStringLiteral("scratchPad"));
    if (!waitUntil([&] { return window.shownItem(QStringLiteral("scratchPadPopOut")) != nullptr; }))
        return false;
    window.click(window.shownItem(QStringLiteral("scratchPadPopOut")));
    return true;
}

TEST(ScratchPadWindowTest, TheFloatingPadSavesWhatIsTypedAndKeepsItsPlace)
{
    StandInWindow window;
    ASSERT_TRUE(signInWide(window));

    sidebarOf(window).openDestination(QStringLiteral("scratchPad"));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("scratchPadPanel")) != nullptr; }));
    QQuickItem *panel = window.shownItem(QStringLiteral("scratchPadPanel"));
    // It opens at its size: only later changes of size grow or shrink it.
    EXPECT_DOUBLE_EQ(panel->width(), std::min(0.85 * panel->parentItem()->width(), 900.0));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("scratchPadBody")) != nullptr; }));
    QQuickItem *body = window.shownItem(QStringLiteral("scratchPadBody"));
    EXPECT_TRUE(waitUntil([&] { return body->isVisible(); })) << "the pad loaded";
    EXPECT_LE(panel->width(), 900);

    typeInto(window, body, QStringLiteral("milk and eggs"));
    ASSERT_TRUE(waitUntil([&] { return storedPadText(window) == QStringLiteral("milk and eggs"); }))
        << storedPadText(window).toStdString();
    // A focus request (the hotkey, the tray) gives the pad the keyboard again.
    window.shownItem(QStringLiteral("scratchPadHeader"))->forceActiveFocus();
    ASSERT_FALSE(focusedIn(body));
    bumpTrigger(window.context->providers().notifier(scratchPadFocusRequestProvider));
    EXPECT_TRUE(waitUntil([&] { return focusedIn(body); }));
    EXPECT_TRUE(waitUntil([&] { return padSaveStatus(window) == QStringLiteral("Saved · just now"); }))
        << padSaveStatus(window).toStdString();

#ifdef QUELLORY_BINARY_DIR
    const QString dir = QStringLiteral(QUELLORY_BINARY_DIR "/test-output/screenshots");
    QDir().mkpath(dir);
    window.photograph(dir, QStringLiteral("scratch_pad_docked"));
    // The photographs' narrow widths turned the request into the scratch page, which gave way to the
    // panel again once the window was wide.
    ASSERT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/tasks/today"); }));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("scratchPadPanel")) != nullptr; }));
    panel = window.shownItem(QStringLiteral("scratchPadPanel"));
#endif

    // Dragging the header moves the panel; a tap on the scrim closes it; it opens where it was left.
    QQuickItem *header = window.shownItem(QStringLiteral("scratchPadHeader"));
    ASSERT_TRUE(header);
    const QPointF before = panel->position();
    const QPoint grab = header->mapToScene(QPointF(60, 20)).toPoint();
    QTest::mousePress(window.context->window(), Qt::LeftButton, {}, grab);
    for (int step = 1; step <= 4; ++step)
        QTest::mouseMove(window.context->window(), grab + QPoint(-10 * step, 5 * step));
    QTest::mouseRelease(window.context->window(), Qt::LeftButton, {}, grab + QPoint(-40, 20));
    EXPECT_TRUE(waitUntil([&] { return panel->position() == before + QPointF(-40, 20); }))
        << panel->x() << "," << panel->y();
    const QPointF dropped = panel->position();
    QTest::mouseClick(window.context->window(), Qt::LeftButton, {}, QPoint(5, 790));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("scratchPadPanel")) == nullptr; }));
    QTest::qWait(400); // past the position's write
    sidebarOf(window).openDestination(QStringLiteral("scratchPad"));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("scratchPadPanel")) != nullptr; }));
    EXPECT_EQ(window.shownItem(QStringLiteral("scratchPadPanel"))->position(), dropped);
    // The pad shows what was saved; its close button closes it.
    EXPECT_TRUE(waitUntil([&] {
        QQuickItem *shown = window.shownItem(QStringLiteral("scratchPadBody"));
        return shown && shownText(shown) == QStringLiteral("milk and eggs");
    }));
    window.click(window.shownItem(QStringLiteral("scratchPadClose")));
    EXPECT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("scratchPadPanel")) == nullptr; }));
}

// The stored body of Ada's pad; empty before the pad exists.
std::string storedPadBody(StandInWindow &window)
{
    for (const auto &row : window.service.entities().all(QStringLiteral("notes"), window.adaId))
        if (row.value("is_scratch_pad", false))
            return row.value("content_delta", std::string());
    return {};
}

// Ctrl+B over selected text in the pad makes it bold and saves it; the sidebar, whose key Ctrl+B is
// elsewhere, stays as it is.
TEST(ScratchPadWindowTest, CtrlBMakesTheSelectedTextBold)
{
    StandInWindow window;
    QQuickItem *body = nullptr;
    ASSERT_NO_FATAL_FAILURE(openFloatingPad(window, body));
    typeInto(window, body, QStringLiteral("call the vet"));
    ASSERT_TRUE(waitUntil([&] { return storedPadText(window) == QStringLiteral("call the vet"); }));
    const bool sidebarCollapsed =
        qobject_cast<PanelLayoutState *>(window.context->shell()->panels())->sidebarCollapsed();
    window.press(Qt::Key_Home, Qt::ShiftModifier);
    window.press(Qt::Key_B, Qt::ControlModifier);
    EXPECT_TRUE(
        waitUntil([&] { return storedPadBody(window).find(R"("bold":true)") != std::string::npos; }, 6s))
        << storedPadBody(window);
    EXPECT_EQ(qobject_cast<PanelLayoutState *>(window.context->shell()->panels())->sidebarCollapsed(),
              sidebarCollapsed);
    EXPECT_EQ(storedPadText(window), QStringLiteral("call the vet"));
}

// The pad's text has the right-click menu too: over selected text it copies it; with a bare caret it
// offers Paste alone.
TEST(ScratchPadWindowTest, ThePadsRightClickMenuCopiesSelectedText)
{
    StandInWindow window;
    QQuickItem *body = nullptr;
    ASSERT_NO_FATAL_FAILURE(openFloatingPad(window, body));
    typeInto(window, body, QStringLiteral("call the vet"));
    ASSERT_TRUE(waitUntil([&] { return storedPadText(window) == QStringLiteral("call the vet"); }));
    QQuickItem *row = firstRow(body);
    ASSERT_TRUE(row);
    window.click(row, Qt::RightButton);
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("choiceMenuRow_paste")) != nullptr; }));
    EXPECT_FALSE(window.shownItem(QStringLiteral("choiceMenuRow_copy")));
    window.press(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("choiceMenuRow_paste")) == nullptr; }));

    row->forceActiveFocus();
    row->setProperty("cursorPosition", row->property("length"));
    window.press(Qt::Key_Home, Qt::ShiftModifier);
    window.click(row, Qt::RightButton);
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("choiceMenuRow_copy")) != nullptr; }));
    window.click(window.shownItem(QStringLiteral("choiceMenuRow_copy")));
    EXPECT_TRUE(waitUntil([] { return QGuiApplication::clipboard()->text() == u"call the vet"; }));
    EXPECT_EQ(storedPadText(window), QStringLiteral("call the vet"));
}

// The pad is the window's editor too: "@An" and Enter put Anna's chip in the pad, saved as her
// mention.
TEST(ScratchPadWindowTest, AtAnAndEnterMentionAPersonInThePad)
{
    StandInWindow window;
    window.service.entities().create(QStringLiteral("people"), window.adaId,
                                     {{"id", "p1"}, {"name", "Anna"}});
    QQuickItem *body = nullptr;
    ASSERT_NO_FATAL_FAILURE(openFloatingPad(window, body));
    typeInto(window, body, QStringLiteral("ask "));
    ASSERT_TRUE(waitUntil([&] { return storedPadText(window).startsWith(u"ask"); }))
        << storedPadText(window).toStdString();
    window.type(QStringLiteral("@An"));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("searchResult_0")) != nullptr; }, 4s));
    window.press(Qt::Key_Return);
    EXPECT_TRUE(waitUntil(
        [&] {
            return storedPadBody(window).find(R"("mention":{"type":"person","id":"p1","name":"Anna")") !=
                   std::string::npos;
        },
        6s))
        << storedPadBody(window);
    EXPECT_EQ(shownText(body), QStringLiteral("ask @Anna")) << "one chip, read as its label";
}

QQuickItem *itemIn(QQuickWindow *window, const QString &name)
{
    return StandInWindow::shownItem(window->contentItem(), name);
}

QCoro::Task<> signOutOf(ProviderContainer *providers)
{
    co_await providers->notifier(authStateProvider).signOut();
}

void clickIn(QQuickWindow *window, QQuickItem *item)
{
    QTest::mouseClick(window, Qt::LeftButton, {}, StandInWindow::centreOf(item));
}

TEST(ScratchPadWindowTest, ThePadPopsOutIntoOneWindowOfItsOwnThatSavesAndHides)
{
    StandInWindow window;
    ASSERT_TRUE(signInWide(window));
    ASSERT_TRUE(popOutPad(window));

    ASSERT_TRUE(waitUntil([&] { return padWindows().size() == 1 && padWindows().front()->isVisible(); }));
    QQuickWindow *popped = padWindows().front();
    EXPECT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("scratchPadPanel")) == nullptr; }))
        << "the panel gives way to the window";
    EXPECT_EQ(popped->size(), QSize(560, 720));
    EXPECT_TRUE(popped->flags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(itemIn(popped, QStringLiteral("scratchPadAlwaysOnTop")));
    EXPECT_FALSE(itemIn(popped, QStringLiteral("scratchPadPopOut")));

    // The window takes its session from the main window: its pad loads and what is typed is saved.
    QQuickItem *body = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        body = itemIn(popped, QStringLiteral("scratchPadBody"));
        return body && body->isVisible();
    }));
    clickIn(popped, firstRow(body));
    ASSERT_TRUE(waitUntil([&] { return focusedIn(body); }));
    for (QChar c : QStringLiteral("from the window"))
        QTest::keyClick(popped, c.toLatin1());
    ASSERT_TRUE(waitUntil([&] { return storedPadText(window) == QStringLiteral("from the window"); }))
        << storedPadText(window).toStdString();

#ifdef QUELLORY_BINARY_DIR
    const QString dir = QStringLiteral(QUELLORY_BINARY_DIR "/test-output/screenshots");
    QDir().mkpath(dir);
    for (const auto &[name, mode] :
         {std::pair{"light", ThemeMode::light}, std::pair{"dark", ThemeMode::dark}}) {
        window.context->themeMode().set(mode);
        // The window picks up the main window's theme when it is focused again.
        ASSERT_TRUE(popOutPad(window));
        QTest::qWait(300);
        popped->grabWindow().save(
            dir + QStringLiteral("/scratch_pad_popped_out_560_%1.png").arg(QLatin1String(name)));
    }
    window.context->themeMode().set(ThemeMode::light);
#endif

    // Its close button only hides it; popping out again shows the same window.
    clickIn(popped, itemIn(popped, QStringLiteral("scratchPadClose")));
    ASSERT_TRUE(waitUntil([&] { return !popped->isVisible(); }));
    ASSERT_TRUE(popOutPad(window));
    ASSERT_TRUE(waitUntil([&] { return popped->isVisible(); }));
    EXPECT_EQ(padWindows().size(), 1u) << "opening twice makes one window";

    // The main window's pad shows what was typed in the window when it opens again.
    clickIn(popped, itemIn(popped, QStringLiteral("scratchPadClose")));
    ASSERT_TRUE(waitUntil([&] { return !popped->isVisible(); }));
    sidebarOf(window).openDestination(QStringLiteral("scratchPad"));
    ASSERT_TRUE(waitUntil([&] {
        QQuickItem *mainBody = window.shownItem(QStringLiteral("scratchPadBody"));
        return mainBody && shownText(mainBody) == QStringLiteral("from the window");
    }));
    window.click(window.shownItem(QStringLiteral("scratchPadPopOut")));
    ASSERT_TRUE(waitUntil([&] { return popped->isVisible(); }));

    // Signing out closes it for good: it took its session from this window.
    QCoro::waitFor(signOutOf(&window.context->providers()));
    EXPECT_TRUE(waitUntil([&] { return !popped->isVisible(); }));
    QTest::qWait(200);
    EXPECT_FALSE(popped->isVisible()) << "its close button no longer only hides it";
}

// The stored note of Ada's with that title; none when there is no such note.
std::optional<nlohmann::ordered_json> storedNoteTitled(StandInWindow &window, const std::string &title)
{
    for (const auto &row : window.service.entities().all(QStringLiteral("notes"), window.adaId))
        if (row.value("title", std::string()) == title)
            return row;
    return std::nullopt;
}

// Pops the pad out and waits for its window to show the pad's body; false when it never does.
bool popOutToBody(StandInWindow &window, QQuickWindow *&popped, QQuickItem *&body)
{
    if (!popOutPad(window) ||
        !waitUntil([&] { return !padWindows().empty() && padWindows().front()->isVisible(); }))
        return false;
    popped = padWindows().front();
    return waitUntil([&] {
        body = itemIn(popped, QStringLiteral("scratchPadBody"));
        return body && body->isVisible();
    });
}

// The popped-out pad's text has the pad's right-click menu, drawn over its own window: Paste alone
// at a bare caret, Cut and Copy over selected text. Shift+F10 and the Menu key open it from the
// keys; Escape closes it and the text has the keys again; Copy copies the selection.
TEST(ScratchPadWindowTest, ThePoppedOutPadsTextHasTheRightClickMenuFromThePointerAndTheKeys)
{
    StandInWindow window;
    QQuickWindow *popped = nullptr;
    QQuickItem *body = nullptr;
    ASSERT_TRUE(signInWide(window) && popOutToBody(window, popped, body));
    QQuickItem *row = firstRow(body);
    ASSERT_TRUE(row);
    clickIn(popped, row);
    ASSERT_TRUE(waitUntil([&] { return focusedIn(body); }));
    for (QChar c : QStringLiteral("call the vet"))
        QTest::keyClick(popped, c.toLatin1());
    ASSERT_TRUE(waitUntil([&] { return storedPadText(window) == QStringLiteral("call the vet"); }))
        << storedPadText(window).toStdString();
    const auto menuRow = [&](const char *name) { return itemIn(popped, QString::fromLatin1(name)); };
    const auto closeMenu = [&] {
        QTest::keyClick(popped, Qt::Key_Escape);
        EXPECT_TRUE(waitUntil([&] { return menuRow("choiceMenuRow_paste") == nullptr; }));
        EXPECT_TRUE(waitUntil([&] { return focusedIn(body); })) << "the keys go back to the text";
    };

    QTest::mouseClick(popped, Qt::RightButton, {}, StandInWindow::centreOf(row));
    ASSERT_TRUE(waitUntil([&] { return menuRow("choiceMenuRow_paste") != nullptr; }));
    EXPECT_FALSE(menuRow("choiceMenuRow_copy")) << "nothing selected";
    EXPECT_FALSE(menuRow("choiceMenuRow_cut"));
    EXPECT_FALSE(window.shownItem(QStringLiteral("choiceMenuRow_paste"))) << "not over the main window";
    closeMenu();

    QTest::keyClick(popped, Qt::Key_End);
    QTest::keyClick(popped, Qt::Key_Home, Qt::ShiftModifier);
    for (const auto &[key, modifiers] :
         {std::pair{Qt::Key_F10, Qt::ShiftModifier}, std::pair{Qt::Key_Menu, Qt::NoModifier}}) {
        QTest::keyClick(popped, key, modifiers);
        ASSERT_TRUE(waitUntil([&] { return menuRow("choiceMenuRow_copy") != nullptr; })) << key;
        EXPECT_TRUE(menuRow("choiceMenuRow_cut"));
        EXPECT_TRUE(menuRow("choiceMenuRow_paste"));
        closeMenu();
    }

    QTest::mouseClick(popped, Qt::RightButton, {}, StandInWindow::centreOf(row));
    ASSERT_TRUE(waitUntil([&] { return menuRow("choiceMenuRow_copy") != nullptr; }));
    clickIn(popped, menuRow("choiceMenuRow_copy"));
    EXPECT_TRUE(waitUntil([] { return QGuiApplication::clipboard()->text() == u"call the vet"; }));
    EXPECT_EQ(storedPadText(window), QStringLiteral("call the vet"));
}

// Typed in the popped-out window while the service refuses it: the text is kept as the pad's draft
// in the user's store, where a later opening of the pad finds it.
TEST(ScratchPadWindowTest, WhatThePoppedOutWindowCouldNotSaveIsKeptAsTheUsersDraft)
{
    StandInWindow window;
    QQuickWindow *popped = nullptr;
    QQuickItem *body = nullptr;
    ASSERT_TRUE(signInWide(window) && popOutToBody(window, popped, body));
    window.service.faults().arm({.kind = FaultKind::BadRequest, .count = 0, .method = QStringLiteral("PUT")});
    clickIn(popped, firstRow(body));
    ASSERT_TRUE(waitUntil([&] { return focusedIn(body); }));
    for (QChar c : QStringLiteral("kept here"))
        QTest::keyClick(popped, c.toLatin1());

    EntityCache *cache = window.context->providers().read(collectionReadContextProvider).cache;
    ASSERT_TRUE(cache);
    const auto draftText = [&]() -> QString {
        for (const auto &row : window.service.entities().all(QStringLiteral("notes"), window.adaId)) {
            if (!row.value("is_scratch_pad", false))
                continue;
            const QString id =
                QStringLiteral("note:") + QString::fromStdString(row.at("id").get<std::string>());
            const auto draft = QCoro::waitFor(cache->readOne(QStringLiteral("editor_draft"), id));
            if (!draft || !draft->contains("content_delta"))
                return {};
            Note pad;
            pad.contentDelta = QString::fromStdString((*draft)["content_delta"].get<std::string>());
            return scratchPadPlainText(pad);
        }
        return {};
    };
    EXPECT_TRUE(waitUntil([&] { return draftText() == QStringLiteral("kept here"); }))
        << draftText().toStdString();
    EXPECT_TRUE(storedPadText(window).isEmpty()) << "the service took none of it";
    window.service.faults().clear();
}

// Typed in the popped-out window while the device is offline: the write waits in the window's own
// outbox, in the user's store, the main window hears of it over the sync bridge, and once online
// the main window sends it.
TEST(ScratchPadWindowTest, WhatThePoppedOutWindowWritesOfflineWaitsInItsOutboxForTheMainWindowToSend)
{
    StandInWindow window;
    QQuickWindow *popped = nullptr;
    QQuickItem *body = nullptr;
    ASSERT_TRUE(signInWide(window) && popOutToBody(window, popped, body));
    window.settleRequests();
    window.network->setOnline(false);
    const auto mainQueue = window.context->providers().read(offlineQueueServiceProvider);
    ASSERT_TRUE(mainQueue);
    ASSERT_TRUE(mainQueue->queue().empty());

    clickIn(popped, firstRow(body));
    ASSERT_TRUE(waitUntil([&] { return focusedIn(body); }));
    for (QChar c : QStringLiteral("while offline"))
        QTest::keyClick(popped, c.toLatin1());
    EXPECT_TRUE(waitUntil([&] { return !mainQueue->queue().empty(); }, 10s))
        << "the main window reloads its queue when the window's outbox changes";
    EXPECT_TRUE(storedPadText(window).isEmpty());

    window.network->setOnline(true);
    EXPECT_TRUE(waitUntil([&] { return storedPadText(window) == QStringLiteral("while offline"); }, 10s))
        << storedPadText(window).toStdString();
    EXPECT_TRUE(waitUntil([&] { return mainQueue->queue().empty(); }));
}

// Ada's floating pad reads "Shopping" and, on the next line, "milk".
void jotShoppingList(StandInWindow &window)
{
    QQuickItem *body = nullptr;
    ASSERT_NO_FATAL_FAILURE(openFloatingPad(window, body));
    typeInto(window, body, QStringLiteral("Shopping"));
    window.press(Qt::Key_Return);
    window.type(QStringLiteral("milk"));
}

TEST(ScratchPadWindowTest, WhatIsJottedBecomesANoteInThePlaceChosenAndThePadEmpties)
{
    StandInWindow window;
    ASSERT_NO_FATAL_FAILURE(jotShoppingList(window));
    // The floating pad's header names the action beside its icon.
    QQuickItem *label = window.shownItem(QStringLiteral("saveAsNoteLabel"));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->property("text").toString(), QStringLiteral("Save as note"));
    window.click(window.shownItem(QStringLiteral("scratchPadSaveAsNote")));
    // The dialog proposes the first line as the title; Save needs one.
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("saveNoteTitle")) != nullptr; }));
    QQuickItem *title = window.shownItem(QStringLiteral("saveNoteTitle"));
    QQuickItem *save = window.shownItem(QStringLiteral("saveNoteSave"));
    EXPECT_EQ(title->property("text").toString(), QStringLiteral("Shopping"));
    EXPECT_TRUE(waitUntil([&] { return title->hasActiveFocus(); }));
    EXPECT_TRUE(save->isEnabled());
    window.press(Qt::Key_A, Qt::ControlModifier);
    window.press(Qt::Key_Backspace);
    EXPECT_TRUE(waitUntil([&] { return !save->isEnabled(); })) << "no title, no Save";
    window.press(Qt::Key_Return);
    EXPECT_TRUE(window.shownItem(QStringLiteral("saveNoteTitle"))) << "Enter without a title saves nothing";
    window.type(QStringLiteral("Shopping"));
    EXPECT_TRUE(waitUntil([&] { return save->isEnabled(); }));
    QQuickItem *place = window.shownItem(QStringLiteral("saveNotePlace"));
    ASSERT_TRUE(waitUntil([&] { return place->isVisible(); })) << "the places are read";
    EXPECT_EQ(place->property("displayText").toString(), QStringLiteral("Inbox"));
#ifdef QUELLORY_BINARY_DIR
    const QString dir = QStringLiteral(QUELLORY_BINARY_DIR "/test-output/screenshots");
    QDir().mkpath(dir);
    for (const auto &[name, mode] :
         {std::pair{"light", ThemeMode::light}, std::pair{"dark", ThemeMode::dark}}) {
        window.context->themeMode().set(mode);
        QTest::qWait(300);
        window.context->window()->grabWindow().save(
            dir + QStringLiteral("/scratch_pad_save_as_note_1280_%1.png").arg(QLatin1String(name)));
    }
    window.context->themeMode().set(ThemeMode::light);
#endif
    // While the note is being made the button waits with its spinner.
    window.service.faults().arm({.kind = FaultKind::Delay,
                                 .method = QStringLiteral("POST"),
                                 .path = QStringLiteral("/notes"),
                                 .delay = std::chrono::milliseconds(1500)});
    window.click(save);
    QQuickItem *saveAsNote = window.shownItem(QStringLiteral("scratchPadSaveAsNote"));
    ASSERT_TRUE(waitUntil(
        [&] { return window.shownItem(QStringLiteral("scratchPadSaveAsNoteSpinner")) != nullptr; }));
    EXPECT_TRUE(saveAsNote->isVisible());
    EXPECT_FALSE(saveAsNote->isEnabled());
    window.click(saveAsNote);
    QTest::qWait(100);
    EXPECT_FALSE(window.shownItem(QStringLiteral("saveNoteTitle"))) << "a press while saving opens nothing";

    ASSERT_TRUE(waitUntil([&] { return storedNoteTitled(window, "Shopping").has_value(); }));
    EXPECT_TRUE(waitUntil([&] { return !window.shownItem(QStringLiteral("scratchPadSaveAsNoteSpinner")); }));
    const auto note = *storedNoteTitled(window, "Shopping");
    EXPECT_EQ(note.value("content", std::string()), "milk");
    EXPECT_TRUE(note["area_id"].is_null());
    QQuickItem *status = window.shownItem(QStringLiteral("scratchPadStatus"));
    EXPECT_TRUE(waitUntil([&] {
        return status->property("text").toString() == QStringLiteral("Saved to Inbox: \"Shopping\"");
    })) << status->property("text").toString().toStdString();
    // The emptied pad is a new editor.
    EXPECT_TRUE(waitUntil([&] {
        QQuickItem *shown = window.shownItem(QStringLiteral("scratchPadBody"));
        return shown && shownText(shown).isEmpty();
    })) << "the pad empties";
    EXPECT_TRUE(waitUntil([&] { return storedPadText(window).isEmpty(); }));
}

// Making the note fails with a server error: the pad keeps its text and offers Retry, which makes
// the note under the identifier of the failed attempt, so the service ends with one note.
TEST(ScratchPadWindowTest, RetryAfterAFailedSaveAsNoteMakesOneNoteUnderTheFirstAttemptsId)
{
    StandInWindow window;
    ASSERT_NO_FATAL_FAILURE(jotShoppingList(window));
    window.service.faults().arm({.kind = FaultKind::Unavailable,
                                 .count = 0,
                                 .method = QStringLiteral("POST"),
                                 .path = QStringLiteral("/notes")});
    window.click(window.shownItem(QStringLiteral("scratchPadSaveAsNote")));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("saveNoteSave")) != nullptr; }));
    QQuickItem *save = window.shownItem(QStringLiteral("saveNoteSave"));
    ASSERT_TRUE(
        waitUntil([&] { return save->isEnabled() && window.shownItem(QStringLiteral("saveNotePlace")); }));
    window.click(save);

    QQuickItem *status = window.shownItem(QStringLiteral("scratchPadStatus"));
    ASSERT_TRUE(status);
    ASSERT_TRUE(waitUntil(
        [&] {
            return status->property("text").toString() ==
                   QStringLiteral("Couldn't save the note. Your text is still here.");
        },
        10s))
        << status->property("text").toString().toStdString();
    QQuickItem *retry = window.shownItem(QStringLiteral("scratchPadRetrySaveAsNote"));
    ASSERT_TRUE(retry) << "Retry is offered";
    EXPECT_EQ(shownText(window.shownItem(QStringLiteral("scratchPadBody"))),
              QStringLiteral("Shopping\nmilk"));
    EXPECT_FALSE(storedNoteTitled(window, "Shopping")) << "nothing was made";

    window.service.faults().clear();
    window.click(retry);
    ASSERT_TRUE(waitUntil([&] { return storedNoteTitled(window, "Shopping").has_value(); }, 10s));
    EXPECT_TRUE(waitUntil([&] {
        return status->property("text").toString() == QStringLiteral("Saved to Inbox: \"Shopping\"");
    })) << status->property("text").toString().toStdString();
    std::set<std::string> ids;
    for (const LoggedRequest &request : window.service.requestLog())
        if (request.method == u"POST" && request.path == u"/notes")
            ids.insert(
                nlohmann::json::parse(request.body.toStdString(), nullptr, false).value("id", std::string()));
    ASSERT_EQ(ids.size(), 1u) << "every attempt carries one identifier";
    EXPECT_EQ(storedNoteTitled(window, "Shopping")->value("id", std::string()), *ids.begin());
    int shopping = 0;
    for (const auto &row : window.service.entities().all(QStringLiteral("notes"), window.adaId))
        shopping += row.value("title", std::string()) == "Shopping";
    EXPECT_EQ(shopping, 1);
    EXPECT_TRUE(waitUntil([&] { return storedPadText(window).isEmpty(); })) << "the pad empties";
}

// In `shown` (the main window with the pad's page, or the pad's own window) two lines jotted into
// `body`, "Errands" and "bank", then Space on "Save as note": the dialog's title field takes the
// keys with the first line.
void openSaveDialogByKeys(QQuickWindow *shown, QQuickItem *body)
{
    ASSERT_TRUE(waitUntil([&] { return firstRow(body) != nullptr; }));
    clickIn(shown, firstRow(body));
    ASSERT_TRUE(waitUntil([&] { return focusedIn(body); }));
    for (QChar c : QStringLiteral("Errands"))
        QTest::keyClick(shown, c.toLatin1());
    QTest::keyClick(shown, Qt::Key_Return);
    for (QChar c : QStringLiteral("bank"))
        QTest::keyClick(shown, c.toLatin1());
    QQuickItem *button = itemIn(shown, QStringLiteral("scratchPadSaveAsNote"));
    ASSERT_TRUE(button) << "the pad offers Save as note";
    ASSERT_TRUE(waitUntil([&] { return button->isEnabled(); }));
    button->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(shown, Qt::Key_Space);
    QQuickItem *title = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        title = itemIn(shown, QStringLiteral("saveNoteTitle"));
        return title && title == shown->activeFocusItem();
    })) << "the dialog has the keys";
    EXPECT_EQ(title->property("text").toString(), QStringLiteral("Errands"));
}

// A save the service refuses leaves "Not saved" in the status line; a tap on it explains.
// The jot of openSaveDialogByKeys becomes a note by the keys alone: Enter in the dialog saves it
// to the Inbox, the pad empties.
void saveJotAsNoteByKeys(StandInWindow &window, QQuickWindow *shown, QQuickItem *body)
{
    ASSERT_NO_FATAL_FAILURE(openSaveDialogByKeys(shown, body));
    QTest::keyClick(shown, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return storedNoteTitled(window, "Errands").has_value(); }));
    EXPECT_EQ(storedNoteTitled(window, "Errands")->value("content", std::string()), "bank");
    EXPECT_TRUE(waitUntil([&] { return !itemIn(shown, QStringLiteral("saveNoteTitle")); })) << "the dialog closes";
    EXPECT_TRUE(waitUntil([&] { return storedPadText(window).isEmpty(); })) << "the pad empties";
}

TEST(ScratchPadWindowTest, TheNarrowWindowsPadPageSavesWhatIsJottedAsANote)
{
    StandInWindow window;
    ASSERT_TRUE(window.boot() && window.signIn());
    window.context->window()->resize(480, 800);
    ASSERT_TRUE(waitUntil(
        [&] { return !qobject_cast<ShellFrameModel *>(window.context->shell()->shellFrame())->wide(); }));
    sidebarOf(window).openDestination(QStringLiteral("scratchPad"));
    QQuickItem *body = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        body = window.shownItem(QStringLiteral("scratchPadBody"));
        return window.location() == QStringLiteral("/scratch") && body && body->isVisible();
    }));
    ASSERT_NO_FATAL_FAILURE(saveJotAsNoteByKeys(window, window.context->window(), body));
}

TEST(ScratchPadWindowTest, ThePoppedOutPadSavesWhatIsJottedAsANoteInADialogOfItsOwn)
{
    StandInWindow window;
    QQuickWindow *popped = nullptr;
    QQuickItem *body = nullptr;
    ASSERT_TRUE(signInWide(window) && popOutToBody(window, popped, body));
    ASSERT_NO_FATAL_FAILURE(saveJotAsNoteByKeys(window, popped, body));
    EXPECT_TRUE(waitUntil([&] { return focusedIn(itemIn(popped, QStringLiteral("scratchPadBody"))); }))
        << "the keys go back to the pad";
}

// Escape in the popped-out pad's own dialog closes it without a note, and the keys go back to the
// pad, which keeps what was jotted.
TEST(ScratchPadWindowTest, EscapeClosesThePoppedOutPadsSaveDialogAndTheKeysGoBack)
{
    StandInWindow window;
    QQuickWindow *popped = nullptr;
    QQuickItem *body = nullptr;
    ASSERT_TRUE(signInWide(window) && popOutToBody(window, popped, body));
    ASSERT_NO_FATAL_FAILURE(openSaveDialogByKeys(popped, body));
    QTest::keyClick(popped, Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return !itemIn(popped, QStringLiteral("saveNoteTitle")); })) << "the dialog closes";
    EXPECT_TRUE(waitUntil([&] { return focusedIn(itemIn(popped, QStringLiteral("scratchPadBody"))); }))
        << "the keys go back to the pad";
    EXPECT_FALSE(storedNoteTitled(window, "Errands").has_value());
    EXPECT_TRUE(waitUntil([&] { return storedPadText(window).startsWith(QStringLiteral("Errands")); }))
        << storedPadText(window).toStdString();
}

TEST(ScratchPadWindowTest, ARefusedSaveShowsNotSavedAndATapExplainsIt)
{
    StandInWindow window;
    QQuickItem *body = nullptr;
    ASSERT_NO_FATAL_FAILURE(openFloatingPad(window, body));
    window.service.faults().arm({.kind = FaultKind::BadRequest, .count = 0, .method = QStringLiteral("PUT")});
    typeInto(window, body, QStringLiteral("call the plumber"));
    ASSERT_TRUE(waitUntil([&] { return padSaveStatus(window) == QStringLiteral("Not saved"); }, 10s))
        << padSaveStatus(window).toStdString();
    auto &toasts = window.context->providers().notifier(toastControllerProvider);
    toasts.clear();
    window.click(window.shownItem(QStringLiteral("saveStatusFailure")));
    ASSERT_TRUE(waitUntil([&] { return toasts.current().has_value(); }, 2s)) << "Show why";
    EXPECT_EQ(toasts.current()->message,
              QStringLiteral("Couldn't save the scratch pad. Your text stays on this device, "
                             "and it tries again when you next edit."));
    EXPECT_EQ(toasts.current()->tone, ToastTone::error);
    window.service.faults().clear();
}

TEST(ScratchPadWindowTest, ANarrowWindowShowsThePadAsAPageThatClosesBack)
{
    StandInWindow window;
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    window.context->window()->resize(480, 800);
    ASSERT_TRUE(waitUntil(
        [&] { return !qobject_cast<ShellFrameModel *>(window.context->shell()->shellFrame())->wide(); }));

    sidebarOf(window).openDestination(QStringLiteral("scratchPad"));
    ASSERT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/scratch"); }));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("scratchPadPage")) != nullptr; }));
    EXPECT_FALSE(window.shownItem(QStringLiteral("scratchPadPanel")));
    QQuickItem *body = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        body = window.shownItem(QStringLiteral("scratchPadBody"));
        return body && body->isVisible();
    }));
    typeInto(window, body, QStringLiteral("call mum"));
    ASSERT_TRUE(waitUntil([&] { return storedPadText(window) == QStringLiteral("call mum"); }));
    // Escape closes the page and goes back to where the pad was opened from.
    window.press(Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/tasks/today"); }));
}

// Another device's edit of the pad reaches the pad shown here with the next sync cycle.
// "milk" typed into the floating pad and saved: `padId` is the id of Ada's pad on the service.
void jotMilk(StandInWindow &window, QQuickItem *&body, QString &padId)
{
    ASSERT_NO_FATAL_FAILURE(openFloatingPad(window, body));
    typeInto(window, body, QStringLiteral("milk"));
    ASSERT_TRUE(waitUntil([&] { return storedPadText(window) == QStringLiteral("milk"); }));
    ASSERT_TRUE(waitUntil([&] { return padSaveStatus(window).startsWith(QStringLiteral("Saved · ")); }));
    for (const auto &row : window.service.entities().all(QStringLiteral("notes"), window.adaId))
        if (row.value("is_scratch_pad", false))
            padId = QString::fromStdString(row.at("id").get<std::string>());
    ASSERT_FALSE(padId.isEmpty());
}

TEST(ScratchPadWindowTest, AnEditFromAnotherDeviceReachesTheShownPadWithTheNextSync)
{
    StandInWindow window;
    QQuickItem *body = nullptr;
    QString padId;
    ASSERT_NO_FATAL_FAILURE(jotMilk(window, body, padId));

    window.service.entities().update(
        QStringLiteral("notes"), window.adaId, padId,
        {{"content_delta", scratchPadStoredText(QStringLiteral("milk and bread")).toStdString()}});
    ASSERT_TRUE(focusedIn(body));
    QCoro::waitFor(window.context->providers().read(syncServiceProvider)->syncNowForced());
    QQuickItem *shown = nullptr;
    EXPECT_TRUE(waitUntil([&] {
        shown = window.shownItem(QStringLiteral("scratchPadBody"));
        return shown && shownText(shown) == QStringLiteral("milk and bread");
    }));
    ASSERT_TRUE(shown);
    EXPECT_TRUE(waitUntil([&] { return focusedIn(shown); })) << "the keys stay in the pad";
}

// The pad draws the editor's own blocks as a note does: a code block and a callout in their frames,
// an empty toggle list with its placeholder, body text at the full editor's size, and a click on a
// link shows its card.
TEST(ScratchPadWindowTest, ThePadDrawsBlocksAndLinksAsANoteDoes)
{
    StandInWindow window;
    QQuickItem *body = nullptr;
    QString padId;
    ASSERT_NO_FATAL_FAILURE(jotMilk(window, body, padId));

    const std::string blocks =
        R"({"document":{"type":"page","children":[)"
        R"({"type":"paragraph","data":{"delta":[{"insert":"site","attributes":{"href":"https://example.com"}}]}},)"
        R"({"type":"code","data":{"delta":[{"insert":"x = 1"}],"language":"python"}},)"
        R"({"type":"callout","data":{"delta":[{"insert":"Mind the gap"}],"icon":"💡"}},)"
        R"({"type":"toggle_list","data":{"delta":[]}}]}})";
    window.service.entities().update(QStringLiteral("notes"), window.adaId, padId, {{"content_delta", blocks}});
    QCoro::waitFor(window.context->providers().read(syncServiceProvider)->syncNowForced());
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("codeBlock")) != nullptr; }))
        << "the code block is drawn in its frame";
    EXPECT_TRUE(window.shownItem(QStringLiteral("calloutBox")));
    QQuickItem *placeholder = window.shownItem(QStringLiteral("blockPlaceholder"));
    ASSERT_TRUE(placeholder);
    EXPECT_EQ(placeholder->property("text").toString(), QStringLiteral("Toggle"));

    body = window.shownItem(QStringLiteral("scratchPadBody"));
    QQuickItem *link = firstRow(body);
    ASSERT_TRUE(link);
    EXPECT_EQ(link->property("font").value<QFont>().pixelSize(), 17);
    window.click(link);
    EXPECT_TRUE(waitUntil([&] {
        QQuickItem *card = window.shownItem(QStringLiteral("linkCard"));
        return card && window.shownItem(QStringLiteral("linkCardOpen"));
    })) << "a click on the link shows its card with Open link";
}

// The popped-out pad keeps its private images in a folder of that window's own (its session for
// Ada, as an image load there makes it). The main window's sign-out, set up before the pad was
// popped out, closes the pad's image session and deletes that folder with the user's others, and
// nothing writes it again.
TEST(ScratchPadWindowTest, ThePoppedOutPadsImageFolderGoesWithTheMainWindowsSignOut)
{
    StandInWindow window;
    ASSERT_TRUE(signInWide(window));
    ASSERT_TRUE(popOutPad(window));
    ASSERT_TRUE(waitUntil([&] { return !padWindows().empty() && padWindows().front()->isVisible(); }));
    QQuickWindow *popped = padWindows().front();
    auto *pad = popped->property("padWindow").value<ScratchPadWindow *>();
    ASSERT_TRUE(pad && pad->imageCaches()) << "the window keeps its pictures on disk";
    const std::shared_ptr<PrivateImageCaches> padImages = pad->imageCaches()->current();
    padImages->session(window.serviceUrl.toString(), window.adaId);
    const QString padFolder = PrivateImageCaches::defaultDirectory() + QLatin1Char('/') +
                              padImages->sessionKey(window.serviceUrl.toString(), window.adaId);
    ASSERT_TRUE(waitUntil([&] { return QDir(padFolder).exists(); })) << padFolder.toStdString();

    QCoro::waitFor(signOutOf(&window.context->providers()));
    EXPECT_TRUE(waitUntil([&] { return padImages->isClosed(); }, 6s)) << "the pad's image session is closed";
    EXPECT_TRUE(waitUntil([&] { return !QDir(padFolder).exists(); }, 6s));
    QTest::qWait(300);
    EXPECT_FALSE(QDir(padFolder).exists()) << "nothing wrote the folder again";
}

} // namespace
} // namespace quellory
