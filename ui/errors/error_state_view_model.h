#pragma once

// What an error state shows in place of content: a full centred state or an inline row.

#include "core/api/error_presentation.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <exception>
#include <functional>
#include <optional>

namespace quellory {

// Material Icons code points.
namespace ErrorStateIcons {
inline constexpr char16_t wifiOff = 0xE6EB;
inline constexpr char16_t cloudOff = 0xE173;
inline constexpr char16_t searchOff = 0xE568;
inline constexpr char16_t lockOutline = 0xE3B1;
inline constexpr char16_t errorOutline = 0xE238;
} // namespace ErrorStateIcons

// The icon of a full error state for a kind of failure.
char16_t errorStateIcon(ErrorPresentationKind kind);

struct ErrorStateContent {
    bool isInline = false;
    char16_t icon = ErrorStateIcons::errorOutline;
    int iconSize = 48;
    QString message;
    bool showsRetry = false;
    // Rate-limited failures: the retry button waits this long.
    std::optional<std::chrono::seconds> retryAfter;

    bool operator==(const ErrorStateContent &) const = default;
};

// The full state offers Retry for every retryable failure; the inline row only when it also has
// a retry callback.
ErrorStateContent errorStateContent(const ErrorPresentation &failure, bool isInline, bool hasRetryCallback);

// Sizes and colour roles of the two layouts.
namespace ErrorStateMetrics {
inline constexpr int fullPadding = 24;
inline constexpr int fullIconSize = 48;
inline constexpr int fullMessageGap = 16;
inline constexpr int fullRetryGap = 24;
inline constexpr int inlineIconSize = 16;
inline constexpr int inlineGap = 8;
inline constexpr int inlineRadius = 8;
inline constexpr int inlinePaddingHorizontal = 12;
inline constexpr int inlinePaddingVertical = 8;
} // namespace ErrorStateMetrics

// The view model behind an error state view.
class ErrorStateViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isInline READ isInline NOTIFY changed)
    Q_PROPERTY(QString iconGlyph READ iconGlyph NOTIFY changed)
    Q_PROPERTY(int iconSize READ iconSize NOTIFY changed)
    Q_PROPERTY(QString message READ message NOTIFY changed)
    Q_PROPERTY(bool showsRetry READ showsRetry NOTIFY changed)
    // Seconds the retry button waits; -1 for none.
    Q_PROPERTY(int retryAfterSeconds READ retryAfterSeconds NOTIFY changed)
    // Changes with every error given, so that the retry button starts a new cooldown.
    Q_PROPERTY(int retryKey READ retryKey NOTIFY changed)

public:
    using RetryCallback = std::function<void()>;

    explicit ErrorStateViewModel(QObject *parent = nullptr);

    void setError(std::exception_ptr error);
    void setRetry(RetryCallback retry);
    void setInline(bool isInline);

    const std::exception_ptr &error() const { return m_error; }
    const ErrorPresentation &presentation() const { return m_presentation; }
    const ErrorStateContent &content() const { return m_content; }

    bool isInline() const { return m_content.isInline; }
    // The icon as text of the icon font (the design code point mapped to the font's glyph).
    QString iconGlyph() const;
    int iconSize() const { return m_content.iconSize; }
    QString message() const { return m_content.message; }
    bool showsRetry() const { return m_content.showsRetry; }
    int retryAfterSeconds() const;
    int retryKey() const { return m_retryKey; }

    // Runs the retry callback; a button without one has nothing to do.
    Q_INVOKABLE void retry();

signals:
    void changed();

private:
    void refresh();

    std::exception_ptr m_error;
    ErrorPresentation m_presentation;
    ErrorStateContent m_content;
    RetryCallback m_retry;
    bool m_inline = false;
    int m_retryKey = 0;
};

} // namespace quellory
