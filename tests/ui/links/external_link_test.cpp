/*
 * Checks which link texts are accepted, what reaches the system opener, and what the user is told
 * when a link does not open. The fixture puts a recording launcher into a provider container and
 * listens to the toast provider. A test then drives openExternalLink or ExternalLink::openAll and
 * compares two lists: the addresses launched and the toast messages seen. Both lists grow with
 * each call, so a test that goes through several cases has to empty them in between.
 */
#include "ui/links/external_link.h"

#include "platform/async/scheduler.h"
#include "platform/log/log.h"
#include "ui/toast/toast_controller.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace quellory {
namespace {

// The system opener as a test sees it: what it was handed, and how it answers.
class RecordingLauncher final : public UrlLauncher {
public:
    enum class Answer { opened, refused, throws };

    bool launch(const QUrl &url) override
    {
        // The address is noted before the answer is acted on, so a refused or throwing launch
        // still counts as one that was asked for.
        launched.push_back(url.toString());
        if (answer == Answer::throws)
            throw std::runtime_error("no handler");
        // A refusal is an ordinary false, not an exception; the callers' two failure paths are
        // tested apart because of this.
        return answer == Answer::opened;
    }

    Answer answer = Answer::opened;
    QStringList launched;
};

class ExternalLinkTest : public ::testing::Test {
protected:
    ExternalLinkTest()
    {
        toastWatch.emplace(container.listen(toastControllerProvider,
                                            [this](const std::optional<std::optional<Toast>> &, const std::optional<Toast> &next) {
                                                // The state without a toast is skipped, so clearing
                                                // the controller adds nothing to the list.
                                                if (next)
                                                    toasts << next->message;
                                            }));
    }

    ToastController &toastController() { return container.notifier(toastControllerProvider); }

    VirtualScheduler scheduler;
    std::shared_ptr<RecordingLauncher> launcher = std::make_shared<RecordingLauncher>();
    // Members are built in the order they are declared: scheduler and launcher must stay above the
    // container that takes them, and toastWatch below it, so that the subscription goes before the
    // container does. The cast shares ownership, so launcher still points at the object the
    // container hands out.
    ProviderContainer container{scheduler, {urlLauncherProvider.overrideWithValue(std::shared_ptr<UrlLauncher>(launcher))}};
    std::optional<ProviderSubscription<std::optional<Toast>>> toastWatch;
    QStringList toasts;
};

TEST(ParseLinkUrl, OnlyWebMailAndPhoneAddressesParse)
{
    const struct {
        const char *text;
        const char *expected; // nullptr: none
    } cases[] = {
        {"https://example.org/a?b=1", "https://example.org/a?b=1"},
        {"  http://example.org \n", "http://example.org"},
        {"HTTPS://Example.org/", "https://example.org/"},
        {"mailto:ada@example.org", "mailto:ada@example.org"},
        {"tel:+4930123456", "tel:+4930123456"},
        {"file:///etc/passwd", nullptr},
        {"javascript:alert(1)", nullptr},
        {"smb://server/share", nullptr},
        {"vscode://file/home/ada/.bashrc", nullptr},
        {"ftp://example.org/file", nullptr},
        {"example.org", nullptr},
        {"", nullptr},
        {"   ", nullptr},
        {"http://exa mple.org", nullptr},
    };
    for (const auto &c : cases) {
        // If a row that should parse yields nothing, the comparison below sees an empty URL and
        // fails, instead of reading an empty optional.
        const std::optional<QUrl> url = parseLinkUrl(QString::fromUtf8(c.text));
        if (!c.expected)
            EXPECT_FALSE(url) << c.text;
        else
            EXPECT_EQ(url.value_or(QUrl()).toString(), QString::fromUtf8(c.expected)) << c.text;
    }
}

// Every road refuses what is not a web, mail or phone address before the system opener sees it.
TEST_F(ExternalLinkTest, OpenExternalLinkHandsOnlySafeSchemesToTheSystem)
{
    // A well-formed address with another scheme gets the fixed "link type" text even when the
    // caller brings its own message. The caller's message replaces only the general failure text,
    // used when the text is no link or the launcher refuses.
    const struct {
        const char *text;
        std::optional<QString> failureMessage;
        RecordingLauncher::Answer answer;
        bool opened;
        const char *launched; // nullptr: the launcher is not asked
        const char *toast;    // nullptr: none
    } cases[] = {
        {"https://example.org/help", std::nullopt, RecordingLauncher::Answer::opened, true, "https://example.org/help", nullptr},
        {"file:///home/ada/run.sh", std::nullopt, RecordingLauncher::Answer::opened, false, nullptr,
         "This link type can't be opened."},
        {"x-custom-handler://do-something", QStringLiteral("Own failure."), RecordingLauncher::Answer::opened, false,
         nullptr, "This link type can't be opened."},
        {"not a link", std::nullopt, RecordingLauncher::Answer::opened, false, nullptr, "Could not open that link."},
        {"not a link", QStringLiteral("Own failure."), RecordingLauncher::Answer::opened, false, nullptr, "Own failure."},
        {"mailto:ada@example.org", std::nullopt, RecordingLauncher::Answer::refused, false, "mailto:ada@example.org",
         "Could not open that link."},
        {"tel:+4930123456", QStringLiteral("Own failure."), RecordingLauncher::Answer::refused, false,
         "tel:+4930123456", "Own failure."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        launcher->launched.clear();
        launcher->answer = c.answer;
        toasts.clear();
        // The toast of the row before must go, or its error tone could satisfy the tone check of
        // this row.
        toastController().clear();
        LogCapture log;
        EXPECT_EQ(openExternalLink(container, QString::fromUtf8(c.text), c.failureMessage), c.opened);
        EXPECT_EQ(launcher->launched, c.launched ? QStringList{QString::fromUtf8(c.launched)} : QStringList{});
        EXPECT_EQ(toasts, c.toast ? QStringList{QString::fromUtf8(c.toast)} : QStringList{});
        if (c.toast)
            EXPECT_EQ(container.read(toastControllerProvider)->tone, ToastTone::error);
        EXPECT_FALSE(log.contains(QStringLiteral("[ExternalLink]"))) << "only a throwing launch is logged";
    }
}

TEST_F(ExternalLinkTest, AThrowingLaunchIsLoggedWithoutTheAddressesSecretsAndToasted)
{
    launcher->answer = RecordingLauncher::Answer::throws;
    LogCapture log;
    // The address carries a password, a query token and a fragment. The log line expected below
    // keeps only scheme, host and path, followed by the text of the exception.
    EXPECT_FALSE(openExternalLink(container, QStringLiteral("https://ada:pw@example.org/reset?token=s3cret#x")));
    EXPECT_TRUE(log.contains(QStringLiteral("[ExternalLink] launch failed for https://example.org/reset: no handler")))
        << log.lines().join(u'\n').toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("s3cret")));
    EXPECT_FALSE(log.contains(QStringLiteral("pw@")));
    EXPECT_EQ(toasts, QStringList{QStringLiteral("Could not open that link.")});
}

TEST_F(ExternalLinkTest, OfThreeLinksARejectedSecondLeavesTheOthersOpenWithOneToast)
{
    // The refused link stands in the middle, so the mail link after it shows that the loop goes
    // on. The launcher and controller are passed directly, yet the fixture still sees the toast
    // because the controller belongs to its container.
    ExternalLink::openAll(*launcher, toastController(),
                          {QStringLiteral("https://example.org/one"), QStringLiteral("file:///tmp/two.txt"),
                           QStringLiteral("mailto:three@example.org")});
    EXPECT_EQ(launcher->launched,
              (QStringList{QStringLiteral("https://example.org/one"), QStringLiteral("mailto:three@example.org")}));
    EXPECT_EQ(toasts, QStringList{QStringLiteral("This link type can't be opened.")});
}

} // namespace
} // namespace quellory
