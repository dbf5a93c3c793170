#pragma once
#include <QWidget>
#include <functional>

class GlyphLabel;
class QHBoxLayout;
class QLabel;

// One row of a settings list: optional leading icon, the title, the subtitle
// (hidden while empty) and a trailing widget or chevron. A tap on the row runs
// its action.
class SettingsTile : public QWidget {
    Q_OBJECT
public:
    SettingsTile(const QString& icon, const QString& title, QWidget* parent = nullptr);
    void setSubtitle(const QString& text);
    QString subtitle() const;
    QString title() const;
    void setTrailing(QWidget* widget);
    void setChevron(bool on);
    void setIcon(const QString& icon);
    void setAction(std::function<void()> action);
    // Runs the action, as a tap does.
    void tap();

protected:
    void mouseReleaseEvent(QMouseEvent*) override;
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void changeEvent(QEvent*) override;

private:
    GlyphLabel* icon_;
    QLabel* title_;
    QLabel* subtitle_;
    QHBoxLayout* row_;
    GlyphLabel* chevron_ = nullptr;
    std::function<void()> action_;
    bool hover_ = false;
};
