pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quellory.Calendar
import Quellory.Settings.Kit
import Quellory.Ui.Theme

// The Google Calendar block: the status line, the connected accounts, "Add Google account" with
// its access level, and the calendars of every account with visibility and colour.
Column {
    id: root

    required property WindowTheme theme
    required property CalendarSettingsModel model

    spacing: 12
    topPadding: 4
    bottomPadding: 12

    Text {
        objectName: "calendarStatus"
        width: parent.width
        text: root.model.statusText
        textFormat: Text.PlainText
        font: root.theme.textFont("bodyMedium", { weight: Font.Medium })
        color: root.model.statusTone === "error" ? root.theme.error
             : root.model.statusTone === "connected" ? root.theme.success : root.theme.inkSecondary
    }
    Text {
        width: parent.width
        text: "View your Google Calendar events alongside your tasks. Connect multiple accounts to see all your calendars at once."
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: root.theme.textFont("caption")
        color: root.theme.inkSecondary
    }

    // Shown after 150 ms of loading.
    Rectangle {
        id: accountsSkeleton
        property bool due: false
        visible: root.model.accountsState === "loading" && due
        width: 200
        height: 20
        radius: 4
        color: root.theme.surfaceSunken
        Accessible.name: "Loading your calendar accounts"
        Timer {
            running: root.model.accountsState === "loading"
            interval: 150
            onTriggered: accountsSkeleton.due = true
        }
    }

    Column {
        objectName: "calendarAccounts"
        width: parent.width
        spacing: 4
        visible: root.model.accountsState === "ready" && root.model.accounts.length > 0

        Text {
            text: "CONNECTED ACCOUNTS"
            textFormat: Text.PlainText
            font: root.theme.textFont("sectionCaps")
            color: root.theme.inkSecondary
        }
        Repeater {
            model: root.model.accounts
            delegate: GoogleAccountRow {
                required property var modelData
                width: root.width
                theme: root.theme
                account: modelData
                onReconnect: root.model.reconnect(modelData.id)
                onDisconnect: root.model.disconnect(modelData.id)
            }
        }
    }

    AddGoogleAccountButton {
        objectName: "addGoogleAccount"
        width: parent.width
        theme: root.theme
        visible: root.model.accountsState !== "loading"
        onPressed: accessLevel.open()
    }

    Column {
        objectName: "calendarVisibility"
        width: parent.width
        spacing: 4
        visible: root.model.accountsState === "ready" && root.model.accounts.length > 0

        Text {
            text: "CALENDAR VISIBILITY"
            textFormat: Text.PlainText
            font: root.theme.textFont("sectionCaps")
            color: root.theme.inkSecondary
        }
        Text {
            width: parent.width
            visible: root.model.calendarsState === "error"
            text: "Failed to load calendars. Check your connection and try again."
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: root.theme.textFont("caption")
            color: root.theme.error
        }
        Repeater {
            model: root.model.calendarsState === "ready" ? root.model.groups : []
            delegate: Column {
                id: group
                required property var modelData
                width: root.width

                Item {
                    width: group.width
                    height: 32
                    Row {
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 6
                        SettingsIcon {
                            theme: root.theme
                            icon: group.modelData.expanded ? "expand_more" : "chevron_right"
                            size: 18
                        }
                        Text {
                            width: group.width - 40
                            anchors.verticalCenter: parent.verticalCenter
                            text: group.modelData.email
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font: root.theme.textFont("bodyMedium", { weight: Font.Bold })
                            color: root.theme.ink
                        }
                    }
                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: root.model.toggleGroup(group.modelData.email)
                    }
                }
                Repeater {
                    model: group.modelData.expanded ? group.modelData.calendars : []
                    delegate: CalendarVisibilityRow {
                        required property var modelData
                        objectName: "calendarRow_" + modelData.id
                        width: group.width
                        theme: root.theme
                        calendar: modelData
                        onToggled: root.model.toggleVisibility(modelData.accountId, modelData.id)
                        onColorMenuAsked: (x, y) => {
                            colorMenu.calendar = modelData
                            colorMenu.popup(x, y)
                        }
                    }
                }
            }
        }
    }

    Menu {
        id: colorMenu
        property var calendar: ({})
        Repeater {
            model: root.model.colorChoices
            delegate: MenuItem {
                id: entry
                required property var modelData
                height: 36
                contentItem: Row {
                    spacing: 10
                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 14
                        height: 14
                        radius: 4
                        color: entry.modelData.value === "__auto__" ? colorMenu.calendar.googleSwatch ?? "transparent"
                                                                    : entry.modelData.swatch
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 90
                        text: entry.modelData.label
                        textFormat: Text.PlainText
                        font: root.theme.textFont("bodyMedium")
                        color: root.theme.ink
                    }
                    SettingsIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        theme: root.theme
                        icon: "check"
                        size: 16
                        visible: colorMenu.calendar.choice === entry.modelData.value
                    }
                }
                onTriggered: root.model.setColor(colorMenu.calendar.accountId, colorMenu.calendar.id, entry.modelData.value)
            }
        }
    }

    AccessLevelDialog {
        id: accessLevel
        theme: root.theme
        onChosen: readOnly => root.model.addAccount(readOnly)
    }
}
