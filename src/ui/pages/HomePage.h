#pragma once
#include "class/ToolDefinition.h"
#include "core/AppEnums.h"
#include <QHash>
#include <QWidget>

class Chip;
class GlyphLabel;
class QLabel;
class QLineEdit;
class QScrollArea;
class QStackedWidget;
class QHBoxLayout;
class ToolCard;

// The catalogue grid: shows the given tools in order, columns and card
// proportions from the window width. Cards are created once per tool.
class ToolGrid : public QWidget {
    Q_OBJECT
public:
    explicit ToolGrid(QWidget* parent = nullptr);
    void setTools(const QList<ToolDefinition>& tools);
    void setWindowWidth(int width);
    void setListMode(bool list);
    QList<ToolCard*> visibleCards() const;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override { return {600, heightForWidth(600)}; }

signals:
    void toolActivated(const QString& id);

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    void relayout();
    QHash<QString, ToolCard*> cards_;
    QList<ToolCard*> visible_;
    int windowWidth_ = 1080;
    bool listMode_ = false;
};

// The catalogue page: banner (desktop), search field (mobile), category chips,
// count line, then the grid or the empty state.
class HomePage : public QWidget {
    Q_OBJECT
public:
    explicit HomePage(QWidget* parent = nullptr);
    void setWindowWidth(int width);
    LayoutMode layoutMode() const { return mode_; }
    ToolGrid* grid() const { return grid_; }
    QString countLine() const;
    QString bannerTitle() const;
    QString bannerSubtitle() const;
    QLineEdit* mobileSearchField() const { return mobileSearch_; }
    QList<Chip*> categoryChips() const { return chips_; }
    bool showsEmptyState() const;

signals:
    void toolRequested(const QString& id);

private:
    void rebuild();
    void rebuildRecent();
    QScrollArea* scroll_;
    QWidget* banner_;
    GlyphLabel* bannerIcon_;
    QLabel* bannerTitle_;
    QLabel* bannerCount_;
    QWidget* bannerRecentBox_;
    QHBoxLayout* bannerRecentRow_;
    QLineEdit* mobileSearch_;
    QList<Chip*> chips_;
    QLabel* countLine_;
    QStackedWidget* body_;
    ToolGrid* grid_;
    LayoutMode mode_ = LayoutMode::tablet;
    int windowWidth_ = 1080;
};
