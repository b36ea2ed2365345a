// Collapsing a note's headings over the stand-in service: hovering a top-level heading shows its
// section toggle beside its handle; a click hides the blocks of its section and tells how many are
// hidden; the state is this device's (kept in its preferences, nothing sent) and comes back when
// the note is opened again.

#include "tests/app/wiring/shown_items.h"
#include "tests/app/wiring/stand_in_window.h"
#include "tests/app/wiring/window_shots.h"

#include "core/session/preference_store.h"
#include "features/preferences/public/preference_scope.h"
#include "platform/router/router.h"

#include <QTest>

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

using namespace std::chrono_literals;

constexpr auto kPlanBody =
    R"({"document":{"type":"page","children":[)"
    R"({"type":"heading","data":{"level":2,"delta":[{"insert":"Plan"}]}},)"
    R"({"type":"paragraph","data":{"delta":[{"insert":"Pack bags"}]}},)"
    R"({"type":"heading","data":{"level":3,"delta":[{"insert":"Papers"}]}},)"
    R"({"type":"bulleted_list","data":{"delta":[{"insert":"Passport"}]}},)"
    R"({"type":"heading","data":{"level":2,"delta":[{"insert":"Travel"}]}},)"
    R"({"type":"paragraph","data":{"delta":[{"insert":"Train at nine"}]}}]}})";

const QString kPreferenceKey = QStringLiteral("editor.collapsed_headings.note:nh");

QStringList shownBlocks(StandInWindow &window)
{
    QStringList texts;
    for (QQuickItem *edit : shownItemsTopDown(window, QStringLiteral("blockText")))
        texts << edit->property("text").toString();
    return texts;
}

struct CollapseWindow : StandInWindow {
    bool openNote()
    {
        context->router()->push(QStringLiteral("/notes/nh"));
        return waitUntil([&] { return !shownBlocks(*this).isEmpty(); });
    }

    QQuickItem *blockNamed(const QString &text)
    {
        for (QQuickItem *edit : shownItemsTopDown(*this, QStringLiteral("blockText")))
            if (edit->property("text").toString() == text)
                return edit;
        return nullptr;
    }

    std::optional<QStringList> storedKeys()
    {
        return context->providers().read(sharedPreferencesProvider)->getStringList(kPreferenceKey);
    }

    bool notePutSent()
    {
        const auto &log = service.requestLog();
        return std::any_of(log.begin(), log.end(), [](const LoggedRequest &request) {
            return request.method == QLatin1String("PUT") && request.path == QLatin1String("/notes/nh");
        });
    }
};

TEST(HeadingCollapseWindowTest, ACollapsedHeadingHidesItsSectionAndStaysCollapsedWhenTheNoteIsOpenedAgain)
{
    CollapseWindow window;
    window.service.entities().create(QStringLiteral("notes"), window.adaId,
                                     {{"id", "nh"}, {"title", "Trip"}, {"content_delta", kPlanBody}});
    ASSERT_TRUE(window.boot() && window.signIn());
    ASSERT_TRUE(window.openNote());
    const QStringList all{"Plan", "Pack bags", "Papers", "Passport", "Travel", "Train at nine"};
    ASSERT_EQ(shownBlocks(window), all);
    EXPECT_TRUE(shownItemsTopDown(window, QStringLiteral("sectionToggle")).empty()) << "no toggle before a hover";

    // Hovering the heading shows its toggle and, in the slot before it, its handle.
    window.hover(window.blockNamed(QStringLiteral("Plan")));
    QQuickItem *toggle = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (toggle = window.shownItem(QStringLiteral("sectionToggle"))) != nullptr; }));
    QQuickItem *handle = window.shownItem(QStringLiteral("blockHandle"));
    ASSERT_TRUE(handle);
    EXPECT_LT(handle->mapToScene({0, 0}).x(), toggle->mapToScene({0, 0}).x());
    EXPECT_NEAR(window.centreOf(handle).y(), window.centreOf(toggle).y(), 1) << "both centred on the first line";
    saveThemeShots(window, QStringLiteral("note-heading-hovered"), 1280);
    window.click(toggle);

    // Up to the next heading of the same rank: the paragraph, the deeper heading and the list.
    EXPECT_TRUE(waitUntil([&] { return shownBlocks(window) == QStringList{"Plan", "Travel", "Train at nine"}; }))
        << shownBlocks(window).join(u',').toStdString();
    QQuickItem *badge = window.shownItem(QStringLiteral("hiddenSectionBadge"));
    ASSERT_TRUE(badge);
    EXPECT_EQ(badge->property("text").toString(), QStringLiteral("3 items hidden"));
    EXPECT_GT(badge->mapToScene({0, 0}).x(), window.blockNamed(QStringLiteral("Plan"))->mapToScene({0, 0}).x());

    // A collapsed heading keeps its toggle without the pointer over it.
    window.hover(window.blockNamed(QStringLiteral("Train at nine")));
    QTest::qWait(100);
    EXPECT_EQ(shownItemsTopDown(window, QStringLiteral("sectionToggle")).size(), 1u);
    saveThemeShots(window, QStringLiteral("note-heading-collapsed"), 1280);
    saveThemeShots(window, QStringLiteral("note-heading-collapsed"), 480);
    window.context->window()->resize(1280, 800);

    // Kept on this device only.
    ASSERT_TRUE(window.storedKeys());
    EXPECT_EQ(window.storedKeys()->size(), 1);
    QTest::qWait(1700);
    EXPECT_FALSE(window.notePutSent()) << "collapsing is not an edit of the note (past the autosave's delay)";

    // Opened again, the section is still collapsed.
    window.context->router()->push(QStringLiteral("/tasks/today"));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("noteBody")) == nullptr; }));
    ASSERT_TRUE(window.openNote());
    EXPECT_TRUE(waitUntil([&] { return shownBlocks(window) == QStringList{"Plan", "Travel", "Train at nine"}; }))
        << shownBlocks(window).join(u',').toStdString();
    ASSERT_TRUE(window.shownItem(QStringLiteral("hiddenSectionBadge")));

    // The caret going down from the heading into its hidden section opens it.
    window.click(window.blockNamed(QStringLiteral("Plan")));
    window.press(Qt::Key_End);
    window.press(Qt::Key_Down);
    EXPECT_TRUE(waitUntil([&] { return shownBlocks(window) == all; })) << shownBlocks(window).join(u',').toStdString();
    EXPECT_FALSE(window.storedKeys()) << "forgotten at once";

    // The toggle collapses and expands again. The topmost toggle is Plan's: another heading the
    // pointer crossed on its way may show its own for a moment.
    const auto planToggle = [&] {
        const auto toggles = shownItemsTopDown(window, QStringLiteral("sectionToggle"));
        return toggles.empty() ? nullptr : toggles.front();
    };
    window.hover(window.blockNamed(QStringLiteral("Plan")));
    ASSERT_TRUE(waitUntil([&] { return planToggle() != nullptr; }));
    window.click(planToggle());
    ASSERT_TRUE(waitUntil([&] { return shownBlocks(window).size() == 3; }))
        << shownBlocks(window).join(u',').toStdString();
    window.click(planToggle());
    EXPECT_TRUE(waitUntil([&] { return shownBlocks(window) == all; }));
    EXPECT_FALSE(window.shownItem(QStringLiteral("hiddenSectionBadge")));
    EXPECT_FALSE(window.storedKeys());
}

} // namespace
} // namespace quellory::testing
