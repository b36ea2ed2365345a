// The note page of the window: "/notes/<id>", its menu and the save dialog and share sheet of its exports.

#include "app/window_context.h"

#include "features/notes/note_export.h"
#include "features/notes/note_page_model.h"
#include "features/tasks/quick_add/file_pick_dialog.h"
#include "platform/router/router.h"
#include "ui/surfaces/surfaces.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QQmlEngine>
#include <QUrl>

namespace quellory {

namespace {

QCoro::Task<std::optional<QString>> chooseOn(QPointer<Surfaces> surfaces, QRectF anchor,
                                             QList<std::pair<QString, QString>> entries)
{
    if (!surfaces)
        co_return std::nullopt;
    QList<ChoiceMenuItem> items;
    for (const auto &[value, label] : entries)
        items.push_back({value, label, QString(), false, std::nullopt, false});
    const std::optional<QString> chosen = co_await surfaces->showChoiceMenu(anchor, std::move(items));
    co_return chosen;
}

// Until the desktop has a share sheet, sharing copies the text: the result is unknown.
QCoro::Task<ShareOutcome> copyForSharing(QString text, QRectF, QString)
{
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
    co_return ShareOutcome::unknown;
}

} // namespace

QObject *WindowContext::createNotePageModel(QObject *page, const QString &location)
{
    const QPointer<WindowContext> self(this);
    NotePageSeams seams;
    seams.back = [self] {
        if (!self)
            return;
        if (Router *current = self->router(); current && !current->pop())
            current->go(QStringLiteral("/tasks/today"));
    };
    seams.showMenu = [self](QRectF anchor, QList<std::pair<QString, QString>> entries) {
        return chooseOn(QPointer<Surfaces>(self ? self->surfaces() : nullptr), anchor, std::move(entries));
    };
    const QString noteId = QUrl::fromPercentEncoding(location.section(QLatin1Char('/'), 2, 2).toUtf8());
    return new NotePageModel(*m_providers, m_scheduler, noteId, std::move(seams), page);
}

std::vector<Override> WindowContext::noteExportOverrides()
{
    std::vector<Override> overrides{fileShareSheetProvider.overrideWithValue(ShareExportText(copyForSharing))};
    if (m_shell.saveFile) {
        overrides.push_back(fileSaveDialogProvider.overrideWithValue(ShowExportSaveDialog(m_shell.saveFile)));
        return overrides;
    }
    const QPointer<WindowContext> self(this);
    overrides.push_back(fileSaveDialogProvider.overrideWithValue(
        ShowExportSaveDialog([self](QString extension, QString fileName, QString title) {
            QPointer<QQmlEngine> engine(self ? self->m_engine.get() : nullptr);
            QPointer<QQuickWindow> window(self ? self->window() : nullptr);
            return saveFileWithDialog(engine, window, std::move(extension), std::move(fileName), std::move(title));
        })));
    return overrides;
}

} // namespace quellory
