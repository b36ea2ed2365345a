// Colouring code: the scopes the lexer gives each language's pieces, the languages and aliases it
// knows, and the small cache of results.

#include "platform/editor/code_highlighter.h"

#include <gtest/gtest.h>

namespace quellory::editor {
namespace {

// The scoped pieces of the runs, as "scope:text", unscoped pieces left out.
QStringList scopedPieces(const QString &source, const std::vector<CodeRun> &runs)
{
    // Runs carry just their end, so a run's text begins where the run before it ended.
    QStringList pieces;
    qsizetype start = 0;
    for (const CodeRun &run : runs) {
        if (!run.scope.isEmpty())
            pieces << run.scope + u':' + source.mid(start, run.end - start);
        // Moves on for unscoped runs too; otherwise the next scoped piece would begin with the
        // text that was skipped.
        start = run.end;
    }
    return pieces;
}

// Language names go in as a user might write them: " Python" has a space and a capital, "js" and
// "md" are short forms. The pieces are the full list for the source, so a scope given to anything
// else, such as the x in the cpp row, fails as well.
TEST(CodeHighlighter, EachLanguageScopesItsPieces)
{
    struct Case {
        const char *language;
        QString source;
        QStringList pieces;
    };
    const Case cases[] = {
        {"cpp", "int x = 42; // hi", {"keyword:int", "number:42", "comment:// hi"}},
        {"c", "#include <stdio.h>\nreturn NULL;", {"meta:#include <stdio.h>", "keyword:return", "literal:NULL"}},
        {" Python", "def f(a):\n    return \"\"\"x\ny\"\"\" # c",
         {"keyword:def", "title:f", "keyword:return", "string:\"\"\"x\ny\"\"\"", "comment:# c"}},
        {"SQL", "SELECT name FROM t -- all", {"keyword:SELECT", "keyword:FROM", "comment:-- all"}},
        {"js", "const s = `a ${b}`; /* c */", {"keyword:const", "string:`a ${b}`", "comment:/* c */"}},
        {"json", "{\"a\": true, \"b\": 1.5}", {"string:\"a\"", "literal:true", "string:\"b\"", "number:1.5"}},
        {"html", "<!-- c --><a href=\"x\">t</a>", {"comment:<!-- c -->", "keyword:a", "string:\"x\"", "keyword:a"}},
        {"md", "# Title\n- item `code`\n> said", {"section:# Title", "bullet:-", "string:`code`", "quote:> said"}},
        {"yaml", "on: yes # c", {"literal:on", "literal:yes", "comment:# c"}},
        {"css", ".a { font-size: 12px; } /* c */", {"number:12px", "comment:/* c */"}},
    };
    CodeHighlighter highlighter;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.language);
        const auto runs = highlighter.runsFor(QString::fromLatin1(c.language), c.source);
        // Both asserts guard what follows: the optional is dereferenced next, and back() needs at
        // least one run.
        ASSERT_TRUE(runs.has_value());
        ASSERT_FALSE(runs->empty());
        EXPECT_EQ(runs->back().end, c.source.size()) << "the runs cover the whole text";
        // Unscoped runs count here too. "int x = 42; // hi" gives ends 3, 8, 10, 12 and 17, with
        // the unscoped runs in second and fourth place.
        for (std::size_t i = 1; i < runs->size(); ++i)
            EXPECT_NE((*runs)[i].scope, (*runs)[i - 1].scope) << "neighbours of one scope are joined";
        EXPECT_EQ(scopedPieces(c.source, *runs), c.pieces);
    }
    // No language and an unknown one both give an empty optional, not one unscoped run over the
    // text.
    EXPECT_FALSE(highlighter.runsFor(QString(), QStringLiteral("x")).has_value());
    EXPECT_FALSE(highlighter.runsFor(QStringLiteral("cobol"), QStringLiteral("x")).has_value());
    // Has to change together with the list of languages.
    EXPECT_EQ(codeBlockLanguages().size(), 20);
    EXPECT_EQ(canonicalCodeLanguage(QStringLiteral(" Py ")), QStringLiteral("python"));
}

TEST(CodeHighlighter, TheCacheKeepsTheEightLatestSources)
{
    CodeHighlighter highlighter;
    // The number makes the source text differ, so a new n is a new cache entry while a repeated n
    // can be a hit.
    const auto ask = [&](int n) { highlighter.runsFor(QStringLiteral("go"), QStringLiteral("x := %1").arg(n)); };
    ask(0);
    highlighter.runsFor(QStringLiteral("golang"), QStringLiteral("x := 0"));
    EXPECT_EQ(highlighter.lexCount(), 1) << "an alias shares its language's entry";
    // Sources 1 to 7 join 0 and fill the eight places.
    for (int n = 1; n < 8; ++n)
        ask(n);
    ask(0); // a hit: now the freshest
    EXPECT_EQ(highlighter.lexCount(), 8);
    ask(8); // the ninth source: 1, the least recently used, goes
    // Tells use from age: 0 was lexed first but asked for again, so it must still be there and the
    // count stays at 9. Dropping the oldest entry would make it 10 here.
    ask(0);
    EXPECT_EQ(highlighter.lexCount(), 9);
    // Source 1 has to be lexed anew, which shows that it was the one dropped.
    ask(1);
    EXPECT_EQ(highlighter.lexCount(), 10);
}

} // namespace
} // namespace quellory::editor
