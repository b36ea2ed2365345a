import QtQuick
import Quellory.Account.Profile
import Quellory.Ui.Theme

// Asks a signed-in user whose address is not confirmed yet to open the link, with "Resend".
AccountBanner {
    id: card

    required property VerificationResender resender

    title: "Verify your email"
    message: "Open the link we emailed you and tap Confirm email."
    actionLabel: "Resend"
    busy: card.resender.sending
    onAction: card.resender.resend()
}
