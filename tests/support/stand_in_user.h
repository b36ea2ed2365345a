#pragma once

// A user registered with a running stand-in service, and a service client that sends her access
// token: the start of every test that talks to the service over loopback HTTP.

#include "platform/http/http_client.h"
#include "platform/http/network_transport.h"
#include "tools/stand-in-service/account_store.h"
#include "tools/stand-in-service/stand_in_service.h"

#include <QString>

#include <memory>

namespace quellory::testing {

struct StandInUser {
    QString id;
    std::shared_ptr<HttpClient> client;
};

// Registers Ada ("ada@example.com", in UTC) with the started `service`.
inline StandInUser registerStandInUser(StandInService &service)
{
    const IssuedTokens tokens =
        service.accounts().registerUser(QStringLiteral("ada@example.com"), QStringLiteral("correct horse"),
                                        QStringLiteral("Ada"), QStringLiteral("UTC"));
    BaseOptions base;
    base.baseUrl = service.baseUrl().toString();
    base.headers.set(QStringLiteral("Authorization"), QStringLiteral("Bearer ") + tokens.accessToken);
    return {QString::fromStdString(tokens.user.at("id").get<std::string>()),
            std::make_shared<HttpClient>(std::make_shared<NetworkTransport>(), base)};
}

} // namespace quellory::testing
