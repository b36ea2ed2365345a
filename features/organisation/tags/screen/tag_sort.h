#pragma once

// The order of the tags page, one for the whole application, kept in the list preferences under
// "tags_sort" so that it follows the user to other devices.

#include "features/organisation/public/tags_page_rules.h"
#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>

namespace quellory {

// The stored word's order; usage ("Most used") while none or an unknown word is stored. A change of
// the stored word (another device, a refused write) sets it again.
class TagSortNotifier final : public Notifier<TagSortOrder> {
public:
    TagSortOrder build(Ref &ref) override;
    // Shows the order at once, then stores its word.
    QCoro::Task<> select(TagSortOrder order);
};
extern const NotifierProvider<TagSortNotifier> tagSortProvider;

} // namespace quellory
