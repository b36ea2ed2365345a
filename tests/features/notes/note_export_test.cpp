// The note export run: the Markdown it makes, the base name of a note without title, and what it
// answers for a saved, cancelled, failed, shared or dismissed export.

#include "features/notes/public/note_export.h"

#include "core/api/api_config.h"
#include "core/api/api_providers.h"
#include "platform/async/scheduler.h"
#include "platform/http/fake_transport.h"
#include "platform/http/http_client.h"
#include "tests/support/run_task.h"
#include "platform/providers/provider_container.h"
#include "ui/toast/toast_controller.h"

#include <QCoro/QCoroTask>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quellory {
namespace {

// blocks lands inside the children array as it stands, so it has to be valid JSON objects
// separated by commas.
std::shared_ptr<const editor::Document> documentOf(const std::string &blocks)
{
    return std::make_shared<const editor::Document>(editor::Document::fromJson(
        parseJson(std::string(R"({"document":{"type":"page","children":[)") + blocks + "]}}")));
}

// The text is not escaped on its way into the JSON, so it has to be free of quotes, backslashes
// and line breaks.
std::string paragraph(const std::string &text)
{
    return R"({"type":"paragraph","data":{"delta":[{"insert":")" + text + R"("}]}})";
}

NoteExportRequest request(NoteExportFormat format, const QString &title, const std::string &blocks)
{
    NoteExportRequest r;
    r.format = format;
    r.note.id = QStringLiteral("n1");
    r.title = title;
    r.document = documentOf(blocks);
    return r;
}

TEST(NoteExportTest, MarkdownAndBaseNames)
{
    struct Case {
        const char *what;
        QString title;
        std::string blocks;
        QString markdown;
        QString base;
    };
    // Longer than the 80 characters a title made from a first line may have, so the base name is
    // cut to 80 and gets an ellipsis, while the Markdown keeps all 100.
    const std::string longLine(100, 'w');
    const Case cases[] = {
        {"title and body", " Plan ", paragraph("a"), "# Plan\n\na", "Plan"},
        {"title only", "Plan", paragraph(""), "# Plan", "Plan"},
        {"spaces count as no title", "   ", paragraph("first line"), "first line", "first line"},
        {"no text at all", "", paragraph(""), "", "Untitled note"},
        {"a table of contents alone is empty", "", R"({"type":"toc"})", "", "Untitled note"},
        {"a long first line", "", paragraph(longLine), QString::fromStdString(longLine),
         QString(80, u'w') + QChar(0x2026)},
    };
    for (const Case &c : cases) {
        const NoteExportRequest r = request(NoteExportFormat::markdown, c.title, c.blocks);
        EXPECT_EQ(noteExportMarkdown(r), c.markdown) << c.what;
        // The fallback name is for notes whose title is blank after trimming, so rows with a real
        // title skip this check.
        if (c.title.trimmed().isEmpty())
            EXPECT_EQ(fallbackExportBaseName(r), c.base) << c.what;
    }
    // The "…" of a cut display title does not reach the file name.
    EXPECT_EQ(markdownExportFile(QString(80, u'w') + QChar(0x2026), "x").fileName, QString(80, u'w') + ".md");
}

struct ExportRun {
    VirtualScheduler scheduler;
    // The answer of the save dialog: a path to write to, or nullopt for a dialog the user
    // cancelled.
    std::optional<QString> path;
    ShareOutcome share = ShareOutcome::unknown;
    // Three strings per dialog shown: extension, suggested file name and dialog title. Its size
    // therefore also tells how many dialogs there were.
    QStringList asked;
    QString shared;
    bool fontsMissing = false;
    int facesRead = 0;
    // Declared last so that it is destroyed first, while the scheduler it was built with and the
    // fields its overrides use still exist.
    std::unique_ptr<ProviderContainer> container;

    // The overrides capture this and read the fields when they are called, not now. A test can
    // therefore change path, share or fontsMissing between exports, but the object must stay where
    // it was built.
    ExportRun()
    {
        container = std::make_unique<ProviderContainer>(
            scheduler,
            std::vector<Override>{
                fileSaveDialogProvider.overrideWithValue(ShowExportSaveDialog(
                    [this](QString extension, QString name, QString title) -> QCoro::Task<std::optional<QString>> {
                        asked << extension << name << title;
                        co_return path;
                    })),
                fileShareSheetProvider.overrideWithValue(
                    ShareExportText([this](QString text, QRectF, QString subject) -> QCoro::Task<ShareOutcome> {
                        shared = subject + u'|' + text;
                        co_return share;
                    })),
                pdfFontFacesProvider.overrideWithValue(PdfFontFaceReader([this](const QString &face) {
                    // Counted before the throw, so reads that fail are in the number as well.
                    ++facesRead;
                    if (fontsMissing)
                        throw PdfFontError("no fonts here");
                    return readInstalledPdfFontFace(face);
                }))});
    }

    // Asks the exporter directly and blocks, with the event loop running, until its task is done.
    // No toast is read here; toastAfter covers that path.
    NoteExportOutcome exportNote(NoteExportRequest r)
    {
        return QCoro::waitFor(container->read(noteExporterProvider)->exportNote(std::move(r)));
    }

    // Reads the toast that is current once the run ends. One left from an earlier run would be
    // returned too, so tests clear the controller between runs.
    std::optional<Toast> toastAfter(NoteExportRequest r)
    {
        QCoro::waitFor(runNoteExport(*container, std::move(r)));
        return container->notifier(toastControllerProvider).current();
    }
};

TEST(NoteExportTest, SavingWritesTheFileOrAnswersCancelled)
{
    QTemporaryDir folder;
    ExportRun run;
    run.path = folder.filePath("out.md");
    EXPECT_EQ(run.exportNote(request(NoteExportFormat::markdown, "Meeting notes: Q3/Q4", paragraph("x"))),
              NoteExportOutcome::saved);
    // The suggested name replaces characters that are unsuited to file names: the colon becomes an
    // underscore and the slash a hyphen. The title inside the file keeps both.
    EXPECT_EQ(run.asked, (QStringList{"md", "Meeting notes_ Q3-Q4.md", "Export note"}));
    QFile file(folder.filePath("out.md"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The written file ends in a line break, which noteExportMarkdown's own result does not have.
    EXPECT_EQ(file.readAll(), "# Meeting notes: Q3/Q4\n\nx\n");

    run.path.reset();
    EXPECT_EQ(run.exportNote(request(NoteExportFormat::markdown, "T", paragraph("x"))), NoteExportOutcome::cancelled);
    EXPECT_EQ(run.exportNote(request(NoteExportFormat::markdown, "", paragraph(""))), NoteExportOutcome::empty);
    // Two dialogs at three strings make 6, the saved one and the cancelled one. The empty note is
    // answered before the dialog.
    EXPECT_EQ(run.asked.size(), 6) << "an empty note shows no dialog";
}

TEST(NoteExportTest, ToastsOfTheRun)
{
    QTemporaryDir folder;
    ExportRun run;
    run.path = folder.filePath("out.md");
    auto toast = run.toastAfter(request(NoteExportFormat::markdown, "T", paragraph("x")));
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->message, "Note exported");

    run.container->notifier(toastControllerProvider).clear();
    toast = run.toastAfter(request(NoteExportFormat::markdown, " ", paragraph("")));
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->message, "This note is empty, so there's nothing to export.");
    EXPECT_EQ(toast->tone, ToastTone::info);

    // A path that cannot be written is a failure the user is told about.
    run.container->notifier(toastControllerProvider).clear();
    // The parent folders don't exist, so the file can't be opened for writing.
    run.path = folder.filePath("missing/folder/out.md");
    toast = run.toastAfter(request(NoteExportFormat::markdown, "T", paragraph("x")));
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->message, "Couldn't export this note. Try again.");
    EXPECT_EQ(toast->tone, ToastTone::error);

    run.container->notifier(toastControllerProvider).clear();
    run.path.reset();
    EXPECT_FALSE(run.toastAfter(request(NoteExportFormat::markdown, "T", paragraph("x")))) << "cancelled: nothing";
}

// A PDF goes through the same dialog as Markdown. Fonts that fail to load fail that export with the
// error toast and are read again by the next one; once loaded they are kept.
TEST(NoteExportTest, PdfIsSavedAndAFailedFontLoadIsTriedAgain)
{
    QTemporaryDir folder;
    const QString target = folder.filePath("out.pdf");
    ExportRun run;
    run.path = target;
    run.fontsMissing = true;
    auto toast = run.toastAfter(request(NoteExportFormat::pdf, "Plan", paragraph("x")));
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->message, "Couldn't export this note. Try again.");
    EXPECT_FALSE(QFile::exists(target));

    run.fontsMissing = false;
    // The failed run has already counted at least one read, so the count starts over here for the
    // 5 below to mean this run alone.
    run.facesRead = 0;
    run.container->notifier(toastControllerProvider).clear();
    toast = run.toastAfter(request(NoteExportFormat::pdf, "Plan", paragraph("x")));
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->message, "Note exported");
    EXPECT_EQ(run.facesRead, 5);
    // Just the last three entries are compared, because they belong to this run whether or not the
    // failed one got as far as the dialog.
    EXPECT_EQ(run.asked.mid(run.asked.size() - 3), (QStringList{"pdf", "Plan.pdf", "Export note"}));
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().startsWith("%PDF"));

    run.path = target;
    EXPECT_EQ(run.exportNote(request(NoteExportFormat::pdf, "Plan", paragraph("y"))), NoteExportOutcome::saved);
    EXPECT_EQ(run.facesRead, 5) << "the fonts are kept by the exporter";
    EXPECT_EQ(run.exportNote(request(NoteExportFormat::pdf, "", paragraph(""))), NoteExportOutcome::empty);
}

TEST(NoteExportTest, ImageAddressesAreResolvedAgainstTheService)
{
    struct Case {
        QString address;
        QString url;
    };
    // The token parameter is removed and other parameters stay, so size=2 survives. A relative
    // address goes under the base's /v1 path with a single slash between them, and a full address
    // comes back as it was.
    const Case cases[] = {
        {"/attachments/a1/download?token=secret", "https://api.test/v1/attachments/a1/download"},
        {"/attachments/a1/download?size=2&token=secret", "https://api.test/v1/attachments/a1/download?size=2"},
        {"https://cdn.test/p.png", "https://cdn.test/p.png"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(resolveExportImageUrl(c.address, "https://api.test/v1/").toString(), c.url) << c.address.toStdString();
}

// The service's attachment downloads go through its client; every other image through a client without
// its handlers;
// refused addresses and failed answers give nothing.
TEST(NoteExportTest, ImageBytesComeFromTheServiceOrTheOutside)
{
    VirtualScheduler scheduler;
    auto service = std::make_shared<FakeTransport>();
    auto outside = std::make_shared<FakeTransport>();
    // The two transports answer with different bytes, so the body shows which client made the
    // request.
    service->setHandler([](const RequestOptions &) { return FakeTransport::Answer::bytes("own", "image/png"); });
    outside->setHandler([](const RequestOptions &options) {
        return options.url().host() == QLatin1String("cdn.test") ? FakeTransport::Answer::bytes("public", "image/png")
                                                                  : FakeTransport::Answer::empty(404);
    });
    ProviderContainer container(
        scheduler, std::vector<Override>{
                       apiConfigProvider.overrideWithValue(
                           std::make_shared<ApiConfig>(ApiConfig::Dependencies{}, QStringLiteral("https://api.test"))),
                       httpTransportProvider.overrideWithValue(std::shared_ptr<Transport>(outside)),
                       apiClientProvider.overrideWithValue(std::make_shared<HttpClient>(service))});
    const auto bytesOf = [&](const QString &address) {
        return testing::runToEnd(imageBytesForExport(container, address));
    };
    EXPECT_EQ(bytesOf("/attachments/a1/download?token=t"), QByteArray("own"));
    ASSERT_EQ(service->requests().size(), 1u);
    EXPECT_EQ(service->lastRequest().url().toString(), "https://api.test/attachments/a1/download");
    EXPECT_EQ(bytesOf("https://cdn.test/p.png"), QByteArray("public"));
    EXPECT_EQ(bytesOf("https://other.test/gone.png"), std::nullopt);
    // The service's own host, but not an attachment download: fetched without the session.
    EXPECT_EQ(bytesOf("https://api.test/users/u1/avatar.png"), std::nullopt);
    // The avatar went outside, where any host but cdn.test gets a 404, hence no bytes. Outside has
    // now had three requests: cdn.test, other.test and the avatar.
    EXPECT_EQ(service->requests().size(), 1u);
    EXPECT_EQ(outside->requests().size(), 3u);
    for (const QString refused : {"ftp://cdn.test/p.png", "javascript:alert(1)", "/notes/n1"})
        EXPECT_EQ(bytesOf(refused), std::nullopt) << refused.toStdString();
    // Still 1 plus 3: refused addresses are turned down before either client sends a request.
    EXPECT_EQ(service->requests().size() + outside->requests().size(), 4u);
}

TEST(NoteExportTest, ShareAnswers)
{
    struct Case {
        ShareOutcome answer;
        NoteExportOutcome outcome;
    };
    // An unknown answer is reported as shared, not as a failure.
    for (const Case c : {Case{ShareOutcome::shared, NoteExportOutcome::shared},
                         Case{ShareOutcome::unknown, NoteExportOutcome::shared},
                         Case{ShareOutcome::copied, NoteExportOutcome::copied},
                         Case{ShareOutcome::dismissed, NoteExportOutcome::dismissed}}) {
        // A new run per answer, since shared and asked keep what an earlier export left.
        ExportRun run;
        run.share = c.answer;
        EXPECT_EQ(run.exportNote(request(NoteExportFormat::share, "", paragraph("Buy milk"))), c.outcome);
        // With no title, the first line serves as the subject, and the text is the body without a
        // heading.
        EXPECT_EQ(run.shared, "Buy milk|Buy milk");
        EXPECT_TRUE(run.asked.isEmpty());
    }
}

} // namespace
} // namespace quellory
