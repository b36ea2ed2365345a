// The main window over the stand-in service: the registration screen's legal links open the
// product's pages outside the application, and a link the system cannot open is told in a toast.

#include "tests/app/wiring/stand_in_window.h"

#include "ui/links/external_link.h"
#include "ui/toast/toast_presenter.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

using namespace testing;

// Takes the place of the system's link opener: launch() notes the URL it is handed and answers
// with the opens flag, so one instance plays both the success and the refusal, and no browser
// starts.
class RecordingLauncher final : public UrlLauncher {
public:
    bool launch(const QUrl &url) override
    {
        launched << url.toString();
        return opens;
    }
    bool opens = true;
    QStringList launched;
};

TEST(ExternalLinksWindowTest, LegalLinksOpenThroughTheWindowsOpenerAndARefusalIsToasted)
{
    auto launcher = std::make_shared<RecordingLauncher>();
    StandInWindow window;
    // The test keeps its own pointer to the launcher, so it can read the record and change the
    // answer while the window is running.
    window.shellServices.urlLauncher = launcher;
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("loginPage")) != nullptr; }));
    window.context->router()->go(QStringLiteral("/register"));
    ASSERT_TRUE(waitUntil([&] {
        QQuickItem *links = window.shownItem(QStringLiteral("legalLinks"));
        return links && links->isVisible();
    })) << "the registration screen shows its linked sentence, not the plain line";
    QQuickItem *links = window.shownItem(QStringLiteral("legalLinks"));
    EXPECT_TRUE(links->property("text").toString().contains(QStringLiteral("Terms of Service")));

    // Emits the text's signal directly, so the test doesn't depend on where the link falls in the
    // laid-out sentence. The argument is the link's short target, which the screen has to turn
    // into a full address.
    QMetaObject::invokeMethod(links, "linkActivated", Q_ARG(QString, QStringLiteral("terms")));
    EXPECT_EQ(launcher->launched, QStringList{QStringLiteral("https://getquellory.app/terms.html")});

    // A refused launch is still recorded, so the address can be checked before the toast is
    // awaited.
    launcher->opens = false;
    QMetaObject::invokeMethod(links, "linkActivated", Q_ARG(QString, QStringLiteral("privacy")));
    EXPECT_EQ(launcher->launched.last(), QStringLiteral("https://getquellory.app/privacy.html"));
    ASSERT_TRUE(waitUntil([&] {
        return window.context->toasts()->property("message").toString() == QStringLiteral("Could not open that link.");
    }));
}

} // namespace
} // namespace quellory
