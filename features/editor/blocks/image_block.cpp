/*
 * Turns an image node into the values the view draws, and a drag of its edges into a new stored
 * width. Stored width and available room give the width handed to the width holder; the box shows
 * the holder's current width less the running drag change. Ending a drag puts the result in the
 * holder first and then writes it to the node, which comes back through a refresh.
 */
#include "features/editor/blocks/image_block.h"

#include "features/attachments/public/private_images.h"
#include "platform/editor/view/block_editor_view.h"
#include "platform/log/log.h"

#include <algorithm>
#include <cmath>

namespace quellory {

namespace {

std::optional<double> numberAt(const Json &data, const char *key)
{
    const auto found = data.find(key);
    if (found == data.end() || !found->is_number())
        return std::nullopt;
    return found->get<double>();
}

} // namespace

void ImageBlockWidth::configure(double given)
{
    // NaN never equals anything, itself included.
    if (!m_current || !m_given || !(*m_given == given))
        m_current = given;
    m_given = given;
}

ImageBlock::ImageBlock(QObject *parent) : EditorBlockBinding(parent) {}

QObject *ImageBlock::loader() const
{
    return m_loader.data();
}

void ImageBlock::setLoader(QObject *loader)
{
    m_loader = qobject_cast<PrivateImageLoader *>(loader);
    emit changed();
}

void ImageBlock::setAvailableWidth(double width)
{
    if (width == m_available)
        return;
    m_available = width;
    reconfigure();
    emit changed();
}

QString ImageBlock::url() const
{
    return m_loader ? m_loader->resolve(m_rawUrl) : QString();
}

double ImageBlock::boxWidth() const
{
    // Clamped on reading, so the drag change itself may run past the limit: width 100 with a
    // change of 90 shows 30.
    return std::max(m_width.current() - m_dragDelta, kMinimumWidth);
}

void ImageBlock::refresh()
{
    const editor::Node *block = node();
    const Json data = block ? block->data() : Json::object();
    const auto url = data.find("url");
    m_rawUrl = url != data.end() && url->is_string() ? QString::fromStdString(url->get<std::string>()) : QString();
    const auto align = data.find("align");
    const QString alignment = align != data.end() && align->is_string() ? QString::fromStdString(align->get<std::string>())
                                                                        : QString();
    m_align = alignment == u"left" || alignment == u"right" ? alignment : QStringLiteral("center");
    m_storedWidth = numberAt(data, "width");
    m_storedHeight = numberAt(data, "height");
    reconfigure();
    emit changed();
}

void ImageBlock::reconfigure()
{
    const double available = m_available;
    // A stored 500 in a column of 400 shows 400, and the stored value is kept for when the column
    // widens. Before the room is known it is 0, and the box shows its minimum.
    const double shown = m_storedWidth ? std::min(*m_storedWidth, available) : available;
    m_width.configure(shown);
}

void ImageBlock::startDrag(double x)
{
    if (!editable())
        return;
    m_dragging = true;
    m_dragStartX = x;
    m_dragDelta = 0;
    emit changed();
}

void ImageBlock::moveDrag(double x, bool leftStrip)
{
    if (!m_dragging)
        return;
    double change = x - m_dragStartX;
    // A centered picture moves on both sides, so the edge follows the pointer only if the width
    // changes by twice the distance. From 400, the right strip moved by +50 gives a change of -100
    // and a box of 500; the left strip moved by +50 gives 300.
    if (m_align == u"center")
        change *= 2;
    m_dragDelta = leftStrip ? change : -change;
    emit changed();
}

void ImageBlock::endDrag()
{
    if (!m_dragging)
        return;
    // Taken before the drag change is reset below, since boxWidth() depends on it. The reset in
    // turn comes before the transaction, whose refresh would otherwise show the change subtracted
    // a second time.
    const double width = boxWidth();
    m_width.setCurrent(width);
    m_dragging = false;
    m_dragStartX = 0;
    m_dragDelta = 0;
    BlockEditorView *view = editor();
    const editor::Node *block = node();
    if (view && block && editable()) {
        editor::Transaction transaction = view->state().transaction();
        transaction.updateNodeData(block->path(), Json{{"width", width}});
        view->state().apply(transaction);
    }
    emit changed();
}

void ImageBlock::reportFailure(const QString &error)
{
    logLine(QStringLiteral("AuthImageBlock: failed to load ") + url() + QStringLiteral(": ") + error);
}

} // namespace quellory
