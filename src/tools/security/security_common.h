#pragma once
// Small pieces shared by the security tool screens (hashes, HMAC, passwords,
// identifiers, archive tokens).
#include <QWidget>
#include <functional>

class GlyphLabel;
class QLabel;
class QVBoxLayout;

namespace security {

// Puts a vertically scrolling column into `screen` and returns the column's
// layout. With maxWidth > 0 the column is centred and no wider than that.
QVBoxLayout* scrollingColumn(QWidget* screen, int maxWidth = -1);

// Runs `apply` now and again whenever the application's theme changes, for
// colours that the style sheet cannot give (primary-coloured labels, icons).
void onThemeChange(QWidget* widget, std::function<void()> apply);
// Sets the label's text colour (kept across re-theming by onThemeChange).
void setTextColor(QLabel* label, const QColor& color);

// The text with zero-width spaces between its characters, so a label can wrap
// a long run without spaces (a digest, a password) instead of growing wider.
QString wrappable(const QString& text);

// A small title above a group of controls ("哈希校验", "密码长度: 16").
QLabel* caption(const QString& text, QWidget* parent, bool primary = false);

// A rounded strip tinted with a status colour, with a glyph and a message.
class Banner : public QWidget {
    Q_OBJECT
public:
    enum class Kind { Success, Error };
    explicit Banner(QWidget* parent = nullptr);
    void set(Kind kind, const QString& glyph, const QString& text);
    QString text() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Kind kind_ = Kind::Success;
    GlyphLabel* icon_;
    QLabel* label_;
};

// A thin bar filled to `value` (0..1) in a colour, on a faint track.
class ScoreBar : public QWidget {
public:
    explicit ScoreBar(QWidget* parent = nullptr);
    void set(double value, const QColor& color);
    QSize sizeHint() const override { return {120, 6}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    double value_ = 0;
    QColor color_;
};

}  // namespace security
