/*
 * Maps export formats to action ids and back, and builds the file record for an export, including
 * a name that file systems accept. Names pass through sanitizeExportFileName, which tidies a title
 * and adds the extension, and then safeFileName, which applies the character, length and
 * device-name rules.
 */
#include "features/editor/public/export_files.h"

#include <QRegularExpression>

#include <array>

namespace quellory {

namespace {

// exportFormatFromActionId searches only this list, so a format missing from it gets an id that
// cannot be read back.
constexpr std::array kFormats = {NoteExportFormat::markdown, NoteExportFormat::pdf, NoteExportFormat::share};
constexpr qsizetype kNameByteLimit = 200;
constexpr qsizetype kExtensionByteLimit = 20;

QString formatName(NoteExportFormat format)
{
    switch (format) {
    case NoteExportFormat::markdown:
        return QStringLiteral("markdown");
    case NoteExportFormat::pdf:
        return QStringLiteral("pdf");
    case NoteExportFormat::share:
        break;
    }
    return QStringLiteral("share");
}

qsizetype utf8Length(const QString &text)
{
    return text.toUtf8().size();
}

QString trimTrailingDotsAndSpaces(const QString &name)
{
    static const QRegularExpression trailing(QStringLiteral("[. ]+$"));
    return name.trimmed().remove(trailing);
}

// The longest prefix of whole code points whose UTF-8 form fits `budget` bytes.
QString cutToBytes(const QString &text, qsizetype budget)
{
    qsizetype bytes = 0;
    qsizetype end = 0;
    while (end < text.size()) {
        // A surrogate pair is measured and kept as one unit. With a budget of 5, two four-byte
        // emoji are cut to one, never to half of the second.
        const bool pair = text.at(end).isHighSurrogate() && end + 1 < text.size() && text.at(end + 1).isLowSurrogate();
        const qsizetype units = pair ? 2 : 1;
        const qsizetype size = utf8Length(text.mid(end, units));
        if (bytes + size > budget)
            break;
        bytes += size;
        end += units;
    }
    return text.left(end);
}

// Shortens the stem rather than the extension: 300 letters plus ".md" become 197 letters plus
// ".md". The extension is given up if it exceeds its own limit, and a leading dot does not start
// one.
QString limitToBytes(const QString &name)
{
    if (utf8Length(name) <= kNameByteLimit)
        return name;
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString extension = dot > 0 ? name.mid(dot) : QString();
    if (!extension.isEmpty() && utf8Length(extension) <= kExtensionByteLimit)
        return cutToBytes(name.left(dot), kNameByteLimit - utf8Length(extension)) + extension;
    return cutToBytes(name, kNameByteLimit);
}

bool isReservedCharacter(QChar c)
{
    static const QString reserved = QStringLiteral("<>:|?*/\"\\");
    return c.unicode() < 0x20 || c.unicode() == 0x7F || reserved.contains(c);
}

} // namespace

QString exportActionId(NoteExportFormat format)
{
    return QStringLiteral("export_") + formatName(format);
}

std::optional<NoteExportFormat> exportFormatFromActionId(const QString &actionId)
{
    for (NoteExportFormat format : kFormats)
        if (exportActionId(format) == actionId)
            return format;
    return std::nullopt;
}

ExportFile makeExportFile(const QString &baseName, const QString &extension, const QString &mimeType,
                          const QByteArray &bytes)
{
    return {bytes, extension, mimeType, sanitizeExportFileName(baseName, extension)};
}

ExportFile markdownExportFile(const QString &baseName, const QString &markdown)
{
    return makeExportFile(baseName, QStringLiteral("md"), QStringLiteral("text/markdown"),
                          (markdown + u'\n').toUtf8());
}

QString sanitizeExportFileName(const QString &baseName, const QString &extension)
{
    QString base = baseName;
    base.remove(QChar(0x2026));
    // Slashes must go first, because safeFileName keeps only what follows the last one: "a/b"
    // becomes "a-b.md" instead of "b.md".
    base.replace(u'/', u'-').replace(u'\\', u'-');
    base = base.simplified();
    if (base.isEmpty())
        base = QStringLiteral("Note");
    return safeFileName(base + u'.' + extension);
}

QString safeFileName(const QString &name)
{
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    static const QRegularExpression device(QStringLiteral("^(con|prn|aux|nul|com[0-9]|lpt[0-9])$"),
                                           QRegularExpression::CaseInsensitiveOption);
    QString out = name.mid(name.lastIndexOf(u'/') + 1);
    out.remove(drive);
    for (QChar &c : out)
        if (isReservedCharacter(c))
            c = u'_';
    // Trimmed again after the cut, which can leave a dot or space at the new end.
    out = trimTrailingDotsAndSpaces(limitToBytes(trimTrailingDotsAndSpaces(out)));
    if (out.isEmpty())
        return QStringLiteral("attachment");
    // Windows reserves device names whatever extension follows, so the stem ends at the first dot:
    // "nul.tar.gz" becomes "nul_.tar.gz".
    const qsizetype dot = out.indexOf(u'.');
    const qsizetype stem = dot < 0 ? out.size() : dot;
    if (device.match(out.left(stem)).hasMatch())
        out.insert(stem, u'_');
    return out;
}

} // namespace quellory
