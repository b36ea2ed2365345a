/*
 * Checks the account form validators against tables that pair an input with the message expected,
 * where std::nullopt stands for accepted input. The rows sit on both sides of each limit, so a
 * change in trimming, in the unit of counting or in a pattern fails under the name of its row.
 * Emails go through the login and the new-account validator side by side, because the two agree on
 * most shapes but not on misplaced dots.
 */
#include "features/account/public/auth_validation.h"

#include <gtest/gtest.h>

using namespace quellory;

namespace {

const QString kInvalid = QStringLiteral("Enter a valid email address");
const QString kEmpty = QStringLiteral("Enter your email");

// One input with the answer of each email validator, so a row shows directly where the two differ:
// "ada@example..com" passes for login and is invalid for a new account.
struct EmailCase {
    const char *name;
    QString value;
    std::optional<QString> login; // validateEmail
    std::optional<QString> newAccount; // validateNewAccountEmail
};

TEST(AuthValidation, emailShapesOfTheLoginAndTheNewAccountForms)
{
    // Spelled as a code point because a literal no-break space looks like an ordinary one in the
    // source.
    const QString nbsp = QString(QChar(0x00A0));
    const std::vector<EmailCase> cases = {
        {"empty", QString(), kEmpty, kEmpty},
        {"blank", QStringLiteral("   "), kEmpty, kEmpty},
        {"plain", QStringLiteral("ada@example.com"), std::nullopt, std::nullopt},
        {"spaces around are trimmed", QStringLiteral("  ada@example.com  "), std::nullopt, std::nullopt},
        {"single letters", QStringLiteral("a@b.c"), std::nullopt, std::nullopt},
        {"no dot after the at-sign", QStringLiteral("ada@example"), kInvalid, kInvalid},
        {"two at-signs", QStringLiteral("a@b@c.de"), kInvalid, kInvalid},
        {"two dots in a row", QStringLiteral("ada@example..com"), std::nullopt, kInvalid},
        {"dot right after the at-sign", QStringLiteral("ada@.example.com"), std::nullopt, kInvalid},
        {"no-break space inside", QStringLiteral("ada") + nbsp + QStringLiteral("x@example.com"), kInvalid, kInvalid},
        {"line break inside", QStringLiteral("ada@example.com\nx"), kInvalid, kInvalid},
        {"space inside", QStringLiteral("ada x@example.com"), kInvalid, kInvalid},
    };
    for (const EmailCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(validateEmail(c.value), c.login);
        EXPECT_EQ(validateNewAccountEmail(c.value), c.newAccount);
    }
    // A missing value gets the same message as an empty one.
    EXPECT_EQ(validateEmail(std::nullopt), kEmpty);
    // The second argument replaces the message for empty input.
    EXPECT_EQ(validateEmail(QString(), QStringLiteral("Type it")), QStringLiteral("Type it"));
}

TEST(AuthValidation, shapesEndAtTheVeryEndOfTheText)
{
    // "$" would accept a final line break; the validators trim, the shapes alone must not.
    for (const QString &text : {QStringLiteral("ada@example.com\n"), QStringLiteral("ada@example.com") + QChar(0x00A0)}) {
        EXPECT_FALSE(hasEmailShape(text));
        EXPECT_FALSE(hasNewAccountEmailShape(text));
    }
    // More than one dot after the at-sign is fine as long as no two of them touch.
    EXPECT_TRUE(hasNewAccountEmailShape(QStringLiteral("ada@mail.example.com")));
}

// The limits are 8 and 72 bytes, both inclusive. "é" takes two bytes in UTF-8, so 4 of them make 8
// and pass while 3 make 6 and fail. At the upper end 36 make 72 and pass, and 37 make 74 and fail.
TEST(AuthValidation, passwordsAreCountedInUtf8Bytes)
{
    const QString twoByte = QStringLiteral("é");
    const struct {
        const char *name;
        QString value;
        std::optional<QString> message;
    } cases[] = {
        {"empty", QString(), QStringLiteral("Enter a password")},
        {"7 letters", QString(7, QLatin1Char('a')), QStringLiteral("Use at least 8 characters")},
        {"8 letters", QString(8, QLatin1Char('a')), std::nullopt},
        {"4 two-byte characters (8 bytes)", twoByte.repeated(4), std::nullopt},
        {"3 two-byte characters (6 bytes)", twoByte.repeated(3), QStringLiteral("Use at least 8 characters")},
        {"72 letters", QString(72, QLatin1Char('a')), std::nullopt},
        {"73 letters", QString(73, QLatin1Char('a')), QStringLiteral("Use 72 characters or fewer")},
        {"36 two-byte characters (72 bytes)", twoByte.repeated(36), std::nullopt},
        {"37 two-byte characters (74 bytes)", twoByte.repeated(37), QStringLiteral("Use 72 characters or fewer")},
        {"spaces count, not trimmed", QStringLiteral("  abc   "), std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The row with spaces holds 2 + 3 + 3 = 8 bytes, so trimming before counting would turn it
        // into a failure.
        EXPECT_EQ(validateNewPassword(c.value), c.message);
    }
}

// The limit is 80 code points, counted after trimming. 80 emoji are 160 UTF-16 units, so counting
// with QString::size() would refuse them.
TEST(AuthValidation, displayNamesAreCountedInCodePoints)
{
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80"); // one code point, two UTF-16 units
    const QString tooLong = QStringLiteral("Use 80 characters or fewer");
    const struct {
        const char *name;
        QString value;
        // Lets a blank name pass; the length limit still holds, as the row with 81 emoji shows.
        bool optional;
        std::optional<QString> message;
    } cases[] = {
        {"empty, required", QString(), false, QStringLiteral("Enter a name")},
        {"spaces only, optional", QStringLiteral("   "), true, std::nullopt},
        {"80 letters", QString(80, QLatin1Char('x')), false, std::nullopt},
        {"81 letters", QString(81, QLatin1Char('x')), false, tooLong},
        {"80 emoji", emoji.repeated(80), false, std::nullopt},
        {"81 emoji", emoji.repeated(81), true, tooLong},
        {"80 letters with spaces around", QStringLiteral("  ") + QString(80, QLatin1Char('x')) + QStringLiteral("  "),
         false, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(validateDisplayName(c.value, c.optional), c.message);
    }
}

} // namespace
