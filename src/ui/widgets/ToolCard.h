#pragma once
#include "class/ToolDefinition.h"
#include <QWidget>

class HoverFade;

// One tool of the catalogue grid. The widget is 4 px larger than its grid cell
// on every side so the 1.03 hover scale and the shadow have room.
class ToolCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBleed = 4;
    explicit ToolCard(const ToolDefinition& tool, QWidget* parent = nullptr);
    const ToolDefinition& tool() const { return tool_; }
    // Re-asks whether the tool may be opened (the grid calls it when the tool status changes).
    void refreshEnabled();
    bool isToolEnabled() const { return enabled_; }
    qreal hoverProgress() const;

signals:
    void activated(const QString& toolId);

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;

private:
    ToolDefinition tool_;
    bool enabled_ = true;
    HoverFade* hover_;
};
