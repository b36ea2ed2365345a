/*
 * Checks how note titles and other names become file names, how export formats map to action ids,
 * and what a Markdown export file holds. Each name test runs a table through one function, with
 * long names chosen around a limit of 200 UTF-8 bytes.
 */
#include "features/editor/public/export_files.h"

#include "tests/features/editor/document/document_test_support.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

TEST(ExportFiles, ExportFileNames)
{
    struct Case {
        QString title;
        QString fileName;
    };
    // The limit counts bytes and includes the extension: 197 letters and ".md" make 200. A euro
    // sign takes three bytes, so 65 of them and ".md" make 198, and a 66th would make 201.
    const Case cases[] = {
        {"Meeting notes: Q3/Q4", "Meeting notes_ Q3-Q4.md"},
        {"con", "con_.md"},
        {"Report.", "Report..md"},
        {"   ", "Note.md"},
        {"Plan…", "Plan.md"},
        {"a\\b  \t c", "a-b c.md"},
        {QString(300, u'a'), QString(197, u'a') + ".md"},
        {QString(100, QChar(0x20AC)), QString(65, QChar(0x20AC)) + ".md"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(sanitizeExportFileName(c.title, "md"), c.fileName) << c.title.toStdString();
}

TEST(ExportFiles, SafeFileNames)
{
    struct Case {
        QString name;
        QString safe;
    };
    // A slash cuts off what stands before it, but a backslash only becomes an underscore. Windows
    // device names get their underscore before the first dot, in either case.
    const Case cases[] = {
        {"dir/sub/file.txt", "file.txt"},
        {"C:report.pdf", "report.pdf"},
        {"a<b>c|d?e*f\"g\\h\x01i\x7F.txt", "a_b_c_d_e_f_g_h_i_.txt"},
        {"  name. . ", "name"},
        {"...", "attachment"},
        {"", "attachment"},
        {"CON.md", "CON_.md"},
        {"lpt1", "lpt1_"},
        {"Com9.tar.gz", "Com9_.tar.gz"},
        {"console.md", "console.md"},
        // An extension over 20 bytes is not kept apart: the whole name is cut.
        {QString(190, u'a') + "." + QString(30, u'b'), QString(190, u'a') + "." + QString(9, u'b')},
        // A surrogate pair is never split.
        {QString(199, u'a') + QString::fromUtf8("😀"), QString(199, u'a')},
        // The cut may leave a trailing space, which goes again.
        {QString(199, u'a') + " bbb", QString(199, u'a')},
    };
    for (const Case &c : cases)
        EXPECT_EQ(safeFileName(c.name), c.safe) << c.name.toStdString();
}

TEST(ExportFiles, ActionIdsAndMarkdownFile)
{
    for (NoteExportFormat format : {NoteExportFormat::markdown, NoteExportFormat::pdf, NoteExportFormat::share})
        EXPECT_EQ(exportFormatFromActionId(exportActionId(format)), format);
    // The loop above would still pass if both directions changed together, so one id is pinned as
    // text.
    EXPECT_EQ(exportActionId(NoteExportFormat::pdf), "export_pdf");
    EXPECT_EQ(exportFormatFromActionId("export_word"), std::nullopt);
    // The bytes are UTF-8 and gain a final line feed that the text lacks.
    const ExportFile file = markdownExportFile("Plan/B", "# Plan\n\nCafé");
    EXPECT_EQ(file.bytes, QByteArray("# Plan\n\nCaf\xC3\xA9\n"));
    EXPECT_EQ(file.extension, "md");
    EXPECT_EQ(file.mimeType, "text/markdown");
    EXPECT_EQ(file.fileName, "Plan-B.md");
}

} // namespace
} // namespace quellory
