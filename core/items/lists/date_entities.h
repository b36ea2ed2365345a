#pragma once

// The items the user created on one calendar day, as the service lists them for the day screen:
// GET "/dates/<date>/entities" with the user's offset from UTC on that day.

#include "core/model/tasks_notes.h"
#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>

namespace quellory {

class HttpClient;

// Minutes east of UTC at 12:00 of the day ("2024-03-05") in the application's zone; the device's
// current offset when the text is not such a date or the zone cannot tell.
int dayUtcOffsetMinutes(const QString &dateText);

class DateRepository {
public:
    explicit DateRepository(std::shared_ptr<HttpClient> client) : m_client(std::move(client)) {}

    // The date is sent as one path segment; an empty one, "." or ".." is refused (std::invalid_argument)
    // before any request. Service failures arrive as ApiError; an answer that cannot be read as
    // DateEntities fails as it is.
    QCoro::Task<DateEntitiesResponse> fetchDateEntities(QString date) const;

private:
    std::shared_ptr<HttpClient> m_client;
};

extern const Provider<std::shared_ptr<DateRepository>> dateRepositoryProvider;

} // namespace quellory
