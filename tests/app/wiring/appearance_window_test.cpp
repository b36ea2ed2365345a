// An area's colour and icon chosen in the editor, as a user would: the custom colour editor and the
// icon suggestions, saved to the service and drawn in the sidebar.

#include "tests/app/wiring/stand_in_window.h"

#include "app/shell/qml/sidebar_model.h"
#include "ui/appearance/icon_catalog.h"

#include <QDir>

namespace quellory::testing {
namespace {

// Yields an empty string when the field is absent or holds something other than a string, such as
// null. A record without the value therefore fails a comparison with the expected text instead of
// throwing in the middle of a poll.
QString savedField(const nlohmann::ordered_json &record, const char *field)
{
    // The order matters: on a const json object, operator[] must not be given a missing key, and
    // get<std::string>() throws on a value of another type, so both checks come before the read.
    return record.contains(field) && record[field].is_string()
               ? QString::fromStdString(record[field].get<std::string>())
               : QString();
}

TEST(AppearanceWindowTest, AnAreaSavedWithACustomColourAndAnIconReachesTheServiceAndTheSidebar)
{
    StandInWindow window;
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    // Tall enough that the sidebar's "Add area" stands above its footer without scrolling.
    window.context->window()->resize(1280, 1100);

    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("addAreaButton")) != nullptr; }));
    ASSERT_TRUE(window.clickAtRest(QStringLiteral("addAreaButton")));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("nameField")) != nullptr; }));
    QTest::qWait(300);
    // Nothing clicks the name field first, so the typing relies on the editor having given it the
    // focus by the end of the pause. This text is also what brings up the "running" tile awaited
    // below.
    window.type(QStringLiteral("Go for a run"));

    // The name's suggestion, then a custom colour typed in the editor.
    QQuickItem *running = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] { return (running = window.shownItem(QStringLiteral("iconTile_running"))) != nullptr; }));
    window.click(running);
    window.click(window.shownItem(QStringLiteral("colorChip_Custom color")));
    QQuickItem *hex = nullptr;
    ASSERT_TRUE(
        waitUntil([&] { return (hex = window.shownItem(QStringLiteral("custom-color-hex"))) != nullptr; }));
    QTest::qWait(250);
    window.click(hex);
    // Selects whatever the field already holds, so that the typed value replaces it rather than
    // being inserted into it.
    QTest::keyClick(window.context->window(), Qt::Key_A, Qt::ControlModifier);
    window.type(QStringLiteral("#123456"));
    EXPECT_TRUE(waitUntil([&] {
        return window.shownItem(QStringLiteral("colorValue"))->property("text").toString() ==
               QStringLiteral("#123456");
    }));

    // The icon browser opens and closes again.
    window.click(window.shownItem(QStringLiteral("browseIcons")));
    EXPECT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("iconGrid")) != nullptr; }));
    QTest::qWait(200);
    const QString dir = QStringLiteral(QUELLORY_BINARY_DIR "/test-output/screenshots");
    QDir().mkpath(dir);
    window.photograph(dir, QStringLiteral("area_editor_custom_colour"));
    window.click(window.shownItem(QStringLiteral("browseIcons")));
    EXPECT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("iconGrid")) == nullptr; }));

    // The editor is taller than the window: scroll to its buttons.
    QQuickItem *scroller = window.shownItem(QStringLiteral("overlayScroller"));
    ASSERT_TRUE(scroller);
    // The furthest scroll position is the content height less the visible height: 1500 of content
    // in a 1100 view gives 400, which puts the bottom edge of the content at the bottom of the
    // view.
    scroller->setProperty("contentY", scroller->property("contentHeight").toDouble() - scroller->height());
    QTest::qWait(100);
    window.click(window.shownItem(QStringLiteral("primaryButton")));
    auto &entities = window.service.entities();
    // The size check guards front(), which must not be called on an empty list while the save is
    // still on its way. It also makes a second area fail the wait.
    ASSERT_TRUE(waitUntil([&] {
        const auto areas = entities.all(QStringLiteral("areas"), window.adaId);
        return areas.size() == 1 && savedField(areas.front(), "color") == QStringLiteral("#123456");
    })) << "the service has the area with its colour";
    const auto area = entities.all(QStringLiteral("areas"), window.adaId).front();
    EXPECT_EQ(savedField(area, "name"), QStringLiteral("Go for a run"));
    EXPECT_EQ(savedField(area, "icon"), QStringLiteral("running"));

    QQuickItem *row = nullptr;
    // The row's name ends in the id found in the stored record, so the sidebar can only be
    // searched once the service has the area.
    ASSERT_TRUE(waitUntil([&] {
        return (row = window.shownItem(QStringLiteral("areaRow_") + savedField(area, "id"))) != nullptr;
    })) << "the sidebar shows the area";
    const auto *sidebar = qobject_cast<SidebarModel *>(window.context->shell()->sidebar());
    ASSERT_TRUE(sidebar);
    const QVariantMap shown = sidebar->areaRows().front().toMap();
    // The saved field holds the icon's name, while the sidebar row holds the glyph's text, so the
    // expected value is looked up in the catalog by that same name.
    EXPECT_EQ(shown.value(QStringLiteral("iconText")).toString(),
              iconEntryByName(QStringLiteral("running"))->glyph.text());
    EXPECT_EQ(shown.value(QStringLiteral("color")).toString().toUpper(), QStringLiteral("#123456"));
    window.settleRequests();
}

} // namespace
} // namespace quellory::testing
