#pragma once
// Pieces tinted with a theme tone: the tinted card (and the note built on it),
// the pill and the dot. The colour is looked up at paint time, so re-theming
// needs no bookkeeping.
#include "ui/kit/Glyph.h"
#include <QWidget>

class QLabel;
class QPainter;
class QRect;

// Paints a tinted card's face into rect: a light wash of `tone` on the theme's
// card colour, outlined in it. Shared by every tinted piece.
void paintTintedCard(QPainter& p, const QRect& rect, const QColor& tone);

// A rounded card washed with a tone and outlined in it.
class TintedCard : public QWidget {
public:
    explicit TintedCard(Tone tone = Tone::success, QWidget* parent = nullptr) : QWidget(parent), tone_(tone) {}
    void setTone(Tone tone);
    Tone tone() const { return tone_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Tone tone_;
};

// A tinted card holding a glyph and one message in the card's tone: the
// inline verdict or error of a tool that works on local input (a hash that
// does not match, a pattern that does not compile). The message is plain text
// (it may quote the input); the label is named `objectName` + "Text".
class TintedNote : public TintedCard {
    Q_OBJECT
public:
    explicit TintedNote(QWidget* parent = nullptr);
    void set(Tone tone, const QString& glyph, const QString& text);
    // The error look with the error mark.
    void setError(const QString& text) { set(Tone::error, QStringLiteral("error_outline"), text); }
    QString text() const;

protected:
    void changeEvent(QEvent* e) override;

private:
    void recolour();
    GlyphLabel* glyph_;
    QLabel* label_;
};

// A small rounded label filled with a wash of a tone.
class Pill : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString text READ text)
public:
    explicit Pill(const QString& text, QWidget* parent = nullptr, Tone tone = Tone::success);
    void setText(const QString& text);
    void setTone(Tone tone);
    QString text() const { return text_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString text_;
    Tone tone_;
};

// A filled circle in a tone.
class Dot : public QWidget {
public:
    Dot(Tone tone, QWidget* parent = nullptr) : QWidget(parent), tone_(tone) { setFixedSize(12, 12); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Tone tone_;
};
