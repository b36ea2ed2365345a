// The notice banner's time window and metrics, the archive page's count and content, and what an
// archived row's restore and delete do around the page's own actions.
#include "ui/widgets/archive_list_page.h"
#include "ui/widgets/notice_banner.h"

#include "core/time/date_labels.h"
#include "platform/async/shared_future.h"
#include "tests/support/run_task.h"

#include <QObject>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace quellory {
namespace {

using testing::runToEnd;

// Sets the process-wide choice between 24-hour and 12-hour times for one scope. The destructor
// clears it even when a test leaves early, so it does not leak into the next one. Scopes must not
// be nested: the inner one would clear the setting of the outer.
class ClockSetting {
public:
    explicit ClockSetting(bool twentyFour)
    {
        setUses24HourClockSource([twentyFour] { return twentyFour; });
    }
    ~ClockSetting() { setUses24HourClockSource({}); }
};

DateTime at(int day, int hour, int minute = 0)
{
    return DateTime::local(2031, 3, day, hour, minute);
}

TEST(FormatNoticeWindow, NamesTheDateOnceWithinADayAndOnBothSidesAcrossDays)
{
    // The end repeats its date only when it falls on another day than the start. With one end
    // missing, a leading From or Until tells which one is given. With neither there is no text at
    // all, which is a null result and not an empty string.
    const struct {
        const char *name;
        bool twentyFour;
        std::optional<DateTime> start;
        std::optional<DateTime> end;
        std::optional<QString> text;
    } cases[] = {
        {"one day", true, at(7, 9), at(7, 17), QStringLiteral("Fri, Mar 7, 2031, 09:00 - 17:00")},
        {"two days", true, at(7, 22), at(8, 6, 30),
         QStringLiteral("Fri, Mar 7, 2031, 22:00 - Sat, Mar 8, 2031, 06:30")},
        {"start only", true, at(7, 9), std::nullopt, QStringLiteral("From Fri, Mar 7, 2031, 09:00")},
        {"end only", false, std::nullopt, at(8, 17, 5), QStringLiteral("Until Sat, Mar 8, 2031, 5:05 PM")},
        {"12-hour range", false, at(7, 9), at(7, 17), QStringLiteral("Fri, Mar 7, 2031, 9:00 AM - 5:00 PM")},
        {"neither", true, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ClockSetting clock(c.twentyFour);
        EXPECT_EQ(formatNoticeWindow(c.start, c.end), c.text);
    }
}

TEST(FormatNoticeWindow, ReadsServiceTimesInLocalTime)
{
    ClockSetting clock(true);
    // Late on the 7th in UTC is the 8th east of Greenwich and still the 7th west of it.
    const DateTime start = DateTime::utc(2031, 3, 7, 23, 30);
    const DateTime end = DateTime::utc(2031, 3, 8, 0, 30);
    // Comparing with the converted times instead of a fixed text lets the test pass in whatever
    // time zone it runs.
    EXPECT_EQ(formatNoticeWindow(start, end), formatNoticeWindow(start.toLocal(), end.toLocal()));
    // The expected count depends on the zone. In UTC the two times lie on the 7th and the 8th, so
    // the month appears twice; two hours further east they are 01:30 and 02:30 on the 8th, and it
    // appears once.
    const bool sameLocalDay = start.toLocal().day() == end.toLocal().day();
    EXPECT_EQ(formatNoticeWindow(start, end)->count(QStringLiteral("Mar")), sameLocalDay ? 1 : 2);
}

TEST(NoticeBannerModel, TheDismissButtonIsOnePlatformRowSquare)
{
    const struct {
        double width;
        int row;
        double iconOffset;
        double textOffset;
    } cases[] = {{390, 44, 13, 12}, {1280, 28, 5, 4}};
    // The width of the window picks the row: 44 at 390 and 28 at 1280. The icon offset leaves 18
    // in both, 44 - 2 x 13 and 28 - 2 x 5, and the text offset leaves 20.
    for (const auto &c : cases) {
        NoticeBannerModel banner;
        banner.setWindowWidth(c.width);
        EXPECT_EQ(banner.rowHeight(), c.row) << c.width;
        EXPECT_DOUBLE_EQ(banner.iconOffset(), c.iconOffset);
        EXPECT_DOUBLE_EQ(banner.textOffset(), c.textOffset);
        // Padding and icon offset add up to 16, so it is the icon and not the larger button around
        // it that ends 16 from the edge: 3 + 13 on the narrow window, 11 + 5 on the wide one.
        EXPECT_DOUBLE_EQ(banner.rightPadding(), 16 - c.iconOffset);
    }
    NoticeBannerModel banner;
    banner.setNotice(QStringLiteral("Maintenance tonight"), std::nullopt, std::nullopt);
    EXPECT_EQ(banner.windowText(), QString()) << "neither end: only the message";
}

TEST(ArchiveListPageModel, CountsItemsAndPicksWhatTheBodyShows)
{
    // The singular is used for exactly one, so zero reads as a plural. Loading wins over the
    // count: with 3 items the subtitle is still blank and the body shows the loading content.
    const struct {
        int count;
        bool loading;
        const char *subtitle;
        ArchiveListPageModel::Content content;
    } cases[] = {
        {1, false, "1 item", ArchiveListPageModel::Content::Items},
        {0, false, "0 items", ArchiveListPageModel::Content::Empty},
        {12, false, "12 items", ArchiveListPageModel::Content::Items},
        {3, true, "", ArchiveListPageModel::Content::Loading},
    };
    for (const auto &c : cases) {
        ArchiveListPageModel page;
        page.setTitle(QStringLiteral("Archived Goals"));
        page.setItemCount(c.count);
        page.setLoading(c.loading);
        EXPECT_EQ(page.subtitle(), QString::fromLatin1(c.subtitle)) << c.count;
        EXPECT_EQ(page.content(), c.content) << c.count;
        // The label is the page's title in lower case.
        EXPECT_EQ(page.skeletonLabel(), QStringLiteral("archived goals"));
    }
}

// The page's actions and the row's toasts and confirmation, recorded.
struct RowActions {
    QStringList calls;
    bool fails = false;
    bool confirms = true;

    // A static coroutine that takes its arguments by value, so they live in its own frame for as
    // long as it runs. Were the lambdas below coroutines themselves, their captures would be lost
    // once the lambda object is gone. Only the list is shared by pointer and has to outlive the
    // task.
    static QCoro::Task<> ran(QStringList *calls, QString name, bool fails)
    {
        calls->append(name);
        if (fails)
            throw std::runtime_error("offline");
        // This makes the function a coroutine, so that the exception above is kept in the task and
        // thrown where it is awaited, not at the call.
        co_return;
    }
    static QCoro::Task<bool> answered(QStringList *calls, QString asked, bool confirms)
    {
        calls->append(asked);
        co_return confirms;
    }

    // The actions refer back to this object, so it must outlive the controllers that hold them and
    // stay where it is. The two flags are read when an action is called, which lets a test change
    // them after building the row.
    ArchiveItemActions actions()
    {
        ArchiveItemActions a;
        a.restore = [this] { return ran(&calls, QStringLiteral("restore"), fails); };
        a.remove = [this] { return ran(&calls, QStringLiteral("delete"), fails); };
        a.confirm = [this](QString label, QString message, QString title) {
            return answered(&calls, u"confirm "_qs + label + u'|' + message + u'|' + title, confirms);
        };
        a.showSuccessToast = [this](QString message, std::chrono::milliseconds duration) {
            calls.append(u"toast "_qs + message + u' ' + QString::number(duration.count()));
        };
        a.showErrorToastFor = [this](std::exception_ptr) { calls.append(QStringLiteral("error toast")); };
        return a;
    }
};

// Turns a shared future into the task type the actions return. The future is taken by value so the
// coroutine keeps it while suspended.
QCoro::Task<> waited(SharedFuture<> future)
{
    co_await future;
}

// The defaults describe a row whose page asks for no confirmation.
ArchiveItemRowController::Texts rowTexts(const char *confirmTitle = "", const char *confirmMessage = "")
{
    return {QStringLiteral("Run a marathon"),
            {},
            {},
            QStringLiteral("Unarchive"),
            QString::fromLatin1(confirmTitle),
            QString::fromLatin1(confirmMessage)};
}

TEST(ArchiveItemRow, RestoreShowsItsToastOnlyWhileTheRowIsShown)
{
    RowActions page;
    ArchiveItemRowController row(rowTexts(), page.actions());
    runToEnd(row.restoreNow());
    EXPECT_EQ(page.calls,
              (QStringList{QStringLiteral("restore"), QStringLiteral("toast Restored Run a marathon 4000")}));

    page.calls.clear();
    // The row built above picks this up, since the flag is read at each call. After a failure the
    // error toast takes the place of the success toast.
    page.fails = true;
    runToEnd(row.restoreNow());
    EXPECT_EQ(page.calls, (QStringList{QStringLiteral("restore"), QStringLiteral("error toast")}));

    // The user left the page before the restore finished: no toast.
    page.calls.clear();
    // Holds the restore open until the test completes it, so that the row can be destroyed in
    // between.
    Completer<> slow;
    ArchiveItemActions actions = page.actions();
    actions.restore = [&slow] { return waited(slow.future()); };
    auto gone = std::make_unique<ArchiveItemRowController>(rowTexts(), actions);
    // The restore is started and waiting before the row is destroyed, and the task is kept so its
    // remainder can be run to the end.
    QCoro::Task<> running = gone->restoreNow();
    gone.reset();
    slow.complete();
    // The replaced restore records nothing, so an entry in the list could only come from a toast
    // after the row was gone.
    runToEnd(std::move(running));
    EXPECT_TRUE(page.calls.isEmpty()) << page.calls.join(u',').toStdString();
}

TEST(ArchiveItemRow, DeleteAsksFirstOnlyWhenThePageGaveAConfirmation)
{
    // The question comes before the deletion, and declining it leaves the deletion uncalled. A
    // page that gives only a title gets the general message, while its own message replaces that
    // one. A successful delete shows no toast, unlike a restore.
    const struct {
        const char *name;
        const char *confirmTitle;
        const char *confirmMessage;
        bool confirms;
        QStringList calls;
    } cases[] = {
        {"no confirmation", "", "", true, {QStringLiteral("delete")}},
        {"confirmed",
         "Delete goal?",
         "",
         true,
         {QStringLiteral("confirm Delete|This cannot be undone.|Delete goal?"), QStringLiteral("delete")}},
        {"own message",
         "Delete goal?",
         "Its history goes too.",
         true,
         {QStringLiteral("confirm Delete|Its history goes too.|Delete goal?"), QStringLiteral("delete")}},
        {"declined",
         "Delete goal?",
         "",
         false,
         {QStringLiteral("confirm Delete|This cannot be undone.|Delete goal?")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        RowActions page;
        page.confirms = c.confirms;
        ArchiveItemRowController row(rowTexts(c.confirmTitle, c.confirmMessage), page.actions());
        runToEnd(row.removeNow());
        EXPECT_EQ(page.calls, c.calls);
    }
    // Without a confirmation the deletion runs directly, and its failure ends in the error toast
    // instead of escaping from the row's task.
    RowActions failing;
    failing.fails = true;
    ArchiveItemRowController row(rowTexts(), failing.actions());
    runToEnd(row.removeNow());
    EXPECT_EQ(failing.calls, (QStringList{QStringLiteral("delete"), QStringLiteral("error toast")}));
}

} // namespace
} // namespace quellory
