import QtQuick
import Quellory.Ui.Sync

// The sync banner and the sync button as components the shell's frame can make: the root page's own components are
// bound to it and cannot be made by the frame.
QtObject {
    id: holder

    required property SyncStatusBannerViewModel viewModel
    required property SyncButtonViewModel buttonModel
    required property color focusColor
    readonly property Component banner: Component {
        SyncStatusBanner {
            objectName: "syncStatusBanner"
            viewModel: holder.viewModel // qmllint disable unqualified
        }
    }
    readonly property Component button: Component {
        SyncButton {
            objectName: "syncButton"
            viewModel: holder.buttonModel // qmllint disable unqualified
            focusColor: holder.focusColor // qmllint disable unqualified
        }
    }
}
