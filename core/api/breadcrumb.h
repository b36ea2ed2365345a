#pragma once

#include <QString>

#include <functional>

namespace quellory {

// A note for the error-reporting client.
struct Breadcrumb {
    QString message;
    QString category;
    QString level;
};
using BreadcrumbSink = std::function<void(const Breadcrumb &)>;

} // namespace quellory
