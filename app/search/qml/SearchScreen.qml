pragma ComponentBehavior: Bound

import QtQuick
import Quellory.App.Search
import Quellory.Ui.Widgets

// The search screen: the query field with the include switches and kind chips under it (while a
// query is typed), then the recent searches (no query), a skeleton (waiting),
// the failure with Retry, the empty sentence, or the result rows with their marks.
Rectangle {
    id: root

    required property SearchScreenModel model
    required property var theme

    color: root.theme.background
    Component.onCompleted: {
        root.model.opened();
        field.forceActiveFocus();
    }

    Connections {
        target: root.model
        function onTextReplaced(text) {
            field.text = text;
            field.cursorPosition = text.length;
            field.forceActiveFocus();
        }
    }

    Column {
        id: header
        x: 24
        y: 20
        width: root.width - 48
        spacing: 12

        Rectangle {
            width: parent.width
            height: 44
            radius: 10
            color: root.theme.surface
            border.width: 1
            border.color: field.activeFocus ? root.theme.border : root.theme.divider

            Text {
                id: searchIcon
                x: 14
                anchors.verticalCenter: parent.verticalCenter
                text: root.theme.iconText(0xF013D)
                font.family: root.theme.iconFontFamily
                font.pixelSize: 18
                color: root.theme.inkSecondary
            }
            TextInput {
                id: field
                objectName: "searchField"
                anchors.left: searchIcon.right
                anchors.leftMargin: 10
                anchors.right: clear.left
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                font.pixelSize: 15
                color: root.theme.ink
                clip: true
                onTextEdited: root.model.setText(field.text)

                Text {
                    anchors.fill: parent
                    visible: field.text.length === 0
                    text: root.model.hint
                    font: field.font
                    color: root.theme.inkTertiary
                }
            }
            Text {
                id: clear
                objectName: "searchClear"
                anchors.right: parent.right
                anchors.rightMargin: 14
                anchors.verticalCenter: parent.verticalCenter
                visible: field.text.length > 0
                text: root.theme.iconText(0xF647)
                font.family: root.theme.iconFontFamily
                font.pixelSize: 16
                color: root.theme.inkTertiary
                Accessible.role: Accessible.Button
                Accessible.name: "Clear"
                MouseArea {
                    anchors.fill: parent
                    anchors.margins: -6
                    onClicked: {
                        field.text = "";
                        root.model.setText("");
                        field.forceActiveFocus();
                    }
                }
            }
        }

        // The include switches, then one chip per kind of the answer.
        Flow {
            objectName: "searchChips"
            width: parent.width
            spacing: 6
            visible: root.model.chips.length > 0
            Repeater {
                model: root.model.chips
                delegate: ToggleChip {
                    required property var modelData
                    objectName: "searchChip_" + modelData.id
                    theme: root.theme
                    label: modelData.label
                    glyph: root.theme.iconText(modelData.iconCode)
                    selected: modelData.selected
                    onClicked: root.model.toggleChip(modelData.id)
                }
            }
        }

        Row {
            objectName: "searchDegraded"
            visible: root.model.degraded && root.model.phase === "answered"
            spacing: 6
            Text {
                text: root.theme.iconText(0xF815)
                font.family: root.theme.iconFontFamily
                font.pixelSize: 14
                color: root.theme.warning
            }
            Text {
                text: root.model.degraded ? "Some results may be missing right now" : ""
                font.pixelSize: 12
                color: root.theme.inkSecondary
            }
        }
    }

    Item {
        id: body
        anchors.top: header.bottom
        anchors.topMargin: 12
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: 24
        anchors.rightMargin: 24

        // No query: the recent searches.
        Column {
            objectName: "searchRecent"
            width: parent.width
            spacing: 8
            visible: root.model.phase === "idle" && root.model.recentQueries.length > 0

            Item {
                width: parent.width
                height: 20
                Text {
                    text: "Recent"
                    font.pixelSize: 12
                    font.weight: Font.DemiBold
                    color: root.theme.inkSecondary
                }
                Text {
                    objectName: "searchClearRecent"
                    anchors.right: parent.right
                    text: "Clear"
                    font.pixelSize: 12
                    color: root.theme.accent
                    Accessible.role: Accessible.Button
                    Accessible.name: text
                    MouseArea {
                        anchors.fill: parent
                        onClicked: root.model.clearRecent()
                    }
                }
            }
            Flow {
                width: parent.width
                spacing: 8
                Repeater {
                    model: root.model.recentQueries
                    delegate: Rectangle {
                        id: recentChip
                        required property string modelData
                        required property int index
                        objectName: "recentChip" + index
                        width: chipRow.implicitWidth + 20
                        height: 28
                        radius: 6
                        color: Qt.alpha(root.theme.ink, 0.05)
                        Accessible.role: Accessible.Button
                        Accessible.name: recentChip.modelData
                        Row {
                            id: chipRow
                            anchors.centerIn: parent
                            spacing: 4
                            Text {
                                text: root.theme.iconText(0xF7EF)
                                font.family: root.theme.iconFontFamily
                                font.pixelSize: 13
                                color: root.theme.inkSecondary
                            }
                            Text {
                                text: recentChip.modelData
                                font.pixelSize: 12
                                color: root.theme.ink
                            }
                        }
                        MouseArea {
                            anchors.fill: parent
                            cursorShape: Qt.PointingHandCursor
                            onClicked: root.model.chooseRecentQuery(recentChip.modelData)
                        }
                    }
                }
            }
        }

        // Waiting: rows shaped like the coming results.
        Column {
            objectName: "searchSkeleton"
            width: parent.width
            spacing: 14
            visible: root.model.phase === "loading"
            Accessible.role: Accessible.StaticText
            Accessible.name: root.model.loadingLabel
            Repeater {
                model: 5
                delegate: Row {
                    id: bone
                    required property int index
                    spacing: 12
                    Rectangle { width: 20; height: 20; radius: 4; color: root.theme.surfaceSunken }
                    Column {
                        spacing: 6
                        Rectangle { width: 220 - 24 * bone.index; height: 12; radius: 4; color: root.theme.surfaceSunken }
                        Rectangle { width: 120; height: 10; radius: 4; color: root.theme.surfaceSunken }
                    }
                }
            }
        }

        // Failed or empty: an icon and a sentence, with Retry after a failure.
        Column {
            objectName: "searchMessage"
            anchors.horizontalCenter: parent.horizontalCenter
            y: 40
            spacing: 12
            visible: root.model.phase === "failed" || root.model.phase === "empty"
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: root.theme.iconText(root.model.phase === "failed" ? root.model.failureIcon : 0xE568)
                font.family: root.theme.iconFontFamily
                font.pixelSize: 40
                color: root.theme.inkMuted
            }
            Text {
                objectName: "searchMessageText"
                anchors.horizontalCenter: parent.horizontalCenter
                text: root.model.phase === "failed" ? root.model.failureText : root.model.emptyText
                font.pixelSize: 14
                color: root.theme.inkSecondary
            }
            Rectangle {
                objectName: "searchRetry"
                anchors.horizontalCenter: parent.horizontalCenter
                visible: root.model.phase === "failed" && root.model.showsRetry
                width: retryLabel.implicitWidth + 24
                height: 30
                radius: 6
                color: root.theme.surfaceSunken
                border.width: 1
                border.color: root.theme.border
                Accessible.role: Accessible.Button
                Accessible.name: retryLabel.text
                Text {
                    id: retryLabel
                    anchors.centerIn: parent
                    text: "Retry"
                    font.pixelSize: 13
                    color: root.theme.ink
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: root.model.retry()
                }
            }
        }

        ListView {
            objectName: "searchResults"
            anchors.fill: parent
            visible: root.model.phase === "answered"
            clip: true
            model: root.model.phase === "answered" ? root.model.rows : []
            delegate: SearchResultRow {
                theme: root.theme
                width: ListView.view.width
                onChosen: (index) => root.model.openRow(index)
            }
        }
    }
}
