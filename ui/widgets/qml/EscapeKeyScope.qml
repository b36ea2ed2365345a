import QtQuick

// A focus scope that answers Escape and lets every other key pass; nested scopes stop at the
// innermost one. It never takes the focus by itself.
FocusScope {
    id: root

    signal escapePressed()

    activeFocusOnTab: false
    Keys.onEscapePressed: event => {
        event.accepted = true
        root.escapePressed()
    }
}
