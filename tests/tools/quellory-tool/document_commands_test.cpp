/*
 * Checks the conversion between Markdown and stored document JSON, partly by calling the
 * conversion functions and partly by piping text through the built tool. The round trip feeds the
 * output of the first run into the second, so the two commands must agree on the format. Exit
 * codes are told apart too: 1 for input that cannot be converted, 2 for wrong arguments.
 */
#include "tools/quellory-tool/document_commands.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace quellory {
namespace {

struct ToolRun {
    int code;
    QString out;
    QString err;
};

ToolRun runTool(const QStringList &arguments, const QByteArray &input)
{
    QProcess process;
    process.start(QStringLiteral(QUELLORY_TOOL_PATH), arguments);
    EXPECT_TRUE(process.waitForStarted(30000));
    process.write(input);
    // Ends the child's standard input once the written bytes are out; a child that reads to the
    // end of its input would otherwise wait until the timeout below.
    process.closeWriteChannel();
    EXPECT_TRUE(process.waitForFinished(30000));
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

TEST(DocumentCommands, MarkdownBecomesAStoredDocumentAndBack)
{
    // Covers a nested list, a fenced block with a language and raw HTML, which is kept as the
    // plain text of a paragraph.
    const QByteArray markdown = "# Plan\n\n- one\n  - two\n\n```sql\nselect 1;\n```\n\n<div>raw</div>\n";
    const ToolRun toDocument = runTool({QStringLiteral("markdown-to-document")}, markdown);
    ASSERT_EQ(toDocument.code, 0) << toDocument.err.toStdString();
    EXPECT_EQ(toDocument.out.toStdString(),
              R"({"document":{"type":"page","children":[{"type":"heading","data":{"level":1,"delta":[{"insert":"Plan"}]}},)"
              R"({"type":"bulleted_list","children":[{"type":"bulleted_list","data":{"delta":[{"insert":"two"}]}}],"data":{"delta":[{"insert":"one"}]}},)"
              R"({"type":"code","data":{"delta":[{"insert":"select 1;"}],"language":"sql"}},)"
              R"({"type":"paragraph","data":{"delta":[{"insert":"<div>raw</div>"}]}}]}})"
              "\n");

    const ToolRun back = runTool({QStringLiteral("document-to-markdown")}, toDocument.out.toUtf8());
    ASSERT_EQ(back.code, 0) << back.err.toStdString();
    // The export's own Markdown, as a note exported from the app is written.
    EXPECT_EQ(back.out.toStdString(),
              "# Plan\n\n* one\n\t* two\n\n```sql\nselect 1;\n```\n\n<div>raw</div>\n");
}

TEST(DocumentCommands, MentionMarkupBecomesEmbedsAndComesBack)
{
    const QString document = markdownToDocumentText(QStringLiteral("Ask [@Ann](person:p1) about **it**"));
    EXPECT_TRUE(document.contains(uR"("mention":{"type":"person","id":"p1","name":"Ann","triggerType":"at"})")) << document.toStdString();
    EXPECT_EQ(documentToMarkdownText(document), u"Ask [@Ann](person:p1) about **it**");
}

TEST(DocumentCommands, EmptyInputAndBadDocuments)
{
    // Empty text still gives a page with one paragraph whose delta is empty, not a page without
    // children.
    EXPECT_EQ(markdownToDocumentText(QString()),
              uR"({"document":{"type":"page","children":[{"type":"paragraph","data":{"delta":[]}}]}})");
    // Well-formed JSON of the wrong shape and text that is not JSON both end with 1.
    const ToolRun bad = runTool({QStringLiteral("document-to-markdown")}, "{\"blocks\":[]}");
    EXPECT_EQ(bad.code, 1);
    EXPECT_TRUE(bad.err.startsWith(u"document-to-markdown: ")) << bad.err.toStdString();
    EXPECT_EQ(runTool({QStringLiteral("document-to-markdown")}, "not json").code, 1);
    EXPECT_EQ(runTool({QStringLiteral("markdown-to-document"), QStringLiteral("extra")}, "").code, 2);
}

} // namespace
} // namespace quellory
