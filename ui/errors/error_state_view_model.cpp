/*
 * Turns an exception into the icon, message and retry state of an error view. Each setter stores
 * its input and calls refresh, which rebuilds the whole content from the presentation, the layout
 * and the presence of a callback, then emits changed.
 */
#include "ui/errors/error_state_view_model.h"

#include "ui/theme/material_icons.h"

namespace quellory {

char16_t errorStateIcon(ErrorPresentationKind kind)
{
    switch (kind) {
    case ErrorPresentationKind::network:
        return ErrorStateIcons::wifiOff;
    case ErrorPresentationKind::serverError:
    case ErrorPresentationKind::unavailable:
        return ErrorStateIcons::cloudOff;
    case ErrorPresentationKind::notFound:
        return ErrorStateIcons::searchOff;
    case ErrorPresentationKind::accessDenied:
        return ErrorStateIcons::lockOutline;
    // Kinds without an icon of their own, rateLimited among them, end here.
    default:
        return ErrorStateIcons::errorOutline;
    }
}

ErrorStateContent errorStateContent(const ErrorPresentation &failure, bool isInline, bool hasRetryCallback)
{
    ErrorStateContent content;
    content.isInline = isInline;
    content.icon = isInline ? ErrorStateIcons::errorOutline : errorStateIcon(failure.kind);
    content.iconSize = isInline ? ErrorStateMetrics::inlineIconSize : ErrorStateMetrics::fullIconSize;
    content.message = failure.message;
    content.showsRetry = failure.isRetryable && (!isInline || hasRetryCallback);
    // A wait that comes with any other kind is dropped, and retryAfterSeconds then gives -1.
    if (content.showsRetry && failure.kind == ErrorPresentationKind::rateLimited)
        content.retryAfter = failure.retryAfter;
    return content;
}

ErrorStateViewModel::ErrorStateViewModel(QObject *parent) : QObject(parent)
{
    // Builds content from the default presentation, so the getters agree with it before any setter
    // has run.
    refresh();
}

void ErrorStateViewModel::setError(std::exception_ptr error)
{
    m_error = std::move(error);
    // The parameter has been moved from by now, so the member is read.
    m_presentation = toUserFacingError(m_error);
    // Raised before refresh emits changed, so a view reading the key on that signal sees the new
    // value, even if the same error is set twice.
    ++m_retryKey;
    refresh();
}

void ErrorStateViewModel::setRetry(RetryCallback retry)
{
    m_retry = std::move(retry);
    refresh();
}

void ErrorStateViewModel::setInline(bool isInline)
{
    m_inline = isInline;
    refresh();
}

int ErrorStateViewModel::retryAfterSeconds() const
{
    return m_content.retryAfter ? static_cast<int>(m_content.retryAfter->count()) : -1;
}

void ErrorStateViewModel::retry()
{
    // The full layout can show the button with no callback set, and calling an empty std::function
    // throws, so both are tested.
    if (m_retry && m_content.showsRetry)
        m_retry();
}

void ErrorStateViewModel::refresh()
{
    m_content = errorStateContent(m_presentation, m_inline, static_cast<bool>(m_retry));
    emit changed();
}

QString ErrorStateViewModel::iconGlyph() const
{
    const auto glyph = materialIcon(static_cast<int>(m_content.icon));
    return glyph ? glyph->text() : QString();
}

} // namespace quellory
