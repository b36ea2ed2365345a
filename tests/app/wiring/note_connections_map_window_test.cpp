// The note page's way into the connections map: the header's map action saves first, and a save
// that fails keeps the user on the page.

#include "tests/app/wiring/note_window.h"

#include <QTest>

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

using namespace std::chrono_literals;

constexpr auto kBody =
    R"({"document":{"type":"page","children":[{"type":"paragraph","data":{"delta":[{"insert":"Pack bags"}]}}]}})";

TEST(NoteConnectionsMapWindowTest, TheHeaderActionOpensTheMapOnlyOnceTheNoteIsSaved)
{
    NoteWindow window;
    ASSERT_TRUE(window.openNote("n1", "Trip plan", kBody, [&] { return window.shownItem(QStringLiteral("blockText")) != nullptr; }));
    // A title the service would refuse cannot be saved: the page stays.
    window.click(window.shownItem(QStringLiteral("noteTitleField")));
    window.press(Qt::Key_End);
    window.type(QString(495, QLatin1Char('x')));
    window.click(window.shownItem(QStringLiteral("noteViewConnections")));
    QTest::qWait(1500);
    EXPECT_EQ(window.location(), QStringLiteral("/notes/n1"));

    // Back to a title that saves: the map opens.
    window.click(window.shownItem(QStringLiteral("noteTitleField")));
    for (int i = 0; i < 495; ++i)
        window.press(Qt::Key_Backspace);
    window.click(window.shownItem(QStringLiteral("noteViewConnections")));
    EXPECT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/graph"); }, 10s))
        << window.location().toStdString();
}

} // namespace
} // namespace quellory::testing
