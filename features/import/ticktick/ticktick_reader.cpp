#include "features/import/ticktick/ticktick_reader.h"

#include "features/import/core/import_plan.h"
#include "features/import/ticktick/ticktick_mapping.h"
#include "features/import/ticktick/ticktick_rows.h"

#include "features/import/core/import_file_read.h"

#include <QCoroFuture>
#include <QFileInfo>
#include <QStringDecoder>
#include <QtConcurrent/QtConcurrentRun>

#include <variant>

namespace quellory {

namespace {

// The largest export read; TickTick's own exports of years of tasks stay far below it.
constexpr qint64 kMaxExportBytes = 128LL * 1024 * 1024;
const QString kTooLarge = QStringLiteral("It is larger than 128 MB.");

QString decodeUtf8(const QByteArray &bytes, const QString &path)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(bytes);
    if (decoder.hasError())
        throw ImportFileSystemError(QStringLiteral("%1 is not valid UTF-8").arg(path).toStdString());
    return text;
}

// The file read and mapped on the thread pool; the window only hears how far the read is.
QCoro::Task<std::optional<ImportPlan>> readPlanFrom(QString path, std::shared_ptr<std::atomic_bool> cancelled,
                                                    std::function<void(QString)> onProgress)
{
    const auto fraction = [onProgress](double done) {
        if (onProgress)
            onProgress(QStringLiteral("Reading the export\u2026 %1%").arg(int(done * 100)));
    };
    const std::optional<ImportFileRead> read =
        co_await readFileInBackground(path, kMaxExportBytes, fraction, cancelled);
    if (!read)
        co_return std::nullopt;
    if (read->tooLarge)
        throw TickTickFormatError(kTooLarge);
    if (!read->error.isEmpty())
        throw ImportFileSystemError(
            QStringLiteral("cannot read %1: %2").arg(path, read->error).toStdString());
    const QByteArray bytes = read->bytes;
    std::variant<ImportPlan, std::exception_ptr> mapped = co_await QtConcurrent::run([bytes, path] {
        try {
            return std::variant<ImportPlan, std::exception_ptr>(readTickTickPlan(decodeUtf8(bytes, path)));
        } catch (...) {
            return std::variant<ImportPlan, std::exception_ptr>(std::current_exception());
        }
    });
    if (auto *failure = std::get_if<std::exception_ptr>(&mapped))
        std::rethrow_exception(*failure);
    if (cancelled->load())
        co_return std::nullopt;
    co_return std::get<ImportPlan>(std::move(mapped));
}

} // namespace

ImportPlan readTickTickPlan(const QString &text)
{
    return mapTickTickRows(parseTickTickCsv(text));
}

QCoro::Task<std::optional<ChosenSource>> TickTickReader::choose(ChooseContext context) const
{
    const std::optional<QString> path =
        context.filePicker.pickFile ? co_await context.filePicker.pickFile(QStringLiteral("csv")) : std::nullopt;
    if (!path || path->isEmpty())
        co_return std::nullopt;
    // Checked before anything is read: a FIFO or a device would never end, a huge file never fit.
    if (regularFileSize(*path) > kMaxExportBytes)
        throw TickTickFormatError(kTooLarge);
    auto cancelled = std::make_shared<std::atomic_bool>(false);
    ChosenSource chosen;
    chosen.name = QFileInfo(*path).fileName();
    chosen.cancel = [cancelled] { cancelled->store(true); };
    chosen.readPlan = [file = *path, cancelled](std::function<void(QString)> onProgress) {
        return readPlanFrom(file, cancelled, std::move(onProgress));
    };
    co_return chosen;
}

std::optional<QString> TickTickReader::errorText(const std::exception_ptr &error) const
{
    try {
        std::rethrow_exception(error);
    } catch (const TickTickFormatError &formatError) {
        return QStringLiteral("That file couldn't be read as a TickTick export. ") + formatError.message();
    } catch (...) {
        return std::nullopt;
    }
}

Override tickTickReaderOverride()
{
    return importSourceReaderProvider(ImportSource::tickTick)
        .overrideWithValue(std::make_shared<const TickTickReader>());
}

} // namespace quellory
