pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Quellory.Account.Login
import Quellory.Calendar
import Quellory.Account.Profile
import Quellory.Settings.Changelog
import Quellory.Settings.Home
import Quellory.Settings.Kit
import Quellory.Tasks.Weather
import Quellory.Ui.Layout
import Quellory.Ui.Theme
import Quellory.Ui.Widgets

// The settings home: the header "Settings", the eight categories in one column at most 720 wide,
// the version footer and 80 of space at the end. Every row's condition and action is the model's.
PageScaffold {
    id: root

    scrollView: list

    required property SettingsHomeModel model
    property bool sidebarCollapsed: false

    signal searchRequested
    signal menuRequested
    // The Weather section's place and unit.
    required property WeatherSettingsModel weather
    // The "Sign in with Apple" row; none where the window has no provider sign-in.
    property AppleAccountRowModel appleRow: null
    // The "Notifications" category; none where the window lends no model.
    property NotificationSettingsModel notifications: null
    property CalendarSettingsModel calendar: null

    Binding {
        target: root.model
        property: "windowWidth"
        value: root.theme.windowWidth
    }

    Flickable {
        id: list

        objectName: "settingsHomeList"
        x: Math.max(0, (root.width - width) / 2)
        width: Math.min(root.width, SettingsKit.columnMaxWidth())
        height: root.height
        contentWidth: width
        contentHeight: page.height
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        // Tab scrolls the page to the row it reaches.
        FocusInView {
            flickable: list
        }

        Column {
            id: page

            width: list.width

            PageHeader {
                width: page.width
                theme: root.theme
                showSearch: true
                sidebarCollapsed: root.sidebarCollapsed
                onSearchRequested: root.searchRequested()
                onMenuRequested: root.menuRequested()
                title: "Settings"
            }

            SettingsCategory {
                objectName: "categoryAccount"
                width: page.width
                theme: root.theme
                title: "Account"
                icon: "person_outline"

                SettingsSection {
                    width: parent.width
                    theme: root.theme

                    SettingsInfoRow {
                        objectName: "signedInAs"
                        theme: root.theme
                        caption: "Signed in as"
                        value: root.model.signedInAs
                    }
                    VerifyEmailCard {
                        objectName: "settingsVerifyEmailCard"
                        visible: root.model.verifyEmailShown
                        theme: root.theme
                        resender: root.model.verification as VerificationResender
                    }
                    SettingsLinkRow {
                        objectName: "passwordRow"
                        theme: root.theme
                        icon: "vpn_key"
                        label: root.model.passwordLabel
                        enabled: root.model.passwordDialogAvailable
                        onTapped: root.model.openPasswordDialog()
                    }
                    SettingsLinkRow {
                        id: appleRowView

                        objectName: "appleAccountRow"
                        visible: root.appleRow !== null && root.appleRow.shown
                        theme: root.theme
                        label: root.appleRow?.title ?? ""
                        subtitle: root.appleRow?.subtitle ?? ""
                        enabled: root.appleRow?.actionable ?? false
                        onTapped: root.appleRow?.tap()

                        Row {
                            spacing: 8

                            BusyIndicator {
                                objectName: "appleAccountRowBusy"
                                visible: root.appleRow?.busy ?? false
                                anchors.verticalCenter: parent.verticalCenter
                                width: 14
                                height: 14
                                running: visible
                            }
                            TextLinkButton {
                                objectName: "appleAccountRowCancel"
                                visible: root.appleRow?.cancelShown ?? false
                                anchors.verticalCenter: parent.verticalCenter
                                theme: root.theme
                                text: "Cancel"
                                onClicked: root.appleRow?.cancel()
                            }
                            Text {
                                objectName: "appleAccountRowValue"
                                visible: text.length > 0
                                anchors.verticalCenter: parent.verticalCenter
                                text: root.appleRow?.trailing ?? ""
                                textFormat: Text.PlainText
                                font: root.theme.textFont("labelMedium")
                                color: root.theme.inkSecondary
                            }
                        }
                    }
                    SettingsActionRow {
                        objectName: "signOutRow"
                        theme: root.theme
                        icon: "logout"
                        label: "Sign out"
                        onTapped: root.model.signOut()
                    }
                }
            }

            SettingsCategory {
                objectName: "categoryAppearance"
                width: page.width
                theme: root.theme
                title: "Appearance"
                icon: "palette"

                SettingsSection {
                    width: parent.width
                    theme: root.theme

                    SettingsFieldRow {
                        objectName: "themeRow"
                        theme: root.theme
                        title: "Theme"

                        ThemeModeSelector {
                            theme: root.theme
                            mode: root.model.themeMode
                            onChosen: mode => root.model.chooseThemeMode(mode)
                        }
                    }
                    SettingsLinkRow {
                        objectName: "keyboardShortcutsRow"
                        visible: !root.model.compact
                        theme: root.theme
                        icon: "keyboard"
                        label: "Keyboard shortcuts"
                        onTapped: root.model.showKeyboardShortcuts()
                    }
                    SettingsLinkRow {
                        objectName: "customizeSidebarRow"
                        theme: root.theme
                        icon: "view_quilt"
                        label: "Customize sidebar"
                        onTapped: root.model.open("/settings/sidebar")
                    }
                    SettingsLinkRow {
                        objectName: "bottomBarRow"
                        visible: root.model.compact
                        theme: root.theme
                        icon: "tune"
                        label: "Customize bottom bar"
                        onTapped: root.model.open("/settings/bottom-bar")
                    }
                    SettingsLinkRow {
                        theme: root.theme
                        icon: "add"
                        label: "Customize quick add"
                        onTapped: root.model.open("/settings/quick-add")
                    }
                }
            }

            SettingsCategory {
                objectName: "categoryGeneral"
                width: page.width
                theme: root.theme
                title: "General"
                icon: "settings"

                SettingsSection {
                    width: parent.width
                    theme: root.theme
                    title: "Daily note"

                    SwitchRow {
                        objectName: "dailyNoteSwitch"
                        width: parent.width
                        theme: root.theme
                        model: root.model.dailyNoteSwitch
                        title: "Show daily note"
                        subtitle: "A note for each day, shown on Today and the day screens. All of them live in the Journal."
                    }
                }
                SettingsSection {
                    objectName: "meetingNotesSection"
                    width: parent.width
                    theme: root.theme
                    title: "Meeting notes"

                    SettingsFieldRow {
                        objectName: "meetingNoteLocationRow"
                        theme: root.theme
                        title: "Save location"
                        subtitle: "Where a note created from a calendar event goes."

                        // Empty while the areas load, a plain "Inbox" when they failed, else the menu.
                        Item {
                            id: meetingNoteLocation

                            readonly property string locationState: root.model.meetingNoteLocation.state

                            implicitWidth: locationState === "ready" ? meetingNoteMenu.implicitWidth
                                         : locationState === "failed" ? failedLocation.implicitWidth : 24
                            implicitHeight: locationState === "ready" ? meetingNoteMenu.implicitHeight
                                          : locationState === "failed" ? failedLocation.implicitHeight : 24

                            Text {
                                id: failedLocation

                                visible: meetingNoteLocation.locationState === "failed"
                                text: "Inbox"
                                textFormat: Text.PlainText
                                font: root.theme.textFont("bodyMedium")
                                color: root.theme.inkSecondary
                            }
                            SettingsChoiceChip {
                                id: meetingNoteMenu

                                objectName: "meetingNoteDestinationMenu"
                                visible: meetingNoteLocation.locationState === "ready"
                                anchors.right: parent.right
                                theme: root.theme
                                selected: false
                                accessibleRole: Accessible.Button
                                accessibleName: "Save location: " + root.model.meetingNoteLocation.label
                                onTapped: {
                                    const corner = meetingNoteMenu.mapToItem(null, 0, 0)
                                    root.model.meetingNoteLocation.choose(Qt.rect(corner.x, corner.y, meetingNoteMenu.width, meetingNoteMenu.height))
                                }

                                Row {
                                    spacing: 4

                                    Text {
                                        objectName: "meetingNoteDestinationLabel"
                                        anchors.verticalCenter: parent.verticalCenter
                                        text: root.model.meetingNoteLocation.label
                                        textFormat: Text.PlainText
                                        font: root.theme.textFont("labelMedium")
                                        color: root.theme.ink
                                    }
                                    SettingsIcon {
                                        anchors.verticalCenter: parent.verticalCenter
                                        theme: root.theme
                                        icon: "expand_more"
                                        size: 16
                                    }
                                }
                            }
                        }
                    }
                }
                SettingsSection {
                    objectName: "weatherSection"
                    width: parent.width
                    theme: root.theme
                    title: "Weather"
                    subtitle: "Shown on Today, Tomorrow, and Next 7 Days."

                    Column {
                        width: parent.width
                        spacing: 8
                        topPadding: 8
                        bottomPadding: 8

                        LocationSearchField {
                            width: parent.width
                            theme: root.theme
                            model: root.weather
                        }
                        WeatherUnitSelector {
                            width: parent.width
                            theme: root.theme
                            model: root.weather
                        }
                        WeatherAttributions {
                            width: parent.width
                            theme: root.theme
                            model: root.weather
                        }
                    }
                }
                SettingsSection {
                    width: parent.width
                    theme: root.theme
                    title: "Regional"
                    subtitle: "Used for dates, times, and natural language parsing."

                    SettingsFieldRow {
                        objectName: "timezoneRow"
                        theme: root.theme
                        title: "Timezone"
                        subtitle: "Detected automatically from your device."

                        Text {
                            objectName: "timezoneName"
                            text: root.model.timeZoneName
                            textFormat: Text.PlainText
                            horizontalAlignment: Text.AlignRight
                            font: root.theme.textFont("bodyMedium")
                            color: root.theme.inkSecondary
                        }
                    }
                }
                SettingsSection {
                    objectName: "quickCaptureSection"
                    width: parent.width
                    theme: root.theme
                    title: "Quick capture"

                    SwitchRow {
                        objectName: "trayIconSwitch"
                        width: parent.width
                        theme: root.theme
                        model: root.model.trayIconSwitch
                        title: "System tray icon"
                        subtitle: "Show Quellory in the system tray."
                    }
                    SwitchRow {
                        objectName: "launchAtStartupSwitch"
                        visible: root.model.launchAtStartupAvailable
                        width: parent.width
                        theme: root.theme
                        model: root.model.launchAtStartupSwitch
                        title: "Launch at startup"
                        subtitle: "Start Quellory at login so reminders arrive on time."
                    }
                    Row {
                        objectName: "trayCloseNote"
                        width: parent.width
                        spacing: 8
                        topPadding: 12
                        bottomPadding: 12

                        SettingsIcon { theme: root.theme; icon: "info_outline"; size: 16 }
                        Text {
                            width: parent.width - 24
                            text: "Closing the window minimizes to the system tray, where Quellory keeps delivering reminders. Use Quit from the tray menu to fully exit, new reminders won't fire until you reopen it."
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font: root.theme.textFont("caption")
                            color: root.theme.inkSecondary
                        }
                    }
                    HotkeyPresetRow {
                        objectName: "scratchPadShortcutRow"
                        visible: root.model.scratchPadShortcut.shown
                        theme: root.theme
                        label: "Scratch pad shortcut"
                        description: "Opens the scratch pad from anywhere."
                        active: root.model.scratchPadShortcut.active
                        presets: root.model.scratchPadShortcut.presets
                        currentIndex: root.model.scratchPadShortcut.current
                        onChosen: index => root.model.chooseShortcut(false, index)
                    }
                    HotkeyPresetRow {
                        objectName: "createTaskShortcutRow"
                        visible: root.model.createTaskShortcut.shown
                        theme: root.theme
                        label: "Create task shortcut"
                        description: "Opens quick add task from anywhere."
                        active: root.model.createTaskShortcut.active
                        presets: root.model.createTaskShortcut.presets
                        currentIndex: root.model.createTaskShortcut.current
                        onChosen: index => root.model.chooseShortcut(true, index)
                    }
                }
            }

            SettingsCategory {
                objectName: "categoryNotifications"
                visible: root.notifications !== null
                width: page.width
                theme: root.theme
                title: "Notifications"
                icon: "notifications_none"

                NotificationSettingsPage {
                    width: parent.width
                    theme: root.theme
                    model: root.notifications
                }
            }

            SettingsCategory {
                objectName: "categoryFeatures"
                width: page.width
                theme: root.theme
                title: "Features"
                icon: "extension"

                SettingsSection {
                    width: parent.width
                    theme: root.theme

                    SwitchRow {
                        objectName: "riseSwitch"
                        width: parent.width
                        theme: root.theme
                        model: root.model.riseSwitch
                        title: "Rise"
                        subtitle: "Earn XP and level up as you complete tasks."
                    }
                    SwitchRow {
                        objectName: "habitTrackingSwitch"
                        width: parent.width
                        theme: root.theme
                        model: root.model.habitTrackingSwitch
                        title: "Habit tracking"
                        subtitle: "Track routines on their own page, with reminders and check-ins on Today."
                    }
                    SwitchRow {
                        objectName: "assistantSwitch"
                        width: parent.width
                        theme: root.theme
                        model: root.model.assistantSwitch
                        title: "AI assistant"
                        subtitle: "Sends the data you allow to OpenRouter for the assistant, search and suggested connections."
                    }
                    SettingsLinkRow {
                        objectName: "manageKnowledgeRow"
                        visible: root.model.assistantAvailable
                        theme: root.theme
                        icon: "psychology"
                        label: "Manage knowledge"
                        onTapped: root.model.open("/settings/knowledge")
                    }
                    SettingsLinkRow {
                        objectName: "actionPermissionsRow"
                        visible: root.model.assistantAvailable
                        theme: root.theme
                        icon: "security"
                        label: "Action permissions"
                        onTapped: root.model.open("/settings/action-permissions")
                    }
                    SwitchRow {
                        objectName: "lookingBackSwitch"
                        width: parent.width
                        theme: root.theme
                        model: root.model.lookingBackSwitch
                        title: "Looking Back"
                        subtitle: "Surface a past note, task, or goal when you open Today."
                    }
                    SettingsLinkRow {
                        theme: root.theme
                        icon: "history"
                        label: "View past moments"
                        onTapped: root.model.open("/memories")
                    }
                    SettingsLinkRow {
                        objectName: "manageHiddenMemoriesRow"
                        theme: root.theme
                        icon: "visibility_off"
                        label: "Manage hidden dates & items"
                        onTapped: root.model.open("/memories/manage")
                    }
                    SettingsLinkRow {
                        theme: root.theme
                        icon: "bar_chart"
                        label: "View statistics"
                        onTapped: root.model.open("/statistics")
                    }
                }
                SettingsSection {
                    objectName: "aiPrivacySection"
                    visible: root.model.assistantAvailable
                    width: parent.width
                    theme: root.theme
                    title: "AI privacy"
                    subtitle: "Choose which data is sent to the AI."

                    Repeater {
                        model: root.model.privacyRows

                        delegate: SwitchRow {
                            required property var modelData
                            objectName: "privacySwitch_" + modelData.title
                            width: parent ? parent.width : 0
                            theme: root.theme
                            model: modelData.model
                            title: modelData.title
                            subtitle: modelData.description
                            badge: modelData.sensitive ? "Sensitive" : ""
                        }
                    }
                    footer: Row {
                        objectName: "aiPrivacyNote"
                        width: parent.width
                        spacing: 8
                        topPadding: 10
                        bottomPadding: 12

                        SettingsIcon { theme: root.theme; icon: "info_outline"; size: 16 }
                        Text {
                            width: parent.width - 24
                            text: "While the assistant is on, the data you select above is sent to our AI provider, OpenRouter, for the assistant, semantic search and suggested connections. Turn a category off to exclude it. Your data is not used to train AI models."
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font: root.theme.textFont("caption")
                            color: root.theme.inkSecondary
                        }
                    }
                }
            }

            SettingsCategory {
                objectName: "categoryConnections"
                width: page.width
                theme: root.theme
                title: "Connections"
                icon: "hub"

                SettingsSection {
                    objectName: "integrationsSection"
                    width: parent.width
                    theme: root.theme
                    title: "Integrations"
                    visible: root.calendar !== null

                    CalendarSettingsSection {
                        width: parent.width
                        theme: root.theme
                        model: root.calendar
                    }
                }

                SettingsSection {
                    width: parent.width
                    theme: root.theme
                    title: "MCP access"
                    subtitle: root.model.mcpSubtitle

                    SettingsLinkRow {
                        theme: root.theme
                        icon: "help_outline"
                        label: "Setup guide"
                        onTapped: root.model.open("/settings/help/mcp-server")
                    }
                }
            }

            SettingsCategory {
                objectName: "categoryData"
                width: page.width
                theme: root.theme
                title: "Data & Privacy"
                icon: "lock_outline"

                SettingsSection {
                    width: parent.width
                    theme: root.theme
                    title: "Your data"

                    SettingsLinkRow {
                        objectName: "exportDataRow"
                        theme: root.theme
                        icon: "file_download"
                        label: "Export data"
                        enabled: root.model.dataTransferAvailable
                        onTapped: root.model.openDataTransfer(false)
                    }
                    SettingsLinkRow {
                        objectName: "importDataRow"
                        theme: root.theme
                        icon: "file_upload"
                        label: "Import data"
                        enabled: root.model.dataTransferAvailable
                        onTapped: root.model.openDataTransfer(true)
                    }
                    SettingsActionRow {
                        theme: root.theme
                        icon: "delete_outline"
                        objectName: "deleteAccountRow"
                        label: "Delete account"
                        destructive: true
                        enabled: root.model.deleteAccountAvailable
                        onTapped: root.model.openDeleteAccount()
                    }
                }
                SettingsSection {
                    width: parent.width
                    theme: root.theme
                    title: "Import from another app"
                    subtitle: "Bring your tasks, notes and projects across. Your existing data is untouched."

                    SettingsLinkRow { objectName: "importTickTickRow"; theme: root.theme; icon: "file_upload"; label: "Import from TickTick"; onTapped: root.model.open("/settings/import/ticktick") }
                    SettingsLinkRow { objectName: "importTodoistRow"; theme: root.theme; icon: "file_upload"; label: "Import from Todoist"; onTapped: root.model.open("/settings/import/todoist") }
                    SettingsLinkRow { objectName: "importMarkdownRow"; theme: root.theme; icon: "description"; label: "Import Markdown notes"; onTapped: root.model.open("/settings/import/markdown") }
                }
                SettingsSection {
                    width: parent.width
                    theme: root.theme
                    title: "Archived"

                    SettingsLinkRow { theme: root.theme; icon: "archive"; label: "Projects"; onTapped: root.model.open("/settings/archived-projects") }
                    SettingsLinkRow { theme: root.theme; icon: "archive"; label: "People"; onTapped: root.model.open("/settings/archived-people") }
                    SettingsLinkRow { theme: root.theme; icon: "archive"; label: "Organizations"; onTapped: root.model.open("/settings/archived-organizations") }
                    SettingsLinkRow { theme: root.theme; icon: "archive"; label: "Goals"; onTapped: root.model.open("/settings/archived-goals") }
                    SettingsLinkRow { theme: root.theme; icon: "archive"; label: "Habits"; onTapped: root.model.open("/settings/archived-habits") }
                    SettingsLinkRow { objectName: "archivedNotesRow"; theme: root.theme; icon: "archive"; label: "Notes"; onTapped: root.model.open("/settings/archived-notes") }
                }
                SettingsSection {
                    width: parent.width
                    theme: root.theme
                    title: "Deleted"

                    SettingsLinkRow { objectName: "trashRow"; theme: root.theme; icon: "delete_outline"; label: "Trash"; onTapped: root.model.open("/settings/trash") }
                }
            }

            SettingsCategory {
                objectName: "categoryAbout"
                width: page.width
                theme: root.theme
                title: "About"
                icon: "info_outline"

                SettingsSection {
                    width: parent.width
                    theme: root.theme
                    title: "Help & support"

                    SettingsLinkRow { theme: root.theme; icon: "help_outline"; label: "Help center"; onTapped: root.model.open("/settings/help") }
                    SettingsLinkRow { objectName: "replayWelcomeRow"; theme: root.theme; icon: "replay"; label: "Replay welcome"; onTapped: root.model.open("/settings/welcome") }
                    SettingsLinkRow { objectName: "contactSupportRow"; theme: root.theme; icon: "mail_outline"; label: "Contact support"; onTapped: root.model.contactSupport() }
                }
                SettingsSection {
                    objectName: "updatesSection"
                    visible: root.model.updatesShown
                    width: parent.width
                    theme: root.theme
                    title: "Updates"

                    SwitchRow {
                        objectName: "autoUpdatesSwitch"
                        visible: root.model.autoUpdatesShown
                        width: parent.width
                        theme: root.theme
                        model: root.model.autoUpdatesSwitch
                        title: "Automatic updates"
                        subtitle: "Download and install new versions automatically. When off, you choose when to update."
                    }
                    SettingsLinkRow {
                        objectName: "checkForUpdatesRow"
                        theme: root.theme
                        icon: "update"
                        label: root.model.checkForUpdatesLabel
                        onTapped: root.model.checkForUpdates()
                    }
                }
                SettingsSection {
                    width: parent.width
                    theme: root.theme
                    title: "Legal"

                    SettingsLinkRow { objectName: "privacyPolicyRow"; theme: root.theme; icon: "lock_outline"; label: "Privacy Policy"; onTapped: root.model.openLegalPage("privacy") }
                    SettingsLinkRow { theme: root.theme; icon: "gavel"; label: "Terms of Service"; onTapped: root.model.openLegalPage("terms") }
                    SettingsLinkRow { theme: root.theme; icon: "security"; label: "Security"; onTapped: root.model.openLegalPage("security") }
                    SettingsLinkRow { theme: root.theme; icon: "open_in_new"; label: "Service providers"; onTapped: root.model.openLegalPage("providers") }
                }
            }

            SettingsVersionLine {
                objectName: "settingsVersionFooter"
                width: page.width
                theme: root.theme
                version: root.model.version
                changelogText: root.model.changelogText
                onChangelogRequested: root.model.openChangelog()
            }
            Item { width: 1; height: 80 }
        }
    }
}
