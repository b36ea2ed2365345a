// The person page's e-mail rows and the update it builds from its fields: which addresses travel,
// which rows may be copied or removed, and when "Add another email" is offered.

#include "features/people/public/people_records.h"
#include "features/people/screen/person_detail_model.h"
#include "features/people/screen/person_email_rows.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

// The saved addresses go in first and the typed texts are then written over them by position, so a
// test gets rows that remember what is stored while showing what the user typed.
PersonEmailRows rowsOf(const QStringList &saved, const QStringList &typed)
{
    PersonEmailRows rows;
    rows.sync(saved);
    // Rows made by the sync count towards the total: one saved address and two typed texts need a
    // single add(). If more addresses are saved than typed, no row is removed and the surplus ones
    // keep their stored text.
    while (rows.rows().size() < static_cast<std::size_t>(typed.size()))
        rows.add();
    for (qsizetype i = 0; i < typed.size(); ++i)
        rows.setText(int(i), typed.at(i));
    return rows;
}

TEST(PersonPageRulesTest, EmailListsTrimAndDropBlanksButKeepRepeats)
{
    // The primary address leads the list and the additional ones follow in order; the empty entry
    // between them leaves no gap.
    EXPECT_EQ(personEmailList(QStringLiteral("  ada@x.example "), {QString(), QStringLiteral("b@y.example")}),
              (QStringList{QStringLiteral("ada@x.example"), QStringLiteral("b@y.example")}));
    // Trimming makes these two equal, yet both stay. Folding repeats belongs to emailUpdateFor,
    // covered by its own case below.
    EXPECT_EQ(personEmailList(std::nullopt, {QStringLiteral("a@x.io"), QStringLiteral(" a@x.io")}),
              (QStringList{QStringLiteral("a@x.io"), QStringLiteral("a@x.io")}));
    EXPECT_TRUE(personEmailList(QStringLiteral("  "), {}).isEmpty());
}

TEST(PersonPageRulesTest, AddressShapes)
{
    const std::vector<std::pair<QString, bool>> cases{
        {QStringLiteral("ada@x.example"), true},  {QStringLiteral("  ada@x.example "), true},
        {QStringLiteral("ada@x"), false},         {QStringLiteral("ada@@x.example"), false},
        {QStringLiteral("a da@x.example"), false}, {QStringLiteral("ada@x."), false},
        {QStringLiteral("ada@.example"), false},  {QStringLiteral("@x.example"), false},
        {QStringLiteral("ada@x.co.uk"), true},
    };
    for (const auto &[text, valid] : cases)
        EXPECT_EQ(isEmailAddress(text), valid) << text.toStdString();
}

// One row of the update table: the stored and typed addresses going in, and the parts of the
// request expected to come out.
struct EmailUpdateCase {
    const char *what;
    QStringList saved;
    QStringList typed;
    // No value means the primary address is left out of the request, not that it is erased;
    // erasing is what clearEmail asks for.
    std::optional<QString> email;
    bool clearEmail;
    // An absent list leaves the additional addresses alone, while an empty one replaces them with
    // none. Emptying the first of {a, b} needs the empty list, because b moves up to primary and
    // must not stay behind as an additional address too.
    std::optional<QStringList> additional;
};

TEST(PersonPageRulesTest, OnlyTheAddressesThatChangedTravel)
{
    const QString a = QStringLiteral("a@x.io");
    const QString b = QStringLiteral("b@x.io");
    const std::vector<EmailUpdateCase> cases{
        {"nothing changed", {a, b}, {a, b}, std::nullopt, false, std::nullopt},
        {"blanks around an unchanged address", {a}, {QStringLiteral("  a@x.io ")}, std::nullopt, false, std::nullopt},
        {"only the letter case of the primary", {a}, {QStringLiteral("A@x.io")}, QStringLiteral("A@x.io"), false,
         std::nullopt},
        {"a repeat keeps its first spelling", {}, {QStringLiteral("A@X.IO"), QStringLiteral("a@x.io ")},
         QStringLiteral("A@X.IO"), false, std::nullopt},
        {"emptying the first of two", {a, b}, {QString(), b}, b, false, QStringList{}},
        {"every address emptied", {a}, {QString()}, std::nullopt, true, std::nullopt},
        {"an added second address", {a}, {a, b}, std::nullopt, false, QStringList{b}},
        {"swapped addresses", {a, b}, {b, a}, b, false, QStringList{a}},
        {"a new first address", {}, {a}, a, false, std::nullopt},
    };
    for (const EmailUpdateCase &c : cases) {
        // Typed comes before saved. Both are string lists, so swapping them would still compile
        // and reverse the meaning of the cases.
        const UpdatePersonRequest request = emailUpdateFor({}, c.typed, c.saved);
        EXPECT_EQ(request.email, c.email) << c.what;
        EXPECT_EQ(request.clearEmail.value_or(false), c.clearEmail) << c.what;
        EXPECT_EQ(request.additionalEmails, c.additional) << c.what;
    }
}

TEST(PersonPageRulesTest, RowsFollowTheStoredAddressesAndKeepTheirKeys)
{
    PersonEmailRows rows;
    rows.sync({});
    ASSERT_EQ(rows.rows().size(), 1u) << "one empty row for a person without addresses";
    EXPECT_FALSE(rows.canAddAnother());
    EXPECT_FALSE(rows.isStored(0));

    rows.sync({QStringLiteral("a@x.io"), QStringLiteral("b@x.io"), QStringLiteral("c@x.io")});
    // Keys are noted before the removal because the indexes shift: b moves from row 1 to row 0 and
    // has to be recognised by its key.
    const int secondKey = rows.rows()[1].key;
    const int thirdKey = rows.rows()[2].key;
    rows.removeAt(0);
    EXPECT_EQ(rows.texts(), (QStringList{QStringLiteral("b@x.io"), QStringLiteral("c@x.io")}));
    EXPECT_EQ(rows.rows()[0].key, secondKey) << "the remaining rows keep their keys";
    EXPECT_EQ(rows.rows()[1].key, thirdKey);

    // Dropping c from the stored list must not rebuild the row for b, so its key is the same as
    // before the sync.
    rows.sync({QStringLiteral("b@x.io")});
    ASSERT_EQ(rows.rows().size(), 1u);
    EXPECT_EQ(rows.rows()[0].key, secondKey);
    rows.removeAt(0);
    ASSERT_EQ(rows.rows().size(), 1u) << "an empty row takes the last one's place";
    EXPECT_TRUE(rows.texts().at(0).isEmpty());
}

TEST(PersonPageRulesTest, CopyIsOfferedForStoredAddressesOnly)
{
    PersonEmailRows rows = rowsOf({QStringLiteral("a@x.io")}, {QStringLiteral(" a@x.io "), QStringLiteral("new@x.io")});
    EXPECT_TRUE(rows.isStored(0)) << "trimmed, the row holds a stored address";
    EXPECT_FALSE(rows.isStored(1)) << "a freshly typed address";
}

TEST(PersonPageRulesTest, AnotherAddressUpToElevenRows)
{
    PersonEmailRows rows;
    rows.sync({});
    rows.setText(0, QStringLiteral("   "));
    EXPECT_FALSE(rows.canAddAnother()) << "a blank last row";
    // Starting from one row, each pass fills the last row and then adds an empty one, so ten
    // passes give eleven rows. The fill has to come first, since a blank last row blocks adding.
    for (int i = 0; i < 10; ++i) {
        rows.setText(int(rows.rows().size()) - 1, QStringLiteral("p%1@x.io").arg(i));
        ASSERT_TRUE(rows.canAddAnother()) << i;
        rows.add();
    }
    ASSERT_EQ(rows.rows().size(), 11u);
    // With the last row filled, the refusal that follows can come from the row count alone and not
    // from a blank row.
    rows.setText(10, QStringLiteral("last@x.io"));
    EXPECT_FALSE(rows.canAddAnother()) << "eleven rows";
    // Overlong text is cut to the limit, not rejected: 300 characters go in and kMaxEmailLength
    // remain.
    rows.setText(0, QString(300, QLatin1Char('a')));
    EXPECT_EQ(rows.texts().at(0).size(), kMaxEmailLength);
}

TEST(PersonPageRulesTest, ThePageSendsEveryPlainFieldAndClearsTheBlankOnes)
{
    const PersonEmailRows rows = rowsOf({QStringLiteral("a@x.io")}, {QStringLiteral("a@x.io")});
    const UpdatePersonRequest request =
        personPageUpdate(QStringLiteral("   "), QStringLiteral(" "), QStringLiteral(" CTO "), QString(), rows);
    // The optional must hold an empty string here; an absent name would not compare equal. Phone
    // and notes, in contrast, are emptied through their clear flags.
    EXPECT_EQ(request.name, QString()) << "a name of blanks goes as the empty name";
    EXPECT_FALSE(request.phone);
    EXPECT_TRUE(request.clearPhone.value_or(false));
    EXPECT_EQ(request.role, QStringLiteral("CTO"));
    EXPECT_FALSE(request.clearRole.value_or(false));
    EXPECT_TRUE(request.clearNotes.value_or(false));
    // The one address matches the stored one, so neither e-mail field is set although the plain
    // fields are sent.
    EXPECT_FALSE(request.email);
    EXPECT_FALSE(request.additionalEmails);
}

TEST(PersonPageRulesTest, TheFirstTypedRowThatIsNoAddressStopsTheSave)
{
    // Blank rows are passed over, and the first bad text is returned trimmed: " nope " is reported
    // as "nope" and "bad@" after it is not reached.
    EXPECT_EQ(invalidEmailRow(rowsOf({}, {QString(), QStringLiteral(" nope "), QStringLiteral("bad@")})),
              QStringLiteral("nope"));
    EXPECT_FALSE(invalidEmailRow(rowsOf({}, {QString(), QStringLiteral("ok@x.io")})));
}

} // namespace
} // namespace quellory
