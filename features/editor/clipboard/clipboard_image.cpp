/*
 * Reads a picture out of the clipboard without holding up the caller. pasteClipboardImage awaits
 * readClipboardImage, which walks the known image types in order and awaits readImageType for
 * those the source offers, until one yields bytes. A read is settled by its file, its error or a
 * time limit, whichever comes first, and the last two count as no picture. Sources are shared
 * pointers passed by value, so a suspended coroutine keeps its source alive.
 */
#include "features/editor/public/clipboard_image.h"

#include "features/editor/public/document_loading.h"
#include "platform/async/scheduler.h"
#include "platform/async/shared_future.h"
#include "platform/log/log.h"

#include <QMimeData>

namespace quellory {

namespace {

class MimeDataImageSource final : public ClipboardImageSource {
public:
    explicit MimeDataImageSource(const QMimeData *item) : m_item(item) {}

    bool offers(const QString &mimeType) const override { return m_item && m_item->hasFormat(mimeType); }
    bool readFile(const QString &mimeType, std::function<void(QByteArray)> onFile,
                  std::function<void(QString)>) override
    {
        if (!offers(mimeType))
            return false;
        onFile(m_item->data(mimeType));
        return true;
    }

private:
    // The clipboard owns the item and may drop it while a paste is still waiting. The guarded
    // pointer then turns null, so offers answers false and readFile returns false without calling
    // back.
    QPointer<const QMimeData> m_item;
};

using ImageAnswer = Completer<std::optional<QByteArray>>;

// Only the first answer counts: a file that arrives after the time limit changes nothing.
void settle(ImageAnswer &answer, std::optional<QByteArray> bytes)
{
    if (!answer.isCompleted())
        answer.complete(std::move(bytes));
}

} // namespace

const std::array<ClipboardImageType, 7> &clipboardImageTypes()
{
    // The order is the preference: with image/png and image/jpeg both on offer the PNG is read
    // first, and the JPEG only if that read brings nothing.
    static const std::array<ClipboardImageType, 7> types{{{"png", "image/png"},
                                                          {"jpg", "image/jpeg"},
                                                          {"webp", "image/webp"},
                                                          {"heic", "image/heic"},
                                                          {"gif", "image/gif"},
                                                          {"bmp", "image/bmp"},
                                                          {"tiff", "image/tiff"}}};
    return types;
}

std::shared_ptr<ClipboardImageSource> mimeDataImageSource(const QMimeData *item)
{
    return std::make_shared<MimeDataImageSource>(item);
}

QCoro::Task<std::optional<QByteArray>> readImageType(std::shared_ptr<ClipboardImageSource> source,
                                                     QString mimeType, Scheduler *scheduler)
{
    ImageAnswer answer;
    const bool asked = source->readFile(
        mimeType,
        [answer](QByteArray bytes) mutable {
            settle(answer, bytes.isEmpty() ? std::nullopt : std::optional<QByteArray>(std::move(bytes)));
        },
        [answer](QString error) mutable {
            if (!answer.isCompleted())
                logLine(QStringLiteral("SystemEditorClipboard: image read failed: ") + error);
            settle(answer, std::nullopt);
        });
    // A refusal means that no callback will come, so there is nothing to wait for.
    if (!asked)
        co_return std::nullopt;
    // A source that answers inside readFile, as MimeDataImageSource does, has settled the answer
    // by now and needs no timer. The timer is declared outside the condition so that it lives
    // across the wait below.
    Timer limit;
    if (!answer.isCompleted())
        limit = scheduler->singleShot(kClipboardImageReadLimit, [answer]() mutable {
            logLine(QStringLiteral("SystemEditorClipboard: image read timed out"));
            settle(answer, std::nullopt);
        });
    std::optional<QByteArray> bytes = co_await answer.future();
    co_return bytes;
}

QCoro::Task<std::optional<PastedImage>> readClipboardImage(std::shared_ptr<ClipboardImageSource> source,
                                                           Scheduler *scheduler)
{
    for (const ClipboardImageType &type : clipboardImageTypes()) {
        const QString mimeType = QString::fromLatin1(type.mimeType);
        if (!source->offers(mimeType))
            continue;
        std::optional<QByteArray> bytes = co_await readImageType(source, mimeType, scheduler);
        // A failed, timed-out or empty read moves on to the next offered type, and each read gets
        // a time limit of its own.
        if (bytes && !bytes->isEmpty()) {
            std::optional<PastedImage> image =
                PastedImage{std::move(*bytes), QString::fromLatin1(type.extension)};
            co_return image;
        }
    }
    co_return std::nullopt;
}

QString pastedImageFileName(const PastedImage &image, qint64 epochMilliseconds)
{
    return QStringLiteral("pasted_") + QString::number(epochMilliseconds) + u'.' + image.extension;
}

QCoro::Task<> pasteClipboardImage(std::shared_ptr<ClipboardImageSource> source, ClipboardImagePaste paste)
{
    // pasteFromClipboard detaches this task and does not wait for it, so a failure is logged here
    // instead of being reported to the paste that started it.
    try {
        std::optional<PastedImage> image = co_await readClipboardImage(std::move(source), paste.scheduler);
        if (image && !image->bytes.isEmpty())
            paste.insert(std::move(*image));
    } catch (const std::exception &error) {
        logLine(QStringLiteral("EditorPasteHandler: clipboard image paste failed: ") + errorTypeName(error));
    }
}

} // namespace quellory
