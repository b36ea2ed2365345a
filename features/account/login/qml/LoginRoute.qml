import QtQuick
import Quellory.Account.Login
import Quellory.Ui.Pages
import Quellory.Ui.Theme

// The login page as the signed-out window shows it.
Item {
    id: loginPage

    required property WindowTheme theme
    required property PageHost host
    readonly property LoginScreenModel screenModel: loginPage.host.createModel(loginPage) as LoginScreenModel

    objectName: "loginPage"

    LoginScreen {
        anchors.fill: parent
        screenModel: loginPage.screenModel
        theme: loginPage.theme
    }
}
