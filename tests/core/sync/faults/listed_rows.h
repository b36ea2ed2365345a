#pragma once

// Reading rows and listed items in the write runs and the crash driver.

#include "platform/json/json.h"
#include "platform/providers/providers.h"

#include <QString>

#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace quellory::testing {

// The text at `key`; empty when it is missing or no text.
inline std::string textAt(const Json &object, const char *key)
{
    if (!object.is_object())
        return {};
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// The item with `id` in a list provider's state (tasks, notes, habits, saved filters…), as a screen
// holds it; none while the list is not loaded or lacks it.
template <class Provider>
auto listedById(ProviderContainer &container, const Provider &provider, const QString &id)
    -> std::optional<std::decay_t<decltype(*container.read(provider).value().front())>>
{
    const auto state = container.read(provider);
    if (state.hasValue()) {
        for (const auto &item : state.value()) {
            if (item->id == id)
                return *item;
        }
    }
    return std::nullopt;
}

// As listedById, for a write that needs the item: throws (naming `what`) while it is not listed.
template <class Provider>
auto listedOrThrow(ProviderContainer &container, const Provider &provider, const QString &id,
                   const char *what)
{
    auto listed = listedById(container, provider, id);
    if (!listed)
        throw std::runtime_error(std::string(what) + " is not listed");
    return *std::move(listed);
}

} // namespace quellory::testing
