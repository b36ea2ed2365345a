#include "features/attachments/attachment_tile.h"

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
    download.value = QString::fromLatin1(kAttachmentDownloadEntry);
    download.label = QStringLiteral("Download");
    ChoiceMenuItem remove;
    remove.value = QString::fromLatin1(kAttachmentDeleteEntry);
    remove.label = QStringLiteral("Delete");
    remove.destructive = true;
    return {download, remove};
}

AttachmentDeleteTexts deleteAttachmentTexts(const QString &fileName)
{
    return {QStringLiteral("Delete attachment"), QStringLiteral("Delete \"") + fileName + QStringLiteral("\"?")};
}

QString thumbnailFailureLine(const QString &url, const QString &error)
{
    return QStringLiteral("AttachmentTile: thumbnail failed for ") + url + QStringLiteral(": ") + error;
}

} // namespace quellory
