import QtQuick
import Quellory.Ui.Controls
import Quellory.Ui.Theme

// One link of the panel: the item's kind icon, its title in bold, the kind chip with the line that
// explains the link, the context snippet; a tap opens the item. At the trailing edge, outside the
// tappable area, "Connection actions" for a link the user made, else a chevron.
Item {
    id: linkRow

    required property WindowTheme theme
    // {key, title, icon, color, kindLabel, reason, snippet, accessibleLabel, removable}
    required property var row
    property bool showsActions: true

    signal opened(string key)
    signal actionsRequested(string key, rect anchor)

    implicitHeight: Math.max(44, texts.implicitHeight + 12)

    Pressable {
        id: area

        objectName: "linkRow:" + linkRow.row.key
        x: 0
        width: linkRow.width - trailing.width - 4
        height: linkRow.height
        theme: linkRow.theme
        borderRadius: 8
        hoverColor: Qt.alpha(linkRow.theme.ink, area.pressed ? 0.06 : 0.03)
        label: linkRow.row.accessibleLabel
        tooltip: ""
        Accessible.description: "Open linked item"
        onActivated: linkRow.opened(linkRow.row.key)

        Item {
            width: area.width
            height: area.height

            Text {
                id: kindIcon

                x: 6
                y: 8
                width: 20
                text: linkRow.theme.iconText(linkRow.row.icon)
                textFormat: Text.PlainText
                font.family: linkRow.theme.iconFontFamily
                font.pixelSize: 16
                color: linkRow.row.color
            }

            Column {
                id: texts

                x: 32
                y: 6
                width: area.width - 36
                spacing: 2

                Text {
                    objectName: "linkRowTitle"
                    width: parent.width
                    text: linkRow.row.title
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: linkRow.theme.ink
                    font: linkRow.theme.textFont("rowTitle", { weight: Font.DemiBold })
                }

                Flow {
                    width: parent.width
                    spacing: 6
                    visible: linkRow.row.kindLabel.length > 0 || linkRow.row.reason.length > 0

                    BadgeView {
                        visible: linkRow.row.kindLabel.length > 0
                        theme: linkRow.theme
                        label: linkRow.row.kindLabel
                        color: linkRow.row.color
                        textColor: linkRow.theme.inkSecondary
                    }

                    // The reason's one-line width, measured apart: a wrapping text's own implicit
                    // width follows the width it is given.
                    TextMetrics {
                        id: reasonMetrics
                        text: linkRow.row.reason
                        font: linkRow.theme.textFont("bodySmall")
                    }

                    Text {
                        objectName: "linkRowReason"
                        width: Math.min(Math.ceil(reasonMetrics.advanceWidth), texts.width)
                        text: linkRow.row.reason
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: linkRow.theme.inkTertiary
                        font: linkRow.theme.textFont("bodySmall")
                    }
                }

                Text {
                    visible: linkRow.row.snippet.length > 0
                    width: parent.width
                    text: linkRow.row.snippet
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    color: linkRow.theme.inkTertiary
                    font: linkRow.theme.textFont("bodySmall")
                }
            }
        }
    }

    Item {
        id: trailing

        anchors.right: parent.right
        width: 44
        height: linkRow.height

        Pressable {
            id: actions

            objectName: "connectionActions:" + linkRow.row.key
            visible: linkRow.showsActions && linkRow.row.removable
            anchors.centerIn: parent
            width: 44
            height: 44
            theme: linkRow.theme
            borderRadius: 8
            hoverColor: linkRow.theme.surfaceSunken
            label: "Connection actions"
            tooltip: "Connection actions"
            onActivated: {
                const corner = actions.mapToItem(null, 0, 0);
                linkRow.actionsRequested(linkRow.row.key, Qt.rect(corner.x, corner.y, actions.width, actions.height));
            }

            Text {
                width: actions.width
                height: actions.height
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                text: "⋯"
                textFormat: Text.PlainText
                color: linkRow.theme.inkSecondary
                font: linkRow.theme.textFont("titleMedium")
            }
        }

        // The user's verdict on a link the service found.
        IconToggleButton {
            id: feedback

            objectName: "connectionFeedback:" + linkRow.row.key
            visible: linkRow.showsActions && !!linkRow.row.feedbackLabel
            anchors.centerIn: parent
            theme: linkRow.theme
            hoverColor: linkRow.theme.surfaceSunken
            label: linkRow.row.feedbackLabel ? linkRow.row.feedbackLabel : ""
            icon: ControlIcons.check
            color: linkRow.row.confirmed ? linkRow.theme.accent : linkRow.theme.inkSecondary
            selected: linkRow.row.confirmed
            selectedTint: Qt.alpha(linkRow.theme.accent, 0.14)
            onActivated: {
                const corner = feedback.mapToItem(null, 0, 0);
                linkRow.actionsRequested(linkRow.row.key, Qt.rect(corner.x, corner.y, feedback.width, feedback.height));
            }
        }

        // Purely visual: the row itself opens the item.
        Text {
            visible: !actions.visible && !feedback.visible
            anchors.centerIn: parent
            text: linkRow.LayoutMirroring.enabled ? "‹" : "›"
            textFormat: Text.PlainText
            color: linkRow.theme.inkMuted
            font: linkRow.theme.textFont("titleMedium")
        }
    }
}
