#pragma once
#include <QColor>
#include <QWidget>

struct AppTheme;
class QPainter;
class QRect;

// Category and status colours of the everyday calculators, derived from the
// current theme at paint time so re-theming needs no bookkeeping.
enum class StatusTone { Info, Success, Warning, Error };
QColor statusColor(StatusTone tone, const AppTheme& theme);

// Paints the tinted card's face into rect: a light wash of `tone` on the
// theme's card colour, outlined in it. Shared by every tinted card.
void paintTintedCard(QPainter& p, const QRect& rect, const QColor& tone);

// A rounded card tinted with a status colour (a light wash of it on the
// theme's card colour) and outlined in it.
class TintedCard : public QWidget {
public:
    explicit TintedCard(QWidget* parent = nullptr) : QWidget(parent) {}
    void setTone(StatusTone tone);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    StatusTone tone_ = StatusTone::Success;
};

// A small rounded label filled with a wash of a status or primary colour.
class Pill : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString text READ text)
public:
    explicit Pill(const QString& text, QWidget* parent = nullptr);
    void setText(const QString& text);
    void setTone(StatusTone tone);
    // Primary-coloured instead of a status colour.
    void setPrimary();
    QString text() const { return text_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString text_;
    StatusTone tone_ = StatusTone::Success;
    bool primary_ = false;
};

// A filled circle in a status colour.
class Dot : public QWidget {
public:
    Dot(StatusTone tone, QWidget* parent = nullptr) : QWidget(parent), tone_(tone) { setFixedSize(12, 12); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    StatusTone tone_;
};
