#pragma once

// The colour row of the area, project and saved-filter editors: "No color", the eighteen named
// colours and "Custom color", with the custom editor (hue, tone, hex) under it. The row owns no
// stored data: it is given the item's colour text and reports each choice through `colorChosen`;
// the editor saves it and feeds it back as the new value.

#include "ui/appearance/item_colors.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariantList>

#include <optional>

namespace quellory {

// Space between the chips for a row height: 8 on wide windows, none on narrow ones.
int colorChipSpacing(int rowHeight);

class ColorFieldModel : public QObject {
    Q_OBJECT
    // "" for no colour.
    Q_PROPERTY(QString value READ value WRITE setValue NOTIFY valueChanged)
    Q_PROPERTY(QString headerText READ headerText NOTIFY stateChanged)
    // Each {"name", "kind" ("none", "color", "custom"), "color", "selected"}.
    Q_PROPERTY(QVariantList chips READ chips NOTIFY stateChanged)
    Q_PROPERTY(bool customMode READ customMode NOTIFY stateChanged)
    Q_PROPERTY(bool editorShown READ editorShown NOTIFY stateChanged)
    Q_PROPERTY(QColor currentColor READ currentColor NOTIFY valueChanged)
    Q_PROPERTY(double sliderHue READ sliderHue NOTIFY editorChanged)
    Q_PROPERTY(QString hueAccessibleValue READ hueAccessibleValue NOTIFY editorChanged)
    Q_PROPERTY(int toneIndex READ toneIndex NOTIFY editorChanged)
    Q_PROPERTY(QStringList toneLabels READ toneLabels CONSTANT)
    Q_PROPERTY(QString hexText READ hexText NOTIFY editorChanged)
    Q_PROPERTY(QVariantList hueScale READ hueScale NOTIFY editorChanged)
    Q_PROPERTY(QVariantList customChipSweep READ customChipSweep CONSTANT)
    Q_PROPERTY(QString contrastWarning READ contrastWarningText NOTIFY valueChanged)
    Q_PROPERTY(QColor lightBackground READ lightBackground CONSTANT)
    Q_PROPERTY(QColor darkBackground READ darkBackground CONSTANT)

public:
    explicit ColorFieldModel(QObject *parent = nullptr);

    QString value() const;
    // The owner's colour: no colour (or one that does not read) ends custom mode, a colour that is
    // not a named one starts it, a named colour leaves it as it was.
    void setValue(const QString &value);

    QString headerText() const;
    QVariantList chips() const;
    bool customMode() const { return m_customMode; }
    bool editorShown() const { return m_customMode && m_color.has_value(); }
    QColor currentColor() const { return m_color.value_or(QColor()); }
    double sliderHue() const;
    QString hueAccessibleValue() const;
    int toneIndex() const { return int(m_tone); }
    QStringList toneLabels() const;
    QString hexText() const { return m_hexText; }
    QVariantList hueScale() const;
    QVariantList customChipSweep() const;
    QString contrastWarningText() const;
    QColor lightBackground() const { return kLightPageBackground; }
    QColor darkBackground() const { return kDarkPageBackground; }

    Q_INVOKABLE void chooseNone();
    Q_INVOKABLE void chooseNamed(int index);
    Q_INVOKABLE void startCustom();
    Q_INVOKABLE void moveHue(double hue);
    Q_INVOKABLE void chooseTone(int index);
    // What the hex field holds after an edit; characters outside "#0-9a-fA-F" are dropped.
    Q_INVOKABLE void editHex(const QString &text);
    Q_INVOKABLE void setHexFocused(bool focused);

signals:
    void valueChanged();
    void stateChanged();
    void editorChanged();
    // The new colour text ("#RRGGBB", upper case), or "" for no colour.
    void colorChosen(const QString &color);

private:
    void report(const std::optional<QColor> &color);
    void setCustomMode(bool on);
    void syncEditor();
    void reportToneAndHue();

    std::optional<QColor> m_color;
    bool m_valueSeen = false;
    bool m_customMode = false;
    // The editor's own state, set when it first shows and dropped when it closes.
    bool m_editorReady = false;
    double m_hue = 0;
    ColorTone m_tone = ColorTone::medium;
    QString m_hexText;
    bool m_hexFocused = false;
};

} // namespace quellory
