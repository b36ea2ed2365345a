#pragma once

// The unsaved input of an editor form, kept in memory per draft key so that reopening the editor
// restores it. Each editor has its own store: a notifier whose state maps draft keys to that
// editor's draft record, empty at first.

#include "platform/providers/provider_kinds.h"

#include <QString>

#include <map>
#include <optional>

namespace quellory {

template <class Draft> class FormDraftStore : public Notifier<std::map<QString, Draft>> {
public:
    using Drafts = std::map<QString, Draft>;

    Drafts build(Ref &) override { return {}; }

    // The draft stored under `key`, or none.
    std::optional<Draft> read(const QString &key) const
    {
        const Drafts &drafts = this->state();
        const auto found = drafts.find(key);
        return found == drafts.end() ? std::nullopt : std::optional<Draft>(found->second);
    }

    // Stores `draft` under `key` when it differs from the stored one.
    void store(const QString &key, Draft draft)
    {
        if (read(key) == draft)
            return;
        this->updateState([&](Drafts drafts) {
            drafts.insert_or_assign(key, std::move(draft));
            return drafts;
        });
    }

    void remove(const QString &key)
    {
        if (!this->state().contains(key))
            return;
        this->updateState([&](Drafts drafts) {
            drafts.erase(key);
            return drafts;
        });
    }
};

} // namespace quellory
