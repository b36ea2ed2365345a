/*
 * Holds text as immutable UTF-8 behind a shared pointer and decodes a new QString on each request.
 * Separately, pools chained per thread through m_previous, with t_referencePool naming the
 * innermost, hand out one implicitly shared QString per distinct UTF-8 key.
 */
#include "platform/json/shared_text.h"

namespace quellory {

namespace {

thread_local ReferenceTextPool *t_referencePool = nullptr;

} // namespace

SharedText::SharedText(const QString &text) : SharedText(QStringView(text)) {}

// Empty text is stored as null, so it allocates nothing and its address() is null.
SharedText::SharedText(QStringView text)
    : m_utf8(text.isEmpty() ? nullptr : std::make_shared<const std::string>(text.toUtf8().toStdString()))
{
}

SharedText SharedText::fromJsonString(const Json &value)
{
    // get_ref throws a type error when the value is not a string.
    const std::string &text = value.get_ref<const std::string &>();
    if (text.empty())
        return SharedText();
    return SharedText(std::make_shared<const std::string>(text));
}

QString SharedText::toString() const
{
    const std::string_view text = utf8();
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

Json toJson(const SharedText &text)
{
    return Json(std::string(text.utf8()));
}

ReferenceTextPool::ReferenceTextPool() : m_previous(t_referencePool)
{
    t_referencePool = this;
}

ReferenceTextPool::~ReferenceTextPool()
{
    // Pools must end in reverse order of construction, on the thread that made them, or this would
    // restore the wrong one.
    t_referencePool = m_previous;
}

ReferenceTextPool *ReferenceTextPool::current()
{
    return t_referencePool;
}

QString ReferenceTextPool::text(const std::string &utf8)
{
    const auto found = m_texts.find(utf8);
    if (found != m_texts.end())
        return found->second;
    QString text = QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
    m_texts.emplace(utf8, text);
    return text;
}

} // namespace quellory
