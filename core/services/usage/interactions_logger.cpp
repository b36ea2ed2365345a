#include "core/services/usage/interactions_logger.h"

namespace quellory {

nlohmann::ordered_json LinkClickEvent::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["link_id"] = linkId.toStdString();
    return json;
}

InteractionsLogger::InteractionsLogger(std::shared_ptr<HttpClient> client, Scheduler &scheduler,
                                       UsageDiagnostics diagnostics)
    : EventBatcher(Options{std::move(client), &scheduler, QString::fromLatin1(kLabel),
                           QString::fromLatin1(kEndpoint), QStringLiteral("clicks"), kFlushInterval,
                           kBatchSize, kCapacity, std::move(diagnostics)})
{
}

void logLinkClick(InteractionsLogger &logger, const QString &linkId)
{
    logger.add(LinkClickEvent{linkId}.toJson());
}

} // namespace quellory
