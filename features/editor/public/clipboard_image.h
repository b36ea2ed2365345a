#pragma once

// A picture on the clipboard, for a paste that found nothing else to put in: the picture types are
// tried in a fixed order and the first one that gives bytes wins; a type that never answers is
// given up after 20 seconds.

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QMimeData;

namespace quellory {

class Scheduler;

struct PastedImage {
    QByteArray bytes; // never empty
    QString extension;
};

struct ClipboardImageType {
    const char *extension;
    const char *mimeType;
};

// png, jpg, webp, heic, gif, bmp, tiff: the order a paste tries them in.
const std::array<ClipboardImageType, 7> &clipboardImageTypes();

inline constexpr std::chrono::seconds kClipboardImageReadLimit{20};

// The clipboard's items as a paste reads pictures from them.
class ClipboardImageSource {
public:
    virtual ~ClipboardImageSource() = default;
    virtual bool offers(const QString &mimeType) const = 0;
    // Asks for the type as a file: `onFile` or `onError` runs, now or later, perhaps never. False,
    // without calling either, when no item can give the file.
    virtual bool readFile(const QString &mimeType, std::function<void(QByteArray)> onFile,
                          std::function<void(QString)> onError) = 0;
};

// The items of a Qt clipboard read, which answer at once; nothing once the item is gone.
std::shared_ptr<ClipboardImageSource> mimeDataImageSource(const QMimeData *item);

// The bytes of one type; none after an error, an empty file, no item or 20 seconds without an answer
// (logged "SystemEditorClipboard: image read failed: <text>" or "... image read timed out").
QCoro::Task<std::optional<QByteArray>> readImageType(std::shared_ptr<ClipboardImageSource> source,
                                                     QString mimeType, Scheduler *scheduler);
// The first offered type, in clipboardImageTypes() order, that gives bytes.
QCoro::Task<std::optional<PastedImage>> readClipboardImage(std::shared_ptr<ClipboardImageSource> source,
                                                           Scheduler *scheduler);

// "pasted_" + milliseconds since the Unix epoch + "." + the extension.
QString pastedImageFileName(const PastedImage &image, qint64 epochMilliseconds);

// What the host does with a pasted picture: upload it as an attachment of its item and insert its
// image block. Without it a paste never reads pictures.
struct ClipboardImagePaste {
    Scheduler *scheduler = nullptr;
    std::function<void(PastedImage image)> insert;
    explicit operator bool() const { return scheduler && insert; }
};

// Reads the picture and hands it to `paste.insert`; a failure is logged as "EditorPasteHandler:
// clipboard image paste failed: <type>".
QCoro::Task<> pasteClipboardImage(std::shared_ptr<ClipboardImageSource> source, ClipboardImagePaste paste);

} // namespace quellory
