#include "features/import/ticktick/ticktick_reader.h"

#include "features/import/core/import_plan.h"
#include "features/import/ticktick/ticktick_mapping.h"
#include "features/import/ticktick/ticktick_rows.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace quellory {

namespace {

QString readUtf8File(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ImportFileSystemError(QStringLiteral("cannot open %1: %2").arg(path, file.errorString()).toStdString());
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw ImportFileSystemError(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()).toStdString());
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(bytes);
    if (decoder.hasError())
        throw ImportFileSystemError(QStringLiteral("%1 is not valid UTF-8").arg(path).toStdString());
    return text;
}

QCoro::Task<std::optional<ImportPlan>> readPlanOf(QString text)
{
    co_return readTickTickPlan(text);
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
    const QString text = readUtf8File(*path);
    ChosenSource chosen;
    chosen.name = QFileInfo(*path).fileName();
    chosen.readPlan = [text](std::function<void(QString)>) { return readPlanOf(text); };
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
