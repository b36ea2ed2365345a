/*
 * Registers six settings models as named QML types through empty gadget structs, so that the model
 * classes carry no QML registration themselves. QML can then use the names for typed properties
 * and required properties, but cannot create the objects. Instances have to come from C++.
 */
#pragma once

// Makes the settings home's model known to QML by type.

#include "features/settings/public/meeting_note_location.h"
#include "features/settings/home/notification_settings_model.h"
#include "features/settings/home/settings_home_model.h"
#include "features/settings/home/sidebar_settings_model.h"
#include "features/settings/home/title_parsing_settings_model.h"

#include <QObject>
#include <QtQml/qqml.h>

namespace quellory {

// Q_GADGET gives the struct the meta-object that holds the registration; QML_FOREIGN points that
// registration at the real class. The struct itself has no data.
struct SettingsHomeModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::SettingsHomeModel)
    QML_NAMED_ELEMENT(SettingsHomeModel)
    QML_UNCREATABLE("Made by the window with its container")
};

// SettingsHomeModel hands two of these out, as scratchPadShortcut and createTaskShortcut.
struct SettingsShortcutModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::SettingsShortcutModel)
    QML_NAMED_ELEMENT(SettingsShortcutModel)
    QML_UNCREATABLE("Made by the settings home")
};

struct SidebarSettingsModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::SidebarSettingsModel)
    QML_NAMED_ELEMENT(SidebarSettingsModel)
    QML_UNCREATABLE("Made by the window with its container")
};

struct TitleParsingSettingsModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::TitleParsingSettingsModel)
    QML_NAMED_ELEMENT(TitleParsingSettingsModel)
    QML_UNCREATABLE("Made by the window with its container")
};

struct NotificationSettingsModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::NotificationSettingsModel)
    QML_NAMED_ELEMENT(NotificationSettingsModel)
    QML_UNCREATABLE("Made by the window with its container")
};

// Reaches QML through SettingsHomeModel's meetingNoteLocation property, where the home is the
// object's parent.
struct MeetingNoteLocationModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::MeetingNoteLocationModel)
    QML_NAMED_ELEMENT(MeetingNoteLocationModel)
    QML_UNCREATABLE("Made by the settings home")
};

struct NotificationPermissionBannerModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::NotificationPermissionBannerModel)
    QML_NAMED_ELEMENT(NotificationPermissionBannerModel)
    QML_UNCREATABLE("Made by the notification settings")
};

} // namespace quellory
