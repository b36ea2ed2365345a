#pragma once

// The one road from the application to the system's opener of links (the browser for web
// addresses, the mail program for "mailto", the phone handler for "tel"). Only those four schemes
// are ever handed over: a file or custom-handler link in a note or a description would otherwise
// run whatever program the desktop binds to it.

#include "platform/http/url_safety.h"
#include "platform/providers/providers.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>
#include <optional>

namespace quellory {

class ToastController;

inline constexpr auto couldNotOpenLinkMessage = "Could not open that link.";
inline constexpr auto unsupportedLinkMessage = "This link type can't be opened.";

// The platform's opener: true when it reports the URL opened. May throw.
class UrlLauncher {
public:
    virtual ~UrlLauncher() = default;
    virtual bool launch(const QUrl &url) = 0;
};

// The desktop's opener (QDesktopServices), outside the application.
std::shared_ptr<UrlLauncher> desktopUrlLauncher();

// The window's opener; the desktop's unless a shell or a test lends another.
extern const Provider<std::shared_ptr<UrlLauncher>> urlLauncherProvider;

struct ExternalLink {
    // Hands `url` to the launcher. A throwing launcher logs "[ExternalLink] launch failed for "
    // + the URL (without its query, fragment or user information, which may hold secrets) + ": "
    // + the error, and answers false.
    static bool launch(UrlLauncher &launcher, const QUrl &url);
    // launch(); when it answers false, an error toast with `failureMessage` or "Could not open that
    // link.". A refused launch writes no log line.
    static bool open(UrlLauncher &launcher, ToastController &toasts, const QUrl &url,
                     const std::optional<QString> &failureMessage = std::nullopt);
    // Each text in order: one parseLinkUrl refuses shows "This link type can't be opened." and is
    // skipped; the others open (a later toast replaces an earlier one).
    static void openAll(UrlLauncher &launcher, ToastController &toasts, const QStringList &texts);
};

// A link text through the container's launcher and toasts. A text that does not parse shows
// `failureMessage` or "Could not open that link."; one of another scheme shows "This link type
// can't be opened."; neither reaches the launcher. Otherwise ExternalLink::open.
bool openExternalLink(ProviderContainer &providers, const QString &text,
                      const std::optional<QString> &failureMessage = std::nullopt);

} // namespace quellory
