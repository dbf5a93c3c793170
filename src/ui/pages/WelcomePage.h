#pragma once
#include "class/ApiHealthState.h"
#include <QColor>
#include <QWidget>

class QLabel;
class QTextBrowser;
class FlowLayout;
class Chip;

// Page 0: greeting, catalogue summary chips, the remote announcement and the
// recently used tools.
class WelcomePage : public QWidget {
    Q_OBJECT
public:
    explicit WelcomePage(QWidget* parent = nullptr);
    // Re-reads the clock, the registry and the recent tools.
    void refresh();
    void setHealth(ApiHealthState state);
    // HTML announcement; an empty text hides the whole box.
    void setAnnouncement(const QString& html);
    QString title() const;
    QString healthText() const;
    bool announcementVisible() const;
    QList<Chip*> recentChips() const { return recent_; }
    // The colour the announcement's links are drawn in now.
    QColor announcementLinkColor() const;

signals:
    void toolRequested(const QString& id);

protected:
    void showEvent(QShowEvent*) override;
    void changeEvent(QEvent*) override;

private:
    void renderAnnouncement();
    QString announcementHtml_;
    QLabel* title_;
    QLabel* emoji_;
    QLabel* toolsChip_;
    QLabel* healthChip_;
    QWidget* healthChipBox_;
    QWidget* announcement_;
    QTextBrowser* notes_ = nullptr;
    QWidget* recentBox_;
    FlowLayout* recentFlow_;
    QList<Chip*> recent_;
    ApiHealthState health_ = ApiHealthState::unknown;
};
