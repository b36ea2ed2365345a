import QtQuick
import Quellory.App.Shell
import Quellory.Ui.Controls
import Quellory.Ui.Theme
import Quellory.Ui.Widgets

// An action row of the drawer (Search, New filter, New area): icon and label in the navigation row's
// box, never filled. It does not close the drawer by itself.
Item {
    id: row

    required property WindowTheme theme
    required property string label
    required property string iconText

    signal tapped

    implicitHeight: box.height + 2
    Accessible.role: Accessible.Button
    Accessible.name: row.label
    activeFocusOnTab: true
    Accessible.onPressAction: row.tapped()
    Keys.onPressed: event => {
        if (FocusSteps.presses(event.key, event.modifiers)) {
            row.tapped();
            event.accepted = true;
        }
    }

    FocusRing {
        theme: row.theme
        shown: row.activeFocus
        anchors.fill: box
    }

    Item {
        id: box

        x: 8
        y: 1
        width: row.width - 16
        height: Math.max(44, labelText.implicitHeight + 24)

        Text {
            id: mark

            x: 10
            width: 18
            anchors.verticalCenter: parent.verticalCenter
            horizontalAlignment: Text.AlignHCenter
            font.family: ShellMetrics.iconFontFamily
            font.pixelSize: 18
            text: row.iconText
            textFormat: Text.PlainText
            color: row.theme.inkSecondary
        }

        Text {
            id: labelText

            anchors.left: mark.right
            anchors.leftMargin: 12
            anchors.right: parent.right
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            text: row.label
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font: row.theme.textFont("rowTitle")
            color: row.theme.ink
        }

        MouseArea {
            anchors.fill: parent
            onClicked: row.tapped()
        }
    }
}
