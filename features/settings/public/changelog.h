#pragma once

// Release notes: the changelog that ships with the application, cut to its releases, and the notes of
// the releases an update brings, as one Markdown text.

#include "core/model/statistics_account.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <vector>

namespace quellory {

class Surfaces;

// The packaged changelog's resource path.
inline constexpr auto kChangelogAsset = ":/quellory/assets/CHANGELOG.md";

// The text from the first release heading ("## [" and a digit) on, without link-reference lines to
// web addresses, trimmed; empty when no release heading is found.
QString extractChangelogBody(const QString &text);
// The packaged changelog cut by extractChangelogBody. Throws std::runtime_error when it cannot be read.
QString loadChangelogText();

// The notes an update brings: newest first, at most 10, and whether older releases were left out.
struct UpdateReleaseNotes {
    std::vector<ReleaseNotes> entries;
    bool olderNotes = false;

    bool operator==(const UpdateReleaseNotes &) const = default;
};
inline constexpr auto kOlderNotesLine = "_Notes for older releases are in the changelog in Settings once you update._";
// One "## <version>" part per entry with its trimmed notes, then the older-notes line when flagged.
QString whatsNewMarkdown(const UpdateReleaseNotes &notes);

// The changelog in a reading surface titled "Changelog"; completes when it closes.
QCoro::Task<> showChangelog(Surfaces *surfaces, QString changelogText);

} // namespace quellory
