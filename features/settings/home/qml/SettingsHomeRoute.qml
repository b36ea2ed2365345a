import QtQuick
import Quellory.Account.Login
import Quellory.Calendar
import Quellory.Settings.Home
import Quellory.Tasks.Weather
import Quellory.Ui.Pages
import Quellory.Ui.Theme

// The settings home as the window shows it at "/settings", with the weather, notification, calendar
// and Apple account blocks it asks the host for.
Item {
    id: settingsHomePage

    required property WindowTheme theme
    required property PageHost host
    readonly property SettingsHomeModel screenModel: settingsHomePage.host.createModel(settingsHomePage) as SettingsHomeModel

    objectName: "settingsHomePage"

    SettingsScreen {
        anchors.fill: parent
        model: settingsHomePage.screenModel
        weather: settingsHomePage.host.createPanel("weatherSettings", settingsHomePage, "", "") as WeatherSettingsModel
        notifications: settingsHomePage.host.createPanel("notificationSettings", settingsHomePage, "", "") as NotificationSettingsModel
        calendar: settingsHomePage.host.createPanel("calendarSettings", settingsHomePage, "", "") as CalendarSettingsModel
        appleRow: settingsHomePage.host.createPanel("appleAccountRow", settingsHomePage, "", "") as AppleAccountRowModel
        theme: settingsHomePage.theme
        sidebarCollapsed: settingsHomePage.host.shell?.sidebarCollapsed ?? false
        onSearchRequested: settingsHomePage.host.shell?.showQuickFind()
        onMenuRequested: settingsHomePage.host.shell?.openDrawer()
    }
}
