#pragma once

// The import sources and the contract between the import controller and a source's reader: the
// reader picks what to read (through the window's file picker, or by waiting for the user outside
// the application) and hands back a ChosenSource whose readPlan reads it into an ImportPlan.
//
// A reader is registered for its source by binding importSourceReaderProvider(source) in the window:
// the reader's folder offers an override (as markdownReaderOverride() does), the import module adds it
// to its overrides, and the source's line leaves app/unbound_seams.txt. Until then the page of that
// source shows its choose button disabled.

#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace quellory {

struct ImportPlan;

enum class ImportSource { tickTick, todoist, markdown };

// "tickTick", "todoist", "markdown": the family key's text.
QString providerArgText(ImportSource source);
// The source word the service knows: "ticktick-csv", "todoist-api", "markdown-files".
QString importSourceWord(ImportSource source);
// "/settings/import/ticktick", "/settings/import/todoist", "/settings/import/markdown".
QString importSourceRoute(ImportSource source);
std::optional<ImportSource> importSourceForRoute(const QString &route);

// The texts of one source's import page.
struct ImportSourceTexts {
    QString title;
    QString description;
    QString chooseLabel;
    QString chooseAgainLabel;
    QString rerunNote;
    QString unopenableMessage; // the chosen file or folder could not be opened
    QString unreadableMessage; // what was read is not a valid export
};
const ImportSourceTexts &importSourceTexts(ImportSource source);

// The window's file dialogs for the readers. Each yields a local path, or none when the user
// cancelled (or no dialog can be shown).
struct ImportFilePicker {
    // One file whose extension (without the dot) is `extension`.
    std::function<QCoro::Task<std::optional<QString>>(QString extension)> pickFile;
    // One folder, no initial folder.
    std::function<QCoro::Task<std::optional<QString>>()> pickFolder;
};
// Bound by the window to its file dialogs; the default picks nothing.
extern const Provider<ImportFilePicker> importFilePickerProvider;

// Thrown by a reader when the chosen file or folder cannot be opened or listed; the controller shows
// the source's unopenableMessage.
class ImportFileSystemError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ChooseContext {
    ImportFilePicker filePicker;
    // The window's container while it lasts; none once it is gone.
    std::function<ProviderContainer *()> container;
    // For a reader that waits for the user outside the application (a browser sign-in): shows
    // `message` with a cancel button running `cancel`.
    std::function<void(QString message, std::function<void()> cancel)> onWaiting;

    // Reads any provider of the window; throws std::runtime_error once the window is gone.
    template <class P> auto read(const P &provider) const
    {
        ProviderContainer *live = container ? container() : nullptr;
        if (!live)
            throw std::runtime_error("the window closed while choosing an import source");
        return live->read(provider);
    }
};

struct ChosenSource {
    std::function<void()> cancel; // stops readPlan; empty when reading cannot be cancelled
    QString name;                 // a file name, a folder name, "your Todoist account"
    // Given a progress action taking a text, reads the plan; none when the reading was cancelled.
    std::function<QCoro::Task<std::optional<ImportPlan>>(std::function<void(QString)> onProgress)> readPlan;
};

class ImportSourceReader {
public:
    virtual ~ImportSourceReader() = default;
    // None when the user cancelled (closed the picker, cancelled the connection).
    virtual QCoro::Task<std::optional<ChosenSource>> choose(ChooseContext context) const = 0;
    // The message shown for an error thrown by choose or readPlan (a malformed export, say); none:
    // the source's unreadableMessage.
    virtual std::optional<QString> errorText(const std::exception_ptr &error) const;
};

// The reader of each source; none until the window binds it (the page then offers no choose button).
extern const ProviderFamily<std::shared_ptr<const ImportSourceReader>, ImportSource>
    importSourceReaderProvider;

} // namespace quellory
