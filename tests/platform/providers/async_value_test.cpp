/*
 * Checks the flags, value and error that AsyncValue reports, and how provider arguments are
 * printed, compared and hashed. States are chained through withPrevious, each step feeding the
 * next, and a table compares every link with its expected flags and with the branch that when()
 * picks. The argument checks depend on functions found through the namespace of the argument's
 * type, so the helper types sit in a namespace together with their functions.
 */
#include "platform/providers/async_value.h"
#include "platform/providers/provider_arg.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace quellory;

namespace {

// Each call makes a new exception object, so two results with the same text still compare unequal.
// The equality test relies on that.
std::exception_ptr failure(const char *text)
{
    return std::make_exception_ptr(std::runtime_error(text));
}

QString shown(const AsyncValue<int> &state)
{
    return state.when(
        [](int value) { return QString::number(value); },
        [](std::exception_ptr, const QString &message) { return QStringLiteral("error ") + message; },
        [] { return QStringLiteral("loading"); });
}

} // namespace

TEST(AsyncValue, ReloadAndErrorKeepPreviousDataAndScreensPickTheRightBranch)
{
    const auto data = AsyncValue<int>::data(7);
    const auto error = AsyncValue<int>::fromError(failure("offline"));
    // The receiver gives the new state and the argument gives what is retained: still loading, but
    // holding 7, so it counts as refreshing and shows "7".
    const auto reloading = AsyncValue<int>::loading().withPrevious(data);
    // Takes the reloading state rather than the data itself, so the 7 has to survive two steps.
    const auto failedAfterData = error.withPrevious(reloading);
    const auto reloadingAfterError = AsyncValue<int>::loading().withPrevious(failedAfterData);
    const auto fresh = AsyncValue<int>::data(8).withPrevious(reloadingAfterError);

    struct Case {
        const char *name;
        AsyncValue<int> state;
        bool loading, hasValue, hasError, refreshing;
        QString shown;
    };
    // An error wins over a value in when(), even while loading: "reloading after error" still
    // holds 7 but shows "error offline".
    const Case cases[] = {
        {"loading", AsyncValue<int>::loading(), true, false, false, false, "loading"},
        {"data", data, false, true, false, false, "7"},
        {"error", error, false, false, true, false, "error offline"},
        {"reloading", reloading, true, true, false, true, "7"},
        {"error after data", failedAfterData, false, true, true, false, "error offline"},
        {"reloading after error", reloadingAfterError, true, true, true, true, "error offline"},
        {"new data clears the error", fresh, false, true, false, false, "8"},
    };
    for (const auto &c : cases) {
        // Names the row in a failure message, since all rows share the same check lines.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.state.isLoading(), c.loading);
        EXPECT_EQ(c.state.hasValue(), c.hasValue);
        EXPECT_EQ(c.state.hasError(), c.hasError);
        EXPECT_EQ(c.state.isRefreshing(), c.refreshing);
        EXPECT_EQ(shown(c.state), c.shown);
    }
    EXPECT_EQ(failedAfterData.value(), 7);
    EXPECT_EQ(failedAfterData.errorMessage(), "offline");
}

TEST(AsyncValue, ValueWithoutDataRethrowsOrRefusesAndEqualityComparesEverything)
{
    EXPECT_THROW(AsyncValue<int>::fromError(failure("bad")).value(), std::runtime_error);
    EXPECT_THROW(AsyncValue<int>::loading().value(), std::logic_error);
    EXPECT_EQ(AsyncValue<int>::loading().valueOrNull(), nullptr);

    const auto error = failure("x");
    EXPECT_EQ(AsyncValue<int>::data(1), AsyncValue<int>::data(1));
    EXPECT_NE(AsyncValue<int>::data(1), AsyncValue<int>::data(2));
    // Both sides hold 1 and differ only in the loading part.
    EXPECT_NE(AsyncValue<int>::data(1), AsyncValue<int>::loading().withPrevious(AsyncValue<int>::data(1)));
    // Errors match by exception identity, not by text: two separate "x" failures are unequal.
    EXPECT_EQ(AsyncValue<int>::fromError(error), AsyncValue<int>::fromError(error));
    EXPECT_NE(AsyncValue<int>::fromError(error), AsyncValue<int>::fromError(failure("x")));
}

namespace argtest {
enum class ViewMode { list, board };
// Must stay in the enum's namespace: argText was declared earlier and can find this only by
// argument-dependent lookup.
QString providerArgText(ViewMode mode)
{
    return mode == ViewMode::list ? QStringLiteral("ViewMode.list") : QStringLiteral("ViewMode.board");
}
struct Range {
    int from = 0;
    int to = 0;
    bool operator==(const Range &) const = default;
    QString toString() const { return QStringLiteral("Range(from: %1, to: %2)").arg(from).arg(to); }
};
// Different ranges may collide, as {1, 5} and {0, 36} both feed 36 to the hash, so equality has to
// decide.
std::size_t hashValue(const Range &range)
{
    return std::hash<int>{}(range.from * 31 + range.to);
}
} // namespace argtest

TEST(ProviderArg, PrintsEachKindOfArgumentThroughItsCustomisationPoint)
{
    EXPECT_EQ(detail::argText(QStringLiteral("p1")), "p1");
    EXPECT_EQ(detail::argText(std::string("s")), "s");
    EXPECT_EQ(detail::argText(42), "42");
    EXPECT_EQ(detail::argText(true), "true");
    EXPECT_EQ(detail::argText(argtest::ViewMode::board), "ViewMode.board");
    EXPECT_EQ(detail::argText(argtest::Range{1, 5}), "Range(from: 1, to: 5)");
    EXPECT_EQ(detail::argText(std::optional<int>()), "null");

    const detail::ArgHolder<argtest::Range> a(argtest::Range{1, 5});
    const detail::ArgHolder<argtest::Range> b(argtest::Range{1, 5});
    // Holds another type, so equals() must answer false instead of comparing contents.
    const detail::ArgHolder<int> other(5);
    EXPECT_TRUE(a.equals(b));
    EXPECT_EQ(a.hash(), b.hash());
    EXPECT_FALSE(a.equals(other));
}
