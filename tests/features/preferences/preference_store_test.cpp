/*
 * Covers the typed preference store on its own and the file-backed version of it. Changes reach
 * memory at once, while the persister runs later on the scheduler and is given the complete
 * contents, one call for all changes of a turn. The Writes helper records those calls or refuses
 * them, which lets the tests count writes and follow a failure back to each change's task. The
 * file tests write through one store and open the same path again, so that types as well as values
 * have to survive on disk.
 */
#include "app/boot/file_preferences.h"
#include "core/session/preference_store.h"
#include "tests/support/run_task.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

namespace quellory {
namespace {

using testing::runToEnd;
using Value = PreferenceStore::Value;

// Every persisted content, in order.
struct Writes {
    std::vector<PreferenceStore::Values> contents;
    // Checked at each write rather than when the persister is made, so a test can set it at any
    // time before the scheduler runs.
    bool refuse = false;
    PreferenceStore::Persister persister()
    {
        // The persister points back to this object, so a Writes must outlive the store that uses
        // it. The tests declare it before the store for that reason.
        return [this](const PreferenceStore::Values &values) {
            // Throwing before the contents are recorded means that `contents` lists accepted
            // writes only.
            if (refuse)
                throw std::runtime_error("disk full");
            contents.push_back(values);
        };
    }
};

TEST(PreferenceStoreTest, TypedReadsAnswerTheirTypeAndRefuseAnother)
{
    // The same number is stored once as an integer and once as a real, to show that the type is
    // kept with the value and not derived from it.
    const PreferenceStore store({{QStringLiteral("b"), true},
                                 {QStringLiteral("s"), QStringLiteral("text")},
                                 {QStringLiteral("i"), qint64(40)},
                                 {QStringLiteral("r"), 40.0},
                                 {QStringLiteral("l"), QStringList{QStringLiteral("a"), QStringLiteral("b")}}});
    EXPECT_EQ(store.getBool(QStringLiteral("b")), true);
    EXPECT_EQ(store.getString(QStringLiteral("s")), QStringLiteral("text"));
    EXPECT_EQ(store.getInt(QStringLiteral("i")), 40);
    EXPECT_EQ(store.getReal(QStringLiteral("r")), 40.0);
    EXPECT_EQ(store.getStringList(QStringLiteral("l")), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    // An absent key is not an error and gives an empty optional; only a value of another type
    // throws.
    EXPECT_EQ(store.getBool(QStringLiteral("absent")), std::nullopt);

    // Each key read as every other type fails: an integer is not a real, a text is not a flag.
    struct Case {
        const char *key;
        std::function<void()> read;
    };
    // One mismatch for each typed read. Even 40 read as a real is refused, though the conversion
    // would lose nothing.
    const std::vector<Case> wrong{
        {"s as bool", [&] { (void)store.getBool(QStringLiteral("s")); }},
        {"b as string", [&] { (void)store.getString(QStringLiteral("b")); }},
        {"r as int", [&] { (void)store.getInt(QStringLiteral("r")); }},
        {"i as real", [&] { (void)store.getReal(QStringLiteral("i")); }},
        {"s as list", [&] { (void)store.getStringList(QStringLiteral("s")); }},
    };
    for (const Case &c : wrong)
        EXPECT_THROW(c.read(), PreferenceTypeError) << c.key;
}

TEST(PreferenceStoreTest, ABurstOfChangesIsOneWriteAndReadsSeeEachChangeAtOnce)
{
    VirtualScheduler scheduler;
    Writes writes;
    PreferenceStore store({}, writes.persister(), scheduler);
    auto first = store.setValue(QStringLiteral("a"), true);
    EXPECT_EQ(store.getBool(QStringLiteral("a")), true); // memory first
    auto second = store.setValue(QStringLiteral("b"), QStringLiteral("x"));
    // "a" is set and removed within one turn, so the single write holds only "b" and the
    // intermediate state never reaches the persister.
    auto third = store.removeKey(QStringLiteral("a"));
    EXPECT_TRUE(writes.contents.empty());
    scheduler.runUntilIdle();
    ASSERT_EQ(writes.contents.size(), 1u);
    EXPECT_EQ(writes.contents[0], (PreferenceStore::Values{{QStringLiteral("b"), QStringLiteral("x")}}));
    // The tasks of the burst finish together with its one write, including the one whose change
    // was undone before it.
    EXPECT_NO_THROW(runToEnd(std::move(first)));
    EXPECT_NO_THROW(runToEnd(std::move(third)));

    // The same value again is no change and no write; a later turn is a write of its own.
    runToEnd(store.setValue(QStringLiteral("b"), QStringLiteral("x")));
    auto later = store.setValue(QStringLiteral("c"), qint64(3));
    scheduler.runUntilIdle();
    // One write came from the first burst and one from "c". Setting "b" to the same "x" again
    // added none.
    EXPECT_EQ(writes.contents.size(), 2u);
    runToEnd(std::move(later));
}

TEST(PreferenceStoreTest, ARefusedWriteFailsEveryChangeOfItsBurstButKeepsTheValuesInMemory)
{
    VirtualScheduler scheduler;
    Writes writes;
    writes.refuse = true;
    PreferenceStore store({}, writes.persister(), scheduler);
    auto first = store.setValue(QStringLiteral("a"), true);
    auto second = store.setValue(QStringLiteral("b"), false);
    scheduler.runUntilIdle();
    // The persister's own exception reaches both tasks with its type intact, so each caller learns
    // that its change was not stored.
    EXPECT_THROW(runToEnd(std::move(first)), std::runtime_error);
    EXPECT_THROW(runToEnd(std::move(second)), std::runtime_error);
    EXPECT_EQ(store.getBool(QStringLiteral("a")), true);
}

TEST(PreferenceStoreTest, APrefixScanGivesExactlyTheKeysUnderThePrefixInOrder)
{
    // The near misses matter: "list_pref_u_UV_a" would match if the closing underscore were
    // dropped from the prefix, which would mix user UV's entries into U's. The keys are given with
    // "b" before "a" to show that the result is sorted.
    const PreferenceStore store({{QStringLiteral("list_pref_u_U_b"), true},
                                 {QStringLiteral("list_pref_u_U_a"), false},
                                 {QStringLiteral("list_pref_u_UV_a"), true},
                                 {QStringLiteral("list_pref_u_"), true},
                                 {QStringLiteral("list_prefx"), true}});
    const auto found = store.withPrefix(QStringLiteral("list_pref_u_U_"));
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].first, QStringLiteral("list_pref_u_U_a"));
    EXPECT_EQ(found[1].first, QStringLiteral("list_pref_u_U_b"));
    EXPECT_TRUE(store.withPrefix(QStringLiteral("nothing_")).empty());
}

TEST(PreferenceStoreTest, TheUntypedInterfaceMapsVariantsOntoTheStoredTypes)
{
    // With neither a persister nor a scheduler the store lives in memory, and its tasks finish
    // without any queue being run.
    PreferenceStore store;
    runToEnd(store.set(QStringLiteral("i"), QVariant(7)));
    runToEnd(store.set(QStringLiteral("r"), QVariant(0.5)));
    // A variant list is accepted when its elements are texts and is stored as a string list.
    runToEnd(store.set(QStringLiteral("l"), QVariant(QVariantList{QStringLiteral("a")})));
    EXPECT_EQ(store.getInt(QStringLiteral("i")), 7);
    EXPECT_EQ(store.getReal(QStringLiteral("r")), 0.5);
    EXPECT_EQ(store.getStringList(QStringLiteral("l")), QStringList{QStringLiteral("a")});
    EXPECT_EQ(runToEnd(store.get(QStringLiteral("i")))->toInt(), 7);
    // Types the store cannot hold fail the task and leave no entry behind. A list is refused as
    // well if it contains something other than text, such as the number 1 below.
    EXPECT_THROW(runToEnd(store.set(QStringLiteral("m"), QVariant(QVariantMap{}))), std::invalid_argument);
    EXPECT_THROW(runToEnd(store.set(QStringLiteral("n"), QVariant(QVariantList{1}))), std::invalid_argument);
    EXPECT_FALSE(store.contains(QStringLiteral("m")));
}

class FilePreferencesTest : public ::testing::Test {
protected:
    QTemporaryDir directory;
    // Initialised from `directory`, which therefore has to be declared first. Each test gets its
    // own directory, removed when the fixture ends.
    QString path = directory.filePath(QStringLiteral("preferences.json"));

    void writeFile(const QByteArray &bytes)
    {
        // The file is closed when this local object goes away, so the bytes are written out before
        // the caller opens the path.
        QFile file(path);
        // A failed ASSERT only leaves this helper, not the test that called it, and it requires
        // the helper to return void.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
};

TEST_F(FilePreferencesTest, EveryTypeSurvivesARestartAsItsOwnType)
{
    {
        // The inner block ends this store's life before the file is opened again, so the values
        // checked below come from disk.
        auto store = runToEnd(FilePreferences::open(path));
        runToEnd(store->setValue(QStringLiteral("b"), false));
        runToEnd(store->setValue(QStringLiteral("i"), qint64(40)));
        runToEnd(store->setValue(QStringLiteral("r"), 40.0));
        runToEnd(store->setValue(QStringLiteral("s"), QStringLiteral("17:30")));
        runToEnd(store->setValue(QStringLiteral("l"), QStringList{QStringLiteral("x"), QStringLiteral("y")}));
    }
    auto reopened = runToEnd(FilePreferences::open(path));
    EXPECT_EQ(reopened->getBool(QStringLiteral("b")), false);
    EXPECT_EQ(reopened->getInt(QStringLiteral("i")), 40);
    EXPECT_EQ(reopened->getReal(QStringLiteral("r")), 40.0); // 40.0 stays a real, not an integer
    // JSON has a single kind of number, so 40.0 could easily come back as the integer 40. The
    // refused read shows that it did not.
    EXPECT_THROW((void)reopened->getInt(QStringLiteral("r")), PreferenceTypeError);
    EXPECT_EQ(reopened->getString(QStringLiteral("s")), QStringLiteral("17:30"));
    EXPECT_EQ(reopened->getStringList(QStringLiteral("l")), (QStringList{QStringLiteral("x"), QStringLiteral("y")}));
}

TEST_F(FilePreferencesTest, AnOlderUntypedFileIsReadWithTheTypesItsValuesShow)
{
    // Here the type has to be inferred from the value itself: 12 becomes an integer, 1.5 a real,
    // and a list is kept only if all its elements are texts.
    writeFile(R"({"device_has_signed_in": true, "server_url": "http://x", "window_x": 12, "width": 1.5,
                  "recent": ["a", "b"], "mixed": [1, "a"], "nested": {"a": 1}})");
    auto store = runToEnd(FilePreferences::open(path));
    EXPECT_EQ(store->getBool(QStringLiteral("device_has_signed_in")), true);
    EXPECT_EQ(store->getString(QStringLiteral("server_url")), QStringLiteral("http://x"));
    EXPECT_EQ(store->getInt(QStringLiteral("window_x")), 12);
    EXPECT_EQ(store->getReal(QStringLiteral("width")), 1.5);
    EXPECT_EQ(store->getStringList(QStringLiteral("recent")), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    // Values of no type the store holds are left out rather than guessed.
    EXPECT_FALSE(store->contains(QStringLiteral("mixed")));
    EXPECT_FALSE(store->contains(QStringLiteral("nested")));
}

TEST_F(FilePreferencesTest, AMalformedFileIsMovedAsideAndTheStoreStartsEmptyOnThePath)
{
    // An array that is never closed, so the file cannot be parsed at all.
    writeFile("[1, 2");
    // The strict open() reports the damage to its caller; openOrStartFresh() turns the same
    // situation into an empty store.
    EXPECT_THROW(runToEnd(FilePreferences::open(path)), std::exception);
    auto store = runToEnd(FilePreferences::openOrStartFresh(path, QStringLiteral("Boot")));
    EXPECT_TRUE(store->values().empty());
    runToEnd(store->setValue(QStringLiteral("a"), true));
    // The strict open() succeeds now, which shows that the new store writes to the original path
    // and that the malformed content is gone from it.
    auto reopened = runToEnd(FilePreferences::open(path));
    EXPECT_EQ(reopened->getBool(QStringLiteral("a")), true);
}

} // namespace
} // namespace quellory
