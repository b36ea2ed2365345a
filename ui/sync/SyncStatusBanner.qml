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

        HoverHandler {
            id: hover
        }
        ToolTip.visible: hover.hovered
        ToolTip.text: row.tooltip

        Row {
            id: rowContent
            x: 12
            y: row.inset + 6
            width: row.width - 24
            spacing: 8

            Text {
                text: row.iconText
                font.family: row.model.iconFontFamily
                font.pixelSize: 16
                color: row.model.warningForeground
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                objectName: "bannerText"
                width: rowContent.width - 24
                text: row.text
                textFormat: Text.PlainText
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
