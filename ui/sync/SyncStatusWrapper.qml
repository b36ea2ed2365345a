import QtQuick
import Quellory.Ui.Sync

// The root content below the sync banner; the content keeps the top inset only without a banner.
Item {
    id: wrapper

    required property SyncStatusBannerViewModel viewModel
    default property alias content: contentArea.data
    readonly property real contentTopInset: viewModel.contentTopInset

    SyncStatusBanner {
        id: banner
        objectName: "syncStatusBanner"
        viewModel: wrapper.viewModel
        width: wrapper.width
    }

    Item {
        id: contentArea
        objectName: "contentArea"
        anchors.top: banner.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
    }
}
