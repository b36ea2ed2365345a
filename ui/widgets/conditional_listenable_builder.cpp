/*
 * Keeps at most one signal connection, and its notices all end in rebuild(), which runs the test,
 * hands the builder the child or null, and then emits the outcome. Both listen() forms drop the
 * old connection first and rebuild once even when nothing was connected.
 */
#include "ui/widgets/conditional_listenable_builder.h"

namespace quellory {

ConditionalListenableBuilder::ConditionalListenableBuilder(Test test, QObject *child, Builder builder,
                                                           QObject *parent)
    : QObject(parent), m_test(std::move(test)), m_child(child), m_builder(std::move(builder))
{
}

void ConditionalListenableBuilder::listen(QObject *listenable, const QMetaMethod &signal)
{
    stopListening();
    // Method indexes of different classes can coincide, so the method at that index on this very
    // object must equal the given one.
    const bool isOwnSignal = listenable && signal.isValid() && signal.methodType() == QMetaMethod::Signal &&
                             listenable->metaObject()->method(signal.methodIndex()) == signal;
    if (isOwnSignal) {
        const QMetaMethod slot =
            metaObject()->method(metaObject()->indexOfMethod(QMetaObject::normalizedSignature("rebuild()")));
        m_connection = connect(listenable, signal, this, slot);
    }
    rebuild();
}

void ConditionalListenableBuilder::stopListening()
{
    disconnect(m_connection);
    m_connection = {};
}

void ConditionalListenableBuilder::rebuild()
{
    m_childShown = m_test && m_test();
    ++m_buildCount;
    // The QPointer turns null once the child is destroyed, so the builder can get null although
    // the test holds.
    if (m_builder)
        m_builder(m_childShown ? m_child.data() : nullptr);
    emit rebuilt(m_childShown);
}

} // namespace quellory
