import QtQuick
import Quellory.Ui.Sync
import QtQuick.Controls.Basic

// The warning rows above the window's content; zero height when nothing shows.
Column {
    id: banner

    required property SyncStatusBannerViewModel viewModel

    component BannerRow: Rectangle {
        id: row

        required property string iconText
        required property string text
        required property string tooltip
        required property real inset
        required property SyncStatusBannerViewModel model

        width: parent ? parent.width : 0
        implicitHeight: rowContent.implicitHeight + inset + 12
        color: model.warningBackground

        // The full-width strip draws its border along the bottom edge only.
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 1
            color: row.model.warningBorder
        }

        HoverHandler {
            id: hover
        }
        ToolTip.visible: hover.hovered
        ToolTip.text: row.tooltip

        Row {
            id: rowContent
            x: Math.max(12, (row.width - width) / 2)
            y: row.inset + 6
            width: Math.min(implicitWidth, row.width - 24)
            spacing: 8

            Text {
                text: row.iconText
                textFormat: Text.PlainText
                font.family: row.model.iconFontFamily
                font.pixelSize: 14
                color: row.model.warningForeground
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                objectName: "bannerText"
                width: Math.min(implicitWidth, row.width - 24 - 22)
                text: row.text
                textFormat: Text.PlainText
                font: row.model.textFont
                wrapMode: Text.Wrap
                maximumLineCount: row.model.textMaximumLines
                elide: Text.ElideRight
                color: row.model.warningForeground
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }

    width: parent ? parent.width : 0

    BannerRow {
        objectName: "customServerRow"
        visible: banner.viewModel.customServerRowVisible
        model: banner.viewModel
        iconText: banner.viewModel.customServerIcon
        text: banner.viewModel.customServerText
        tooltip: banner.viewModel.customServerTooltip
        inset: banner.viewModel.customServerRowInset
    }
    BannerRow {
        objectName: "offlineRow"
        visible: banner.viewModel.offlineRowVisible
        model: banner.viewModel
        iconText: banner.viewModel.offlineIcon
        text: banner.viewModel.offlineText
        tooltip: banner.viewModel.offlineTooltip
        inset: banner.viewModel.offlineRowInset
    }
}
