pragma ComponentBehavior: Bound

import QtQuick
import Quellory.App.Palette
import Quellory.Ui.Theme
import Quellory.Ui.Controls
import Quellory.Ui.Widgets

// The quick find palette: search field, filter chips, the list of the current mode and the hint
// row. Every rule (modes, selection, keys, what a row opens) lives in the QuickFindModel; this file
// draws its state and forwards keys and pointer events.
FocusScope {
    id: root

    // Set directly, or through the overlay host's `content` ({model, theme}).
    property var content: null
    property int overlayId: -1
    property QuickFindModel model: root.content ? root.content.model : null
    property WindowTheme theme: root.content ? root.content.theme : null
    // The window height left for the dialog (less the keyboard inset).
    property real availableHeight: 600

    readonly property bool ready: root.model !== null && root.theme !== null
    // A result row has the keys (Tab or the arrows took them there): when the list is drawn anew
    // they go to the selected row again.
    property bool keysOnRows: false

    // After the list is drawn anew (its rows are made again on every change).
    Timer {
        id: refocusRow

        interval: 0
        onTriggered: root.focusSelectedRow()
    }

    // The keys go to the selected row, scrolled into view.
    function focusSelectedRow() {
        if (!root.ready)
            return
        const entries = root.model.entries
        for (let i = 0; i < entries.length; ++i) {
            if (entries[i].type === "row" && entries[i].index === root.model.selectedIndex) {
                list.positionViewAtIndex(i, ListView.Contain)
                const line = list.itemAtIndex(i)
                if (line)
                    line.rowItem.forceActiveFocus(Qt.TabFocusReason)
                return
            }
        }
    }

    implicitWidth: 520
    implicitHeight: Math.max(200, Math.min(460, root.availableHeight - 48))
    width: implicitWidth
    height: implicitHeight
    focus: true

    // Size changes ease out over 200 ms.
    Behavior on height {
        NumberAnimation { duration: 200; easing.type: Easing.BezierSpline; easing.bezierCurve: [0, 0, 0.58, 1, 1, 1] }
    }

    // After the first frame: a fresh search state, and the keys go to the field.
    Timer {
        interval: 0
        running: true
        onTriggered: {
            if (!root.ready)
                return
            root.model.opened()
            fieldHolder.field?.focusField()
        }
    }

    Connections {
        target: root.model
        function onTextCleared() {
            if (!fieldHolder.field)
                return
            fieldHolder.field.text = ""
            fieldHolder.field.focusField()
        }
        function onChanged() {
            if (fieldHolder.field && fieldHolder.field.text !== root.model.text)
                fieldHolder.field.text = root.model.text
            if (root.keysOnRows)
                refocusRow.restart()
        }
    }

    Rectangle {
        objectName: "quickFindPanel"
        anchors.fill: parent
        visible: root.ready
        color: root.ready ? root.theme.surface : "transparent"
        radius: 10
        border.width: 1
        border.color: root.ready ? Qt.alpha(root.theme.ink, 0.10) : "transparent"
        clip: true

        Column {
            anchors.fill: parent

            // The search field: every edit goes to the model, which also takes the keys the field
            // leaves alone (arrows, Enter, Tab, Escape).
            Item {
                id: fieldRow

                width: parent.width
                height: 48

                // One field, made once the palette has its model and theme.
                Repeater {
                    id: fieldHolder

                    readonly property SearchField field: fieldHolder.count > 0 ? fieldHolder.itemAt(0) as SearchField : null

                    model: root.ready ? 1 : 0

                    SearchField {
                        x: 14
                        y: (fieldRow.height - height) / 2
                        width: fieldRow.width - 28
                        theme: root.theme
                        variant: "inline"
                        inputName: "quickFindField"
                        focus: true
                        // The model goes before this field when the palette closes.
                        leadingGlyph: root.model?.leadingIcon ?? ""
                        leadingColor: root.model?.mode === "command" ? root.theme.ink : root.theme.inkSecondary
                        hint: root.model?.hint ?? ""
                        escapeOverridesShortcuts: true
                        keyFilter: (key, modifiers) => root.model.pressKey(key, true)
                        onEdited: text => root.model.setText(text)
                        onActiveFocusChanged: if (activeFocus) root.keysOnRows = false
                    }
                }
            }

            Rectangle { width: parent.width; height: 1; color: root.ready ? root.theme.divider : "transparent" }

            // Filter chips (results mode).
            Flow {
                id: chipRow
                objectName: "quickFindChips"
                width: parent.width
                padding: 8
                spacing: 6
                visible: root.ready && root.model.chips.length > 0
                height: visible ? implicitHeight : 0

                // By count, so that a toggle (which renews the chips' list) keeps the chips, and the
                // keys stay on the one pressed.
                Repeater {
                    model: root.ready ? root.model.chips.length : 0

                    delegate: ToggleChip {
                        id: chip
                        required property int index
                        // The model can go first when the palette closes.
                        readonly property var chipData: root.ready && chip.index < root.model.chips.length
                                                        ? root.model.chips[chip.index] : ({ id: "", label: "", icon: "", selected: false })
                        objectName: "quickFindChip_" + chip.chipData.id
                        theme: root.theme
                        label: chip.chipData.label
                        glyph: chip.chipData.icon
                        selected: chip.chipData.selected
                        onClicked: root.model.toggleChip(chip.chipData.id)
                    }
                }
            }

            // The list area.
            Item {
                id: listArea
                width: parent.width
                height: root.height - 48 - 2 - chipRow.height - 32

                Text {
                    id: degraded
                    objectName: "quickFindDegraded"
                    x: 14
                    visible: root.ready && root.model.showsDegradedNotice
                    height: visible ? 24 : 0
                    verticalAlignment: Text.AlignVCenter
                    text: "Some results may be missing right now"
                    font: root.ready ? root.theme.textFont("micro") : Qt.font({ weight: Font.Normal })
                    color: root.ready ? root.theme.inkSecondary : "transparent"
                }

                Column {
                    objectName: "quickFindLoading"
                    anchors.fill: parent
                    anchors.margins: 14
                    spacing: 10
                    visible: root.ready && root.model.mode === "results" && root.model.resultsPhase === "loading"
                    Repeater {
                        model: 3
                        delegate: Rectangle {
                            required property int index
                            width: parent.width * (0.8 - index * 0.15)
                            height: 14
                            radius: 4
                            color: root.theme.hoverOverlay
                        }
                    }
                }

                Column {
                    objectName: "quickFindMessage"
                    anchors.centerIn: parent
                    spacing: 8
                    visible: root.ready && root.model.message.length > 0
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        visible: text.length > 0
                        text: root.ready ? root.model.messageIcon : ""
                        textFormat: Text.PlainText
                        font.family: root.ready ? root.theme.iconFontFamily : ""
                        font.pixelSize: 24
                        color: root.ready ? root.theme.inkTertiary : "transparent"
                    }
                    Text {
                        objectName: "quickFindMessageText"
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: root.ready ? root.model.message : ""
                        textFormat: Text.PlainText
                        font: root.ready ? root.theme.textFont("caption") : Qt.font({ weight: Font.Normal })
                        color: root.ready ? root.theme.inkSecondary : "transparent"
                    }
                    Text {
                        objectName: "quickFindRetry"
                        anchors.horizontalCenter: parent.horizontalCenter
                        visible: root.ready && root.model.resultsPhase === "failed" && root.model.mode === "results"
                        text: "Retry"
                        font: root.ready ? root.theme.textFont("labelLarge") : Qt.font({ weight: Font.Normal })
                        color: root.ready ? root.theme.accent : "transparent"
                        activeFocusOnTab: visible
                        Accessible.role: Accessible.Button
                        Accessible.name: text
                        Accessible.onPressAction: root.model.retry()
                        Keys.onPressed: event => {
                            if (FocusSteps.presses(event.key, event.modifiers)) {
                                root.model.retry()
                                event.accepted = true
                            }
                        }
                        MouseArea {
                            anchors.fill: parent
                            cursorShape: Qt.PointingHandCursor
                            onClicked: root.model.retry()
                        }
                        FocusRing {
                            theme: root.theme
                            shown: parent.activeFocus
                            outset: 4
                            radius: 4
                        }
                    }
                }

                ListView {
                    id: list
                    objectName: "quickFindList"
                    anchors.fill: parent
                    anchors.topMargin: degraded.height
                    anchors.margins: 6
                    clip: true
                    model: root.ready ? root.model.entries : []
                    boundsBehavior: Flickable.StopAtBounds

                    delegate: Item {
                        id: line
                        required property var modelData
                        readonly property string type: line.modelData.type
                        readonly property Item rowItem: rowLine
                        width: ListView.view.width
                        height: line.type === "heading" ? headingLine.height
                              : line.type === "recent" ? recentLine.height : rowLine.height

                        QuickFindHeading {
                            id: headingLine
                            width: parent.width
                            visible: line.type === "heading"
                            entry: line.modelData
                            theme: root.theme
                            onActionClicked: root.model.clearRecent()
                        }
                        QuickFindRecentChips {
                            id: recentLine
                            width: parent.width
                            visible: line.type === "recent"
                            queries: visible ? root.model.recentQueries : []
                            theme: root.theme
                            onChosen: query => {
                                root.model.chooseRecentQuery(query)
                                fieldHolder.field?.focusField()
                            }
                        }
                        QuickFindRowView {
                            id: rowLine
                            width: parent.width
                            visible: line.type === "row"
                            entry: line.modelData
                            theme: root.theme
                            selected: visible && root.model.selectedIndex === line.modelData.index
                            onHovered: (x, y) => {
                                const p = rowLine.mapToItem(root, x, y)
                                root.model.hoverRow(line.modelData.index, p.x, p.y)
                            }
                            onClicked: root.model.clickRow(line.modelData.index)
                            onStepped: key => {
                                root.keysOnRows = true
                                root.model.pressKey(key, false)
                                refocusRow.restart()
                            }
                            onTyped: text => {
                                const field = fieldHolder.field
                                if (!field)
                                    return
                                field.focusField()
                                field.text = field.text + text
                                root.model.setText(field.text)
                            }
                            onActiveFocusChanged: if (activeFocus) root.keysOnRows = true
                        }
                    }
                }
            }

            Rectangle { width: parent.width; height: 1; color: root.ready ? root.theme.divider : "transparent" }

            Row {
                height: 31
                x: 14
                spacing: 14
                Repeater {
                    model: [["↑↓", "navigate"], ["↵", "open"], [">", "commands"]]
                    delegate: Text {
                        required property var modelData
                        anchors.verticalCenter: parent.verticalCenter
                        text: "<b>" + modelData[0] + "</b> " + modelData[1]
                        // escaped markup: the hints are this file's own literals
                        textFormat: Text.StyledText
                        font: root.ready ? root.theme.textFont("micro") : Qt.font({ weight: Font.Normal })
                        color: root.ready ? root.theme.inkTertiary : "transparent"
                    }
                }
            }
        }

        Text {
            anchors.right: parent.right
            anchors.rightMargin: 14
            anchors.bottom: parent.bottom
            height: 31
            verticalAlignment: Text.AlignVCenter
            text: "<b>esc</b> close"
            // escaped markup: the hints are this file's own literals
            textFormat: Text.StyledText
            font: root.ready ? root.theme.textFont("micro") : Qt.font({ weight: Font.Normal })
            color: root.ready ? root.theme.inkTertiary : "transparent"
        }
    }
}
