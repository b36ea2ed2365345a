#pragma once

// The end of a profile dialog's request, shared by its forms.
#include "features/account/profile/account_texts.h"

#include <QString>

#include <exception>

namespace quellory {

// The form is no longer busy; a failure stays on it as its error (the ApiError's message, else "An
// unexpected error occurred"), a success closes it. True on success. `Form` has the signals
// changed() and finished().
template <typename Form>
bool endDialogSubmit(Form &form, bool &submitting, QString &error, const std::exception_ptr &failure)
{
    submitting = false;
    if (failure) {
        error = apiFailureText(failure, QStringLiteral("An unexpected error occurred"));
        emit form.changed();
        return false;
    }
    emit form.changed();
    emit form.finished();
    return true;
}

} // namespace quellory
