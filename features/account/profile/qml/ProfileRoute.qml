import QtQuick
import Quellory.Account.Profile
import Quellory.Ui.Pages
import Quellory.Ui.Theme

// The profile as the window shows it at "/profile".
Item {
    id: profilePage

    required property WindowTheme theme
    required property PageHost host
    readonly property ProfileScreenModel screenModel: profilePage.host.createModel(profilePage) as ProfileScreenModel

    objectName: "profilePage"

    ProfileScreen {
        anchors.fill: parent
        model: profilePage.screenModel
        theme: profilePage.theme
    }
}
