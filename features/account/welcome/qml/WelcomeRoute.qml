import QtQuick
import Quellory.Account.Welcome
import Quellory.Ui.Pages
import Quellory.Ui.Theme

// The welcome as the window shows it at "/onboarding", and its replay at "/settings/welcome"; the
// page inside names itself after which of the two it is.
Item {
    id: welcomeHolder

    required property WindowTheme theme
    required property PageHost host
    readonly property WelcomeModel welcomeModel: welcomeHolder.host.createModel(welcomeHolder) as WelcomeModel

    WelcomePage {
        anchors.fill: parent
        theme: welcomeHolder.theme
        model: welcomeHolder.welcomeModel
    }
}
