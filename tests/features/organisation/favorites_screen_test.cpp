// The favourites page's model: its texts, colours and keys, the move of a row to a gap, the page's
// state by the favourites' state, and the row actions that only reach the window.

#include "core/types/entity_kind.h"
#include "features/organisation/public/favorites_notifier.h"
#include "features/organisation/favorites/screen/favorites_screen_model.h"
#include "platform/async/scheduler.h"
#include "platform/async/shared_future.h"
#include "ui/widgets/empty_state_view.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace quellory::testing {
namespace {

// Builds one resolved row whose name is "Item " plus the id. Leaving out the route gives an empty
// one, which stands for an item that cannot be opened; the sort order keeps its default because
// these tests go by position.
ResolvedFavorite entry(FavoriteType type, const char *id, const char *route = "", bool completed = false)
{
    ResolvedFavorite made;
    made.favorite.entityId = QString::fromLatin1(id);
    made.favorite.type = type;
    made.name = QStringLiteral("Item ") + QString::fromLatin1(id);
    made.route = QString::fromLatin1(route);
    made.completed = completed;
    return made;
}

// Keeps the ids in list order, so a move is judged by position alone and not by types or sort
// orders.
QStringList idsOf(const FavoriteList &favorites)
{
    QStringList ids;
    for (const Favorite &favorite : favorites)
        ids << favorite.entityId;
    return ids;
}

TEST(FavoritesScreenTextTest, HeaderCountKindWordsColoursAndKeys)
{
    EXPECT_EQ(favoritesSubtitle(0), QStringLiteral("Nothing pinned yet"));
    EXPECT_EQ(favoritesSubtitle(1), QStringLiteral("1 pinned"));
    EXPECT_EQ(favoritesSubtitle(12), QStringLiteral("12 pinned"));

    // An empty color in a case means that only the form of the colour is checked, so that kind's
    // shade may change without breaking the test. The two cases with a colour pin the exact value.
    const struct {
        FavoriteType type;
        bool completed;
        const char *label;
        QString color;
    } kinds[] = {
        {FavoriteType::project, false, "Project", QString()},
        {FavoriteType::area, false, "Area", QString()},
        {FavoriteType::person, false, "Person", QString()},
        {FavoriteType::organization, false, "Organization", QString()},
        {FavoriteType::filter, false, "Filter", QStringLiteral("#3E5766")},
        {FavoriteType::task, true, "Task", QStringLiteral("#7A8560")},
        {FavoriteType::task, false, "Task", QString()},
        {FavoriteType::note, false, "Note", QString()},
    };
    for (const auto &kind : kinds) {
        SCOPED_TRACE(kind.label);
        EXPECT_EQ(favoriteKindLabel(kind.type), QString::fromLatin1(kind.label));
        const QString color = favoriteKindColor(kind.type, kind.completed);
        // Seven characters are the hash and six more, so a form with an alpha part, such as
        // "#FF7A8560", would fail here.
        EXPECT_TRUE(color.startsWith(u'#') && color.size() == 7) << color.toStdString();
        if (!kind.color.isEmpty())
            EXPECT_EQ(color, kind.color);
    }
    // An open task keeps its kind's colour and glyph; only a completed one turns olive with a check.
    EXPECT_NE(favoriteKindColor(FavoriteType::task, false), QStringLiteral("#7A8560"));
    EXPECT_EQ(favoriteKindGlyph(FavoriteType::task, true), completedTaskIcon.codePoint);
    EXPECT_NE(favoriteKindGlyph(FavoriteType::task, false), completedTaskIcon.codePoint);
    // The completed flag changes the colour of a task only; a project given the flag keeps the
    // colour it has without it.
    EXPECT_EQ(favoriteKindColor(FavoriteType::project, true), favoriteKindColor(FavoriteType::project, false));

    // The row key is the type word, a colon and the entity id. The model tests pass keys of this
    // form to open and openMenu, so a change of the form breaks them too.
    EXPECT_EQ(favoriteRowKey(entry(FavoriteType::organization, "o7").favorite), QStringLiteral("organization:o7"));
}

TEST(FavoritesScreenTextTest, ADropMovesTheRowToTheGapCountingTheRowItself)
{
    // Three rows have four gaps: 0 above a, 1 above b, 2 above c and 3 below c.
    const ResolvedFavoriteList shown = {entry(FavoriteType::project, "a"), entry(FavoriteType::area, "b"),
                                        entry(FavoriteType::note, "c")};
    const struct {
        // The row's index, while the second number is a gap counted before the row is taken out.
        // For 0 -> 2, removing a shifts the gap between b and c from 2 to 1, which gives b, a, c.
        // For 2 -> 0 the gap lies above the row, so nothing shifts.
        int from;
        int to;
        QStringList expected; // empty: nothing moves
    } cases[] = {
        {0, 3, {"b", "c", "a"}}, // below the last row
        {0, 2, {"b", "a", "c"}}, // between b and c: one less, since a was above
        {2, 0, {"c", "a", "b"}},
        {1, 0, {"b", "a", "c"}},
        {1, 1, {}},  // the gap above itself
        {1, 2, {}},  // the gap below itself
        {-1, 0, {}}, // a row that is not in the list
        {3, 0, {}},
        {0, 4, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.from << " -> " << c.to);
        // One empty result covers both a drop that changes nothing and an index out of range. Gap
        // 4 is refused because the last gap of three rows is 3, and row 3 because the last row is
        // 2.
        const auto moved = favoritesMovedInList(shown, c.from, c.to);
        if (c.expected.isEmpty())
            EXPECT_FALSE(moved.has_value());
        else
            EXPECT_EQ(idsOf(moved.value()), c.expected);
    }
}

// Runs the page's model without a service: both providers it depends on are fixed to given values,
// and the window's actions are recorded in members instead of being carried out.
class FavoritesScreenModelTest : public ::testing::Test {
protected:
    // The two values are independent, so a test may pair favourites and resolved rows that do not
    // match and thereby show which of them decides the outcome. The container uses the fixture's
    // scheduler, so it has to be destroyed before the fixture.
    std::unique_ptr<ProviderContainer> containerWith(AsyncValue<FavoriteList> favorites, ResolvedFavoriteList resolved)
    {
        return std::make_unique<ProviderContainer>(
            m_scheduler, std::vector<Override>{favoritesProvider.overrideWithValue(std::move(favorites)),
                                               resolvedFavoritesProvider.overrideWithValue(std::move(resolved))});
    }

    // The callbacks capture the fixture, not the model, so they stay valid when a test destroys
    // the model first.
    FavoritesScreenSeams seams()
    {
        FavoritesScreenSeams made;
        made.push = [this](const QString &route) { m_pushed << route; };
        made.showMenu = [this](QRectF anchor, QList<ChoiceMenuItem> entries) {
            m_menuAnchor = anchor;
            m_menuEntries.clear();
            // Flattens an entry to "value=label". The value is what an answer must carry, the
            // label is what the user reads.
            for (const ChoiceMenuItem &item : entries)
                m_menuEntries << item.value + QLatin1Char('=') + item.label;
            // Each menu gets a new completer, so completing m_menu answers the menu opened last.
            // The returned task stays pending until a test does that.
            m_menu = Completer<std::optional<QString>>();
            return m_menu.future().task();
        };
        return made;
    }

    QStringList keys(FavoritesScreenModel &model)
    {
        QStringList found;
        for (const KeyedItem &item : model.rows()->items())
            found << item.key;
        return found;
    }

    VirtualScheduler m_scheduler;
    QStringList m_pushed;
    QRectF m_menuAnchor;
    QStringList m_menuEntries;
    Completer<std::optional<QString>> m_menu;
};

TEST_F(FavoritesScreenModelTest, ThePageFollowsTheStateOfTheFavourites)
{
    {
        auto container = containerWith(AsyncValue<FavoriteList>::loading(), {});
        FavoritesScreenModel model(*container, seams());
        EXPECT_EQ(model.state(), QStringLiteral("loading"));
        EXPECT_NE(model.loadingSkeleton(), nullptr);
        EXPECT_EQ(model.skeletonRows(), 5);
    }
    {
        // An error with no earlier list behind it, so there are no rows the page could go on
        // showing.
        auto container = containerWith(
            AsyncValue<FavoriteList>::fromError(std::make_exception_ptr(std::runtime_error("offline"))), {});
        FavoritesScreenModel model(*container, seams());
        EXPECT_EQ(model.state(), QStringLiteral("error"));
        EXPECT_EQ(model.loadingSkeleton(), nullptr);
        EXPECT_TRUE(model.errorState()->error());
    }
    {
        // Favourites whose items are not known resolve to nothing: the empty state.
        auto container = containerWith(AsyncValue<FavoriteList>::data({Favorite{}}), {});
        FavoritesScreenModel model(*container, seams());
        EXPECT_EQ(model.state(), QStringLiteral("empty"));
        EXPECT_EQ(model.subtitle(), QStringLiteral("Nothing pinned yet"));
        EXPECT_EQ(model.emptyState()->title(), QStringLiteral("No favorites yet"));
        EXPECT_EQ(model.emptyState()->subtitle(), QStringLiteral("Star anything from its detail page to pin it here."));
    }
    {
        // The favourites are empty here while three rows are resolved. The list state and "3
        // pinned" therefore come from the resolved rows, just as one unresolved favourite above
        // counted as none.
        auto container = containerWith(
            AsyncValue<FavoriteList>::data({}),
            {entry(FavoriteType::project, "p1", "/projects/p1"), entry(FavoriteType::task, "t1", "", true),
             entry(FavoriteType::note, "n1", "/notes/n1")});
        FavoritesScreenModel model(*container, seams());
        EXPECT_EQ(model.state(), QStringLiteral("list"));
        EXPECT_EQ(model.subtitle(), QStringLiteral("3 pinned"));
        EXPECT_EQ(keys(model), (QStringList{"project:p1", "task:t1", "note:n1"}));
        // Reads a role straight from the values stored for a row; the index is not checked, so it
        // must be below the number of rows.
        const auto value = [&](int row, FavoritesScreenModel::Role role) {
            return model.rows()->items()[std::size_t(row)].values.value(role);
        };
        using R = FavoritesScreenModel::Role;
        // The first row cannot go up and the last cannot go down; the middle one can do both.
        EXPECT_FALSE(value(0, R::CanMoveUpRole).toBool());
        EXPECT_TRUE(value(0, R::CanMoveDownRole).toBool());
        EXPECT_TRUE(value(1, R::CanMoveUpRole).toBool() && value(1, R::CanMoveDownRole).toBool());
        EXPECT_FALSE(value(2, R::CanMoveDownRole).toBool());
        // t1 was entered as completed, so it takes the olive of a finished task, not the usual
        // task colour.
        EXPECT_EQ(value(1, R::KindColorRole).toString(), QStringLiteral("#7A8560"));
        EXPECT_TRUE(value(1, R::CompletedRole).toBool());
        EXPECT_EQ(value(1, R::KindLabelRole).toString(), QStringLiteral("Task"));
    }
}

TEST_F(FavoritesScreenModelTest, OpeningPushesTheRouteAndAnEmptyRouteDoesNothing)
{
    auto container = containerWith(AsyncValue<FavoriteList>::data({}),
                                   {entry(FavoriteType::project, "p1", "/projects/p1"), entry(FavoriteType::task, "t9")});
    FavoritesScreenModel model(*container, seams());
    // Of the three calls only the first reaches push: t9 is listed but has an empty route, and no
    // row has the key "note:gone".
    model.open(QStringLiteral("project:p1"));
    model.open(QStringLiteral("task:t9"));
    model.open(QStringLiteral("note:gone"));
    EXPECT_EQ(m_pushed, QStringList{"/projects/p1"});

    // The menu offers Open and Remove; "Open" of a row without a route does nothing either.
    model.openMenu(QStringLiteral("task:t9"), 10, 20, 0, 0);
    EXPECT_EQ(m_menuEntries, (QStringList{"open=Open", "remove=Remove from favorites"}));
    EXPECT_EQ(m_menuAnchor, QRectF(10, 20, 0, 0));
    // The answer is the entry's value "open", not its label. The result is checked straight after,
    // without running the scheduler.
    m_menu.complete(QStringLiteral("open"));
    EXPECT_EQ(m_pushed, QStringList{"/projects/p1"});

    model.openMenu(QStringLiteral("project:p1"), 0, 0, 0, 0);
    m_menu.complete(QStringLiteral("open"));
    EXPECT_EQ(m_pushed, (QStringList{"/projects/p1", "/projects/p1"}));

    model.openMenu(QStringLiteral("project:p1"), 0, 0, 0, 0);
    // An empty answer stands for a menu closed without a choice, so the count stays at the two
    // earlier pushes.
    m_menu.complete(std::nullopt);
    EXPECT_EQ(m_pushed.size(), 2) << "a dismissed menu does nothing";
}

TEST_F(FavoritesScreenModelTest, AMenuAnsweredAfterThePageWentDoesNothing)
{
    auto container = containerWith(AsyncValue<FavoriteList>::data({}),
                                   {entry(FavoriteType::project, "p1", "/projects/p1")});
    // Held by pointer so that the model can be destroyed while its menu is still waiting for an
    // answer.
    auto model = std::make_unique<FavoritesScreenModel>(*container, seams());
    model->openMenu(QStringLiteral("project:p1"), 0, 0, 0, 0);
    // The model must go before the answer arrives. The fixture and its push callback live on, so a
    // late push would show up in m_pushed.
    model.reset();
    m_menu.complete(QStringLiteral("open"));
    EXPECT_TRUE(m_pushed.isEmpty());
}

} // namespace
} // namespace quellory::testing
