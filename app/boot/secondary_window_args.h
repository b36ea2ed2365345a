#pragma once

// What the multi-window facility tells an engine about its window, and the argument a secondary
// window (the scratch pad pop-out) is created with.

#include <QJsonObject>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace quellory {

struct WindowDefinition {
    QString windowId;
    QString windowArgument;
};

struct SecondaryWindowArgs {
    static constexpr auto scratchPadKind = "scratch_pad";

    QString kind = QString::fromLatin1(scratchPadKind);
    bool alwaysOnTop = false;
    QVariantMap payload;

    // None for an empty text, text that is not JSON, or an object whose "kind" is not "scratch_pad".
    static std::optional<SecondaryWindowArgs> parse(const QString &text);
    QJsonObject toJson() const;
    // The argument text: {"kind", "alwaysOnTop", "payload"} in that order.
    QString toText() const;
};

struct WindowProbe {
    std::optional<SecondaryWindowArgs> args;
    std::optional<WindowDefinition> definition;

    // A secondary window only when both are known; anything else boots the main window.
    bool isSecondaryWindow() const { return args && definition; }
};

// Reads the engine's window definition as a map ("windowId", "windowArgument"); throws when the
// facility cannot answer.
using ReadWindowDefinition = std::function<QVariantMap()>;

// Never fails: a failure is logged as "[SEC] probe failed: " and gives the empty probe.
WindowProbe probeWindowDefinition(const ReadWindowDefinition &read);

} // namespace quellory
