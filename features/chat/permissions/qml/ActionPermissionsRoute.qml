import QtQuick
import Quellory.Chat.Permissions
import Quellory.Ui.Pages
import Quellory.Ui.Theme

// The assistant's action permissions as the window shows them at "/settings/action-permissions".
Item {
    id: actionPermissionsPage

    required property WindowTheme theme
    required property PageHost host
    readonly property ActionPermissionsPageModel screenModel: actionPermissionsPage.host.createModel(actionPermissionsPage) as ActionPermissionsPageModel

    objectName: "actionPermissionsPage"

    ActionPermissionsPage {
        anchors.fill: parent
        screen: actionPermissionsPage.screenModel
        theme: actionPermissionsPage.theme
    }
}
