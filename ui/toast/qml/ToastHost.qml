pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Ui.Toast
import Quellory.Ui.Theme

// Stacked above the routed page: draws the window's current toast, one view per toast, so a new
// toast replaces the old view at once and plays its own entry. While an undo toast shows, the undo
// shortcut undoes it.
Item {
    id: host

    // The window's ToastPresenter and Theme.
    required property ToastPresenter presenter
    required property WindowTheme theme
    // Room taken at the bottom by the platform (keyboard, safe area); none on a desktop window.
    property real keyboardInset: 0
    property real bottomSafeArea: 0

    Shortcut {
        sequence: "Ctrl+Z"
        enabled: host.presenter.visible && host.presenter.hasCountdown
        onActivated: host.presenter.handleKey(Qt.Key_Z, Qt.ControlModifier)
    }

    Repeater {
        // A one-element model per toast: a new key rebuilds the view.
        model: host.presenter.visible ? [host.presenter.toastKey] : []

        delegate: ToastView {
            presenter: host.presenter
            theme: host.theme
            areaWidth: host.width
            areaHeight: host.height
            keyboardInset: host.keyboardInset
            bottomSafeArea: host.bottomSafeArea
        }
    }
}
