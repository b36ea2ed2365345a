/*
 * Checks the text that the failure classes produce, both through a base-class pointer and on the
 * concrete objects. The first test walks a table of factories and compares toString() and what()
 * with one expected string per row. The other two match the fixed import sentences word for word
 * and send non-ASCII text through what() and back.
 */
#include "core/model/failures.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace quellory;

namespace {

struct FailureCase {
    const char *label;
    // Returns the base pointer, so the checks go through QuelloryFailure. Building is deferred
    // until the loop has set the trace label for the row.
    std::function<std::unique_ptr<QuelloryFailure>()> make;
    QString expected;
};

} // namespace

TEST(Failures, PrintTheirOwnTextFormThroughToStringAndWhat)
{
    const std::vector<FailureCase> cases = {
        {"token, no detail", [] { return std::make_unique<TokenPersistException>("keychain locked"); },
         "TokenPersistException: keychain locked"},
        {"token with detail",
         [] { return std::make_unique<TokenPersistException>("keychain locked", QStringLiteral("code -25308")); },
         "TokenPersistException: keychain locked (code -25308)"},
        {"sign-out step", [] { return std::make_unique<SignOutStepFailure>("clear cache", "disk full"); },
         "Sign-out step \"clear cache\" failed: disk full"},
        {"sign-out step with detail",
         [] { return std::make_unique<SignOutStepFailure>("clear cache", "disk full", QStringLiteral("ENOSPC")); },
         "Sign-out step \"clear cache\" failed: disk full (ENOSPC)"},
        {"note export", [] { return std::make_unique<NoteExportFailure>("no space"); }, "NoteExportFailure: no space"},
        {"update download", [] { return std::make_unique<UpdateInstallerException>("404"); },
         "UpdateInstallerException: 404"},
        {"update launch", [] { return std::make_unique<UpdateInstallerLaunchException>("denied"); },
         "UpdateInstallerLaunchException: denied"},
        {"ticktick", [] { return std::make_unique<TickTickParseException>("no header"); },
         "TickTickParseException: no header"},
        {"todoist kind only", [] { return std::make_unique<TodoistException>(TodoistFailure::unauthorized); },
         "TodoistException(unauthorized)"},
        {"todoist with status",
         [] { return std::make_unique<TodoistException>(TodoistFailure::rateLimited, 429); },
         "TodoistException(rateLimited, 429)"},
        {"todoist with status and tag",
         [] {
             return std::make_unique<TodoistException>(TodoistFailure::unexpected, 400, QStringLiteral("BAD_ARG"));
         },
         "TodoistException(unexpected, 400, BAD_ARG)"},
        {"todoist with tag, no status",
         [] { return std::make_unique<TodoistException>(TodoistFailure::network, std::nullopt, QStringLiteral("x")); },
         "TodoistException(network, x)"},
        {"starter checklist", [] { return std::make_unique<StarterChecklistException>(); },
         "Couldn't set up the checklist. Try again."},
        {"chat report", [] { return std::make_unique<ChatReportFailed>("500: boom"); }, "ChatReportFailed(500: boom)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        const auto failure = c.make();
        EXPECT_EQ(failure->toString(), c.expected);
        // what() gives bytes, so they are decoded as UTF-8 before being compared with the same
        // string as toString().
        EXPECT_EQ(QString::fromUtf8(failure->what()), c.expected);
    }
}

TEST(Failures, ImportFailuresCarryTheirFixedSentences)
{
    // Matched in full, so a change of wording in the class has to be repeated here.
    const QString offline = QStringLiteral(
        "Cannot import while offline. Connect to the internet and run it again. An import is never queued for "
        "background sync, so nothing was left half-done and a re-run skips whatever already landed.");
    EXPECT_EQ(ImportOfflineException().toString(), offline);
    // The detail follows the closing full stop after one space, in parentheses.
    EXPECT_EQ(ImportOfflineException(QStringLiteral("no route")).toString(), offline + " (no route)");
    EXPECT_EQ(ImportSessionExpiredException().toString(),
              "The import stopped because the session expired. Sign in again and run it once more, anything "
              "already imported is skipped.");
}

TEST(Failures, NonAsciiTextSurvivesWhat)
{
    // The German quotation marks do not exist in Latin-1 and take three bytes each in UTF-8, so
    // any narrower encoding inside what() would make the two strings differ.
    const NoteExportFailure failure(QStringLiteral("Datei „Notiz“ gesperrt"));
    EXPECT_EQ(QString::fromUtf8(failure.what()), failure.toString());
}
