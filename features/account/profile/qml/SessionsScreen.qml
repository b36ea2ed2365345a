pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Account.Profile
import Quellory.Settings.Kit
import Quellory.Ui.Controls
import Quellory.Ui.Layout
import Quellory.Ui.Theme
import Quellory.Ui.Widgets

// "Active sessions": back, the title and "Refresh"; then placeholder rows while loading, the error
// with "Retry", "No active sessions.", or a card per session and "Sign out of all devices".
PageScaffold {
    id: root

    scrollView: list

    required property SessionsScreenModel model


    Item {
        id: header
        width: root.width
        height: 64

        CompactButton {
            objectName: "sessionsBack"
            theme: root.theme
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            padding: 9
            accessibilityLabel: "Back"
            onClicked: root.model.back()

            SettingsIcon { theme: root.theme; icon: "arrow_back"; size: 18 }
        }
        Text {
            x: 56
            anchors.verticalCenter: parent.verticalCenter
            text: "Active sessions"
            textFormat: Text.PlainText
            font: root.theme.textFont("titleLarge")
            color: root.theme.ink
        }
        CompactButton {
            objectName: "sessionsRefresh"
            theme: root.theme
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            padding: 9
            tooltip: "Refresh"
            accessibilityLabel: "Refresh"
            onClicked: root.model.reload()

            SettingsIcon { theme: root.theme; icon: "refresh"; size: 18 }
        }
    }

    Item {
        id: body
        anchors.top: header.bottom
        x: Math.max(0, (root.width - width) / 2)
        width: Math.min(root.width, 720)
        height: root.height - header.height

        Column {
            objectName: "sessionsLoading"
            visible: root.model.state === "loading"
            x: 20
            width: body.width - 40
            spacing: 16
            Accessible.role: Accessible.StaticText
            Accessible.name: "Loading your sessions"

            Repeater {
                model: 5
                delegate: Row {
                    spacing: 14
                    Rectangle { width: 36; height: 36; radius: 6; color: root.theme.hoverOverlay }
                    Column {
                        spacing: 8
                        anchors.verticalCenter: parent.verticalCenter
                        Rectangle { width: 180; height: 10; radius: 5; color: root.theme.hoverOverlay }
                        Rectangle { width: 120; height: 8; radius: 4; color: root.theme.hoverOverlay }
                    }
                }
            }
        }

        Column {
            objectName: "sessionsError"
            visible: root.model.state === "failed"
            anchors.centerIn: parent
            width: Math.min(body.width - 40, 420)
            spacing: 12

            SettingsIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                theme: root.theme
                icon: "error_outline"
                size: 40
                color: root.theme.error
            }
            Text {
                objectName: "sessionsErrorText"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: root.model.errorText
                textFormat: Text.PlainText
                font: root.theme.textFont("bodyMedium")
                color: root.theme.inkSecondary
            }
            ThemedButton {
                objectName: "sessionsRetry"
                anchors.horizontalCenter: parent.horizontalCenter
                theme: root.theme
                kind: "filled"
                text: "Retry"
                onClicked: root.model.reload()
            }
        }

        Text {
            objectName: "sessionsEmpty"
            visible: root.model.state === "empty"
            anchors.centerIn: parent
            text: "No active sessions."
            textFormat: Text.PlainText
            font: root.theme.textFont("bodyMedium")
            color: root.theme.inkSecondary
        }

        Flickable {
            id: list
            objectName: "sessionsList"
            visible: root.model.state === "ready"
            anchors.fill: parent
            contentWidth: width
            contentHeight: cards.height
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            Column {
                id: cards
                x: 20
                width: list.width - 40
                spacing: 10
                bottomPadding: 60

                Repeater {
                    model: root.model.sessions

                    delegate: Rectangle {
                        id: card
                        required property var modelData
                        required property int index

                        objectName: "sessionCard_" + card.index
                        width: cards.width
                        height: lines.implicitHeight + 24
                        radius: 12
                        color: root.theme.surface
                        border.width: 1
                        border.color: root.theme.border

                        Column {
                            id: lines
                            x: 14
                            y: 12
                            width: card.width - revoke.width - 40
                            spacing: 3

                            Row {
                                spacing: 8
                                width: lines.width
                                Text {
                                    objectName: "sessionDevice"
                                    width: Math.min(implicitWidth, lines.width - (chip.visible ? chip.width + 8 : 0))
                                    elide: Text.ElideRight
                                    text: card.modelData.device
                                    textFormat: Text.PlainText
                                    font: root.theme.textFont("bodyMedium", { weight: Font.Bold })
                                    color: root.theme.ink
                                }
                                Rectangle {
                                    id: chip
                                    objectName: "thisDeviceChip"
                                    visible: card.modelData.current
                                    width: chipLabel.implicitWidth + 12
                                    height: chipLabel.implicitHeight + 4
                                    radius: height / 2
                                    color: root.theme.accentTint
                                    Text {
                                        id: chipLabel
                                        anchors.centerIn: parent
                                        text: "This device"
                                        textFormat: Text.PlainText
                                        font: root.theme.textFont("caption")
                                        color: root.theme.accent
                                    }
                                }
                            }
                            Repeater {
                                model: [card.modelData.ip, card.modelData.lastUsed, card.modelData.expires]
                                delegate: Text {
                                    required property string modelData
                                    width: lines.width
                                    elide: Text.ElideRight
                                    text: modelData
                                    textFormat: Text.PlainText
                                    font: root.theme.textFont("caption")
                                    color: root.theme.inkSecondary
                                }
                            }
                        }
                        CompactButton {
                            id: revoke
                            objectName: "sessionRevoke"
                            theme: root.theme
                            anchors.right: parent.right
                            anchors.rightMargin: 12
                            anchors.verticalCenter: parent.verticalCenter
                            padding: 8
                            accessibilityLabel: "Revoke"
                            onClicked: root.model.revoke(card.index)

                            Row {
                                spacing: 6
                                SettingsIcon { theme: root.theme; icon: "logout"; size: 16; color: root.theme.error }
                                Text {
                                    text: "Revoke"
                                    textFormat: Text.PlainText
                                    font: root.theme.textFont("bodyMedium", { weight: Font.DemiBold })
                                    color: root.theme.error
                                }
                            }
                        }
                    }
                }

                Rectangle {
                    objectName: "signOutEverywhere"
                    width: cards.width
                    height: 44
                    radius: 10
                    color: everywhereMouse.containsMouse ? Qt.alpha(root.theme.error, 0.08) : "transparent"
                    border.width: 1
                    border.color: root.theme.error
                    Accessible.role: Accessible.Button
                    Accessible.name: "Sign out of all devices"

                    Row {
                        anchors.centerIn: parent
                        spacing: 8
                        SettingsIcon { theme: root.theme; icon: "logout"; size: 18; color: root.theme.error }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: "Sign out of all devices"
                            textFormat: Text.PlainText
                            font: root.theme.textFont("bodyMedium", { weight: Font.DemiBold })
                            color: root.theme.error
                        }
                    }
                    MouseArea {
                        id: everywhereMouse
                        anchors.fill: parent
                        hoverEnabled: true
                        onClicked: root.model.signOutEverywhere()
                    }
                }
            }
        }
    }
}
