// The built-in help: the catalogue as the help center lists it, the guide lookup, the bold markup,
// back to top and the code blocks' copy buttons.

#include "features/settings/help/help_guides.h"
#include "features/settings/help/help_pages.h"

#include <QVariantMap>

#include <gtest/gtest.h>

#include <set>

namespace quellory {
namespace {

// Checks the built-in help in two layers: the guide data and its text helpers, called as plain
// functions, and the page models built on them. The models take their outside effects as
// arguments, so the tests pass lambdas that record pushed routes and copied text, and a
// VirtualScheduler whose time moves when a test advances it. Nothing is drawn; what a page would
// show is read from getters and from the QVariantMap entries of its lists. The tests build their
// own models, so they can run in any order.
TEST(HelpGuidesTest, TheCatalogueHoldsElevenGuidesInOrderWithTheirWholeContent)
{
    const std::vector<HelpGuide> &guides = helpGuides();
    QStringList slugs;
    int sections = 0, steps = 0, examples = 0, codeBlocks = 0, withoutAccent = 0;
    std::set<QString> seen;
    for (const HelpGuide &guide : guides) {
        slugs << guide.slug;
        // insert().second is false for a slug already seen, so a duplicate fails here under its
        // own name.
        EXPECT_TRUE(seen.insert(guide.slug).second) << guide.slug.toStdString();
        EXPECT_GT(guide.sections.size(), 2u) << guide.slug.toStdString();
        // Comparing two bools checks both directions: tags-and-connections must have the mirrored
        // icon, and no other guide may have it.
        EXPECT_EQ(guide.iconMirrored, guide.slug == u"tags-and-connections");
        for (const HelpGuideSection &section : guide.sections) {
            ++sections;
            codeBlocks += int(section.codeBlocks.size());
            for (const HelpGuideStep &step : section.steps) {
                ++steps;
                examples += step.example ? 1 : 0;
                // A step may leave its accent out, so a missing one is counted and not failed.
                withoutAccent += step.accent ? 0 : 1;
                EXPECT_FALSE(step.text.isEmpty()) << step.title.toStdString();
                EXPECT_NE(step.icon, 0u) << step.title.toStdString();
            }
        }
    }
    EXPECT_EQ(slugs.join(u' ').toStdString(),
              "tasks projects-and-areas goals habits notes calendar people-and-organizations tags-and-connections "
              "productivity-system ai-assistant mcp-server");
    // These totals cover the whole catalogue, so a section or step lost from any guide shows up
    // even while the slugs stay right. Adding or removing content means changing the matching
    // number here.
    EXPECT_EQ(sections, 87);
    EXPECT_EQ(steps, 169);
    EXPECT_EQ(examples, 30);
    EXPECT_EQ(codeBlocks, 7);
    EXPECT_EQ(withoutAccent, 9);
}

TEST(HelpGuidesTest, GuidesAreFoundOnlyByTheirExactSlug)
{
    // The ASSERT stops the test on a null result, before the next line dereferences it.
    ASSERT_TRUE(findHelpGuide(QStringLiteral("mcp-server")));
    EXPECT_EQ(findHelpGuide(QStringLiteral("mcp-server"))->title, QStringLiteral("MCP Server"));
    EXPECT_EQ(findHelpGuide(QStringLiteral("MCP-Server")), nullptr);
    EXPECT_EQ(findHelpGuide(QStringLiteral("no-such-guide")), nullptr);
    EXPECT_EQ(findHelpGuide(QString()), nullptr);
}

TEST(HelpGuidesTest, DoubleAsterisksToggleBoldAndEmptyPiecesAreDropped)
{
    // A double asterisk flips bold and needs no closing partner: "a **b** c **d" gives four pieces
    // with bold off, on, off and on. Four asterisks alone leave three empty pieces, so no runs
    // come out at all.
    const struct {
        const char *text;
        std::vector<HelpTextRun> runs;
    } cases[] = {
        {"plain words", {{"plain words", false}}},
        {"use **Inbox** to capture", {{"use ", false}, {"Inbox", true}, {" to capture", false}}},
        {"**bold to the end", {{"bold to the end", true}}},
        {"a **b** c **d", {{"a ", false}, {"b", true}, {" c ", false}, {"d", true}}},
        {"****", {}},
        {"", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(helpTextRuns(QString::fromUtf8(c.text)), c.runs);
    }
    // Angle brackets in the text come out as entities, while the double asterisks become a real
    // bold tag and the newline a line break. Escaping after the tags were added would destroy them
    // too.
    EXPECT_EQ(helpTextHtml(QStringLiteral("A <b> **tag**\nnext")), QStringLiteral("A &lt;b&gt; <b>tag</b><br>next"));
}

TEST(HelpGuidesTest, SectionCountsAndCalloutKindsReadAsTheCardsAndBoxesShowThem)
{
    // Only one takes the singular; zero reads as a plural.
    EXPECT_EQ(helpSectionCountText(1), QStringLiteral("1 section"));
    EXPECT_EQ(helpSectionCountText(11), QStringLiteral("11 sections"));
    EXPECT_EQ(helpSectionCountText(0), QStringLiteral("0 sections"));
    // Nothing is set on this section, so its label shows the kind used when a guide names none.
    HelpGuideSection plain;
    EXPECT_EQ(helpCalloutLabel(plain.effectiveCalloutKind()), QStringLiteral("Tip"));
    EXPECT_EQ(helpCalloutColor(HelpCalloutKind::tip), QStringLiteral("#E2725B"));
    EXPECT_EQ(helpCalloutColor(HelpCalloutKind::info), QStringLiteral("#3E5766"));
    EXPECT_EQ(helpCalloutLabel(HelpCalloutKind::note), QStringLiteral("Note"));
}

TEST(HelpPagesTest, TheHelpCenterPutsGettingStartedFirstAndOpensGuidesByRoute)
{
    QStringList pushed;
    HelpPageSeams seams;
    // Records the route instead of navigating; the model forms it by putting the slug after
    // /settings/help/.
    seams.push = [&](const QString &to) { pushed << to; };
    HelpCenterModel center(seams);
    EXPECT_EQ(center.featured().value(QStringLiteral("title")).toString(), QStringLiteral("Getting Started"));
    // One fewer than the catalogue's eleven; the featured card is read separately, through
    // featured().
    ASSERT_EQ(center.guides().size(), 10);
    const QVariantMap first = center.guides().front().toMap();
    EXPECT_EQ(first.value(QStringLiteral("slug")).toString(), QStringLiteral("tasks"));
    EXPECT_EQ(first.value(QStringLiteral("sectionCount")).toString(), QStringLiteral("11 sections"));
    center.openGuide(QStringLiteral("habits"));
    EXPECT_EQ(pushed, QStringList{QStringLiteral("/settings/help/habits")});
}

TEST(HelpPagesTest, AGuideShowsItsContentsWithTheServerAddressAndAnUnknownSlugIsNotFound)
{
    VirtualScheduler scheduler;
    const QString address = QStringLiteral("https://api.example.com/mcp");
    // The address is handed to the model, which puts it into the guide's first code block in place
    // of fixed text.
    HelpGuideModel guide(QStringLiteral("mcp-server"), address, scheduler, {});
    EXPECT_TRUE(guide.found());
    EXPECT_TRUE(guide.showsContents());
    ASSERT_EQ(guide.sections().size(), 9);
    const QVariantMap start = guide.sections().front().toMap();
    EXPECT_EQ(start.value(QStringLiteral("number")).toString(), QStringLiteral("1."));
    // The code blocks travel as QObject pointers inside a QVariantList. On an empty list value(0)
    // is an invalid QVariant and the cast gives null, which the ASSERT below reports.
    const auto *serverUrl = qobject_cast<HelpCodeBlockModel *>(
        start.value(QStringLiteral("codeBlocks")).toList().value(0).value<QObject *>());
    ASSERT_TRUE(serverUrl);
    EXPECT_EQ(serverUrl->label(), QStringLiteral("SERVER URL"));
    EXPECT_EQ(serverUrl->text(), address);
    const QVariantMap trouble = guide.sections().back().toMap();
    EXPECT_EQ(trouble.value(QStringLiteral("calloutLabel")).toString(), QStringLiteral("Note"));

    // "Tasks" differs from a real slug only in its capital, which is enough to be unknown. The
    // model still has a title to show and an empty list of sections.
    HelpGuideModel missing(QStringLiteral("Tasks"), address, scheduler, {});
    EXPECT_FALSE(missing.found());
    EXPECT_EQ(missing.title(), QStringLiteral("Guide"));
    EXPECT_TRUE(missing.sections().isEmpty());
}

TEST(HelpPagesTest, BackToTopShowsOnlyPastFourHundredAndChangesOnlyWhenItFlips)
{
    VirtualScheduler scheduler;
    HelpGuideModel guide(QStringLiteral("tasks"), {}, scheduler, {});
    int changes = 0;
    QObject::connect(&guide, &HelpGuideModel::backToTopShownChanged, [&] { ++changes; });
    // The changes column is a running total of the signal. 400 itself is not past the limit; 401
    // raises the total to 1 and 900 leaves it there; going back to 400 makes it 2, and 0 adds
    // nothing.
    const struct {
        double offset;
        bool shown;
        int changes;
    } steps[] = {{400, false, 0}, {401, true, 1}, {900, true, 1}, {400, false, 2}, {0, false, 2}};
    for (const auto &step : steps) {
        guide.setScrollOffset(step.offset);
        EXPECT_EQ(guide.backToTopShown(), step.shown) << step.offset;
        EXPECT_EQ(changes, step.changes) << step.offset;
    }
}

TEST(HelpPagesTest, CopyingACodeBlockSaysCopiedForTwoSeconds)
{
    VirtualScheduler scheduler;
    QStringList clipboard;
    HelpCodeBlockModel block({QStringLiteral("TERMINAL"), QStringLiteral("codex mcp login quellory")}, scheduler,
                             [&](const QString &text) { clipboard << text; });
    EXPECT_EQ(block.tooltip(), QStringLiteral("Copy"));
    block.copy();
    EXPECT_EQ(clipboard, QStringList{QStringLiteral("codex mcp login quellory")});
    EXPECT_EQ(block.tooltip(), QStringLiteral("Copied"));
    // The two advances add up to 2000 ms: the mark still stands at 1999, and the last millisecond
    // clears it.
    scheduler.advance(std::chrono::milliseconds(1999));
    EXPECT_TRUE(block.copied());
    scheduler.advance(std::chrono::milliseconds(1));
    EXPECT_FALSE(block.copied());
    EXPECT_EQ(block.tooltip(), QStringLiteral("Copy"));
}

TEST(HelpPagesTest, TheServerAddressIsTheServiceOriginWithTheMcpPath)
{
    // The path and the query of the service address are dropped, while the scheme, the host and a
    // port are kept.
    EXPECT_EQ(mcpEndpointFor(QStringLiteral("https://api.quellory.test/v1?x=1")), QStringLiteral("https://api.quellory.test/mcp"));
    EXPECT_EQ(mcpEndpointFor(QStringLiteral("http://127.0.0.1:8080")), QStringLiteral("http://127.0.0.1:8080/mcp"));
}

} // namespace
} // namespace quellory
