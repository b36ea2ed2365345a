import QtQuick
import Quellory.Account.Login
import Quellory.Ui.Pages
import Quellory.Ui.Theme

// The registration page as the signed-out window shows it, with its terms and privacy links.
Item {
    id: registerPage

    required property WindowTheme theme
    required property PageHost host
    readonly property RegisterScreenModel screenModel: registerPage.host.createModel(registerPage) as RegisterScreenModel

    objectName: "registerPage"

    RegisterScreen {
        anchors.fill: parent
        screenModel: registerPage.screenModel
        legalLinks: registerPage.host.createPanel("legalLinks", registerPage, "", "") as LegalLinksModel
        theme: registerPage.theme
    }
}
