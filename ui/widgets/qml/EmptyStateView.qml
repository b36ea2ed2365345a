pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Ui.Widgets
import Quellory.Ui.Theme

// Nothing to show: icon or logo, title, optional subtitle and action, centred in the space given,
// scaled down (never up) when it does not fit, entering with a fade and scale.
Item {
    id: root

    // An EmptyStateView view model and the window's Theme.
    required property EmptyStateModel model
    required property WindowTheme theme
    // The theme's text styles by name.
    readonly property var fonts: root.theme.fonts
    // Built under the text when set (a button or link row).
    property Component action: null
    // The icon's colour; the model's, else the muted ink.
    property color iconColor: root.model.effectiveIconColor(root.theme.inkMuted)

    readonly property real fitScale: {
        const w = column.implicitWidth + 2 * model.padding;
        const h = column.implicitHeight + 2 * model.padding;
        return Math.min(1, w > 0 ? width / w : 1, h > 0 ? height / h : 1);
    }
    property real entrance: model.entranceDurationMs === 0 ? 1 : 0

    Binding {
        target: root.model
        property: "hasAction"
        value: root.action !== null
    }

    Component.onCompleted: if (model.entranceDurationMs > 0) entranceAnimation.start()

    NumberAnimation {
        id: entranceAnimation
        target: root
        property: "entrance"
        from: 0
        to: 1
        duration: root.model.entranceDurationMs
    }

    Column {
        id: column
        objectName: "emptyStateColumn"
        anchors.centerIn: parent
        width: Math.max(0, root.width - 2 * root.model.padding)
        // Opacity on ease-out, scale 0.9 to 1 on ease-out-cubic, around the centre.
        opacity: root.model.entranceOpacityAt(root.entrance)
        scale: root.fitScale * root.model.entranceScaleAt(root.entrance)

        Text {
            objectName: "emptyStateIcon"
            visible: root.model.showIcon && !root.model.showsLogo
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.model.icon
            textFormat: Text.PlainText
            font.family: root.theme.iconFontFamily
            font.pixelSize: root.model.iconSize
            color: root.iconColor
        }

        LogoPicture {
            objectName: "emptyStateLogo"
            visible: root.model.showsLogo
            anchors.horizontalCenter: parent.horizontalCenter
            width: root.model.logoSize
            height: root.model.logoSize
        }

        Item {
            width: 1
            height: root.model.afterIconGap
            visible: height > 0
        }

        Text {
            objectName: "emptyStateTitle"
            width: parent.width
            text: root.model.title
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            font: root.fonts.titleLarge
            color: root.theme.ink
        }

        Item {
            width: 1
            height: root.model.beforeSubtitleGap
            visible: height > 0
        }

        Text {
            objectName: "emptyStateSubtitle"
            visible: root.model.subtitle.length > 0
            width: parent.width
            text: root.model.subtitle
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            font: root.fonts.bodyMedium
            color: root.theme.inkSecondary
        }

        Item {
            width: 1
            height: root.model.beforeActionGap
            visible: height > 0
        }

        Loader {
            objectName: "emptyStateAction"
            anchors.horizontalCenter: parent.horizontalCenter
            sourceComponent: root.action
            active: root.action !== null
        }
    }
}
