// The organisations list: its stored order, the tree of parents (orphans and loops included) and
// which drops make one organisation the child of another.

#include "features/people/screen/organization_detail_model.h"
#include "features/people/screen/organization_list_model.h"
#include "features/people/screen/organization_list_rules.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

// Without a parent argument the parent id stays unset, which differs from naming a parent that is
// not in the list.
std::shared_ptr<const Organization> organization(const char *id, const char *name, const char *parent = nullptr,
                                                 int createdDay = 1)
{
    Organization o;
    o.id = QString::fromLatin1(id);
    o.name = QString::fromLatin1(name);
    if (parent)
        o.parentOrganizationId = QString::fromLatin1(parent);
    // Pads the day to two digits, so 3 becomes 2026-03-03; a single digit would not be a valid ISO
    // date.
    o.createdAt = DateTime::parse(QStringLiteral("2026-03-%1T10:00:00.000Z").arg(createdDay, 2, 10, QLatin1Char('0')));
    return std::make_shared<const Organization>(o);
}

// Turns depth into two leading spaces per level, so one comparison covers order and nesting: an
// entry at depth 2 starts with four spaces.
QStringList treeText(const DecodedList<Organization> &list)
{
    QStringList lines;
    for (const OrganizationEntry &entry : organizationTree(list))
        lines.append(QString(entry.depth * 2, QLatin1Char(' ')) + entry.organization->name);
    return lines;
}

TEST(OrganizationListRulesTest, SortsByNameOrNewestFirstAndReadsTheStoredWord)
{
    // The input order differs from both expected results. Creation days 3, 1 and 2 make newest
    // first beta, gamma, Alpha.
    const DecodedList<Organization> list{organization("a", "beta", nullptr, 3), organization("b", "Alpha", nullptr, 1),
                                         organization("c", "gamma", nullptr, 2)};
    QStringList names;
    for (const auto &o : sortedOrganizations(list, OrganizationSort::alphabetical))
        names.append(o->name);
    EXPECT_EQ(names, (QStringList{QStringLiteral("Alpha"), QStringLiteral("beta"), QStringLiteral("gamma")}));
    // The list is reused, so without clearing it the first three names would stay in front of the
    // next result.
    names.clear();
    for (const auto &o : sortedOrganizations(list, OrganizationSort::dateAdded))
        names.append(o->name);
    EXPECT_EQ(names, (QStringList{QStringLiteral("beta"), QStringLiteral("gamma"), QStringLiteral("Alpha")}));
    // Words are matched exactly: "Alphabetical" with a capital lands on the alphabetical order
    // only because that is the fallback for anything unknown, the empty word included.
    for (const char *word : {"", "byOrganization", "Alphabetical", "nonsense"})
        EXPECT_EQ(organizationSortFromWord(QString::fromLatin1(word)), OrganizationSort::alphabetical) << word;
    EXPECT_EQ(organizationSortFromWord(QStringLiteral("dateAdded")), OrganizationSort::dateAdded);
}

TEST(OrganizationListRulesTest, TheTreeOrdersSiblingsByNameAndKeepsOrphansAndLoops)
{
    struct Case {
        const char *what;
        DecodedList<Organization> list;
        QStringList lines;
    };
    // Every organisation must appear exactly once, whatever its parent says. Xeno and Ypsilon name
    // each other, so neither is a natural root; the walk starts at Xeno, the first by name, puts
    // Ypsilon below it and does not enter Xeno again. An organisation that is its own parent is
    // shown once at depth 0, and an orphan is sorted among the roots.
    const std::vector<Case> cases{
        {"siblings A to Z under their parent",
         {organization("p", "Parent"), organization("z", "zeta", "p"), organization("b", "Beta", "p"),
          organization("g", "grand", "b")},
         {QStringLiteral("Parent"), QStringLiteral("  Beta"), QStringLiteral("    grand"), QStringLiteral("  zeta")}},
        {"a parent that is not listed (archived) leaves a root",
         {organization("c", "Child", "gone"), organization("a", "Another")},
         {QStringLiteral("Another"), QStringLiteral("Child")}},
        {"a loop of parents is shown once, from its first name",
         {organization("x", "Xeno", "y"), organization("y", "Ypsilon", "x"), organization("r", "Root")},
         {QStringLiteral("Root"), QStringLiteral("Xeno"), QStringLiteral("  Ypsilon")}},
        {"an organisation that is its own parent",
         {organization("s", "Self", "s")},
         {QStringLiteral("Self")}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(treeText(c.list), c.lines) << c.what;
    EXPECT_FALSE(anyHasParent({organization("a", "A")}));
    // Only the presence of a parent id counts: "b" is not in the list and the answer is still
    // true.
    EXPECT_TRUE(anyHasParent({organization("a", "A", "b")}));
}

TEST(OrganizationListRulesTest, DropsNeverMakeADescendantTheParent)
{
    // A chain of three, Top over Mid over Leaf, with Other outside it, so a drop can hit a direct
    // child, a deeper descendant or an unrelated organisation.
    const DecodedList<Organization> active{organization("top", "Top"), organization("mid", "Mid", "top"),
                                           organization("leaf", "Leaf", "mid"), organization("other", "Other")};
    struct Case {
        const char *dragged;
        const char *target;
        bool acceptable;
        bool warned;
    };
    // The two flags are independent. A drop onto a descendant is acceptable yet carries a warning,
    // so acceptable alone does not mean the parent may be changed. Drops that would change
    // nothing, onto itself or the current parent, are not acceptable and give no warning.
    const std::vector<Case> cases{
        {"top", "leaf", true, true},    // onto its own grandchild
        {"top", "mid", true, true},     // onto its child
        {"leaf", "mid", false, false},  // onto its current parent
        {"mid", "mid", false, false},   // onto itself
        {"leaf", "other", true, false}, // a plain move
        {"other", "leaf", true, false},
    };
    for (const Case &c : cases) {
        const OrganizationDrop drop =
            organizationDrop(active, QString::fromLatin1(c.dragged), QString::fromLatin1(c.target));
        EXPECT_EQ(drop.acceptable, c.acceptable) << c.dragged << " onto " << c.target;
        EXPECT_EQ(drop.warning.has_value(), c.warned) << c.dragged << " onto " << c.target;
    }
    EXPECT_EQ(organizationDrop(active, QStringLiteral("top"), QStringLiteral("leaf")).warning,
              QStringLiteral("Cannot make a descendant the parent"));
}

TEST(OrganizationListRulesTest, AnOrganizationWithoutAReadableColourIsOlive)
{
    Organization o;
    // No colour, a word that is no colour, and the short form. QColor itself can read "#ABC", so
    // the expected fallback shows that the accepted format is narrower than Qt's.
    for (const std::optional<QString> &stored : {std::optional<QString>(), std::optional(QStringLiteral("nope")),
                                                 std::optional(QStringLiteral("#ABC"))})
    {
        o.color = stored;
        EXPECT_EQ(organizationTint(o), QColor(0x7A, 0x85, 0x60));
    }
    // Six digits are read in lower case too.
    o.color = QStringLiteral("#5e8b86");
    EXPECT_EQ(organizationTint(o), QColor(0x5E, 0x8B, 0x86));
}

TEST(OrganizationListRulesTest, ThePageSavesTrimmedFieldsAndClearsOnlyWhatWasSet)
{
    struct Case {
        const char *what;
        // The last values are what the page held before the edit; they decide whether an empty
        // field means clear it or leave it out.
        const char *name, *website, *notes, *lastWebsite, *lastNotes;
        std::optional<QString> domain;
        bool clearDomain;
        std::optional<QString> savedNotes;
        bool clearNotes;
    };
    // In the second case the website trims to nothing while the last value was "north.example", so
    // no domain is sent and the clear flag is set. In the third both are empty, so neither goes
    // out. Notes follow the same rule on their own: clearing one field does not touch the other.
    const std::vector<Case> cases{
        {"trimmed", "  North  ", " north.example ", " hi ", "", "", QStringLiteral("north.example"), false,
         QStringLiteral("hi"), false},
        {"a website that was set, cleared", "North", "  ", "", "north.example", "", std::nullopt, true, std::nullopt,
         false},
        {"a website that was empty stays unsent", "North", "", "", "", "", std::nullopt, false, std::nullopt, false},
        {"notes that were set, cleared", "North", "", " ", "", "old", std::nullopt, false, std::nullopt, true},
    };
    for (const Case &c : cases) {
        const OrganizationPageSave save =
            organizationPageUpdate(QString::fromLatin1(c.name), QString::fromLatin1(c.website), QString::fromLatin1(c.notes),
                                   QString::fromLatin1(c.lastWebsite), QString::fromLatin1(c.lastNotes));
        // Stops the test here when there is no request, because the lines below dereference it.
        ASSERT_TRUE(save.request) << c.what;
        EXPECT_EQ(save.request->name, QString::fromLatin1(c.name).trimmed()) << c.what;
        EXPECT_EQ(save.request->domain, c.domain) << c.what;
        // An unset flag and an explicit false count as the same here.
        EXPECT_EQ(save.request->clearDomain.value_or(false), c.clearDomain) << c.what;
        EXPECT_EQ(save.request->notes, c.savedNotes) << c.what;
        EXPECT_EQ(save.request->clearNotes.value_or(false), c.clearNotes) << c.what;
        // The default is reversed on purpose: an unset flag would read as true and fail, so the
        // request has to say false outright and a save from this page never drops the parent.
        EXPECT_FALSE(save.request->clearParentOrganization.value_or(true)) << c.what;
    }
    // The name is checked after trimming, so blanks alone count as missing, and the result carries
    // an error text instead of a request.
    const OrganizationPageSave blank = organizationPageUpdate(QStringLiteral("   "), {}, {}, {}, {});
    EXPECT_FALSE(blank.request);
    EXPECT_EQ(blank.error, QStringLiteral("Organization name is required"));
}

} // namespace
} // namespace quellory
