#pragma once

#include "AssistantPalette.h"
#include "TextStyles.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// One palette as QML sees it, for the lookups that take an argument. Bindings that call
// `Theme.palette.toneStrong(tone)` read `Theme.palette` first, so they follow a palette switch;
// a method on Theme itself would not be re-evaluated.
class ThemePalette : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool dark READ isDark CONSTANT)

public:
    ThemePalette(const AssistantPalette& palette, QObject* parent);

    bool isDark() const { return m_palette.brightness == Brightness::dark; }

    // A tone's text and icon colour, and its fill, by the tone's name ("amber"); neutral's for
    // an unknown name.
    Q_INVOKABLE QColor toneStrong(const QString& tone) const;
    Q_INVOKABLE QColor toneTint(const QString& tone) const;
    // A role by its name ("accent"); transparent for an unknown name.
    Q_INVOKABLE QColor color(const QString& role) const;

private:
    const AssistantPalette& m_palette;
};

// The window's palette, text styles and icon font for QML. Follows Appearance: every colour
// property changes when the platform switches between light and dark.
class Theme : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(ThemePalette* palette READ palette NOTIFY paletteChanged)
    Q_PROPERTY(bool dark READ isDark NOTIFY paletteChanged)
    Q_PROPERTY(bool reduceMotion READ reduceMotion NOTIFY reduceMotionChanged)
    Q_PROPERTY(QString iconFontFamily READ iconFontFamily CONSTANT)
    Q_PROPERTY(QColor windowBackground READ windowBackground NOTIFY paletteChanged)
    Q_PROPERTY(QColor neutralSurface READ neutralSurface NOTIFY paletteChanged)
    Q_PROPERTY(QColor cardSurface READ cardSurface NOTIFY paletteChanged)
    Q_PROPERTY(QColor mutedFill READ mutedFill NOTIFY paletteChanged)
    Q_PROPERTY(QColor selectedFill READ selectedFill NOTIFY paletteChanged)
    Q_PROPERTY(QColor divider READ divider NOTIFY paletteChanged)
    Q_PROPERTY(QColor strongBorder READ strongBorder NOTIFY paletteChanged)
    Q_PROPERTY(QColor primaryText READ primaryText NOTIFY paletteChanged)
    Q_PROPERTY(QColor secondaryText READ secondaryText NOTIFY paletteChanged)
    Q_PROPERTY(QColor tertiaryText READ tertiaryText NOTIFY paletteChanged)
    Q_PROPERTY(QColor accent READ accent NOTIFY paletteChanged)
    Q_PROPERTY(QColor accentHover READ accentHover NOTIFY paletteChanged)
    Q_PROPERTY(QColor blueTint READ blueTint NOTIFY paletteChanged)
    Q_PROPERTY(QColor green READ green NOTIFY paletteChanged)
    Q_PROPERTY(QColor greenTint READ greenTint NOTIFY paletteChanged)
    Q_PROPERTY(QColor red READ red NOTIFY paletteChanged)
    Q_PROPERTY(QColor redTint READ redTint NOTIFY paletteChanged)
    Q_PROPERTY(QColor amber READ amber NOTIFY paletteChanged)
    Q_PROPERTY(QColor amberTint READ amberTint NOTIFY paletteChanged)
    Q_PROPERTY(QColor dialogBarrier READ dialogBarrier NOTIFY paletteChanged)

public:
    explicit Theme(QObject* parent = nullptr);

    ThemePalette* palette() const;
    bool isDark() const;
    bool reduceMotion() const;
    QString iconFontFamily() const { return m_iconFontFamily; }

    QColor windowBackground() const { return m_palette->windowBackground; }
    QColor neutralSurface() const { return m_palette->neutralSurface; }
    QColor cardSurface() const { return m_palette->cardSurface; }
    QColor mutedFill() const { return m_palette->mutedFill; }
    QColor selectedFill() const { return m_palette->selectedFill; }
    QColor divider() const { return m_palette->divider; }
    QColor strongBorder() const { return m_palette->strongBorder; }
    QColor primaryText() const { return m_palette->primaryText; }
    QColor secondaryText() const { return m_palette->secondaryText; }
    QColor tertiaryText() const { return m_palette->tertiaryText; }
    QColor accent() const { return m_palette->accent; }
    QColor accentHover() const { return m_palette->accentHover; }
    QColor blueTint() const { return m_palette->blueTint; }
    QColor green() const { return m_palette->green; }
    QColor greenTint() const { return m_palette->greenTint; }
    QColor red() const { return m_palette->red; }
    QColor redTint() const { return m_palette->redTint; }
    QColor amber() const { return m_palette->amber; }
    QColor amberTint() const { return m_palette->amberTint; }
    QColor dialogBarrier() const { return m_palette->dialogBarrier; }

    // The icon font's name for a code point ("checkmark" for 0xF3FD); empty when unknown.
    Q_INVOKABLE QString icon(int codePoint) const;
    // A text style by its short name ("base", "note", "title", "mono", "sectionLabel",
    // "secondary", "pill"): size, lineHeight (a multiple of size), weight, letterSpacing and
    // colorRole (a colour property of Theme). Base style for an unknown name.
    Q_INVOKABLE QVariantMap textStyle(const QString& name) const;
    // The style's font with its family fallback list; size and weight override the style's
    // when positive.
    Q_INVOKABLE QFont font(const QString& style, qreal size = -1, int weight = -1) const;
    // How far down the text's first line moves to stand on a Chinese line's baseline
    // (chineseBaselineShift of TextStyles.h).
    Q_INVOKABLE qreal chineseBaselineShift(const QFont& font, const QString& text) const;
    // An InfoRow's label column for the widest label of its list (infoRowLabelWidth of
    // WindowSizes.h).
    Q_INVOKABLE qreal infoRowLabelWidth(qreal rowWidth, qreal widestLabel) const;

signals:
    void paletteChanged();
    void reduceMotionChanged();

private:
    void followAppearance();

    const AssistantPalette* m_palette = &lightAssistantPalette;
    ThemePalette* m_light;
    ThemePalette* m_dark;
    QString m_iconFontFamily;
    // Filled as texts ask; what it keeps only saves layouts.
    mutable ChineseBaselineShifts m_baselineShifts;
};
