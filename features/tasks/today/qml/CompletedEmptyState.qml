import QtQuick
import Quellory.Ui.Widgets

// Nothing finished yet: a check in the sage colour over the Completed history's empty texts.
EmptyStateView {
    id: root

    iconColor: root.theme.success
}
