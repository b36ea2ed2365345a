/*
 * Exercises small free functions one by one: query matching, JSON comparison, hashing, a delay,
 * title and click wording, and two helpers that edit a notifier's state. Those that take a record
 * or a notifier are given small local types, and FakeNotifier counts assignments so that a skipped
 * update can be told from one that sets an equal value. Time in the delay test comes from
 * VirtualScheduler and moves when advance() is called.
 */
#include "core/types/small_helpers.h"

#include <gtest/gtest.h>

#include <QCoro/QCoroTask>
#include <QCryptographicHash>
#include <QMap>

#include <map>

using namespace quellory;
using namespace std::chrono_literals;

TEST(QueryMatching, TrimsAndLowerCasesTheQuery)
{
    const std::optional<QString> none;
    EXPECT_TRUE(matchesQuery(QStringLiteral("Work inbox"), u"  Inbox "));
    EXPECT_TRUE(matchesQuery(none, u"   "));
    EXPECT_TRUE(matchesQuery(QString(), u""));
    EXPECT_FALSE(matchesQuery(none, u"a"));
    EXPECT_FALSE(matchesQuery(QStringLiteral("Work"), u"inbox"));
    // U+FEFF and U+00A0 are trimmed as white space, which leaves an empty query, and that matches.
    EXPECT_TRUE(matchesQuery(QStringLiteral("x"), u"\uFEFF\u00a0"));
    // Unlike matchesQuery, which accepts this same pair above, a null text does not contain even
    // the empty string.
    EXPECT_FALSE(containsIgnoringCase(QString(), u""));
    EXPECT_FALSE(containsIgnoringCase(none, u""));
    EXPECT_TRUE(containsIgnoringCase(QStringLiteral("ADA"), u"ad"));
    // The query passed here is already lower-cased by contract; an upper-case one never matches.
    EXPECT_FALSE(containsIgnoringCase(QStringLiteral("ADA"), u"AD"));
}

TEST(QueryMatching, AnyTextMatchesOneOfSeveralFields)
{
    const QList<std::optional<QString>> person{std::nullopt, QStringLiteral("ada@example.com")};
    EXPECT_TRUE(anyTextMatchesQuery(person, u"ADA"));
    EXPECT_FALSE(anyTextMatchesQuery(person, u"grace"));
    // A blank query matches even when there are no fields to look in; a real one needs a field
    // that contains it.
    EXPECT_TRUE(anyTextMatchesQuery({}, u"  "));
    EXPECT_FALSE(anyTextMatchesQuery({}, u"a"));
}

TEST(JsonTextsDeepEqual, ComparesDecodedValues)
{
    const std::optional<QString> none;
    // Key order, spacing and 1 against 1.0 make no difference, while array order, 1 against "1"
    // and a missing key against a null one do. Text that does not parse equals only the very same
    // text, so "{" and "{ " differ, and an absent text is not the JSON value null.
    const struct {
        std::optional<QString> a;
        std::optional<QString> b;
        bool equal;
    } cases[] = {
        {R"({"a": 1, "b": [1, 2]})", R"({"b":[1,2],"a":1.0})", true},
        {"[1, 2]", "[2, 1]", false},
        {"not json", "not json", true}, // equal texts
        {"not json", "[]", false},
        {"{", "{ ", false},
        {none, none, true},
        {none, "null", false},
        {"null", " null ", true},
        {R"({"a": {"b": [true, "x"]}})", R"({"a": {"b": [true, "x"]}})", true},
        {R"({"a": 1})", R"({"a": 1, "b": null})", false},
        {R"({"a": "1"})", R"({"a": 1})", false},
        {"[0.5]", "[0.50]", true},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(jsonTextsDeepEqual(c.a, c.b), c.equal)
            << c.a.value_or("<none>").toStdString() << " vs " << c.b.value_or("<none>").toStdString();
        EXPECT_EQ(jsonTextsDeepEqual(c.b, c.a), c.equal) << "not symmetric";
    }
}

TEST(Sha256Hex, DigestsTheUtf8Bytes)
{
    EXPECT_EQ(sha256Hex(u""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(sha256Hex(u"abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // U+00E9 is two UTF-8 bytes (c3 a9), not one Latin-1 byte.
    EXPECT_EQ(sha256Hex(u"\u00e9"), sha256Hex(QString::fromUtf8("\xc3\xa9")));
    EXPECT_NE(sha256Hex(u"\u00e9"),
              QString::fromLatin1(QCryptographicHash::hash("\xe9", QCryptographicHash::Sha256).toHex()));
}

TEST(Delay, CompletesAfterTheDurationOfSchedulerTime)
{
    VirtualScheduler scheduler;
    bool done = false;
    auto task = delay(scheduler, 2s).then([&] { done = true; });
    // One millisecond short of the two seconds; the next step lands exactly on the deadline,
    // without any real waiting.
    scheduler.advance(1999ms);
    EXPECT_FALSE(done);
    scheduler.advance(1ms);
    EXPECT_TRUE(done);
}

namespace {

// displayTitle() is given this local type, so it has to work from the two member names and not
// from a fixed record type.
struct Version {
    std::optional<QString> displayTitle;
    QString title;
};

} // namespace

TEST(DisplayTitle, PrefersAPresentDisplayTitle)
{
    const struct {
        Version version;
        const char *shown;
    } cases[] = {
        {{QStringLiteral("   "), QStringLiteral("Plan")}, "Untitled"}, // a present display title wins
        {{std::nullopt, QStringLiteral("  Plan  ")}, "Plan"},
        {{QStringLiteral(" Draft "), QStringLiteral("Plan")}, "Draft"},
        {{std::nullopt, QString()}, "Untitled"},
        {{std::nullopt, QStringLiteral("\uFEFF\n")}, "Untitled"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(displayTitle(c.version), QLatin1String(c.shown));
    }
}

TEST(ClickWord, CapitalisedByDefault)
{
    EXPECT_EQ(clickWord() + " to view task", "Click to view task");
    EXPECT_EQ("Helpful, " + clickWord(false) + " to remove this rating",
              "Helpful, click to remove this rating");
}

namespace {

// Just enough of a notifier: a state that counts every assignment.
template <typename State> struct FakeNotifier {
    State value;
    // Set to false to act as a notifier that is no longer current; removeMapStateKey must then
    // leave its state alone.
    bool current = true;
    int sets = 0;
    bool isCurrent() const { return current; }
    const State &state() const { return value; }
    void setState(State next)
    {
        value = std::move(next);
        ++sets;
    }
};

struct ComposerEntry {
    QString localPath;
    std::optional<QString> uploadedAttachmentId;
    friend bool operator==(const ComposerEntry &, const ComposerEntry &) = default;
};

} // namespace

TEST(RemoveMapStateKey, SetsANewMapOnlyWhenTheKeyGoes)
{
    FakeNotifier<QMap<QString, int>> notifier{{{"a", 1}, {"b", 2}}};
    const auto before = notifier.value;

    removeMapStateKey(notifier, QStringLiteral("zz"));
    EXPECT_EQ(notifier.sets, 0);

    removeMapStateKey(notifier, QStringLiteral("a"));
    EXPECT_EQ(notifier.sets, 1);
    EXPECT_EQ(notifier.value, (QMap<QString, int>{{"b", 2}}));
    EXPECT_EQ(before.size(), 2); // the old state object is untouched

    notifier.current = false;
    // "b" is still in the map, so the count stays at 1 solely because the notifier is not current.
    removeMapStateKey(notifier, QStringLiteral("b"));
    EXPECT_EQ(notifier.sets, 1);

    FakeNotifier<std::map<int, QString>> standard{{{1, "x"}}};
    // The same helper works with std::map, and removing the last key sets an empty map.
    removeMapStateKey(standard, 1);
    EXPECT_TRUE(standard.value.empty());
    EXPECT_EQ(standard.sets, 1);
}

TEST(RemoveAttachedComposerFiles, KeepsEntriesNotYetTakenByTheItem)
{
    FakeNotifier<QList<ComposerEntry>> notifier{{
        {"a.png", QStringLiteral("att1")},
        {"b.png", std::nullopt},
        {"c.png", QStringLiteral("att2")},
        {"d.png", QStringLiteral("att3")},
    }};
    // att1 and att3 drop out, the entry without an id stays, and "other" matches nothing and is
    // ignored; both removals come in a single assignment.
    const auto kept = removeAttachedComposerFiles(notifier, {"att1", "att3", "other"});
    const QList<ComposerEntry> expected{{"b.png", std::nullopt}, {"c.png", QStringLiteral("att2")}};
    EXPECT_EQ(kept, expected);
    EXPECT_EQ(notifier.value, expected);
    EXPECT_EQ(notifier.sets, 1);
}
