#pragma once
#include "class/ToolDefinition.h"
#include <QWidget>
#include <functional>
#include <optional>

struct ToolStatusInfo;
class GlyphLabel;

// Where the tool page reads a tool's remote status (none until the tool-status
// document is loaded).
using ToolStatusSource = std::function<std::optional<ToolStatusInfo>(const QString& toolId)>;
void setToolStatusSource(ToolStatusSource source);

// The bolt in the tool page's title bar: colour and tooltip by remote health.
class ToolHealthIcon : public QWidget {
    Q_OBJECT
public:
    explicit ToolHealthIcon(const QString& toolId, QWidget* parent = nullptr);
    void refresh();
    QString tooltipText() const { return toolTip(); }
    QColor color() const;

private:
    QString toolId_;
    GlyphLabel* glyph_;
};

// A full page hosting one tool: back arrow (also Esc and the mouse back
// button), the tool's name, its health icon, and the tool's own screen.
class ToolPage : public QWidget {
    Q_OBJECT
public:
    explicit ToolPage(const ToolDefinition& tool, QWidget* parent = nullptr);
    const ToolDefinition& tool() const { return tool_; }
    QWidget* body() const { return body_; }
    bool showsPlaceholder() const { return placeholder_; }

signals:
    void backRequested();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent*) override;

private:
    ToolDefinition tool_;
    QWidget* body_ = nullptr;
    bool placeholder_ = false;
    bool enabled_ = true;  // as last known: pages open only for enabled tools
};

// The screen shown for a tool whose own screen is not built yet.
QWidget* makeToolPlaceholder(const ToolDefinition& tool, QWidget* parent);
