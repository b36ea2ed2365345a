// The service's notice in a real main window over the stand-in service: shown above the shell's
// content, dismissed for good, and shown again when the service announces a new one.
#include "tests/app/wiring/stand_in_window.h"

#include "features/preferences/public/preference_scope.h"
#include "features/preferences/service_notice.h"
#include "tools/stand-in-service/realtime_events.h"

#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

namespace quellory {
namespace {

using namespace testing;

// Follows one notice from showing to dismissal and then a second one, checking the layout, the
// stored dismissal and the live update in a single window.
TEST(ServiceNoticeWindowTest, TheServiceNoticeShowsAboveTheContentUntilDismissed)
{
    StandInWindow window;
    // Set before boot, so the notice is already there when the window first asks for it.
    window.service.preferences().setNotice({{"id", "maint-1"},
                                            {"message", "Planned maintenance tonight from 22:00 UTC."},
                                            {"starts_at", nullptr},
                                            {"ends_at", nullptr},
                                            {"published_at", "2026-01-01T00:00:00Z"}});
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("noticeBannerMessage")) != nullptr; }));
    QQuickItem *slot = window.shownItem(QStringLiteral("noticeSlot"));
    QQuickItem *page = window.shownItem(QStringLiteral("page"));
    ASSERT_TRUE(slot && page);
    // The page must start exactly where the slot ends: a slot 40 high needs the page at y 40, with
    // no gap and no overlap.
    ASSERT_TRUE(waitUntil([&] { return slot->height() > 0 && page->y() == slot->height(); }));
    EXPECT_EQ(window.shownItem(QStringLiteral("noticeBannerMessage"))->property("text").toString(),
              QStringLiteral("Planned maintenance tonight from 22:00 UTC."));
    window.photograph(QStringLiteral(QUELLORY_BINARY_DIR "/test-output/screenshots"), QStringLiteral("service_notice"));

    window.click(window.shownItem(QStringLiteral("noticeBannerDismiss")));
    // Hiding the text is not enough. The slot must shrink to 0 and the page move back up to the
    // top.
    ASSERT_TRUE(waitUntil([&] { return slot->height() == 0 && page->y() == 0; }));
    EXPECT_FALSE(window.shownItem(QStringLiteral("noticeBannerMessage")));
    const auto store = window.context->providers().read(sharedPreferencesProvider);
    // What is stored is the notice's id and not a plain yes or no, so dismissing maint-1 does not
    // hide maint-2 below.
    ASSERT_TRUE(waitUntil([&] {
        return store->getString(QString::fromLatin1(kServiceNoticeDismissedKey)) == QStringLiteral("maint-1");
    }));

    // A new notice announced over the realtime stream shows again.
    window.service.preferences().setNotice({{"id", "maint-2"},
                                            {"message", "Sync may be slow for a few minutes."},
                                            {"published_at", "2026-01-02T00:00:00Z"}});
    // The event carries just its type, without the notice, so the new notice has to be set in the
    // service before this is published.
    window.service.realtime().publish(window.adaId, {{"type", "notice_changed"}});
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("noticeBannerMessage")) != nullptr; }));
    // Lets the requests that are still running finish before the window is destroyed at the end of
    // the test.
    window.settleRequests();
}

} // namespace
} // namespace quellory
