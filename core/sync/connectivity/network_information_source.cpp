/*
 * Translates Qt's reachability into connectivity lists, sending both the change signal and the
 * direct query through resultsFor() so that they cannot disagree. The backend is looked for once,
 * in the constructor; without one m_information stays null and no change is reported.
 */
#include "core/sync/connectivity/network_information_source.h"

#include <QLoggingCategory>

namespace quellory {

namespace {
Q_LOGGING_CATEGORY(lcConnectivity, "quellory.connectivity", QtInfoMsg)
}

NetworkInformationSource::NetworkInformationSource()
{
    // The backend has to be loaded first: instance() returns null until one is.
    if (QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
        m_information = QNetworkInformation::instance();
    if (!m_information) {
        qCInfo(lcConnectivity) << "no network information backend; counting the network as up";
        return;
    }
    // The lambda holds a copy of the stream, not this. No receiver object ends the connection, so
    // its handle is kept for the destructor to drop.
    m_connection = QObject::connect(m_information, &QNetworkInformation::reachabilityChanged,
                                    [changes = m_changes](QNetworkInformation::Reachability reachability) {
                                        changes.add(resultsFor(reachability));
                                    });
}

NetworkInformationSource::~NetworkInformationSource()
{
    QObject::disconnect(m_connection);
}

// An empty optional never equals Disconnected, so no value gives "other", just as Unknown, Local,
// Site and Online do.
ConnectivityResults
NetworkInformationSource::resultsFor(std::optional<QNetworkInformation::Reachability> reachability)
{
    // Only a definite "disconnected" counts as offline; an unknown reachability must not queue
    // everything.
    if (reachability == QNetworkInformation::Reachability::Disconnected)
        return {ConnectivityResult::none};
    return {ConnectivityResult::other};
}

ConnectivityResults NetworkInformationSource::current() const
{
    if (!m_information)
        return resultsFor(std::nullopt);
    return resultsFor(m_information->reachability());
}

QCoro::Task<ConnectivityResults> NetworkInformationSource::check()
{
    co_return current();
}

} // namespace quellory
