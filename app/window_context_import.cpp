// The import pieces of the window: the readers bound in this window and the file dialogs they open.

#include "app/window_context.h"

#include "features/import/core/import_source.h"
#include "features/import/markdown/markdown_folder.h"
#include "features/import/ticktick/ticktick_reader.h"
#include "features/tasks/quick_add/file_pick_dialog.h"

#include <QPointer>
#include <QQmlApplicationEngine>

namespace quellory {

std::vector<Override> WindowContext::importOverrides()
{
    const QPointer<WindowContext> self(this);
    ImportFilePicker picker;
    picker.pickFile = [self](QString extension) {
        if (!self || !self->m_engine)
            return pickFileOfTypeWithDialog({}, {}, std::move(extension));
        return pickFileOfTypeWithDialog(QPointer<QQmlEngine>(self->m_engine.get()),
                                        QPointer<QQuickWindow>(self->window()), std::move(extension));
    };
    picker.pickFolder = [self]() {
        if (!self || !self->m_engine)
            return pickFolderWithDialog({}, {});
        return pickFolderWithDialog(QPointer<QQmlEngine>(self->m_engine.get()),
                                    QPointer<QQuickWindow>(self->window()));
    };
    if (m_shell.pickFolder)
        picker.pickFolder = m_shell.pickFolder;
    // The system's picker offers no file types of its own.
    if (m_shell.pickFile)
        picker.pickFile = [pick = m_shell.pickFile](QString) { return pick(); };
    return {importFilePickerProvider.overrideWithValue(std::move(picker)), markdownReaderOverride(),
            tickTickReaderOverride()};
}

} // namespace quellory
