/*
 * Hands links to the desktop's opener and turns failures into error toasts. ExternalLink::launch
 * makes a throwing launcher answer false, and ExternalLink::open adds the toast. Both pass on
 * whatever URL they are given, file URLs included; texts are checked before that, in openAll and
 * openExternalLink, so a new caller holding link text should enter through one of those.
 */
#include "ui/links/external_link.h"

#include "platform/log/log.h"
#include "ui/toast/toast_controller.h"

#include <QDesktopServices>

#include <exception>

namespace quellory {

namespace {

class DesktopUrlLauncher final : public UrlLauncher {
public:
    bool launch(const QUrl &url) override { return QDesktopServices::openUrl(url); }
};

void showLinkError(ToastController &toasts, const std::optional<QString> &message, const char *fallback)
{
    // The fallback is used only when no message was given; a present but empty string is shown as
    // it is.
    toasts.show(message.value_or(QString::fromUtf8(fallback)), ToastTone::error);
}

} // namespace

std::shared_ptr<UrlLauncher> desktopUrlLauncher()
{
    return std::make_shared<DesktopUrlLauncher>();
}

const Provider<std::shared_ptr<UrlLauncher>> urlLauncherProvider(QStringLiteral("urlLauncherProvider"),
                                                                 [](Ref &) { return desktopUrlLauncher(); });

bool ExternalLink::launch(UrlLauncher &launcher, const QUrl &url)
{
    try {
        return launcher.launch(url);
    } catch (...) {
        const QString shown = url.toString(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo);
        logLine(QStringLiteral("[ExternalLink] launch failed for ") + shown + QStringLiteral(": ")
                + exceptionMessage(std::current_exception()));
        return false;
    }
}

bool ExternalLink::open(UrlLauncher &launcher, ToastController &toasts, const QUrl &url,
                        const std::optional<QString> &failureMessage)
{
    const bool opened = launch(launcher, url);
    if (!opened)
        showLinkError(toasts, failureMessage, couldNotOpenLinkMessage);
    return opened;
}

void ExternalLink::openAll(UrlLauncher &launcher, ToastController &toasts, const QStringList &texts)
{
    for (const QString &text : texts) {
        // One bad text does not stop the rest. No failure message is passed on, so a failed launch
        // shows the general one.
        if (const std::optional<QUrl> url = parseLinkUrl(text))
            open(launcher, toasts, *url);
        else
            showLinkError(toasts, std::nullopt, unsupportedLinkMessage);
    }
}

bool openExternalLink(ProviderContainer &providers, const QString &text, const std::optional<QString> &failureMessage)
{
    ToastController &toasts = providers.notifier(toastControllerProvider);
    // Parsing and the scheme check are separate steps because they fail differently: text that
    // does not parse shows the caller's message, while an unsupported scheme shows the fixed one.
    const std::optional<QUrl> url = parsedLinkUrl(text);
    if (!url) {
        showLinkError(toasts, failureMessage, couldNotOpenLinkMessage);
        return false;
    }
    if (!isOpenableLinkScheme(url->scheme())) {
        showLinkError(toasts, std::nullopt, unsupportedLinkMessage);
        return false;
    }
    // The launcher is read from the container only after both checks have passed.
    return ExternalLink::open(*providers.read(urlLauncherProvider), toasts, *url, failureMessage);
}

} // namespace quellory
