// The settings home's texts: who is signed in, the password row, the time zone, the MCP line and
// the assistant's consent sentence over the included kinds of data.
#include "features/settings/home/assistant_consent.h"
#include "features/settings/home/settings_home_model.h"
#include "features/settings/home/sidebar_settings_model.h"
#include "features/sidebar/public/sidebar_config.h"

#include "core/model/statistics_account.h"
#include "core/session/auth/auth_state.h"

#include "platform/log/log.h"

#include <gtest/gtest.h>

#include <set>

namespace quellory {
namespace {

// Checks the texts of the settings home through the functions that make them, without a page or a
// container. signedIn() builds the auth states for the account tests. In the consent tests, a set
// of data kinds becomes a phrase, and a phrase becomes the sentence shown; nullopt stands for no
// included kind in both. The sidebar test walks the groups against the full list of items, and the
// footer test passes its loader in as a callable, so that a failing load can be acted out.
AuthState signedIn(QString email, bool hasPassword)
{
    auto user = std::make_shared<User>();
    user->email = std::move(email);
    user->hasPassword = hasPassword;
    return {AuthStatus::authenticated, user, QStringLiteral("token"), QStringLiteral("refresh"), 1};
}

TEST(SettingsHome, TheAccountRowsNameTheUserOrUnknownAndOfferToSetAMissingPassword)
{
    // "Unknown" is reached in two ways: no user at all, and a user whose email is empty. The
    // password row changes only for a user whose hasPassword is false, so a signed-out state still
    // reads "Change password".
    const struct {
        AuthState state;
        const char *signedInAs;
        const char *password;
    } cases[] = {
        {AuthState::signedOut(), "Unknown", "Change password"},
        {signedIn(QString(), true), "Unknown", "Change password"},
        {signedIn(QStringLiteral("ada@example.com"), true), "ada@example.com", "Change password"},
        {signedIn(QStringLiteral("ada@example.com"), false), "ada@example.com", "Set a password"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.signedInAs);
        EXPECT_EQ(signedInAsText(c.state), QString::fromLatin1(c.signedInAs));
        EXPECT_EQ(passwordRowLabel(c.state), QString::fromLatin1(c.password));
    }
}

TEST(SettingsHome, OnlyAUserKnownToHaveNoPasswordIsOfferedToSetOne)
{
    // The sheet follows the same rule as the row's label, so the form that opens matches the text
    // that was tapped.
    EXPECT_EQ(passwordSheetForm(AuthState::signedOut()), PasswordSheetForm::changePassword);
    EXPECT_EQ(passwordSheetForm(signedIn(QStringLiteral("ada@example.com"), false)), PasswordSheetForm::setPassword);
    // A user record without "has_password" reads as having one.
    AuthState unknown = signedIn(QStringLiteral("ada@example.com"), true);
    // signedIn() always sets hasPassword, so a fresh User takes its place here to leave the flag
    // at its default.
    unknown.user = std::make_shared<User>();
    EXPECT_EQ(passwordSheetForm(unknown), PasswordSheetForm::changePassword);
}

TEST(SettingsHome, TimeZonesReadWithSpacesForUnderscores)
{
    // Only underscores change; the slash and the plus sign are part of the name and stay.
    EXPECT_EQ(timeZoneDisplayName(QStringLiteral("Etc/GMT+5")), QStringLiteral("Etc/GMT+5"));
    EXPECT_EQ(timeZoneDisplayName(QStringLiteral("America/Argentina/Buenos_Aires")),
              QStringLiteral("America/Argentina/Buenos Aires"));
    EXPECT_EQ(timeZoneDisplayName(QStringLiteral("America/New_York")), QStringLiteral("America/New York"));
}

TEST(SettingsHome, TheMcpLineNamesTheEndpoint)
{
    EXPECT_EQ(mcpAccessSubtitle(QStringLiteral("https://x.test/mcp")),
              QStringLiteral("External clients (Claude, ChatGPT, Codex, Cursor, VS Code) connect to your Quellory data "
                             "via OAuth, add https://x.test/mcp in the client and sign in when your browser opens."));
}

TEST(AssistantConsent, ThePhraseNamesTheIncludedKindsInOrderWithAndBeforeTheLast)
{
    // The five flags stand for tasks, notes, knowledge, people and calendar events, in that order.
    // A default AiDataKinds includes all but people. Two kinds are joined by "and"; from three on,
    // commas come between the earlier ones, with none before the "and".
    const struct {
        AiDataKinds kinds;
        std::optional<QString> phrase;
    } cases[] = {
        {{false, false, false, true, false}, QStringLiteral("your people")},
        {{true, true, false, false, false}, QStringLiteral("your tasks and notes")},
        {{true, true, false, false, true}, QStringLiteral("your tasks, notes and calendar events")},
        {AiDataKinds{}, QStringLiteral("your tasks, notes, knowledge and calendar events")},
        {{true, true, true, true, true}, QStringLiteral("your tasks, notes, knowledge, people and calendar events")},
        {{false, false, false, false, false}, std::nullopt},
    };
    for (const auto &c : cases) {
        // The case without a phrase is traced as "none", since there is no text to name it.
        SCOPED_TRACE(c.phrase.value_or(QStringLiteral("none")).toStdString());
        EXPECT_EQ(includedAiDataPhrase(c.kinds), c.phrase);
    }
}

TEST(AssistantConsent, TheFirstParagraphSaysWhatIsSentOrThatNothingIsSelected)
{
    EXPECT_EQ(assistantDataSentence(QStringLiteral("your people")),
              QStringLiteral("Quellory will send your people to OpenRouter, which passes them to AI providers running "
                             "models from DeepSeek, OpenAI and others. You can change which data is sent under AI "
                             "privacy."));
    // Only the opening is compared, so the rest of this paragraph can be reworded without touching
    // the test.
    EXPECT_TRUE(assistantDataSentence(std::nullopt).startsWith(QStringLiteral("No data is selected under AI privacy yet.")));
}

TEST(SidebarSettings, EveryItemSitsInExactlyOneGroupWithItsTexts)
{
    // Two checks together prove "exactly one group": a failed insert shows an item listed twice,
    // and the final size against kSidebarItems shows an item left out.
    std::set<SidebarItem> seen;
    QStringList titles;
    for (const SidebarSettingsGroup &group : sidebarSettingsGroups()) {
        titles.append(QString::fromLatin1(group.title));
        for (const SidebarItem item : group.items) {
            EXPECT_TRUE(seen.insert(item).second) << sidebarItemName(item).toStdString();
            // A default QString compares equal to an empty one, so a blank label fails here too.
            EXPECT_NE(QString::fromUtf8(sidebarItemText(item).label), QString()) << sidebarItemName(item).toStdString();
        }
    }
    EXPECT_EQ(titles, (QStringList{"VIEWS", "ORGANIZATION", "CONTENT", "CONNECTIONS"}));
    EXPECT_EQ(seen.size(), kSidebarItems.size());
    EXPECT_EQ(QString::fromUtf8(sidebarItemText(SidebarItem::graph).label), QStringLiteral("Connections"));
    EXPECT_EQ(QString::fromUtf8(sidebarItemText(SidebarItem::memories).description),
              QStringLiteral("Notes & moments from this day in past years"));
}

TEST(SettingsHome, TheFooterKeepsALoadedChangelogAndLogsAFailedLoad)
{
    EXPECT_EQ(footerChangelogText([] { return QStringLiteral("## [1.4.0]\n- Weather"); }),
              QStringLiteral("## [1.4.0]\n- Weather"));
    // Without a loader the text is simply empty.
    EXPECT_TRUE(footerChangelogText({}).isEmpty());
    // Capturing starts just before the failing load, so the line found in the log comes from that
    // load.
    LogCapture log;
    // The lambda only throws, so without the written return type it would be deduced as returning
    // void. The exception's message ends up at the end of the logged line.
    EXPECT_TRUE(footerChangelogText([]() -> QString { throw std::runtime_error("no asset"); }).isEmpty());
    EXPECT_TRUE(log.contains(QStringLiteral("[SettingsVersionFooter] Changelog load failed: no asset")));
}

} // namespace
} // namespace quellory
