#include "features/import/markdown/markdown_folder.h"

#include "features/import/core/import_plan.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>

namespace quellory {

namespace {

enum class EntryKind { file, folder, other };

struct FolderEntry {
    QString path;
    QString name;
    EntryKind kind = EntryKind::other;
};

// The folder's direct entries in the order listed, links not followed; throws ImportFileSystemError.
std::vector<FolderEntry> listFolder(const QString &folder)
{
    const QByteArray native = QFile::encodeName(folder);
    DIR *dir = ::opendir(native.constData());
    if (!dir)
        throw ImportFileSystemError("could not list " + folder.toStdString() + ": " + std::strerror(errno));
    std::vector<FolderEntry> entries;
    while (const dirent *entry = ::readdir(dir)) {
        const QString name = QFile::decodeName(entry->d_name);
        if (name == QLatin1String(".") || name == QLatin1String(".."))
            continue;
        FolderEntry listed{folder + u'/' + name, name, EntryKind::other};
        struct stat info {};
        if (::lstat(QFile::encodeName(listed.path).constData(), &info) == 0) {
            if (S_ISREG(info.st_mode))
                listed.kind = EntryKind::file;
            else if (S_ISDIR(info.st_mode))
                listed.kind = EntryKind::folder;
        }
        entries.push_back(std::move(listed));
    }
    ::closedir(dir);
    return entries;
}

bool isMarkdownName(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0)
        return false;
    const QString extension = name.mid(dot + 1).toLower();
    return extension == QLatin1String("md") || extension == QLatin1String("markdown");
}

void walk(const QString &root, const QString &folder, std::vector<QString> &files, std::vector<MarkdownSkip> &skipped)
{
    std::vector<FolderEntry> entries;
    try {
        entries = listFolder(folder);
    } catch (const ImportFileSystemError &) {
        if (folder == root)
            throw;
        skipped.push_back({relativePathOf(root, folder), MarkdownSkipReason::unopenable});
        return;
    }
    for (const FolderEntry &entry : entries) {
        if (entry.name.startsWith(u'.'))
            continue;
        if (entry.kind == EntryKind::folder)
            walk(root, entry.path, files, skipped);
        else if (entry.kind == EntryKind::file && isMarkdownName(entry.name))
            files.push_back(entry.path);
    }
}

QCoro::Task<std::optional<ImportPlan>> planOfGathering(std::shared_ptr<const MarkdownGathering> gathering)
{
    co_return buildMarkdownPlan(gathering->files, gathering->skipped);
}

QCoro::Task<std::optional<ChosenSource>> chooseMarkdownFolder(ChooseContext context)
{
    const std::optional<QString> folder = co_await context.filePicker.pickFolder();
    if (!folder)
        co_return std::nullopt;
    auto gathering = std::make_shared<const MarkdownGathering>(gatherMarkdownFolder(*folder));
    ChosenSource chosen;
    chosen.name = gathering->name;
    chosen.readPlan = [gathering](std::function<void(QString)>) { return planOfGathering(gathering); };
    co_return chosen;
}

} // namespace

QString relativePathOf(const QString &folder, const QString &path)
{
    return QDir(folder).relativeFilePath(path).split(u'/', Qt::SkipEmptyParts).join(u'/');
}

MarkdownGathering gatherMarkdownFolder(const QString &folder)
{
    QString root = folder;
    while (root.size() > 1 && root.endsWith(u'/'))
        root.chop(1);
    MarkdownGathering gathering;
    gathering.name = root.mid(root.lastIndexOf(u'/') + 1);
    std::vector<QString> files;
    walk(root, root, files, gathering.skipped);
    std::sort(files.begin(), files.end());
    for (const QString &path : files) {
        const QString relative = relativePathOf(root, path);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            gathering.skipped.push_back({relative, MarkdownSkipReason::unopenable});
            continue;
        }
        const QByteArray bytes = file.readAll();
        if (file.error() != QFileDevice::NoError) {
            gathering.skipped.push_back({relative, MarkdownSkipReason::unopenable});
            continue;
        }
        QStringDecoder decoder(QStringDecoder::Utf8);
        QString text = decoder.decode(bytes);
        if (decoder.hasError()) {
            gathering.skipped.push_back({relative, MarkdownSkipReason::notText});
            continue;
        }
        gathering.files.push_back({std::move(text), relative});
    }
    return gathering;
}

QCoro::Task<std::optional<ChosenSource>> MarkdownReader::choose(ChooseContext context) const
{
    return chooseMarkdownFolder(std::move(context));
}

Override markdownReaderOverride()
{
    return importSourceReaderProvider(ImportSource::markdown)
        .overrideWithValue(std::make_shared<const MarkdownReader>());
}

} // namespace quellory
