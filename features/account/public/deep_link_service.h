#pragma once

// Application links ("quellory:" URLs) from the desktop: the launch link and those handed over
// while the application runs. The hub is the process's one listener; each root view has a
// service that, once started, receives the links.
#include "features/account/web/app_link.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace quellory {

class DeepLinkService;

// Shared by every DeepLinkService of the process: which one receives links now, the one link
// held while none does, and whether the launch link was taken (it is acted on at most once).
class DeepLinkHub {
public:
    // The link the application was started with, as text; none when it had none. Asked at most
    // once per service start, and answered for the first service only.
    using LaunchLinkQuery = std::function<QCoro::Task<std::optional<QString>>()>;

    explicit DeepLinkHub(LaunchLinkQuery launchLink = {});
    ~DeepLinkHub();
    DeepLinkHub(const DeepLinkHub &) = delete;
    DeepLinkHub &operator=(const DeepLinkHub &) = delete;

    // A link handed over while running: the current service handles it; without one it is held,
    // in place of any link held before.
    void receive(const QUrl &link);
    bool hasHeldLink() const { return m_held.has_value(); }
    bool launchLinkTaken() const { return m_launchTaken; }

    struct ServiceState;

private:
    friend class DeepLinkService;

    LaunchLinkQuery m_launchLinkQuery;
    std::weak_ptr<ServiceState> m_current;
    std::optional<QUrl> m_held;
    bool m_launchTaken = false;
};

class DeepLinkService {
public:
    using Handler = std::function<void(const AppLink &link)>;

    explicit DeepLinkService(std::shared_ptr<DeepLinkHub> hub);
    ~DeepLinkService(); // dispose()
    DeepLinkService(const DeepLinkService &) = delete;
    DeepLinkService &operator=(const DeepLinkService &) = delete;

    // The link of a URL of the application's scheme, or none: the scheme is "quellory", the key
    // (host and path without trailing "/") one of the known ones, case-sensitive, with the query
    // parameters its kind needs; a task's identifier is a UUID.
    static std::optional<AppLink> parse(const QUrl &url);

    // Once: this service receives links from now on; the held link and then the launch link (when
    // no service took it before) are handled.
    void start(Handler handler);
    // Parses and passes the link to the handler; an unknown link is logged and dropped.
    void handle(const QUrl &link);
    // No more links reach this service; it stops being the current one.
    void dispose();

    bool isStarted() const;

private:
    static QCoro::Task<> takeLaunchLink(std::weak_ptr<DeepLinkHub::ServiceState> weak,
                                        std::shared_ptr<DeepLinkHub> hub);

    std::shared_ptr<DeepLinkHub::ServiceState> m_state;
};

} // namespace quellory
