#pragma once

#include "platform/providers/providers.h"

#include <QObject>

#include <functional>

namespace quellory {

class AppleLinkController;
class SettingsHomeModel;
struct SettingsHomeSeams;

// What only the window around the settings home has, bound by the window: its theme mode, the
// account dialogs it shows, its keyboard shortcuts sheet, the desktop's global shortcuts and its
// provider sign-in. Unbound, the rows that need it stay off.
struct SettingsHomeWindow {
    // Fills in the seams that are the window's.
    std::function<void(SettingsHomeSeams &seams)> lend;
    // Keeps `model` current with the window's theme mode and global shortcuts while both live.
    std::function<void(SettingsHomeModel *model)> follow;
    // The Apple link of the window's provider sign-in; null before that is there.
    std::function<AppleLinkController *()> appleLink;
    // Calls `reload` whenever the account's sign-in methods change, while `receiver` lives.
    std::function<void(QObject *receiver, std::function<void()> reload)> followSignInMethods;
};

extern const Provider<SettingsHomeWindow> settingsHomeWindowProvider;

} // namespace quellory
