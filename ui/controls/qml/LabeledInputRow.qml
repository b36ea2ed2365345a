import QtQuick
import QtQuick.Controls.Basic
import Quellory.Ui.Theme

// One labelled one-line input: an optional leading icon (ink while the field holds text, muted while
// empty), the field, a copy mark with its row action when given and the field holds text, and a
// round remove button when a remove action is given. Hovered or focused, the row takes a faint fill.
Item {
    id: row

    required property WindowTheme theme
    // The glyph in the theme's icon font; empty: a 20 px gap.
    property string icon
    property string label
    property string hint
    property alias text: field.text
    property int maximumLength: 32767
    // "", "phone", "email" or "url"; only plain text keeps suggestions on.
    property string keyboard
    property bool hasRowAction: false
    property bool hasRemoveAction: false
    property string removeLabel: "Remove"
    property string copyGlyph
    property string removeGlyph
    readonly property bool hovered: hover.hovered
    readonly property bool focused: field.activeFocus
    readonly property alias field: field

    signal edited(string text)
    signal submitted()
    signal rowAction()
    signal removeAction()

    function focusField() {
        field.forceActiveFocus()
    }

    implicitWidth: 320
    implicitHeight: 44 + 4

    HoverHandler {
        id: hover
    }
    TapHandler {
        enabled: row.hasRowAction
        onTapped: row.rowAction()
    }

    Rectangle {
        width: row.width
        height: row.height - 4
        radius: 8
        color: row.hovered || row.focused ? Qt.rgba(row.theme.ink.r, row.theme.ink.g, row.theme.ink.b, 0.03) : "transparent"
        Behavior on color { ColorAnimation { duration: 100 } }
    }

    Text {
        id: leading

        x: 12
        width: 20
        height: row.height - 4
        verticalAlignment: Text.AlignVCenter
        horizontalAlignment: Text.AlignHCenter
        text: row.icon
        textFormat: Text.PlainText
        color: field.text.length > 0 ? row.theme.ink : row.theme.inkTertiary
        font.family: row.theme.iconFontFamily
        font.pixelSize: 20
    }

    TextField {
        id: field

        objectName: row.objectName + "Field"
        x: leading.x + leading.width + 16
        width: trailing.x - x - 4
        height: row.height - 4
        leftPadding: 0
        rightPadding: 0
        background: null
        placeholderText: row.hint
        maximumLength: row.maximumLength
        color: row.theme.ink
        placeholderTextColor: row.theme.inkTertiary
        font.pixelSize: 16
        verticalAlignment: TextInput.AlignVCenter
        inputMethodHints: row.keyboard === "phone" ? (Qt.ImhDialableCharactersOnly | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase)
                        : row.keyboard === "email" ? (Qt.ImhEmailCharactersOnly | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase)
                        : row.keyboard === "url" ? (Qt.ImhUrlCharactersOnly | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase)
                        : Qt.ImhNone
        Accessible.name: row.label
        onTextEdited: row.edited(field.text)
        onAccepted: row.submitted()
    }

    Row {
        id: trailing

        x: row.width - width - 8
        height: row.height - 4
        spacing: 4

        Text {
            objectName: row.objectName + "Copy"
            visible: row.hasRowAction && field.text.length > 0
            anchors.verticalCenter: parent.verticalCenter
            text: row.copyGlyph
            textFormat: Text.PlainText
            color: row.theme.inkTertiary
            font.family: row.theme.iconFontFamily
            font.pixelSize: 16
        }
        Pressable {
            objectName: row.objectName + "Remove"
            visible: row.hasRemoveAction
            anchors.verticalCenter: parent.verticalCenter
            theme: row.theme
            width: 28
            height: 28
            borderRadius: 14
            hoverColor: row.theme.surfaceSunken
            label: row.removeLabel
            tooltip: row.removeLabel
            onActivated: row.removeAction()

            Text {
                width: 28
                height: 28
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                text: row.removeGlyph
                textFormat: Text.PlainText
                color: row.theme.inkTertiary
                font.family: row.theme.iconFontFamily
                font.pixelSize: 16
            }
        }
    }
}
