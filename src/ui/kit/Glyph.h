#pragma once
#include <QColor>
#include <QWidget>

struct AppTheme;

// Theme colour roles that glyphs, labels and tinted pieces are drawn in; the
// colour is looked up at paint time, so re-theming needs no bookkeeping. The
// status tones (info, success, warning, error) are the ones cards and pills
// are tinted with.
enum class Tone { onSurface, onSurfaceVariant, primary, secondary, tertiary, outline, error, icon, success, warning, amber, neutral, onPrimary, info, custom };
QColor toneColor(Tone tone, const AppTheme& theme);

// One icon-font glyph in a theme colour.
class GlyphLabel : public QWidget {
    Q_OBJECT
public:
    GlyphLabel(const QString& name, int pixelSize, Tone tone = Tone::icon, QWidget* parent = nullptr);
    void setGlyph(const QString& name);
    QString glyphName() const { return name_; }
    void setTone(Tone tone);
    void setColor(const QColor& color);  // switches to Tone::custom
    QColor color() const;
    QSize sizeHint() const override { return {size_, size_}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString name_;
    int size_;
    Tone tone_;
    QColor custom_;
};

// The application icon, scaled with rounded corners.
QPixmap appIconPixmap(int size, int radius, qreal devicePixelRatio = 2.0);

class QLineEdit;
// Puts a search glyph at the left inside a line edit (the text moves right to make room).
void addSearchGlyph(QLineEdit* edit);
// The same with another glyph (a globe in an address field, say).
void addLeadingGlyph(QLineEdit* edit, const QString& name);
