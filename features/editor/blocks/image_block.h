#pragma once

// The image block of the note editor: a picture from the block's "url", aligned by "align" and
// shown at "width", which the user changes by dragging the picture's edges. The picture itself is
// drawn by the private image view; this binding reads the node and writes the width back.

#include "features/editor/public/editor_block_binding.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

namespace quellory {

class PrivateImageLoader;

// The view's current width: taken from the width the block gives on first use, and again whenever
// that given width changes (a width that is not a number always counts as changed); otherwise a
// width set by a finished drag stays through rebuilds.
class ImageBlockWidth {
public:
    void configure(double given);
    void setCurrent(double width) { m_current = width; }
    double current() const { return m_current.value_or(0); }

private:
    std::optional<double> m_current;
    std::optional<double> m_given;
};

class ImageBlock : public quellory::EditorBlockBinding {
    Q_OBJECT
    Q_PROPERTY(QObject *loader READ loader WRITE setLoader NOTIFY changed)
    // The width the block has room for (the editor's column).
    Q_PROPERTY(double availableWidth READ availableWidth WRITE setAvailableWidth NOTIFY changed)
    Q_PROPERTY(QString url READ url NOTIFY changed)
    // "left", "center" or "right".
    Q_PROPERTY(QString align READ align NOTIFY changed)
    // The stored height, or -1 for the picture's natural height at the shown width.
    Q_PROPERTY(double storedHeight READ storedHeight NOTIFY changed)
    Q_PROPERTY(bool editable READ editable NOTIFY changed)
    // max(current width - drag change, 30).
    Q_PROPERTY(double boxWidth READ boxWidth NOTIFY changed)
    Q_PROPERTY(bool dragging READ dragging NOTIFY changed)

public:
    static constexpr double kMinimumWidth = 30;

    explicit ImageBlock(QObject *parent = nullptr);

    QObject *loader() const;
    void setLoader(QObject *loader);
    double availableWidth() const { return m_available; }
    void setAvailableWidth(double width);
    QString url() const;
    QString align() const { return m_align; }
    double storedHeight() const { return m_storedHeight.value_or(-1); }
    bool editable() const { return viewEditable(); }
    double boxWidth() const;
    bool dragging() const { return m_dragging; }

    // A drag of the left or right strip, by the pointer's horizontal position in any fixed frame.
    Q_INVOKABLE void startDrag(double x);
    Q_INVOKABLE void moveDrag(double x, bool leftStrip);
    // Keeps the dragged width and writes it to the block as "width".
    Q_INVOKABLE void endDrag();
    Q_INVOKABLE void reportFailure(const QString &error);

private:
    void refresh() override;
    void reconfigure();

    QPointer<PrivateImageLoader> m_loader;
    double m_available = 0;
    QString m_rawUrl;
    QString m_align = QStringLiteral("center");
    std::optional<double> m_storedWidth;
    std::optional<double> m_storedHeight;
    ImageBlockWidth m_width;
    bool m_dragging = false;
    double m_dragStartX = 0;
    double m_dragDelta = 0;
};

} // namespace quellory
