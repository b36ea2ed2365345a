#pragma once

// The two-segment switch at the top of area and project pages: "Tasks (n)" and "Notes (n)" with an
// underline under the selected one. Dragging a segment over the other swaps which comes first.
// The geometry and the gesture live here; the view draws them.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace quellory {

inline constexpr double kCountSwitchMinHeight = 46;
inline constexpr double kCountSwitchLabelLineHeight = 14 * 1.43;
inline constexpr double kCountSwitchSwapShare = 0.4; // of a segment's width
inline constexpr double kCountSwitchDraggedScale = 1.05;
inline constexpr int kCountSwitchMoveMs = 200;

class CountSegmentedSwitchModel : public QObject {
    Q_OBJECT
    // "tasks" or "notes".
    Q_PROPERTY(QString selected READ selected WRITE setSelected NOTIFY changed)
    Q_PROPERTY(int taskCount READ taskCount WRITE setTaskCount NOTIFY changed)
    Q_PROPERTY(int noteCount READ noteCount WRITE setNoteCount NOTIFY changed)
    // "notes" puts Notes first; anything else puts Tasks first.
    Q_PROPERTY(QString firstSegment READ firstSegment WRITE setFirstSegment NOTIFY changed)
    Q_PROPERTY(double width READ width WRITE setWidth NOTIFY changed)
    Q_PROPERTY(double textScale READ textScale WRITE setTextScale NOTIFY changed)
    Q_PROPERTY(double height READ height NOTIFY changed)
    Q_PROPERTY(double segmentWidth READ segmentWidth NOTIFY changed)
    // The segment under the finger (0 or 1, by its place), or -1.
    Q_PROPERTY(int dragged READ dragged NOTIFY changed)
    Q_PROPERTY(bool passed READ passed NOTIFY changed)
    Q_PROPERTY(bool reducedMotion READ reducedMotion WRITE setReducedMotion NOTIFY changed)
    // By place (0, 1), for the view's bindings: label, left edge, scale, move time, selected.
    Q_PROPERTY(QStringList labels READ labels NOTIFY changed)
    Q_PROPERTY(QVariantList lefts READ lefts NOTIFY changed)
    Q_PROPERTY(QVariantList scales READ scales NOTIFY changed)
    Q_PROPERTY(QVariantList moveDurations READ moveDurations NOTIFY changed)
    Q_PROPERTY(int selectedPlace READ selectedPlace NOTIFY changed)

public:
    explicit CountSegmentedSwitchModel(QObject *parent = nullptr);

    QString selected() const { return m_selected; }
    void setSelected(const QString &segment);
    int taskCount() const { return m_taskCount; }
    void setTaskCount(int count);
    int noteCount() const { return m_noteCount; }
    void setNoteCount(int count);
    QString firstSegment() const { return m_firstSegment; }
    void setFirstSegment(const QString &segment);
    double width() const { return m_width; }
    void setWidth(double width);
    double textScale() const { return m_textScale; }
    void setTextScale(double scale);

    double height() const;
    double segmentWidth() const { return m_width / 2; }
    int dragged() const { return m_dragged; }
    bool passed() const { return m_passed; }
    bool reducedMotion() const { return m_reducedMotion; }
    void setReducedMotion(bool reduced);
    QStringList labels() const { return {labelAt(0), labelAt(1)}; }
    QVariantList lefts() const { return {leftAt(0), leftAt(1)}; }
    QVariantList scales() const { return {scaleAt(0), scaleAt(1)}; }
    QVariantList moveDurations() const
    {
        return {moveDurationAt(0, m_reducedMotion), moveDurationAt(1, m_reducedMotion)};
    }
    int selectedPlace() const { return isSelectedAt(0) ? 0 : 1; }

    // The segment shown at place 0 or 1 ("tasks" or "notes").
    Q_INVOKABLE QString segmentAt(int index) const;
    Q_INVOKABLE QString labelAt(int index) const;
    Q_INVOKABLE bool isSelectedAt(int index) const { return segmentAt(index) == m_selected; }
    // Where the segment at place `index` stands now, and how large it is drawn.
    Q_INVOKABLE double leftAt(int index) const;
    Q_INVOKABLE double scaleAt(int index) const
    {
        return index == m_dragged ? kCountSwitchDraggedScale : 1.0;
    }
    // The underline's width for a label measured `labelWidth` wide.
    Q_INVOKABLE double underlineWidth(double labelWidth) const;
    // How long a segment takes to reach its place: none for the one being dragged.
    Q_INVOKABLE int moveDurationAt(int index, bool reducedMotion) const;

    Q_INVOKABLE void tap(int index);
    Q_INVOKABLE void dragStart(int index);
    Q_INVOKABLE void dragUpdate(double dx);
    // A drag's end or cancel.
    Q_INVOKABLE void dragEnd();

signals:
    void changed();
    // The user chose a segment ("tasks" or "notes"); the page ignores the one already selected.
    void segmentChosen(const QString &segment);
    // A drag swapped the order: `first` ("notes" or "tasks") now comes first.
    void reordered(const QString &first);
    // The platform's feedback; it may do nothing on a desktop.
    void selectionHaptic();
    void impactHaptic();

private:
    template <typename T> void assign(T &field, const T &value);

    QString m_selected = QStringLiteral("tasks");
    int m_taskCount = 0;
    int m_noteCount = 0;
    QString m_firstSegment = QStringLiteral("tasks");
    double m_width = 0;
    double m_textScale = 1;
    int m_dragged = -1;
    double m_offset = 0;
    bool m_passed = false;
    bool m_reducedMotion = false;
};

} // namespace quellory
