pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Notes.Versions
import Quellory.Ui.Controls
import Quellory.Ui.Theme

// The overlay content "VersionHistoryPanel": the saved versions of a note or a task, newest first
// as the service lists them; a row opens that version's preview. The host gives `content`, whose
// "model" is the VersionHistoryPanelModel.
FocusScope {
    id: panel

    property int overlayId: 0
    property var content: ({})
    property WindowTheme theme: null
    readonly property VersionHistoryPanelModel model: panel.content && panel.content.model
                                                      ? panel.content.model as VersionHistoryPanelModel : null

    objectName: "versionHistoryPanel"
    implicitWidth: 520
    implicitHeight: 560
    width: implicitWidth
    height: implicitHeight
    focus: true
    Accessible.role: Accessible.Dialog
    Accessible.name: panel.model ? panel.model.title : ""

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: panel.theme ? panel.theme.surfaceRaised : "white"
    }

    Item {
        visible: panel.model !== null && panel.theme !== null
        anchors.fill: parent

        Item {
            id: header

            width: parent.width
            height: 48

            Text {
                textFormat: Text.PlainText
                id: headerIcon

                x: 16
                anchors.verticalCenter: parent.verticalCenter
                text: panel.theme ? panel.theme.iconText(0xF102) : ""
                font.family: panel.theme ? panel.theme.iconFontFamily : ""
                font.pixelSize: 20
                color: panel.theme ? panel.theme.ink : "black"
            }
            Text {
                objectName: "versionHistoryTitle"
                x: headerIcon.x + headerIcon.width + 8
                anchors.verticalCenter: parent.verticalCenter
                text: panel.model ? panel.model.title : ""
                textFormat: Text.PlainText
                color: panel.theme ? panel.theme.ink : "black"
                font: panel.theme ? panel.theme.textFont("labelLarge", { weight: Font.Bold, letterSpacing: 0.1 }) : Qt.font({})
            }
            Pressable {
                objectName: "versionHistoryClose"
                x: parent.width - width - 8
                anchors.verticalCenter: parent.verticalCenter
                theme: panel.theme
                label: panel.model ? panel.model.label("close") : ""
                minSize: 40
                hoverColor: panel.theme ? panel.theme.hoverOverlay : "transparent"
                onActivated: panel.model.close()

                Text {
                    textFormat: Text.PlainText
                    text: panel.theme ? panel.theme.iconText(0xF647) : ""
                    font.family: panel.theme ? panel.theme.iconFontFamily : ""
                    font.pixelSize: 20
                    color: panel.theme ? panel.theme.inkSecondary : "grey"
                }
            }
        }

        Rectangle {
            id: divider

            y: header.height
            width: parent.width
            height: 1
            color: panel.theme ? panel.theme.divider : "grey"
        }

        Item {
            id: body

            y: divider.y + 1
            width: parent.width
            height: parent.height - y

            Column {
                objectName: "versionHistoryLoading"
                visible: panel.model !== null && panel.model.state === "loading"
                x: 16
                y: 16
                width: body.width - 32
                spacing: 12
                Accessible.role: Accessible.StaticText
                Accessible.name: panel.model ? "Loading " + panel.model.label("loading") : ""

                Repeater {
                    model: 5

                    Rectangle {
                        width: body.width - 32
                        height: 40
                        radius: 8
                        color: panel.theme ? panel.theme.hoverOverlay : "lightgrey"
                    }
                }
            }

            Column {
                objectName: "versionHistoryError"
                visible: panel.model !== null && panel.model.state === "error"
                anchors.centerIn: parent
                width: body.width - 48
                spacing: 8

                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: panel.model ? panel.model.label("errorTitle") : ""
                    textFormat: Text.PlainText
                    color: panel.theme ? panel.theme.ink : "black"
                    font: panel.theme ? panel.theme.textFont("titleMedium") : Qt.font({})
                }
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: panel.model ? panel.model.label("errorMessage") : ""
                    textFormat: Text.PlainText
                    color: panel.theme ? panel.theme.inkSecondary : "grey"
                    font: panel.theme ? panel.theme.textFont("bodyMedium") : Qt.font({})
                }
                Pressable {
                    objectName: "versionHistoryTryAgain"
                    anchors.horizontalCenter: parent.horizontalCenter
                    visible: parent.visible
                    theme: panel.theme
                    label: panel.model ? panel.model.label("errorAction") : ""
                    borderRadius: 8
                    hoverColor: panel.theme ? panel.theme.hoverOverlay : "transparent"
                    onActivated: panel.model.retry()

                    Text {
                        leftPadding: 12
                        rightPadding: 12
                        topPadding: 8
                        bottomPadding: 8
                        text: panel.model ? panel.model.label("errorAction") : ""
                        textFormat: Text.PlainText
                        color: panel.theme ? panel.theme.accent : "blue"
                        font: panel.theme ? panel.theme.textFont("labelLarge") : Qt.font({})
                    }
                }
            }

            Column {
                objectName: "versionHistoryEmpty"
                visible: panel.model !== null && panel.model.state === "empty"
                anchors.centerIn: parent
                width: body.width - 48
                spacing: 8

                Text {
                    textFormat: Text.PlainText
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: panel.theme ? panel.theme.iconText(0xF102) : ""
                    font.family: panel.theme ? panel.theme.iconFontFamily : ""
                    font.pixelSize: 40
                    color: panel.theme ? panel.theme.inkTertiary : "grey"
                }
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: panel.model ? panel.model.label("emptyTitle") : ""
                    textFormat: Text.PlainText
                    color: panel.theme ? panel.theme.ink : "black"
                    font: panel.theme ? panel.theme.textFont("titleMedium") : Qt.font({})
                }
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: panel.model ? panel.model.label("emptyMessage") : ""
                    textFormat: Text.PlainText
                    color: panel.theme ? panel.theme.inkSecondary : "grey"
                    font: panel.theme ? panel.theme.textFont("bodyMedium") : Qt.font({})
                }
            }

            ListView {
                id: list

                objectName: "versionList"
                visible: panel.model !== null && panel.model.state === "list"
                anchors.fill: parent
                anchors.leftMargin: 8
                anchors.rightMargin: 8
                topMargin: 12
                bottomMargin: 12
                clip: true
                focus: true
                keyNavigationEnabled: false
                activeFocusOnTab: false
                model: panel.model ? panel.model.rows : []
                Accessible.role: Accessible.List
                Accessible.name: panel.model ? panel.model.title : ""

                delegate: VersionRow {
                    required property var modelData
                    required property int index

                    // The newest version has the keys once the list shows.
                    focus: index === 0
                    theme: panel.theme
                    entry: modelData
                    onActivated: panel.model.openVersion(index)
                }
            }
        }
    }
}
