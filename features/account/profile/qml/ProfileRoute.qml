import QtQuick
import Quellory.Account.Profile
import Quellory.Statistics.Screen
import Quellory.Ui.Pages
import Quellory.Ui.Theme

// The profile as the window shows it at "/profile".
Item {
    id: profilePage

    required property WindowTheme theme
    required property PageHost host
    readonly property ProfileScreenModel screenModel: profilePage.host.createModel(profilePage) as ProfileScreenModel
    readonly property ActivityCardModel activityModel: profilePage.host.createPanel("activityCard", profilePage, "", "") as ActivityCardModel

    objectName: "profilePage"

    ProfileScreen {
        anchors.fill: parent
        model: profilePage.screenModel
        activity: profilePage.activityModel
        theme: profilePage.theme
    }
}
