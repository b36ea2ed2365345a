/*
 * Gives lists of keyed rows to KeyedListModel and checks both the rows it ends up with and the
 * signals it sends on the way. setItems matches the new list to the present one by key and has to
 * get there through inserts, removals, moves and dataChanged, with no reset, so that a view's
 * persistent indexes follow their rows. Fixture joins a model with signal spies and Qt's model
 * tester; a typical test sets a first list, clears the spies, sets a second list and counts. Other
 * tests cover edits of single rows, repeated keys, roles computed on demand and role defaults.
 */
#include "platform/ui/keyed_list_model.h"

#include "platform/log/log.h"

#include <QAbstractItemModelTester>
#include <QPersistentModelIndex>
#include <QRandomGenerator>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace quellory {
namespace {

// Numbered from KeyRole upwards, so the test's roles cannot collide with the key's own.
constexpr int TitleRole = KeyedListModel::KeyRole + 1;
constexpr int DoneRole = KeyedListModel::KeyRole + 2;

KeyedItem item(const QString &key, const QString &title, bool done = false)
{
    return {key, {{TitleRole, title}, {DoneRole, done}}};
}

// Makes one row per character, so "abc" gives the keys a, b and c, each titled with its key plus
// the suffix. Without a suffix, a key has the same values in any list, and going from one list to
// another changes only which rows there are and their order.
std::vector<KeyedItem> itemsOf(const QString &keys, const QString &suffix = {})
{
    std::vector<KeyedItem> items;
    for (const QChar key : keys)
        items.push_back(item(QString(key), QString(key) + suffix));
    return items;
}

// Reads the keys through data(), as a view does, and joins them in row order, so a whole list can
// be compared as one short string.
QString keysOf(const KeyedListModel &model)
{
    QString keys;
    for (int row = 0; row < model.rowCount(); ++row)
        keys += model.data(model.index(row), KeyedListModel::KeyRole).toString();
    return keys;
}

// The model comes first because the tester and the spies are built on its address, and members are
// destroyed in reverse order, so it outlives them.
struct Fixture {
    KeyedListModel model{{{TitleRole, "title"}, {DoneRole, "done"}}};
    // Fatal mode aborts the run at the first signal or index that breaks the rules of Qt's item
    // models, so the tests need no checks of their own for that.
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
    QSignalSpy resets{&model, &QAbstractItemModel::modelAboutToBeReset};
    QSignalSpy inserts{&model, &QAbstractItemModel::rowsInserted};
    QSignalSpy removals{&model, &QAbstractItemModel::rowsRemoved};
    QSignalSpy moves{&model, &QAbstractItemModel::rowsMoved};
    QSignalSpy changes{&model, &QAbstractItemModel::dataChanged};

    void clearSpies()
    {
        // The resets spy is left out, so it also counts a reset made while the first list was set.
        for (auto *spy : {&inserts, &removals, &moves, &changes})
            spy->clear();
    }
};

TEST(KeyedListModel, EmitsTheNarrowestChangeForEachKindOfEdit)
{
    struct Case {
        const char *name;
        QString from;
        QString to;
        // Expected numbers of signals, not of rows: neighbouring rows that come or go together
        // share one signal.
        int inserts, removals, moves;
    };
    // The fewest moves leave in place the longest set of rows already in the right order.
    // Reversing "abcd" can keep only one row, so three move. From "abc" to "xycazb", a and b stay
    // and c moves, while "xy" and "z" are two separate inserts.
    const Case cases[] = {
        {"append", "abc", "abcd", 1, 0, 0},
        {"insert in the middle", "abc", "abxc", 1, 0, 0},
        {"remove a run", "abcde", "ae", 0, 1, 0},
        {"remove two runs", "abcde", "ac", 0, 2, 0},
        {"move last to front", "abcd", "dabc", 0, 0, 1},
        {"move first to last", "abcd", "bcda", 0, 0, 1},
        {"move two apart", "abcdef", "bcdafe", 0, 0, 2},
        {"swap neighbours", "abcd", "bacd", 0, 0, 1},
        {"reverse", "abcd", "dcba", 0, 0, 3},
        {"replace all", "abc", "xyz", 1, 1, 0},
        {"fill empty", "", "abc", 1, 0, 0},
        {"two new runs around a move", "abc", "xycazb", 2, 0, 1},
        {"clear", "abc", "", 0, 1, 0},
        {"unchanged", "abc", "abc", 0, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.model.setItems(itemsOf(c.from));
        // Drops the insert signals of the first list, so only the step from one list to the other
        // is counted.
        f.clearSpies();
        f.model.setItems(itemsOf(c.to));
        EXPECT_EQ(keysOf(f.model), c.to);
        EXPECT_EQ(f.inserts.count(), c.inserts);
        EXPECT_EQ(f.removals.count(), c.removals);
        EXPECT_EQ(f.moves.count(), c.moves);
        // Every key keeps its title and done value in these cases, so a dataChanged would be a
        // needless repaint.
        EXPECT_EQ(f.changes.count(), 0);
        EXPECT_EQ(f.resets.count(), 0);
    }
}

// A target that only adds or takes away one run of rows is made without placing every key again:
// the lookup by key must still answer each row's new place, and a run repeating a kept row's key
// must still keep the first row only.
TEST(KeyedListModel, ARunAddedOrTakenAwayKeepsTheLookupByKeyRight)
{
    // The list asked for and the list shown differ where a key is repeated, since later rows with
    // the same key are left out.
    struct Case {
        const char *name;
        QString to;
        QString shown;
        int inserts, removals;
    };
    // In "abcdaef" the second a is dropped, which leaves the rows as they were and sends no
    // signal. In "abcxxdef" the first x is new and the second is dropped, so one insert remains.
    const Case cases[] = {
        {"a run above the rows", "xyabcdef", "xyabcdef", 1, 0},
        {"a run among them", "abcxydef", "abcxydef", 1, 0},
        {"a run below them", "abcdefxy", "abcdefxy", 1, 0},
        {"a run taken away", "abef", "abef", 0, 1},
        {"the first rows taken away", "def", "def", 0, 1},
        {"a run repeating a kept key", "abcdaef", "abcdef", 0, 0},
        {"a run repeating its own key", "abcxxdef", "abcxdef", 1, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        LogCapture log;
        f.model.setItems(itemsOf("abcdef"));
        // The lookup is read before and after, as a row's update would.
        EXPECT_EQ(f.model.rowOf("d"), 3);
        f.clearSpies();
        f.model.setItems(itemsOf(c.to));
        EXPECT_EQ(keysOf(f.model), c.shown);
        EXPECT_EQ(f.inserts.count(), c.inserts);
        EXPECT_EQ(f.removals.count(), c.removals);
        for (int row = 0; row < int(c.shown.size()); ++row)
            EXPECT_EQ(f.model.rowOf(c.shown.mid(row, 1)), row) << c.shown.mid(row, 1).toStdString();
        // Goes through the first list's keys and the added ones; those not shown must have left
        // the lookup. For "abef" these are c, d, x and y.
        for (const QChar gone : QStringLiteral("abcdefxy")) {
            if (!c.shown.contains(gone)) {
                EXPECT_EQ(f.model.rowOf(QString(gone)), -1);
            }
        }
        // The update finds its row through the key, so a stale entry would write to the wrong row
        // or to none. The last row is used because each run added or taken away above it shifts
        // it.
        f.model.updateItem(item(c.shown.right(1), "changed"));
        EXPECT_EQ(f.model.data(f.model.index(int(c.shown.size()) - 1), TitleRole).toString(), "changed");
    }
}

TEST(KeyedListModel, DataChangedNamesOnlyTheRolesThatChanged)
{
    Fixture f;
    f.model.setItems({item("a", "A"), item("b", "B")});
    f.clearSpies();

    // Three edits at once: the rows swap places, a gets a new title and b becomes done. The swap
    // needs one move, and each row reports just its own role.
    f.model.setItems({item("b", "B", true), item("a", "A2")});

    EXPECT_EQ(f.moves.count(), 1);
    ASSERT_EQ(f.changes.count(), 2);
    // Sorted by key because the order of the two signals is left open.
    std::map<QString, QList<int>> rolesByKey;
    for (const auto &signal : f.changes) {
        const auto index = signal.at(0).value<QModelIndex>();
        // The row in the signal is looked up in the finished list, so this holds only if
        // dataChanged gives rows as they stand after the move. Sent before it, row 0 would be
        // taken for b instead of a.
        rolesByKey[f.model.keyAt(index.row())] = signal.at(2).value<QList<int>>();
    }
    EXPECT_EQ(rolesByKey["a"], QList<int>{TitleRole});
    EXPECT_EQ(rolesByKey["b"], QList<int>{DoneRole});
    EXPECT_EQ(f.model.data(f.model.index(1), TitleRole).toString(), "A2");

    // A role that disappears is a change too.
    f.clearSpies();
    // The item for b no longer has the done role, which was true until now; the row for a is the
    // same as before.
    f.model.setItems({{"b", {{TitleRole, QStringLiteral("B")}}}, item("a", "A2")});
    ASSERT_EQ(f.changes.count(), 1);
    EXPECT_EQ(f.changes.at(0).at(2).value<QList<int>>(), QList<int>{DoneRole});
    // No default is set for this role, so a missing value reads as an invalid QVariant.
    EXPECT_FALSE(f.model.data(f.model.index(0), DoneRole).isValid());
}

// One row changed in place, as the editor does for the block being typed in: its changed roles and
// nothing else; an unknown key changes nothing.
TEST(KeyedListModel, UpdateItemChangesOneRowInPlace)
{
    Fixture f;
    f.model.setItems({item("a", "A"), item("b", "B")});
    f.clearSpies();

    f.model.updateItem(item("b", "B2"));
    ASSERT_EQ(f.changes.count(), 1);
    EXPECT_EQ(f.changes.at(0).at(0).value<QModelIndex>().row(), 1);
    // The new item gives both roles, but done is still false, so only the title is named.
    EXPECT_EQ(f.changes.at(0).at(2).value<QList<int>>(), QList<int>{TitleRole});
    EXPECT_EQ(f.model.data(f.model.index(1), TitleRole).toString(), "B2");

    f.clearSpies();
    f.model.updateItem(item("b", "B2"));
    // An unknown key does not add a row; new rows come in through setItems.
    f.model.updateItem(item("z", "Z"));
    EXPECT_EQ(f.changes.count(), 0);
    EXPECT_EQ(f.moves.count(), 0);
    EXPECT_EQ(keysOf(f.model), "ab");

    // One role set alone keeps the row's other roles; the same value or an unknown key changes nothing.
    f.clearSpies();
    f.model.updateValue("a", DoneRole, true);
    ASSERT_EQ(f.changes.count(), 1);
    EXPECT_EQ(f.changes.at(0).at(0).value<QModelIndex>().row(), 0);
    EXPECT_EQ(f.changes.at(0).at(2).value<QList<int>>(), QList<int>{DoneRole});
    EXPECT_TRUE(f.model.data(f.model.index(0), DoneRole).toBool());
    EXPECT_EQ(f.model.data(f.model.index(0), TitleRole).toString(), "A");
    f.clearSpies();
    f.model.updateValue("a", DoneRole, true);
    f.model.updateValue("z", DoneRole, true);
    EXPECT_EQ(f.changes.count(), 0);
}

TEST(KeyedListModel, RandomEditsReachTheTargetAndKeepRowIdentity)
{
    // The lists differ from run to run, so everything below is checked against the lists just
    // drawn and not against fixed results.
    auto *random = QRandomGenerator::global();
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        Fixture f;
        const QString pool = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGH");
        auto randomList = [&] {
            QString keys = pool;
            std::shuffle(keys.begin(), keys.end(), *random);
            // bounded() leaves out its upper limit, so the + 1 lets the list be anything from
            // empty to all 34 keys. The pool has no letter twice, so no list repeats a key.
            keys.truncate(random->bounded(pool.size() + 1));
            // With three titles and two done values, a key found in both lists sometimes keeps its
            // values and sometimes changes them, which mixes dataChanged with the row signals.
            std::vector<KeyedItem> items;
            for (const QChar key : keys)
                items.push_back(
                    item(QString(key), QString::number(random->bounded(3)), random->bounded(2) == 1));
            return items;
        };
        const auto start = randomList();
        f.model.setItems(start);

        // A persistent index stands for the state a view keeps per row (delegate, selection).
        std::map<QString, QPersistentModelIndex> tracked;
        for (int row = 0; row < f.model.count(); ++row)
            tracked[f.model.keyAt(row)] = QPersistentModelIndex(f.model.index(row));

        // Replays every row signal on a plain list: the model must read the same after each one,
        // which is what a view relies on while it follows the signals.
        QStringList mirror;
        for (int row = 0; row < f.model.count(); ++row)
            mirror.append(f.model.keyAt(row));
        // ASSERT_EQ needs a function that returns nothing, and a failure leaves only this lambda:
        // the rest of the round still runs.
        const auto check = [&] {
            QStringList keys;
            for (int row = 0; row < f.model.rowCount(); ++row)
                keys.append(f.model.keyAt(row));
            ASSERT_EQ(keys, mirror);
        };
        QObject context;
        // The signals sent ahead of a change must still find the old rows, so the mirror is
        // compared before it is touched.
        QObject::connect(&f.model, &QAbstractItemModel::rowsAboutToBeInserted, &context, [&] { check(); });
        // The new keys are read from the model and put in from the lowest row up, so each lands at
        // its final place in the mirror.
        QObject::connect(&f.model, &QAbstractItemModel::rowsInserted, &context,
                         [&](const QModelIndex &, int first, int last) {
                             for (int row = first; row <= last; ++row)
                                 mirror.insert(row, f.model.keyAt(row));
                             check();
                         });
        QObject::connect(&f.model, &QAbstractItemModel::rowsRemoved, &context,
                         [&](const QModelIndex &, int first, int last) {
                             // Both ends are included: rows 2 to 4 are three rows, hence the + 1.
                             mirror.remove(first, last - first + 1);
                             check();
                         });
        QObject::connect(&f.model, &QAbstractItemModel::rowsAboutToBeMoved, &context, [&] { check(); });
        // The third argument, the last row moved, is ignored: the replay takes one row per move,
        // and a signal that moved several would fail the comparison.
        QObject::connect(&f.model, &QAbstractItemModel::rowsMoved, &context,
                         [&](const QModelIndex &, int from, int, const QModelIndex &, int to) {
                             const QString key = mirror.takeAt(from);
                             // Qt counts the target row with the moved row still in its old place.
                             // Taking the key out first shifts later places down by one: moving
                             // row 0 of four to the end gives to = 4, and the key goes in at 3.
                             mirror.insert(to > from ? to - 1 : to, key);
                             check();
                         });

        const auto target = randomList();
        f.model.setItems(target);
        QObject::disconnect(&f.model, nullptr, &context, nullptr);

        // Compares values as well as keys and order, so a dataChanged that left an old value
        // behind is caught too.
        EXPECT_EQ(f.model.items(), target);
        EXPECT_EQ(f.resets.count(), 0);
        // A row whose key is in both lists must have kept its index and moved with it. Removing
        // and inserting such a row again would give the right list but lose the index, and with it
        // the view's state.
        for (const auto &[key, index] : tracked) {
            const int row = f.model.rowOf(key);
            if (row < 0) {
                EXPECT_FALSE(index.isValid()) << key.toStdString();
            } else {
                ASSERT_TRUE(index.isValid()) << key.toStdString();
                EXPECT_EQ(index.row(), row) << key.toStdString();
            }
        }
    }
}

TEST(KeyedListModel, DuplicateKeyKeepsTheFirstRowAndTheListLive)
{
    Fixture f;
    LogCapture log;
    f.model.setItems(itemsOf("abc"));
    // The key x comes twice in one list: the first row wins and the second is dropped, while b and
    // c go as in any other update.
    f.model.setItems({item("x", "first"), item("a", "A"), item("x", "second")});
    EXPECT_EQ(keysOf(f.model), "xa");
    EXPECT_EQ(f.model.data(f.model.index(0), TitleRole).toString(), "first");

    // Later updates still reach the view; the same fault is not logged again.
    f.model.setItems({item("a", "A"), item("x", "again"), item("x", "again"), item("d", "D")});
    EXPECT_EQ(keysOf(f.model), "axd");
    // Now a is repeated, a key not reported before, so it gets a report of its own.
    f.model.setItems({item("a", "A"), item("a", "A"), item("x", "x")});
    EXPECT_EQ(keysOf(f.model), "ax");

    QStringList reports;
    for (const auto &line : log.lines()) {
        if (line.contains("twice"))
            reports.append(line);
    }
    // Two lists repeated x and one repeated a, but each key is reported once, in the order in
    // which it first went wrong.
    ASSERT_EQ(reports.size(), 2) << reports.join('\n').toStdString();
    EXPECT_TRUE(reports.at(0).contains("\"x\""));
    EXPECT_TRUE(reports.at(1).contains("\"a\""));
}

TEST(KeyedListModel, LongListReorderMovesOnlyTheRowsThatLeftTheirRun)
{
    constexpr int rows = 10'000;
    std::vector<KeyedItem> items;
    for (int n = 0; n < rows; ++n)
        items.push_back(item(QString::number(n), QString::number(n)));
    Fixture f;
    f.model.setItems(items);

    // The first row goes to the end and a row from the middle to the front: two moves, not
    // one per row in between.
    std::vector<KeyedItem> target(items.begin() + 1, items.end());
    target.push_back(items.front());
    // After the first row has left the front, index n of the target holds key n + 1. The rotation
    // brings index 5000, which is key 5001, to the front and moves the 5000 rows before it down by
    // one.
    std::rotate(target.begin(), target.begin() + rows / 2, target.begin() + rows / 2 + 1);
    f.clearSpies();
    f.model.setItems(target);

    // Thousands of rows have a new row number, yet their order among themselves is the same, so
    // they need no signal of their own.
    EXPECT_EQ(f.moves.count(), 2);
    EXPECT_EQ(f.model.items(), target);
    // The row numbers of both moved keys are read through the lookup, which must have followed the
    // shift of the rows between them.
    EXPECT_EQ(f.model.rowOf(QString::number(0)), rows - 1);
    EXPECT_EQ(f.model.rowOf(QString::number(rows / 2 + 1)), 0);
}

TEST(KeyedListModel, ExposesKeyAndCallerRolesByName)
{
    Fixture f;
    const auto roles = f.model.roleNames();
    EXPECT_EQ(roles.value(KeyedListModel::KeyRole), "key");
    EXPECT_EQ(roles.value(TitleRole), "title");
    QSignalSpy counts(&f.model, &KeyedListModel::countChanged);
    // The count goes from 0 to 2, which is the one change the spy should see.
    f.model.setItems(itemsOf("ab"));
    f.model.setItems(itemsOf("ba"));
    EXPECT_EQ(counts.count(), 1); // a reorder keeps the count
    EXPECT_EQ(f.model.rowOf("z"), -1);
    // The model has two rows here; a row past the end gives an empty key instead of failing.
    EXPECT_EQ(f.model.keyAt(5), QString());
}

TEST(KeyedListModel, ASourcedRoleIsReadOnlyWhenAViewAsksForIt)
{
    // A bare model without tester or spies, so the reads noted in asked come only from the calls
    // in this test.
    KeyedListModel model{{{TitleRole, "title"}, {DoneRole, "done"}}};
    QStringList asked;
    model.setRoleSource(DoneRole, [&asked](const KeyedItem &item) {
        asked << item.key;
        // True for b alone, while every item below carries true for the same role. Reading false
        // for a therefore shows that the source is used and not the stored value.
        return QVariant(item.key == u"b");
    });
    std::vector<KeyedItem> items;
    for (const char *key : {"a", "b", "c"})
        items.push_back(item(QString::fromLatin1(key), QStringLiteral("title"), true));
    model.setItems(items);
    // The reversed list forces moves, so this covers comparing and moving rows as well as filling
    // an empty model.
    std::reverse(items.begin(), items.end());
    model.setItems(items);
    EXPECT_EQ(asked, QStringList()) << "placing the rows reads no sourced value";

    EXPECT_EQ(model.data(model.index(model.rowOf("b")), DoneRole), QVariant(true));
    EXPECT_EQ(model.data(model.index(model.rowOf("a")), DoneRole), QVariant(false))
        << "the source, not the item";
    EXPECT_EQ(model.data(model.index(model.rowOf("a")), TitleRole), QVariant(QStringLiteral("title")));
    // One entry per read of the sourced role, in the order asked; reading the title in between
    // adds none.
    EXPECT_EQ(asked, (QStringList{"b", "a"}));
}

// A role's default stands for a row that has no value of it: read as its value, and an edit that
// sets the default or drops a default value changes nothing a view can see.
TEST(KeyedListModel, ARoleWithoutAValueReadsAsItsDefault)
{
    Fixture f;
    f.model.setRoleDefaults({{DoneRole, false}, {TitleRole, QStringLiteral("untitled")}});
    f.model.setItems({{"a", {}}, item("b", "B", true)});
    EXPECT_EQ(f.model.data(f.model.index(0), TitleRole), QVariant(QStringLiteral("untitled")));
    EXPECT_EQ(f.model.data(f.model.index(0), DoneRole), QVariant(false));
    EXPECT_EQ(f.model.data(f.model.index(1), DoneRole), QVariant(true));

    struct Case {
        const char *name;
        KeyedItem a;             // the new item for row "a", which has no values
        QList<int> changedRoles; // empty: no dataChanged
    };
    // The cases build on each other, so their order matters. The first stores the defaults in row
    // a; the second sets done to true and drops the title, which still reads "untitled", so only
    // done is named; the third drops done, which goes back from true to false.
    const std::vector<Case> cases{
        {"the default set explicitly",
         {"a", {{DoneRole, false}, {TitleRole, QStringLiteral("untitled")}}},
         {}},
        {"a value other than the default", {"a", {{DoneRole, true}}}, {DoneRole}},
        {"the value dropped again", {"a", {}}, {DoneRole}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        f.clearSpies();
        // Row b is given again unchanged, so any signal here comes from row a.
        f.model.setItems({c.a, item("b", "B", true)});
        if (c.changedRoles.isEmpty()) {
            EXPECT_EQ(f.changes.count(), 0);
            continue;
        }
        ASSERT_EQ(f.changes.count(), 1);
        EXPECT_EQ(f.changes.at(0).at(2).value<QList<int>>(), c.changedRoles);
    }
    EXPECT_EQ(f.model.data(f.model.index(0), DoneRole), QVariant(false));

    // Row "b" gives up its own value: it now reads as the default, and views are told.
    f.clearSpies();
    // Its done value was true and the default is false, so what a view reads changes. The title
    // stays "B" and must not be named.
    f.model.setItems({{"a", {}}, {"b", {{TitleRole, QStringLiteral("B")}}}});
    ASSERT_EQ(f.changes.count(), 1);
    EXPECT_EQ(f.changes.at(0).at(2).value<QList<int>>(), QList<int>{DoneRole});
    EXPECT_EQ(f.model.data(f.model.index(1), DoneRole), QVariant(false));

    f.clearSpies();
    // Row a has no title of its own at this point and already reads as "untitled", so storing that
    // same text shows no difference.
    f.model.updateValue("a", TitleRole, QStringLiteral("untitled"));
    EXPECT_EQ(f.changes.count(), 0) << "setting the default is no change";
}

} // namespace
} // namespace quellory
