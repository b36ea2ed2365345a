import QtQuick
import Quellory.Ui.Widgets
import Quellory.Ui.Theme

// The round check that marks a row as selected in multi-select mode: a 20 px circle in a 44 px
// tap target that fills with ink over 200 ms, shows its check past the middle and pulses.
Item {
    id: root

    required property WindowTheme theme
    property bool selected: false
    // The animation value: 0 deselected, 1 selected; created selected, it starts at its end.
    property real progress: 0
    readonly property var look: WidgetStyle.selectCheck(root.theme, root.progress)

    // Tapped: the owner changes `selected`.
    signal tapped()
    // The platform's selection feedback as the check turns on; it may do nothing.
    signal hapticTick()

    implicitWidth: 44
    implicitHeight: 44
    Accessible.role: Accessible.CheckBox
    Accessible.name: "Select"
    Accessible.checkable: true
    Accessible.checked: root.selected

    // Set once created: the value given at creation shows without an animation or a tick.
    property bool created: false

    Component.onCompleted: {
        root.progress = root.selected ? 1 : 0
        root.created = true
    }

    onSelectedChanged: {
        if (!root.created)
            return
        if (root.selected)
            root.hapticTick()
        run.stop()
        run.to = root.selected ? 1 : 0
        run.duration = root.look.durationMs * Math.abs(run.to - root.progress)
        run.start()
    }

    NumberAnimation {
        id: run

        target: root
        property: "progress"
    }

    Rectangle {
        objectName: "selectCheckCircle"
        anchors.centerIn: parent
        width: 20
        height: 20
        radius: 10
        scale: root.look.scale
        color: root.look.fill
        border.width: root.look.borderWidth
        border.color: root.look.border

        Text {
            objectName: "selectCheckGlyph"
            anchors.centerIn: parent
            visible: root.look.checkVisible
            text: root.look.check
            textFormat: Text.PlainText
            font.family: root.theme.iconFontFamily
            font.pixelSize: 13
            color: root.look.checkColor
        }
    }

    // Opaque to taps: a tap here never reaches the row under it.
    MouseArea {
        anchors.fill: parent
        onClicked: root.tapped()
    }
}
