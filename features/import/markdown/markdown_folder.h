#pragma once

// The Markdown source: the user picks a folder, every Markdown file in it and its subfolders is read
// as UTF-8 text before the preview, and the chosen source is named after the folder.

#include "features/import/core/import_source.h"
#include "features/import/markdown/markdown_notes.h"

#include <QString>

#include <vector>

namespace quellory {

class Override;

struct MarkdownGathering {
    std::vector<MarkdownFile> files; // in ascending path order
    QString name;                    // the chosen folder's last path segment
    std::vector<MarkdownSkip> skipped; // subfolders that failed to list, then files that failed to read
};

// Walks `folder` without following links, skipping names that begin with "."; collects files whose
// extension is "md" or "markdown" (any letter case). Throws ImportFileSystemError when `folder` itself
// cannot be listed.
MarkdownGathering gatherMarkdownFolder(const QString &folder);
// `path` relative to `folder`, segments joined with "/".
QString relativePathOf(const QString &folder, const QString &path);

class MarkdownReader final : public ImportSourceReader {
public:
    QCoro::Task<std::optional<ChosenSource>> choose(ChooseContext context) const override;
};

// Binds the Markdown source's reader in a window.
Override markdownReaderOverride();

} // namespace quellory
