#pragma once

// The assistant pieces' rules for QML.

#include "features/chat/assistant_pieces.h"

#include <QObject>
#include <QtQml/qqml.h>

namespace quellory {

class AssistantPieces : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // A phase below 0 stands for none (the indicator is not animating).
    Q_INVOKABLE double dotOpacity(int index, double phase) const { return dot(index, phase).opacity; }
    Q_INVOKABLE double dotLift(int index, double phase) const { return dot(index, phase).lift; }

private:
    static TypingDot dot(int index, double phase)
    {
        return typingDot(index, phase < 0 ? std::nullopt : std::optional<double>(phase));
    }
};

} // namespace quellory
