// Why a note's save failed, as its status line and its notice name it, and the sizes the service
// refuses.

#include "core/api/api_error.h"
#include "features/notes/page/note_page_model.h"
#include "features/tasks/public/task_json.h"

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

// Checks how a failed save is named and when a text is too long to save. A failure first becomes a
// problem, and the problem then picks both the status line and the notice. Failures are passed as
// exception pointers, so the naming works from the type of the exception and, for an ApiError, its
// status code.
TEST(NoteSaveProblemTest, AFailureIsNamedByWhatWentWrong)
{
    const auto withStatus = [](int status) {
        ApiError error(QStringLiteral("refused"));
        error.statusCode = status;
        return std::make_exception_ptr(error);
    };
    // Of the codes tried, 404 and 410 mean that the note is gone; 400 and 409 get the plain "Not
    // saved", as an unrelated exception does.
    const struct {
        const char *name;
        std::exception_ptr failure;
        const char *status;
    } cases[] = {
        {"unknown to the service", withStatus(404), "Not saved: deleted elsewhere"},
        {"deleted on the service", withStatus(410), "Not saved: deleted elsewhere"},
        {"refused", withStatus(400), "Not saved"},
        {"conflict", withStatus(409), "Not saved"},
        {"too long", std::make_exception_ptr(ContentTooLongError("long")), "Not saved: too long"},
        {"anything else", std::make_exception_ptr(std::runtime_error("disk")), "Not saved"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(noteSaveStatusText(noteSaveProblemOf(c.failure)), QLatin1String(c.status)) << c.name;
    EXPECT_TRUE(noteSaveNotice(NoteSaveProblem::deleted).startsWith(QStringLiteral("This note was deleted on another")));
    EXPECT_TRUE(noteSaveNotice(NoteSaveProblem::tooLong).startsWith(QStringLiteral("This note is too long to save.")));
    EXPECT_TRUE(noteSaveNotice(NoteSaveProblem::other).startsWith(QStringLiteral("Couldn't save your changes.")));
}

// A text exactly at its limit still passes. The last body has 1,000,000 characters, but its final
// é takes two bytes in UTF-8, which makes 1,000,001 bytes.
TEST(NoteSaveProblemTest, TitlesCountCharactersAndBodiesCountBytes)
{
    // One such character is two QChars, so 500 of them make a string of size 1000 that must still
    // pass.
    const QString emoji = QString::fromUcs4(U"\U0001F600");
    const struct {
        const char *name;
        QString title;
        QString body;
        bool tooLong;
    } cases[] = {
        {"500 characters", QString(500, QLatin1Char('a')), QString(), false},
        {"501 characters", QString(501, QLatin1Char('a')), QString(), true},
        {"500 characters outside the basic plane", emoji.repeated(500), QString(), false},
        {"501 characters outside the basic plane", emoji.repeated(501), QString(), true},
        {"a body of 1,000,000 bytes", QString(), QString(1'000'000, QLatin1Char('x')), false},
        {"a body one byte more", QString(), QString(999'999, QLatin1Char('x')) + QChar(0xE9), true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(noteTooLong(c.title, c.body), c.tooLong) << c.name;
}

} // namespace
} // namespace quellory::testing
