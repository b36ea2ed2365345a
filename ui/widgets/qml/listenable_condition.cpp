/*
 * Looks up a signal by its name and hands it, with a script function as the test, to a builder
 * that tracks whether the condition holds. The properties may be set in any order: until
 * componentComplete they are only stored and announced. After that a new listenable or signal name
 * listens again, and a new test rebuilds.
 */
#include "ui/widgets/qml/listenable_condition.h"

#include <QMetaMethod>

namespace quellory {

namespace {

QMetaMethod signalNamed(const QObject *object, const QString &name)
{
    if (!object || name.isEmpty())
        return {};
    const QByteArray wanted = name.toUtf8();
    const QMetaObject *meta = object->metaObject();
    // Inherited signals are searched too, and names are compared without parameters:
    // "levelChanged" can match, "levelChanged()" cannot. Among overloads the first one found wins.
    for (int i = 0; i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.methodType() == QMetaMethod::Signal && method.name() == wanted)
            return method;
    }
    return {};
}

} // namespace

ListenableCondition::ListenableCondition(QObject *parent)
    : QObject(parent),
      m_builder([this] { return testHolds(); }, nullptr, [this](QObject *) { emit rebuilt(); })
{
}

void ListenableCondition::setListenable(QObject *listenable)
{
    if (m_listenable == listenable)
        return;
    m_listenable = listenable;
    emit listenableChanged();
    relisten();
}

void ListenableCondition::setSignalName(const QString &name)
{
    if (m_signalName == name)
        return;
    m_signalName = name;
    emit listenableChanged();
    relisten();
}

void ListenableCondition::setTest(const QJSValue &test)
{
    m_test = test;
    emit testChanged();
    // A new test is a new widget: it decides at once.
    if (m_complete)
        m_builder.rebuild();
}

void ListenableCondition::componentComplete()
{
    // Set before the call, since relisten does nothing while it is false.
    m_complete = true;
    relisten();
}

bool ListenableCondition::testHolds()
{
    // A test not yet set is undefined and so not callable; the condition then does not hold.
    if (!m_test.isCallable())
        return false;
    const QJSValue answer = m_test.call();
    // A test that throws does not hold; the engine has reported the error.
    return !answer.isError() && answer.toBool();
}

void ListenableCondition::relisten()
{
    if (m_complete)
        m_builder.listen(m_listenable.data(), signalNamed(m_listenable.data(), m_signalName));
}

} // namespace quellory
