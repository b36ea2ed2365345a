/*
 * Renders small notes to PDF and reads the bytes back with the poppler command line tools, so the
 * checks cover what a reader of the file would see. Block JSON from the helpers becomes a document
 * in render(), which calls renderNotePdf with one shared font set; PdfFile stores the bytes in a
 * temporary folder and returns what pdfinfo, pdftotext or pdffonts print. Those tools have to be
 * on the path. The last two tests make no PDF: one runs the task and image collectors against
 * recording fetchers, the other gives the font loader broken bytes.
 */
#include "features/editor/public/pdf_export.h"

#include "tests/features/editor/export/export_test_blocks.h"
#include "tests/support/run_task.h"

#include <QBuffer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quellory {
namespace {

using testing::block;
using testing::cell;
using testing::p;
using testing::pageOf;

// Loaded on first use and shared by later renders. If loading throws, the static stays unset and
// the next call tries again.
const PdfFontSet &installedFonts()
{
    static const PdfFontSet fonts = loadPdfFonts(readInstalledPdfFontFace);
    return fonts;
}

// The file as the poppler tools read it.
class PdfFile {
public:
    // m_path is built from m_dir, which works because m_dir is declared, and so constructed,
    // first. The folder and the PDF in it are removed with this object.
    explicit PdfFile(const QByteArray &bytes) : m_path(m_dir.filePath(QStringLiteral("note.pdf")))
    {
        // Local to the constructor, so its destructor flushes and closes the file before a tool
        // opens it.
        QFile file(m_path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QString info() const { return run(QStringLiteral("pdfinfo"), {m_path}); }
    // The text of one page, or of all pages (0).
    QString text(int page = 0) const
    {
        // Page 2 gives "-f 2 -l 2"; with 0 neither option is passed and pdftotext reads the whole
        // file.
        QStringList arguments;
        if (page > 0)
            arguments << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
        // -layout keeps the words of a drawn line together, and the final "-" sends the text to
        // standard output, where run() collects it.
        return run(QStringLiteral("pdftotext"), arguments << QStringLiteral("-layout") << m_path << QStringLiteral("-"));
    }
    QString fonts() const { return run(QStringLiteral("pdffonts"), {m_path}); }
    QString boxes() const { return run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), m_path, QStringLiteral("-")}); }

private:
    static QString run(const QString &program, const QStringList &arguments)
    {
        QProcess process;
        process.start(program, arguments);
        // Also false when the program could not be started, so a missing tool fails here under its
        // own name and not only as an empty text later.
        EXPECT_TRUE(process.waitForFinished(20000)) << program.toStdString();
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    QTemporaryDir m_dir;
    QString m_path;
};

// The German default gives A4 pages with 2 cm margins. A task or image missing from the maps is
// what a failed fetch leaves behind.
QByteArray render(const std::string &blocks, const QString &title = {}, const QLocale &locale = QLocale("de_DE"),
                  std::map<QString, QImage> images = {}, std::map<QString, ExportTaskState> tasks = {})
{
    const editor::Document document = pageOf(blocks);
    PdfExportContent content;
    content.title = title;
    // Only a pointer is kept, so document has to live until renderNotePdf returns.
    content.document = &document;
    content.fonts = installedFonts();
    content.format = pdfPageFormatForLocale(locale);
    content.images = std::move(images);
    content.tasks = std::move(tasks);
    return renderNotePdf(content);
}

std::string image(const std::string &url)
{
    // The url goes into the JSON unescaped, so it must hold no quotes or backslashes.
    return block("image", std::nullopt, R"("url":")" + url + '"');
}

QImage square()
{
    // A new QImage has uninitialised pixels, so fill() has to come before any use.
    QImage picture(40, 40, QImage::Format_RGB32);
    picture.fill(Qt::red);
    return picture;
}

TEST(PdfExport, PageFormatFollowsTheLocaleRegion)
{
    struct Case {
        QLocale locale;
        QPageSize::PageSizeId size;
        qreal margin;
    };
    // Margins are in points: 72 is one inch, and 2 cm is 2 / 2.54 * 72 = 56.6929. The C locale
    // names no region and gets A4.
    const Case cases[] = {{QLocale("en_US"), QPageSize::Letter, 72},   {QLocale("en_CA"), QPageSize::Letter, 72},
                          {QLocale("es_PR"), QPageSize::Letter, 72},   {QLocale("de_DE"), QPageSize::A4, 56.69291338582677},
                          {QLocale("en_GB"), QPageSize::A4, 56.69291338582677}, {QLocale::c(), QPageSize::A4, 56.69291338582677}};
    for (const Case &c : cases) {
        const PdfPageFormat format = pdfPageFormatForLocale(c.locale);
        EXPECT_EQ(format.size.id(), c.size) << c.locale.name().toStdString();
        EXPECT_NEAR(format.margin, c.margin, 1e-9) << c.locale.name().toStdString();
    }
    // The same choice seen in a finished file: Letter is 8.5 by 11 inches, so 612 by 792 points.
    EXPECT_TRUE(PdfFile(render(p("x"), {}, QLocale("en_US"))).info().contains(QStringLiteral("612 x 792 pts (letter)")));
    EXPECT_TRUE(PdfFile(render(p("x"), {}, QLocale("de_DE"))).info().contains(QStringLiteral("pts (A4)")));
}

TEST(PdfExport, FooterCountsPagesFromTwoPagesOn)
{
    const PdfFile one(render(p("Only page")));
    // The line end after the number keeps 10 or 12 pages from matching as 1.
    EXPECT_TRUE(one.info().contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))));
    // The body has no " of " of its own, so finding one would mean that a footer was drawn.
    EXPECT_FALSE(one.text().contains(QStringLiteral(" of ")));

    // An image is drawn 420 high, so each one takes a page of its own.
    const PdfFile three(render(image("https://a.test/1.png") + ',' + image("https://a.test/2.png") + ',' +
                                   image("https://a.test/3.png"),
                               {}, QLocale("de_DE"),
                               {{"https://a.test/1.png", square()}, {"https://a.test/2.png", square()},
                                {"https://a.test/3.png", square()}}));
    // A4 is about 842 points high, which leaves about 728 between the margins. Two images need
    // 840, so three images make three pages.
    EXPECT_TRUE(three.info().contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\n"))));
    EXPECT_TRUE(three.text(2).contains(QStringLiteral("2 of 3")));
    EXPECT_TRUE(three.text(3).contains(QStringLiteral("3 of 3")));
}

// Heading levels outside 1 to 6 are drawn as the nearest one; the sizes fall from level 1 to 4.
// Each word's box, as poppler reads it, shows its size and where the text area starts.
TEST(PdfExport, HeadingLevelsAndMarginsAsDrawn)
{
    // The level is written as given, so 0 and 9 reach the writer as they are.
    const auto heading = [](const char *text, int level) {
        return block("heading", text, R"("level":)" + std::to_string(level));
    };
    const PdfFile file(render(heading("Zero", 0) + ',' + heading("One", 1) + ',' + heading("Two", 2) + ',' +
                              heading("Three", 3) + ',' + heading("Four", 4) + ',' + heading("Nine", 9)));
    std::map<QString, QRectF> boxes;
    // The "re" delimiter is needed because the pattern itself contains a bracket followed by a
    // quote, which would end a plain raw string.
    static const QRegularExpression word(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    // Captures 1 to 4 are the left, top, right and bottom of a word, and 5 is the word. A word
    // drawn twice would overwrite its first box, so the headings use different words.
    for (const auto &match : word.globalMatch(file.boxes())) {
        boxes[match.captured(5)] = QRectF(QPointF(match.captured(1).toDouble(), match.captured(2).toDouble()),
                                          QPointF(match.captured(3).toDouble(), match.captured(4).toDouble()));
    }
    // Fatal, because operator[] below would add an empty box for a missing word and the
    // comparisons would run on zeros.
    ASSERT_EQ(boxes.size(), 6u) << file.boxes().toStdString();
    EXPECT_DOUBLE_EQ(boxes["Zero"].height(), boxes["One"].height());
    EXPECT_DOUBLE_EQ(boxes["Nine"].height(), boxes["Four"].height());
    EXPECT_GT(boxes["One"].height(), boxes["Two"].height());
    EXPECT_GT(boxes["Two"].height(), boxes["Three"].height());
    EXPECT_GT(boxes["Three"].height(), boxes["Four"].height());
    // 2 cm, as the writer places it on whole points.
    EXPECT_NEAR(boxes["Zero"].left(), 56.69, 0.5);
}

TEST(PdfExport, TitleIsTheMetadataAndTheFirstLine)
{
    const PdfFile titled(render(p("Body"), QStringLiteral("Trip plan")));
    EXPECT_TRUE(titled.info().contains(QRegularExpression(QStringLiteral("Title:\\s+Trip plan"))));
    EXPECT_TRUE(titled.text().trimmed().startsWith(QStringLiteral("Trip plan")));

    const PdfFile untitled(render(p("Body")));
    // The class of space and tab keeps the match on the Title line; \s would run over the line end
    // and accept the first letter of the next field. A missing line passes as well as an empty
    // title.
    EXPECT_FALSE(untitled.info().contains(QRegularExpression(QStringLiteral("Title:[ \\t]*\\S"))));
    EXPECT_TRUE(untitled.text().trimmed().startsWith(QStringLiteral("Body")));
}

TEST(PdfExport, NumberedItemsCountWithinARun)
{
    // An item without a number counts on from the one before it. A paragraph ends the run, so
    // "three" is 1 again and not 3. A given number sets the count: 5, then 6 and 7.
    const QString text =
        PdfFile(render(block("numbered_list", "one") + ',' + block("numbered_list", "two") + ',' + p("break") + ',' +
                       block("numbered_list", "three") + ',' + p("again") + ',' +
                       block("numbered_list", "five", R"("number":5)") + ',' + block("numbered_list", "six") + ',' +
                       block("numbered_list", "seven")))
            .text();
    // Each space becomes \s+, since the layout mode may put several between a number and its text.
    for (const char *line : {"1. one", "2. two", "1. three", "5. five", "6. six", "7. seven"})
        EXPECT_TRUE(text.contains(QRegularExpression(QString::fromLatin1(line).replace(u' ', QStringLiteral("\\s+")))))
            << line << "\n" << text.toStdString();
}

TEST(PdfExport, BlocksDrawTheirTextAndTheirDefaults)
{
    // "gone" is not in the task map, so its stored title is drawn, with the person link reduced to
    // "@ann". "done" is in the map and its fetched title replaces the stored one. The first
    // literal needs the "x" delimiter because its text ends in a bracket and a quote.
    const std::string blocks =
        block("task", std::nullopt, R"x("task_id":"gone","title":"Stored [@ann](person:p1)")x") + ',' +
        block("task", std::nullopt, R"("task_id":"done","title":"Old title")") + ',' +
        image("https://a.test/missing.png") + ',' + block("toc", std::nullopt) + ',' +
        block("toggle_list", "Folded", R"("collapsed":true)", p("Hidden child")) + ',' +
        block("code", std::nullopt) + ',' + block("code", "let x = 1", R"("label":"Setup")") + ',' +
        block("callout", "Mind the gap", R"("calloutType":"tip")", block("code", "echo held")) + ',' +
        block("item_card", "A thing", R"("example":"For instance")") + ',' + block("heading", "Deep", R"("level":9)") +
        ',' + block("table", std::nullopt, R"("colsLen":2,"rowsLen":2)",
                    cell(1, 0, p("Left")) + ',' + cell(1, 1, p("Right")) + ',' + cell(2, 0, p("Below")));
    const QString text = PdfFile(render(blocks, {}, QLocale("de_DE"), {}, {{"done", {true, "Finished task"}}})).text();
    // "Tip:" follows from calloutType, and "Label:" is drawn for a card that gives no label. The
    // child of the collapsed toggle is expected too, so folding does not keep text out of the PDF.
    for (const char *shown : {"Stored @ann", "Finished task", "Image not available", "Folded", "Hidden child", "Setup",
                              "let x = 1", "Tip: Mind the gap", "echo held", "Label: A thing", "For instance", "Deep", "Left",
                              "Right", "Below"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(shown))) << shown << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Old title")));
}

TEST(PdfExport, InlineMarksLinksAndEmbeds)
{
    // A mention or tag is an insert of one object replacement character; the name to draw is in
    // its attributes.
    const std::string delta =
        R"([{"insert":"site","attributes":{"href":"https://example.com/a"}},{"insert":" and "},)"
        R"({"insert":"files","attributes":{"href":"ftp://example.com/f"}},{"insert":" "},)"
        R"({"insert":"￼","attributes":{"mention":{"name":"ann","triggerType":"wikiLink"}}},{"insert":" "},)"
        R"({"insert":"￼","attributes":{"tag":{"name":"work"}}},{"insert":" "},)"
        R"({"insert":"code","attributes":{"code":true}}])";
    const QByteArray bytes = render(R"({"type":"paragraph","data":{"delta":)" + delta + "}}");
    // Link targets are looked for in the raw bytes, because pdftotext returns only visible text.
    // The ftp link loses its target, while its word "files" is still expected below.
    EXPECT_TRUE(bytes.contains("/URI (https://example.com/a)"));
    EXPECT_FALSE(bytes.contains("ftp://"));
    const PdfFile file(bytes);
    EXPECT_TRUE(file.text().contains(QStringLiteral("site and files @ann #work code")));
    const QString fonts = file.fonts();
    EXPECT_TRUE(fonts.contains(QStringLiteral("Inter-Regular")));
    EXPECT_TRUE(fonts.contains(QStringLiteral("NimbusMonoPS-Regular")));
}

TEST(PdfExport, TasksAndImagesAreFetchedOnceEach)
{
    // t1 stands at the top level and again inside a list item, so the collector has to go into
    // children and still ask once. The empty id is not asked for.
    const editor::Document document =
        pageOf(block("task", std::nullopt, R"("task_id":"t1")") + ',' +
               block("bulleted_list", "x", {}, block("task", std::nullopt, R"("task_id":"t1")")) + ',' +
               block("task", std::nullopt, R"("task_id":"t2")") + ',' + block("task", std::nullopt, R"("task_id":"")") +
               ',' + image("https://a.test/p.png") + ',' + image("https://a.test/p.png") + ',' +
               image("https://a.test/broken"));
    // Static, so the lambdas below need no capture: the captures of a coroutine lambda live in the
    // lambda object, not in the coroutine's frame. The list outlives one run of the test, hence
    // the clear().
    static QStringList asked;
    asked.clear();
    const auto tasks = testing::runToEnd(collectExportTasks(
        document, [](QString id) -> QCoro::Task<std::optional<ExportTaskState>> {
            asked << id;
            co_return id == QLatin1String("t1") ? std::optional(ExportTaskState{true, "One"}) : std::nullopt;
        }));
    EXPECT_EQ(asked, (QStringList{"t1", "t2"}));
    // t2 was answered with nullopt and gets no entry. Fatal, because at() below would throw on an
    // empty map.
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_TRUE(tasks.at("t1").completed);

    asked.clear();
    const auto images = testing::runToEnd(collectExportImages(document, [](QString url) -> QCoro::Task<std::optional<QByteArray>> {
        asked << url;
        // Bytes that arrive but do not decode end like a failed fetch: the url was asked for and
        // has no entry.
        if (url.endsWith(QLatin1String("broken")))
            co_return QByteArray("not an image");
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        square().save(&buffer, "PNG");
        co_return png;
    }));
    EXPECT_EQ(asked, (QStringList{"https://a.test/p.png", "https://a.test/broken"}));
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images.begin()->second.size(), QSize(40, 40));
}

TEST(PdfExport, AFaceThatCannotBeLoadedFailsTheFontSet)
{
    // One face is replaced and the others are read as usual, so a single bad face refuses the
    // whole set.
    EXPECT_THROW(loadPdfFonts([](const QString &face) {
                     return face == QLatin1String("Black") ? QByteArray("not a font") : readInstalledPdfFontFace(face);
                 }),
                 PdfFontError);
}

} // namespace
} // namespace quellory
