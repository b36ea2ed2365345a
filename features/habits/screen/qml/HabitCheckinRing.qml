import QtQuick
import Quellory.Habits
import Quellory.Ui.Controls
import Quellory.Ui.Theme
import Quellory.Ui.Widgets

// A habit's check-in ring: the track and the arc of its progress, a filled disc with a check once
// the period is complete, the count in the centre where it shows one. A tap checks in (or undoes
// today), a long press resets today, a right click offers "Reset today". It pops when the habit turns done.
// From the keyboard it is one Tab stop: Enter or Space checks in, the Menu key (or Shift+F10) opens the
// same menu as a right click; it is named after its habit and reads as checked once the period is done.
Item {
    id: ring

    required property WindowTheme theme
    // habitViewValues of the habit.
    required property var values
    property real diameter: 44

    signal tapped()
    signal resetRequested()
    // A right click at this window point.
    signal menuRequested(real x, real y)

    readonly property real stroke: ring.diameter >= 56 ? 4 : 3
    readonly property bool complete: ring.values.ringComplete === true
    property real shownFraction: ring.complete ? 1 : ring.values.fraction
    property real popRun: 1

    // A right click, or the Menu key, at the ring's centre.
    function requestMenuAtCentre() {
        const at = ring.mapToItem(null, ring.width / 2, ring.height / 2);
        ring.menuRequested(at.x, at.y);
    }

    width: ring.diameter
    height: ring.diameter
    activeFocusOnTab: ring.enabled
    Accessible.role: Accessible.CheckBox
    Accessible.name: ring.values.ringName
    Accessible.checkable: true
    Accessible.checked: ring.complete
    Accessible.onPressAction: if (ring.enabled) ring.tapped()
    Accessible.onToggleAction: if (ring.enabled) ring.tapped()
    Keys.onPressed: event => {
        if (FocusSteps.presses(event.key, event.modifiers)) {
            if (ring.enabled)
                ring.tapped();
            event.accepted = true;
        } else if (RowKeys.action(event.key, event.modifiers, false) === "contextMenu") {
            ring.requestMenuAtCentre();
            event.accepted = true;
        }
    }

    Behavior on shownFraction {
        NumberAnimation {
            duration: ring.theme.reducedMotion ? 0 : 340
            easing.type: Easing.OutCubic
        }
    }
    onShownFractionChanged: arc.requestPaint()
    onCompleteChanged: {
        arc.requestPaint();
        if (ring.complete && !ring.theme.reducedMotion)
            pop.restart();
    }

    NumberAnimation {
        id: pop

        target: ring
        property: "popRun"
        from: 0
        to: 1
        duration: 150
    }

    Item {
        anchors.fill: parent
        scale: HabitPieces.popScale(ring.popRun)

        Canvas {
            id: arc

            anchors.fill: parent
            onPaint: {
                const context = getContext("2d");
                context.reset();
                const middle = ring.diameter / 2;
                const radius = (ring.diameter - ring.stroke) / 2;
                if (ring.complete) {
                    context.fillStyle = ring.values.ringColor;
                    context.beginPath();
                    context.arc(middle, middle, middle, 0, 2 * Math.PI);
                    context.fill();
                    return;
                }
                context.lineWidth = ring.stroke;
                context.strokeStyle = ring.theme.divider;
                context.beginPath();
                context.arc(middle, middle, radius, 0, 2 * Math.PI);
                context.stroke();
                if (ring.shownFraction > 0) {
                    context.strokeStyle = ring.values.ringColor;
                    context.lineCap = "round";
                    context.beginPath();
                    context.arc(middle, middle, radius, -Math.PI / 2, -Math.PI / 2 + ring.shownFraction * 2 * Math.PI);
                    context.stroke();
                }
            }
            Connections {
                target: ring.theme
                function onPaletteChanged() { arc.requestPaint(); }
            }
        }

        Text {
            anchors.centerIn: parent
            visible: ring.complete
            text: ring.theme.iconText(0xE156)
            textFormat: Text.PlainText
            color: "white"
            font.family: ring.theme.iconFontFamily
            font.pixelSize: ring.diameter * 0.5
        }

        Text {
            anchors.fill: parent
            anchors.margins: ring.diameter * 0.22
            visible: !ring.complete && ring.values.countText.length > 0
            text: ring.values.countText
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            fontSizeMode: Text.Fit
            minimumPixelSize: 6
            color: ring.values.countActive ? ring.values.ringColor : ring.theme.inkTertiary
            font: ring.theme.textFont("labelLarge", { weight: Font.Bold })
        }
    }

    FocusRing {
        theme: ring.theme
        shown: ring.activeFocus
        outset: 2
        radius: ring.diameter / 2 + 2
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onClicked: mouse => {
            if (mouse.button === Qt.RightButton) {
                const at = ring.mapToItem(null, mouse.x, mouse.y);
                ring.menuRequested(at.x, at.y);
                return;
            }
            ring.tapped();
        }
        onPressAndHold: if (ring.values.hasToday) ring.resetRequested()
    }
}
