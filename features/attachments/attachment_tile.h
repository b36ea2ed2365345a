#pragma once

// What the tile of one attached file says and offers: its size text, whether it previews as an
// image, its menu and the delete confirmation. The tile opens a downloaded file through
// openDownloadedFile (ui/links/downloaded_file.h).

#include "ui/surfaces/surfaces.h"

#include <QList>
#include <QString>

namespace quellory {

// "900 B", "1.5 KB", "2.0 MB", "1.1 GB": binary units with one decimal.
QString formatFileSize(qint64 bytes);
// The MIME type begins with "image/".
bool isImageMime(const QString &mimeType);

inline constexpr auto kAttachmentDownloadEntry = "download";
inline constexpr auto kAttachmentDeleteEntry = "delete";
// "Download", then the destructive "Delete"; none for a read-only list.
QList<ChoiceMenuItem> attachmentTileMenuEntries(bool readOnly);

// "Delete attachment" and: Delete "<name>"?
struct AttachmentDeleteTexts {
    QString title;
    QString message;
};
AttachmentDeleteTexts deleteAttachmentTexts(const QString &fileName);
// "Remove upload" and: Remove "<name>"? It has not been uploaded, and the copy kept on this device is
// deleted.
AttachmentDeleteTexts removeWaitingUploadTexts(const QString &fileName);

// The original name's last "."-separated part, lower-cased; empty for a name without a ".".
QString attachmentExtension(const QString &originalFilename);

// The glyph (a design code point) and colour (#RRGGBB) of a file's kind.
struct AttachmentKindLook {
    int icon = 0;
    QString color;
};
AttachmentKindLook attachmentKindLook(const QString &mimeType, const QString &originalFilename);

// The log line of a thumbnail that did not load.
QString thumbnailFailureLine(const QString &url, const QString &error);

} // namespace quellory
