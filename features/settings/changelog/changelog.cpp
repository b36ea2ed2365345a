/*
 * Prepares release notes as display text and opens them on a surface. The packaged changelog is
 * read as an asset and cut down to its releases, while the notes that come with an update are
 * joined into Markdown. Showing is separate from both: it takes finished text and does no loading.
 */
#include "features/settings/public/changelog.h"

#include "ui/surfaces/surfaces.h"

#include <QFile>
#include <QRegularExpression>

#include <stdexcept>

namespace quellory {

QString extractChangelogBody(const QString &text)
{
    // The two-character Windows ending is tried first, so it counts as one break, not two.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    static const QRegularExpression releaseHeading(QStringLiteral("^## \\[[0-9]"));
    static const QRegularExpression webReference(QStringLiteral("^\\[[^\\]]+\\]:\\s+https?://"));
    const QStringList lines = text.split(lineBreak);
    qsizetype start = 0;
    // Skips everything before the first heading that starts like "## [1", including an "##
    // [Unreleased]" section there. With no such heading, nothing is kept and the result is empty.
    while (start < lines.size() && !releaseHeading.match(lines[start]).hasMatch())
        ++start;
    QStringList kept;
    for (qsizetype i = start; i < lines.size(); ++i) {
        if (!webReference.match(lines[i]).hasMatch())
            kept << lines[i];
    }
    return kept.join(QLatin1Char('\n')).trimmed();
}

QString loadChangelogText()
{
    QFile file(QString::fromLatin1(kChangelogAsset));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("CHANGELOG.md: " + file.errorString().toStdString());
    return extractChangelogBody(QString::fromUtf8(file.readAll()));
}

QString whatsNewMarkdown(const UpdateReleaseNotes &notes)
{
    QStringList parts;
    for (const ReleaseNotes &release : notes.entries)
        parts << QStringLiteral("## ") + release.version + QStringLiteral("\n\n") + release.notes.trimmed();
    if (notes.olderNotes)
        parts << QString::fromLatin1(kOlderNotesLine);
    return parts.join(QStringLiteral("\n\n"));
}

QCoro::Task<> showChangelog(Surfaces *surfaces, QString changelogText)
{
    if (!surfaces)
        co_return;
    AnchoredSurfaceOptions options;
    options.title = QStringLiteral("Changelog");
    options.contentPadding = QMarginsF(24, 0, 24, 24);
    SharedFuture<OverlayResult> closed = surfaces->showAnchoredSurface(
        {QStringLiteral("Changelog"), {{QStringLiteral("changelogText"), changelogText}}}, SurfaceIntent::read,
        std::move(options));
    // The task finishes only once the surface has closed.
    co_await closed.task();
}

} // namespace quellory
