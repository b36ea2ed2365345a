/*
 * Sends one HTTP request from a coroutine and hands back the finished reply as plain values, so
 * tests need not manage the QNetworkReply.
 */
#pragma once

#include <QCoro/QCoroNetworkReply>
#include <QCoro/QCoroTask>
#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace quellory::testing {

// Without an HTTP answer, as when the connection fails, status stays 0 and error tells why.
struct HttpResult {
    int status = 0;
    QByteArray contentType;
    QByteArray body;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QList<QPair<QByteArray, QByteArray>> headers;

    // Returns the first match, or an empty array when there is none.
    QByteArray header(const QByteArray &name) const
    {
        for (const auto &[key, value] : headers) {
            if (key.compare(name, Qt::CaseInsensitive) == 0)
                return value;
        }
        return {};
    }
};

// Arguments are taken by value because references could dangle while the coroutine waits; the
// manager must outlive the call.
inline QCoro::Task<HttpResult> fetch(QNetworkAccessManager *network, QByteArray verb, QUrl url,
                                     QByteArray body, QList<QPair<QByteArray, QByteArray>> headers)
{
    QNetworkRequest request(url);
    for (const auto &[name, value] : headers)
        request.setRawHeader(name, value);
    QNetworkReply *reply = network->sendCustomRequest(request, verb, body);
    co_await qCoro(reply).waitForFinished();
    HttpResult result;
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    result.body = reply->readAll();
    result.error = reply->error();
    result.headers = reply->rawHeaderPairs();
    // The reply is released after everything needed has been copied out.
    reply->deleteLater();
    co_return result;
}

} // namespace quellory::testing
