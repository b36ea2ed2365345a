#include "features/account/profile/account_texts.h"
#include "features/account/profile/delete_account_form.h"

#include "core/api/api_error.h"
#include "core/time/date_time.h"

#include <gtest/gtest.h>

using namespace quellory;

namespace {

TEST(SessionDeviceName, NamesProductAndPlatformFromTheAgent)
{
    const struct {
        const char *agent;
        const char *name;
    } cases[] = {
        {"Quellory/1.4.0 (Qt 6.4.2; linux)", "Quellory on Linux"},
        {"Quellory/1.4.0 (Qt 6.4.2; macos)", "Quellory on macOS"},
        {"Quellory/1.4.0 (Qt 6.4.2; web)", "Quellory"},
        {"Quellory/1.4.0 (Qt; windows) extra", "Quellory on Windows"},
        {"Mozilla/5.0 (Windows NT 10.0) AppleWebKit/537.36 Chrome/120.0 Safari/537.36 Edg/120.0", "Edge on Windows"},
        {"Mozilla/5.0 (Macintosh; Intel Mac OS X 14_0) AppleWebKit/605.1.15 Version/17.0 Safari/605.1.15",
         "Safari on macOS"},
        {"Mozilla/5.0 (iPhone; CPU iPhone OS 17_0 like Mac OS X) Safari/604.1", "Safari on iPhone"},
        {"Mozilla/5.0 (X11; Linux x86_64; rv:121.0) Gecko/20100101 Firefox/121.0", "Firefox on Linux"},
        {"tool/8.4.0", "tool"},
        {"abcdefghijklmnopqrstuvwxyz1234/1.0", "abcdefghijklmnopqrstuvwx\u2026"},
        {"   ", "Unknown device"},
        {"", "Unknown device"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.agent);
        EXPECT_EQ(sessionDeviceName(QString::fromUtf8(c.agent)), QString::fromUtf8(c.name));
    }
    EXPECT_EQ(sessionDeviceName(std::nullopt), QStringLiteral("Unknown device"));
}

TEST(ProfileInitials, TakeTheFirstAndLastWords)
{
    EXPECT_EQ(profileInitials(QStringLiteral("Ada Lovelace King")), QStringLiteral("AK"));
    EXPECT_EQ(profileInitials(QStringLiteral("ada")), QStringLiteral("A"));
    EXPECT_EQ(profileInitials(QStringLiteral("  grace \t hopper ")), QStringLiteral("GH"));
    EXPECT_EQ(profileInitials(QString()), QStringLiteral("?"));
    EXPECT_EQ(profileInitials(QStringLiteral("   ")), QStringLiteral("?"));
}

TEST(MemberSince, UsesTheDateAsParsed)
{
    // Late on 31 December in UTC stays December whatever the device's zone.
    EXPECT_EQ(memberSinceText(DateTime::parse(QStringView(u"2023-12-31T23:30:00Z"))),
              QStringLiteral("Member since December 2023"));
    EXPECT_EQ(memberSinceText(DateTime::parse(QStringView(u"2024-01-01T00:10:00Z"))),
              QStringLiteral("Member since January 2024"));
}

TEST(UnsyncedSignOut, TheLeadFollowsTheCount)
{
    const QString tail =
        QStringLiteral(" not reached the server yet. Keep them and they are sent when this account signs in here again.");
    EXPECT_EQ(unsyncedSignOutMessage(0), QStringLiteral("Unsaved drafts on this device have") + tail);
    EXPECT_EQ(unsyncedSignOutMessage(1), QStringLiteral("One change made here has") + tail);
    EXPECT_EQ(unsyncedSignOutMessage(3), QStringLiteral("3 changes made here have") + tail);
}

TEST(AvatarAddress, OnlyHttpsIsLoaded)
{
    const struct {
        std::optional<QString> address;
        const char *loaded;
    } cases[] = {
        {QStringLiteral("https://example.com/ada.png"), "https://example.com/ada.png"},
        {QStringLiteral(" https://example.com/ada.png "), "https://example.com/ada.png"},
        {QStringLiteral("https://example.com/a b.png"), ""},
        {QStringLiteral("http://example.com/ada.png"), ""},
        {QStringLiteral("file:///home/ada/.ssh/id_rsa"), ""},
        {QStringLiteral("data:image/png;base64,AAAA"), ""},
        {QStringLiteral("/etc/passwd"), ""},
        {QStringLiteral("https:///nohost.png"), ""},
        {QString(), ""},
        {std::nullopt, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.address.value_or(QStringLiteral("<none>")).toStdString());
        EXPECT_EQ(loadableAvatarAddress(c.address), QString::fromLatin1(c.loaded));
    }
}

} // namespace

namespace {

ApiError apiError(const char *message, bool network = false)
{
    ApiError error{QString::fromLatin1(message)};
    error.isNetworkFailure = network;
    return error;
}

TEST(AccountFailureTexts, DialogsShowTheServicesSentenceOrTheirOwn)
{
    const QString fallback = QStringLiteral("Could not send the code. Try again.");
    const QString offline =
        QStringLiteral("You appear to be offline, and this can't be done offline. Try again once you reconnect.");
    const struct {
        const char *name;
        ApiError error;
        QString shown;
    } cases[] = {
        {"refused", apiError("Current password is incorrect"), QStringLiteral("Current password is incorrect")},
        {"empty message", apiError(""), fallback},
        {"kept in the outbox", apiError(ApiError::offlineQueuedCode), offline},
        {"no connection", apiError("Check your connection.", true), offline},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(deletionFailureText(c.error, fallback), c.shown);
    }
    EXPECT_EQ(apiFailureText(std::make_exception_ptr(apiError("Nope")), fallback), QStringLiteral("Nope"));
    EXPECT_EQ(apiFailureText(std::make_exception_ptr(std::runtime_error("boom")), fallback), fallback);
}

} // namespace
