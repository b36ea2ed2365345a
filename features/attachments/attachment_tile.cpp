/*
 * Turns the plain facts of an attachment (byte count, MIME type, file name) into the size text,
 * menu entries, confirmation texts, glyph and colour that its tile shows. The functions keep no
 * state beyond one constant table, so the panel model calls them afresh when it builds rows, for
 * stored attachments and waiting uploads alike.
 */
#include "features/attachments/attachment_tile.h"

#include "ui/theme/material_icons.h"

namespace quellory {

QString formatFileSize(qint64 bytes)
{
    const auto oneDecimal = [](double value, const char *unit) {
        return QString::number(value, 'f', 1) + u' ' + QLatin1String(unit);
    };
    if (bytes < 1024)
        return QString::number(bytes) + QStringLiteral(" B");
    if (bytes < 1048576)
        return oneDecimal(double(bytes) / 1024, "KB");
    // 1073741823 is one byte short of 1024 * 1024 * 1024, so 1073741824 bytes give "1.0 GB", while
    // 1572864 bytes fall through to the last line and give "1.5 MB".
    if (bytes > 1073741823)
        return oneDecimal(double(bytes) / 1073741824, "GB");
    return oneDecimal(double(bytes) / 1048576, "MB");
}

bool isImageMime(const QString &mimeType)
{
    return mimeType.startsWith(QLatin1String("image/"));
}

QList<ChoiceMenuItem> attachmentTileMenuEntries(bool readOnly)
{
    if (readOnly)
        return {};
    ChoiceMenuItem download;
    // The value is what the panel model compares with the chosen entry; the label is display text
    // and can change freely.
    download.value = QString::fromLatin1(kAttachmentDownloadEntry);
    download.label = QStringLiteral("Download");
    download.icon = materialIconText(0xE201);
    ChoiceMenuItem remove;
    remove.value = QString::fromLatin1(kAttachmentDeleteEntry);
    remove.label = QStringLiteral("Delete");
    remove.destructive = true;
    remove.icon = materialIconText(0xE1B9);
    return {download, remove};
}

AttachmentDeleteTexts deleteAttachmentTexts(const QString &fileName)
{
    return {QStringLiteral("Delete attachment"), QStringLiteral("Delete \"") + fileName + QStringLiteral("\"?")};
}

AttachmentDeleteTexts removeWaitingUploadTexts(const QString &fileName)
{
    return {QStringLiteral("Remove upload"),
            QStringLiteral("Remove \"") + fileName +
                QStringLiteral("\"? It has not been uploaded, and the copy kept on this device is deleted.")};
}

QString attachmentExtension(const QString &originalFilename)
{
    // "archive.tar.gz" gives "gz" and ".profile" gives "profile"; "README" splits into a single
    // part and gives an empty string.
    const QStringList parts = originalFilename.split(u'.');
    return parts.size() < 2 ? QString() : parts.last().toLower();
}

AttachmentKindLook attachmentKindLook(const QString &mimeType, const QString &originalFilename)
{
    // The MIME type outranks the name: "scan.docx" sent as image/png gets the image look.
    if (isImageMime(mimeType))
        return {0xE332, QStringLiteral("#8E6B8E")};
    if (mimeType == u"application/pdf")
        return {0xE4C0, QStringLiteral("#B0432A")};
    struct Kind {
        QStringList extensions;
        AttachmentKindLook look;
    };
    // Built once, on the first call. The extensions must be lower case, because
    // attachmentExtension lower-cases the name's part before the lookup.
    static const QList<Kind> kinds = {
        {{"doc", "docx"}, {0xE1BF, QStringLiteral("#3E5766")}},
        {{"xls", "xlsx"}, {0xE63A, QStringLiteral("#7A8560")}},
        {{"ppt", "pptx"}, {0xE5C0, QStringLiteral("#C79472")}},
        {{"zip", "rar", "7z"}, {0xF0509, QStringLiteral("#8A9199")}},
        {{"mp3", "wav", "aac"}, {0xF04C4, QStringLiteral("#8A9199")}},
        {{"mp4", "avi", "mov"}, {0xF0598, QStringLiteral("#8A9199")}},
    };
    const QString extension = attachmentExtension(originalFilename);
    for (const Kind &kind : kinds)
        if (kind.extensions.contains(extension))
            return kind.look;
    // Also the look of a name without an extension, since the empty string is in none of the
    // lists.
    return {0xE342, QStringLiteral("#8A9199")};
}

QString thumbnailFailureLine(const QString &url, const QString &error)
{
    return QStringLiteral("AttachmentTile: thumbnail failed for ") + url + QStringLiteral(": ") + error;
}

} // namespace quellory
