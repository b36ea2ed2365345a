// The sidebar's "Filters" and "Tags" sections on screen: the rows and their selection, the hints,
// the link to all tags, "Create filter", and what a filter drop asks for.

#include "app/shell/qml/sidebar_collection_sections.h"
#include "tests/app/shell/qml/sidebar_qml_harness.h"

#include <QAccessible>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <algorithm>

// Q_IMPORT_QML_PLUGIN refers to the plugin class by name, which keeps a statically linked QML
// module in the test binary and registers it. Without the two imports the sidebar's QML could fail
// to resolve its types when the window loads.
Q_IMPORT_QML_PLUGIN(Quellory_App_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Quellory_Ui_WidgetsPlugin)

namespace quellory {
namespace {

// Every shown item whose name starts with `prefix`, in scene order from the top.
void collectShown(QQuickItem *item, const QString &prefix, std::vector<QQuickItem *> &found)
{
    // isVisible() already takes the ancestors into account, so a hidden item ends the walk for its
    // whole subtree.
    if (!item->isVisible())
        return;
    if (item->objectName().startsWith(prefix))
        found.push_back(item);
    // The walk yields the order of the item tree, parent before children. Ordering by screen
    // position is done by shownStartingWith.
    for (QQuickItem *child : item->childItems())
        collectShown(child, prefix, found);
}

Tag tagOf(const char *id, const char *name, qint64 usage)
{
    Tag tag;
    tag.id = QString::fromLatin1(id);
    tag.name = QString::fromLatin1(name);
    tag.usageCount = usage;
    return tag;
}

// Runs the real sidebar QML against a model whose outgoing requests end in three recorders:
// routes, orders and filterEditors. Nothing navigates, opens an editor or reorders the model, so a
// test can click freely and then compare the recorders. load() has to succeed before shown() or
// shownStartingWith() is used, because both start from the window's content item.
class SidebarCollectionsQmlTest : public ::testing::Test, public SidebarQmlHarness {
public:
    SidebarCollectionsQmlTest()
    {
        SidebarCollectionSeams seams;
        seams.go = [this](const QString &route) { routes << route; };
        seams.createFilter = [this] { ++filterEditors; };
        // The ids are joined into one string, so one entry in orders is one request for a new
        // order, and the length of the list tells how many drops asked for one.
        seams.reorderFilters = [this](const QStringList &ids) { orders << ids.join(u','); };
        sections()->setSeams(std::move(seams));
    }

    SidebarCollectionSections *sections() { return model.collections(); }
    bool load() { return showWindow(kWideSidebarQml, 400, 1400); }

    std::vector<QQuickItem *> shownStartingWith(const QString &prefix)
    {
        std::vector<QQuickItem *> found;
        collectShown(window->contentItem(), prefix, found);
        // Rows can have different parents, so their own y values can't be compared; mapToScene
        // gives them a common origin. The stable sort keeps tree order for items at the same
        // height.
        std::ranges::stable_sort(found, [](QQuickItem *a, QQuickItem *b) {
            return a->mapToScene(QPointF()).y() < b->mapToScene(QPointF()).y();
        });
        return found;
    }
    QQuickItem *shown(const QString &name) { return findShown(window->contentItem(), name); }

    QStringList routes;
    QStringList orders;
    int filterEditors = 0;
};

TEST_F(SidebarCollectionsQmlTest, NineUsedTagsShowEightRowsByUseAndALinkToAllNine)
{
    // Both tags have four uses and "Banana" comes first, also by character code, since capitals
    // sort before small letters. Row "a" is still expected on top, so ties in usage are settled by
    // name without regard to case. With the seven tags used once that makes nine, one more than
    // the eight rows shown.
    std::vector<Tag> tags{tagOf("b", "Banana", 4), tagOf("a", "apple", 4)};
    for (int i = 0; i < 7; ++i)
        tags.push_back(tagOf(qPrintable(QStringLiteral("t%1").arg(i)), qPrintable(QStringLiteral("Tag %1").arg(i)), 1));
    sections()->setTags(tags);
    model.setLocation(QStringLiteral("/tags/b"));
    ASSERT_TRUE(load());

    std::vector<QQuickItem *> rows = shownStartingWith(QStringLiteral("sidebarTagRow_"));
    // An ASSERT, because the lines below index into rows.
    ASSERT_EQ(rows.size(), 8u);
    EXPECT_EQ(rows[0]->objectName(), QStringLiteral("sidebarTagRow_a"));
    EXPECT_EQ(rows[1]->objectName(), QStringLiteral("sidebarTagRow_b"));
    EXPECT_EQ(shown(QStringLiteral("sidebarTagUsage_a"))->property("text").toString(), QStringLiteral("4"));
    EXPECT_FALSE(rows[0]->property("selected").toBool());
    EXPECT_TRUE(rows[1]->property("selected").toBool());
    // A move to another page changes the selection and keeps the rows.
    model.setLocation(QStringLiteral("/tags/a"));
    // The vectors hold item pointers, so equality means the very same items are still there, not
    // new ones with the same names.
    EXPECT_EQ(shownStartingWith(QStringLiteral("sidebarTagRow_")), rows);
    EXPECT_TRUE(rows[0]->property("selected").toBool());
    EXPECT_FALSE(rows[1]->property("selected").toBool());
    QQuickItem *link = shown(QStringLiteral("sidebarAllTagsLink"));
    ASSERT_TRUE(link);
    EXPECT_EQ(sections()->allTagsLink(), QStringLiteral("All 9 tags"));
    EXPECT_FALSE(shown(QStringLiteral("tagsHint")));
    // Without a tag menu the rows offer no actions button.
    EXPECT_FALSE(shown(QStringLiteral("sidebarTagActions_a")));

    click(rows[0]);
    click(link);
    click(shown(QStringLiteral("sectionAction_Tags")));
    // The link and the section's own action both lead to "/tags", hence the repeated entry after
    // the row's route.
    EXPECT_EQ(routes, (QStringList{"/tags/a", "/tags", "/tags"}));
}

TEST_F(SidebarCollectionsQmlTest, EmptySectionsShowTheirHintsAndNoDropSlots)
{
    ASSERT_TRUE(load());
    QQuickItem *filtersHint = shown(QStringLiteral("filtersHint"));
    ASSERT_TRUE(filtersHint);
    EXPECT_EQ(filtersHint->property("text").toString(), QStringLiteral("Click + to create a filter"));
    EXPECT_TRUE(shownStartingWith(QStringLiteral("filterDropSlot_")).empty());
    QQuickItem *tagsHint = shown(QStringLiteral("tagsHint"));
    ASSERT_TRUE(tagsHint);
    EXPECT_EQ(tagsHint->property("text").toString(), QStringLiteral("Tags you add appear here"));
    EXPECT_FALSE(shown(QStringLiteral("sidebarAllTagsLink")));

    click(shown(QStringLiteral("sectionAction_Filters")));
    EXPECT_EQ(filterEditors, 1);
}

TEST_F(SidebarCollectionsQmlTest, FilterRowsFollowTheLocationAndADropAsksForTheWholeOrder)
{
    model.setSavedFilters({{.id = "f1", .name = "Work"}, {.id = "f2", .name = "Errands", .color = "#3F7CAC"},
                           {.id = "f3", .name = "Starred"}});
    ASSERT_TRUE(load());
    // Three filters have four gaps: one above each row and one below the last.
    EXPECT_EQ(shownStartingWith(QStringLiteral("filterDropSlot_")).size(), 4u);
    EXPECT_FALSE(shown(QStringLiteral("filtersHint")));

    const std::vector<QQuickItem *> rows = shownStartingWith(QStringLiteral("sidebarFilterRow_"));
    const auto selected = [&] {
        QStringList ids;
        for (QQuickItem *row : shownStartingWith(QStringLiteral("sidebarFilterRow_"))) {
            // Selection is read from the accessibility state, so the test checks what a screen
            // reader is told.
            if (QAccessible::queryAccessibleInterface(row)->state().selected)
                ids << row->property("filterId").toString();
        }
        return ids;
    };
    // "/filters/unsaved" has the shape of a filter route but matches no saved id, so it must
    // select nothing, just like a page outside the filters.
    for (const auto &[location, expected] : {std::pair{"/filters/f2", QStringList{"f2"}},
                                             std::pair{"/filters/unsaved", QStringList{}},
                                             std::pair{"/tasks/today", QStringList{}}}) {
        SCOPED_TRACE(location);
        model.setLocation(QString::fromLatin1(location));
        EXPECT_EQ(selected(), expected);
        EXPECT_EQ(shownStartingWith(QStringLiteral("sidebarFilterRow_")), rows);
    }

    // The second argument is a gap number from 0 to 3. f1 lies between gaps 0 and 1, so dropping
    // it on gap 1 changes nothing and must not send a request. Gap 3 lies below f3 and gives
    // f2,f3,f1, the single entry expected in orders.
    sections()->dropFilter(QStringLiteral("f1"), 1); // next to itself
    sections()->dropFilter(QStringLiteral("f1"), 3); // below the last
    EXPECT_EQ(orders, QStringList{"f2,f3,f1"});
    click(shown(QStringLiteral("sidebarFilterRow_f3")));
    EXPECT_EQ(routes, QStringList{"/filters/f3"});
}

} // namespace
} // namespace quellory
