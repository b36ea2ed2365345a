import QtQuick
import Quellory.Ui.Theme

// One choice of a pick sheet: a 32 px tile, the name with an optional second line, and a check
// mark on the current one. Click, Enter or Space picks it; Tab reaches it.
Item {
    id: pickRow

    required property WindowTheme theme
    property string rowName: ""
    property string rowDetail: ""
    property bool current: false
    property bool muted: false
    default property alias tile: tileBox.data

    signal picked()

    width: parent ? parent.width : 0
    height: 48
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: pickRow.rowDetail.length > 0 ? pickRow.rowName + ", " + pickRow.rowDetail : pickRow.rowName
    Accessible.checkable: true
    Accessible.checked: pickRow.current
    Accessible.onPressAction: pickRow.picked()

    Keys.onPressed: event => {
        const plain = (event.modifiers & ~Qt.KeypadModifier) === Qt.NoModifier
        if (plain && (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space)) {
            pickRow.picked()
            event.accepted = true
        }
    }

    Rectangle {
        anchors.fill: parent
        color: mouse.containsMouse ? pickRow.theme.surfaceSunken : "transparent"
    }
    MouseArea {
        id: mouse

        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: pickRow.picked()
    }
    Item {
        id: tileBox

        x: 12
        y: 8
        width: 32
        height: 32
    }
    Column {
        x: 56
        width: pickRow.width - 56 - 40
        anchors.verticalCenter: parent.verticalCenter

        Text {
            width: parent.width
            text: pickRow.rowName
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            color: pickRow.muted ? pickRow.theme.inkSecondary : pickRow.theme.ink
            font: pickRow.theme.textFont("bodyMedium", { italic: pickRow.muted })
        }
        Text {
            width: parent.width
            visible: pickRow.rowDetail.length > 0
            text: pickRow.rowDetail
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            color: pickRow.theme.inkSecondary
            font: pickRow.theme.textFont("caption")
        }
    }
    Text {
        x: pickRow.width - 32
        anchors.verticalCenter: parent.verticalCenter
        visible: pickRow.current
        text: "✓"
        textFormat: Text.PlainText
        color: pickRow.theme.accent
        font: pickRow.theme.textFont("bodyMedium", { weight: Font.Bold })
    }
    Rectangle {
        anchors.fill: parent
        anchors.margins: 2
        visible: pickRow.activeFocus
        radius: 6
        color: "transparent"
        border.width: 2
        border.color: pickRow.theme.accent
    }
}
