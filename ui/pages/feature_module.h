#pragma once

#include "ui/pages/window_services.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <map>
#include <vector>

namespace quellory {

// What a page's model is made for: the window's services, the page item that owns the model and
// the page's location (its path with its query).
struct PageRequest {
    const WindowServices &window;
    QObject *owner = nullptr;
    QString location;
};

// One page a feature draws: the view name the page table gives its screen, the QML file that draws
// it (in the feature's own QML module; it takes `theme` and `host`), and the factory of its model.
struct FeaturePage {
    QString view;
    QUrl source;
    std::function<QObject *(const PageRequest &request)> makeModel;
    // The page is made anew when its router row moves to another location (one project's page,
    // then another's); otherwise it stays and follows.
    bool remadeForEachLocation = false;
};

// What one feature adds to a window. Each feature folder has one (its <name>_module.h), and the
// application lists them.
struct FeatureModule {
    QString name;
    std::vector<FeaturePage> pages;
};

// The pages of every module, by view name. A view named twice is a programming error and throws
// std::invalid_argument.
class PageRegistry {
public:
    explicit PageRegistry(const std::vector<FeatureModule> &modules);

    // The page of `view`; null when no module draws it.
    const FeaturePage *page(const QString &view) const;

private:
    std::map<QString, FeaturePage> m_pages;
};

} // namespace quellory
