#pragma once

// What the account's pages and dialogs share: a form shown as a dialog on the window's surfaces,
// and the toasts they answer with.

#include "ui/surfaces/form_dialog.h"

#include <QString>

#include <exception>
#include <functional>

namespace quellory {

class ProviderContainer;

// The window's container while it lives and is not disposed; null otherwise.
using LiveContainer = std::function<ProviderContainer *()>;

// A success message, and a failure, as the window's toast while its container lives.
std::function<void(QString)> accountSuccessToasts(LiveContainer live);
std::function<void(std::exception_ptr)> accountErrorToasts(LiveContainer live);

} // namespace quellory
