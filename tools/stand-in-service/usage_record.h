#pragma once

#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <vector>

namespace quellory {

// One usage upload as the service kept it: whose it was and the items it carried, in order.
struct UsageUpload {
    QString userId;
    std::vector<nlohmann::ordered_json> items;
};

// The usage events and link clicks the service was sent, oldest upload first.
struct UsageRecord {
    std::vector<UsageUpload> eventUploads;
    std::vector<UsageUpload> clickUploads;

    // Every event's "event_type", in the order they arrived.
    QStringList eventTypes() const;
    // Every click's "link_id", in the order they arrived.
    QStringList clickedLinks() const;
};

} // namespace quellory
