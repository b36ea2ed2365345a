/*
 * Holds the fixed facts of each import source (key, service word, route, page texts) and the
 * default providers for the file picker and the readers. Lookups by source or by route go through
 * one table, while the texts are built once and indexed by the enum's value. The defaults pick
 * nothing and supply no reader, so the page works before the window binds real ones.
 */
#include "features/import/core/import_source.h"

#include "features/import/core/import_plan.h"
#include "platform/providers/seams.h"

#include <array>

namespace quellory {

namespace {

struct SourceRow {
    ImportSource source;
    const char *key;
    const char *word;
    const char *route;
};

// The lookups search this table by value, so row order matters only for the fallback in rowOf. A
// new source needs a row here, texts below and a seam registration at the end.
constexpr std::array<SourceRow, 3> kSources{{
    {ImportSource::tickTick, "tickTick", "ticktick-csv", "/settings/import/ticktick"},
    {ImportSource::todoist, "todoist", "todoist-api", "/settings/import/todoist"},
    {ImportSource::markdown, "markdown", "markdown-files", "/settings/import/markdown"},
}};

const SourceRow &rowOf(ImportSource source)
{
    for (const SourceRow &row : kSources)
        if (row.source == source)
            return row;
    // Reached only for a value without a row; it keeps the returned reference valid.
    return kSources.front();
}

// The values fill ImportSourceTexts by position and all are QString, so two swapped entries would
// still compile. Keep the order of the struct's fields.
ImportSourceTexts textsFor(ImportSource source)
{
    switch (source) {
    case ImportSource::tickTick:
        return {QStringLiteral("Import from TickTick"),
                QStringLiteral("Export your data from TickTick as a CSV, then choose that file here. Quellory reads it "
                               "on your device and shows you exactly what it will create, nothing is imported until "
                               "you confirm."),
                QStringLiteral("Choose file…"), QStringLiteral("Choose a different file"),
                QStringLiteral("Importing this file again is safe, anything already imported is skipped, not "
                               "duplicated."),
                QStringLiteral("That file couldn't be read as a TickTick export. Quellory couldn't open it, check the "
                               "file is still there, then try again."),
                QStringLiteral("That file couldn't be read as a TickTick export. Check it is the CSV file TickTick "
                               "exported, then try again.")};
    case ImportSource::todoist: {
        // One sentence serves both as the unopenable and the unreadable message, since there is no
        // file to tell the cases apart.
        const QString failed = QStringLiteral("Quellory couldn't read your Todoist account. Connect again.");
        return {QStringLiteral("Import from Todoist"),
                QStringLiteral("Connect your Todoist account and Quellory reads your projects, tasks and completed "
                               "history. It asks Todoist for read-only access, so nothing in Todoist changes. You see "
                               "exactly what will be created before anything is imported."),
                QStringLiteral("Connect Todoist"), QStringLiteral("Cancel"),
                QStringLiteral("Importing again later is safe. Anything already imported is skipped, not duplicated."),
                failed, failed};
    }
    // Leaves the switch for the return below, which also gives a result for a value outside the
    // enum.
    case ImportSource::markdown:
        break;
    }
    return {QStringLiteral("Import Markdown notes"),
            QStringLiteral("Choose a folder of Markdown files, an Obsidian vault for example, or a few .md files. Each "
                           "file becomes a note. Quellory reads them on your device and shows you what it will create "
                           "before anything is imported."),
            QStringLiteral("Choose files…"), QStringLiteral("Choose different files"),
            QStringLiteral("Importing the same files again is safe, notes already imported are skipped, not "
                           "duplicated."),
            QStringLiteral("Quellory couldn't open those files. Check they are still there, then try again."),
            QStringLiteral("Those files couldn't be read as Markdown. Check they are .md files, then try again.")};
}

// Completes with none, which a reader sees as a user who cancelled the dialog.
QCoro::Task<std::optional<QString>> pickNoFile(QString)
{
    co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> pickNoFolder()
{
    co_return std::nullopt;
}

} // namespace

QString providerArgText(ImportSource source)
{
    return QString::fromLatin1(rowOf(source).key);
}

QString importSourceWord(ImportSource source)
{
    return QString::fromLatin1(rowOf(source).word);
}

QString importSourceRoute(ImportSource source)
{
    return QString::fromLatin1(rowOf(source).route);
}

std::optional<ImportSource> importSourceForRoute(const QString &route)
{
    for (const SourceRow &row : kSources)
        if (route == QLatin1String(row.route))
            return row.source;
    return std::nullopt;
}

const ImportSourceTexts &importSourceTexts(ImportSource source)
{
    static const std::array<ImportSourceTexts, 3> texts{textsFor(ImportSource::tickTick),
                                                        textsFor(ImportSource::todoist),
                                                        textsFor(ImportSource::markdown)};
    return texts[static_cast<std::size_t>(source)];
}

// A reader overrides this only when it can say something more precise about its own errors.
std::optional<QString> ImportSourceReader::errorText(const std::exception_ptr &) const
{
    return std::nullopt;
}

// The extern declaration in the header gives this const object external linkage; without it the
// name would be local to this file.
const Provider<ImportFilePicker> importFilePickerProvider(QStringLiteral("importFilePickerProvider"), [](Ref &) {
    return ImportFilePicker{pickNoFile, pickNoFolder};
});
// Objects in one file are initialised from top to bottom, so each registration must stay below the
// provider it uses.
const SeamRegistration importFilePickerSeam(importFilePickerProvider, "s34");

// The default is a null pointer, so whoever reads this provider must test it before calling
// choose.
const ProviderFamily<std::shared_ptr<const ImportSourceReader>, ImportSource>
    importSourceReaderProvider(QStringLiteral("importSourceReaderProvider"),
                               [](Ref &, const ImportSource &) { return std::shared_ptr<const ImportSourceReader>(); },
                               KeepAlive::yes);
// Each source is its own member of the family and is registered separately.
const SeamRegistration tickTickReaderSeam(importSourceReaderProvider(ImportSource::tickTick), "s34");
const SeamRegistration todoistReaderSeam(importSourceReaderProvider(ImportSource::todoist), "s34");
const SeamRegistration markdownReaderSeam(importSourceReaderProvider(ImportSource::markdown), "s34");

} // namespace quellory
