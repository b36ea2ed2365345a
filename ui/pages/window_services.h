#pragma once

#include "platform/router/navigator.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace quellory {

class DetailPanelHost;
class FrameScheduler;
class OverlayStack;
class ProviderContainer;
class Scheduler;
class Surfaces;
class Theme;

// A global shortcut's row: its presets as key symbols, the chosen one, and whether the system
// accepted it.
struct SettingsShortcutRow {
    QStringList presets;
    int current = 0;
    bool active = false;
};

// What a window lends the pages its feature modules make: the providers of its current session
// scope, moves on its router, its surfaces (menus, dialogs), its scheduler, its theme and the
// failure toast. Made again for every page, so each holds the scope current when the page opened.
struct WindowServices {
    ProviderContainer *providers = nullptr;
    // The window's current container while it lives and is not disposed; null otherwise (asked
    // again after every wait).
    std::function<ProviderContainer *()> liveProviders;
    Navigator navigator;
    Scheduler *scheduler = nullptr;
    QPointer<Surfaces> surfaces;
    QPointer<Theme> theme;
    // Shows a failure as the window's toast while the window lives.
    std::function<void(std::exception_ptr failure)> showFailure;
    // Whether a location leads to a screen this window draws (rows never lead to an empty page).
    std::function<bool(const QString &location)> routeHasScreen;
    // The page of an item reached from data (a link, a payload): none when the kind has no page or
    // the identifier would open another page than the item's own.
    std::function<std::optional<QString>(const QString &kind, const QString &identifier)> itemPagePath;
    // Opens an item as the window does: a task or note in the detail panel where it fits, else its page.
    std::function<void(const QString &kind, const QString &identifier)> openItem;
    // Opens the window's quick-add composer for a new task in a project (and one of its sections).
    std::function<void(const QString &projectId, const std::optional<QString> &sectionId)> addTaskTo;
    // Opens a new note in an area or a project (none: in neither), as the window's "New note" does.
    std::function<void(std::optional<QString> areaId, std::optional<QString> projectId)> openNewNote;
    // The window's sign-out: the unsynced-work warning or the plain question first.
    std::function<void()> signOut;
    // The "login" or "register" page's model from the window's sign-in pages; null while it has none.
    std::function<QObject *(const QString &view, QObject *owner)> signInModel;
    // Opens today's daily note where notes open (the journal while daily notes are off).
    std::function<void()> openTodaysDailyNote;
    // Opens the daily note of a day (drafted when it has none): today's in the side panel where it fits.
    std::function<QCoro::Task<>(QDate day)> openDailyNote;
    // Whether an item may go into the docked side panel now (else it opens as a page).
    std::function<bool()> canShowInDetailPanel;
    // Shows a note in the side panel.
    std::function<void(const QString &noteId)> showNoteInDetailPanel;
    // Makes room for the side panel, then shows today's daily note in it.
    std::function<void()> showDailyNoteInDetailPanel;
    // Takes the side panel back to the daily note (a note's back there).
    std::function<void()> resetDetailPanelToDailyNote;
    // Once the scratch pad's page has shown in a window that is wide now, floats the pad instead.
    std::function<void()> handScratchPageToPanel;
    // Asks for the floating scratch pad (true) or lets it go (false).
    std::function<void(bool shown)> showScratchPanel;
    // Whether the window is wide enough to float the scratch pad.
    std::function<bool()> scratchPanelFits;
    // Opens the scratch pad in a window of its own; absent in a window that opens no other windows.
    std::function<void()> popOutScratchPad;
    // The area and the project a new item made on the page shown is filed in (none: neither).
    std::function<std::pair<std::optional<QString>, std::optional<QString>>()> placeHere;
    // The window's side panels (the detail panel and the assistant's); none in a window without them.
    std::shared_ptr<DetailPanelHost> detailPanel;
    // The window's overlays (the open dialogs, sheets and palettes).
    QPointer<OverlayStack> overlays;
    // The frame clock of the window's router, while the window has one.
    std::function<FrameScheduler *()> frames;
    // Opens the quick-add composer with the defaults of the page shown.
    std::function<void()> addTaskHere;
    // Asks where an export goes (extension, suggested file name, title → the path; none when cancelled).
    std::function<QCoro::Task<std::optional<QString>>(QString, QString, QString)> saveFile;
    // The window's file picker: one file's local path, of `extension`'s type where the picker can
    // filter (empty: any type); none when cancelled.
    std::function<QCoro::Task<std::optional<QString>>(QString extension)> pickFile;
    // The window's folder picker: a folder's local path; none when cancelled.
    std::function<QCoro::Task<std::optional<QString>>()> pickFolder;
    // Forgets that anybody has signed in on this device (the account is gone).
    std::function<void()> forgetDeviceSignIns;
    // The window's theme mode as its preference text ("system", "light", "dark"), and storing one.
    std::function<QString()> themeMode;
    std::function<void(const QString &mode)> setThemeMode;
    // Calls `changed` whenever the window's theme mode changes, while `receiver` lives.
    std::function<void(QObject *receiver, std::function<void()> changed)> followThemeMode;
    // Opens the keyboard shortcuts sheet.
    std::function<void()> showKeyboardShortcuts;
    // The desktop's global shortcut (creating a task: true, the scratch pad: false) as its settings
    // row shows it, and picking its preset by index; absent where the window has none.
    std::function<std::optional<SettingsShortcutRow>(bool createTask)> globalShortcut;
    std::function<void(bool createTask, int index)> chooseGlobalShortcut;
    // Calls `changed` whenever the system accepts or refuses a global shortcut, while `receiver` lives.
    std::function<void(QObject *receiver, std::function<void()> changed)> followGlobalShortcuts;
    // The Apple link of the window's provider sign-in (an AppleLinkController); null before it is there.
    std::function<QObject *()> appleLink;
    // Calls `changed` whenever the account's sign-in methods change, while `receiver` lives.
    std::function<void(QObject *receiver, std::function<void()> changed)> followSignInMethods;
    // Only the callback link of a calendar connection this window started, with `state`, completes it.
    std::function<void(QString state)> expectCalendarConnection;
};

} // namespace quellory
