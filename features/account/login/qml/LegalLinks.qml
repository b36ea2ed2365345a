import QtQuick
import Quellory.Account.Login
import Quellory.Ui.Theme

// "<prefix> Terms of Service and Privacy Policy.": the two links open the product's pages.
Text {
    id: legal

    required property LegalLinksModel linksModel
    required property WindowTheme theme
    // Without a model (the screen's plain legal line stands instead) the item draws nothing.
    readonly property bool ready: legal.linksModel !== null
    readonly property var texts: legal.ready ? legal.linksModel.texts : ({})

    horizontalAlignment: Text.AlignHCenter
    wrapMode: Text.Wrap
    // escaped markup: the link texts are the application's own
    textFormat: Text.StyledText
    color: theme.inkSecondary
    linkColor: theme.accent
    font: theme.textFont("caption")
    text: !legal.ready ? "" : legal.linksModel.prefix + " <a href=\"terms\"><u>" + legal.texts.terms + "</u></a>"
          + legal.texts.and + "<a href=\"privacy\"><u>" + legal.texts.privacy + "</u></a>."
    Accessible.name: !legal.ready ? "" : legal.linksModel.prefix + " " + legal.texts.termsSpoken + ", "
                     + legal.texts.privacySpoken
    onLinkActivated: link => link === "terms" ? legal.linksModel.openTerms() : legal.linksModel.openPrivacy()

    HoverHandler {
        cursorShape: legal.hoveredLink.length > 0 ? Qt.PointingHandCursor : Qt.ArrowCursor
    }
}
