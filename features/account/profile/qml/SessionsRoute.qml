import QtQuick
import Quellory.Account.Profile
import Quellory.Ui.Pages
import Quellory.Ui.Theme

// The active sessions as the window shows them at "/profile/sessions".
Item {
    id: sessionsPage

    required property WindowTheme theme
    required property PageHost host
    readonly property SessionsScreenModel screenModel: sessionsPage.host.createModel(sessionsPage) as SessionsScreenModel

    objectName: "sessionsPage"

    SessionsScreen {
        anchors.fill: parent
        model: sessionsPage.screenModel
        theme: sessionsPage.theme
    }
}
