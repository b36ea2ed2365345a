#include "ui/pages/feature_module.h"

#include <stdexcept>

namespace quellory {

PageRegistry::PageRegistry(const std::vector<FeatureModule> &modules)
{
    for (const FeatureModule &module : modules) {
        for (const FeaturePage &page : module.pages) {
            if (!m_pages.emplace(page.view, page).second)
                throw std::invalid_argument("the page view \"" + page.view.toStdString() + "\" of " +
                                            module.name.toStdString() + " is drawn by another module");
        }
    }
}

const FeaturePage *PageRegistry::page(const QString &view) const
{
    const auto found = m_pages.find(view);
    return found == m_pages.end() ? nullptr : &found->second;
}

} // namespace quellory
