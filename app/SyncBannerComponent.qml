import QtQuick
import Quellory.Ui.Sync

// The sync banner as a component the shell's frame can make: the root page's own components are
// bound to it and cannot be made by the frame.
QtObject {
    id: holder

    required property SyncStatusBannerViewModel viewModel
    readonly property Component banner: Component {
        SyncStatusBanner {
            objectName: "syncStatusBanner"
            viewModel: holder.viewModel // qmllint disable unqualified
        }
    }
}
