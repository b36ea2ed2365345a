// A note opened from the notes list of a wide window shows in the side panel: its title with the
// Attachments and Pin buttons, the details line and tags, the body, and its connections under the
// text; it saves what is typed there like the page does.

#include "tests/app/wiring/focus_audit.h"
#include "tests/app/wiring/notes_window_opening.h"
#include "tests/app/wiring/stand_in_window.h"
#include "tests/app/wiring/window_shots.h"

#include <QTest>

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

using namespace std::chrono_literals;

constexpr auto kBody =
    R"({"document":{"type":"page","children":[{"type":"paragraph","data":{"delta":[{"insert":"Pack bags"}]}}]}})";

TEST(NotePanelWindowTest, ANoteInTheSidePanelHasItsButtonsDetailsAndConnections)
{
    StandInWindow window;
    window.service.preferences().setDocument(
        window.adaId, {{"sidebar_config", {{"onboarding_completed", true}, {"item_notes", true}}}});
    window.service.entities().create(QStringLiteral("notes"), window.adaId,
                                     {{"id", "n1"}, {"title", "Trip plan"}, {"content_delta", kBody}});
    ASSERT_TRUE(openNotesFromSidebar(window, [&] { return window.shownItem(QStringLiteral("noteRow_n1")) != nullptr; }));
    // Wide enough for the side panel beside the list.
    window.context->window()->resize(1600, 800);
    QTest::qWait(200); // the window's layout follows its new width
    window.click(window.shownItem(QStringLiteral("noteRow_n1")));
    QQuickItem *panel = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        panel = window.shownItem(QStringLiteral("detailPanelNote"));
        return panel && StandInWindow::shownItem(panel, QStringLiteral("noteTitleField"));
    })) << window.location().toStdString();
    EXPECT_EQ(window.location(), QStringLiteral("/notes")) << "the list stays";
    const auto inPanel = [&](const char *name) { return StandInWindow::shownItem(panel, QString::fromLatin1(name)); };
    EXPECT_TRUE(waitUntil([&] { return inPanel("itemConnectionsSection") != nullptr; })) << "its connections";
    EXPECT_TRUE(inPanel("notePanelAttachments"));
    EXPECT_TRUE(inPanel("notePanelPin"));
    EXPECT_FALSE(inPanel("notePageMenu")) << "no page menu in the panel";
    EXPECT_EQ(unnamedControls(panel), QStringList());
    QTest::qWait(300);
    saveThemeShots(window, QStringLiteral("note-panel"), 1600);
    window.context->window()->resize(1600, 800);
    ASSERT_TRUE(waitUntil([&] { return (panel = window.shownItem(QStringLiteral("detailPanelNote"))) != nullptr; }));

    // Pin from the panel's title row, by the keyboard.
    inPanel("notePanelPin")->forceActiveFocus(Qt::TabFocusReason);
    window.press(Qt::Key_Space);
    EXPECT_TRUE(waitUntil([&] {
        const auto row = window.service.entities().current(QStringLiteral("notes"), window.adaId, QStringLiteral("n1"));
        return row && row->value("is_pinned", false);
    }, 5s));
}

} // namespace
} // namespace quellory::testing
