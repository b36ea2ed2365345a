#include "answers_at_once.h"

// Never waits: its resume part can never run, so the compiler may give it no code at all.
QCoro::Task<QString> Answerer::answer(QString text)
{
    text.append(QLatin1Char('!'));
    co_return text;
}

QCoro::Task<QString> answerOnce()
{
    Answerer answerer;
    return answerer.answer(QStringLiteral("ready"));
}
