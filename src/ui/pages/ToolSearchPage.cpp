/*
 * Full-screen tool search: each edit of the field, each tool-status change and each palette change
 * rebuilds the result list from ToolRegistry's search. A stacked body shows the list at index 0,
 * or an empty-state label at index 1 when nothing matches. Choosing an enabled row emits closed
 * with its tool id; the back arrow and Esc emit closed with an empty string.
 */
#include "ui/pages/ToolSearchPage.h"
#include "controller/ToolController.h"
#include "controller/ToolRegistry.h"
#include "core/AppTheme.h"
#include "core/Icons.h"
#include "core/Language.h"
#include "ui/kit/Glyph.h"
#include "ui/kit/PageBar.h"
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QStackedWidget>
#include <QVBoxLayout>

ToolSearchPage::ToolSearchPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("toolSearchPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new PageBar(this, 60);
    // An empty id tells the receiver that no tool was chosen.
    connect(bar, &PageBar::backRequested, this, [this] { emit closed(QString()); });
    field_ = new QLineEdit(bar);
    field_->setPlaceholderText(lang().searchTools());
    field_->setClearButtonEnabled(true);
    field_->setProperty("variant", QStringLiteral("search"));
    addSearchGlyph(field_);
    bar->setCenterWidget(field_);
    layout->addWidget(bar);

    body_ = new QStackedWidget(this);
    list_ = new QListWidget(body_);
    list_->setObjectName(QStringLiteral("searchResults"));
    list_->setFrameShape(QFrame::NoFrame);
    list_->setIconSize(QSize(24, 24));
    list_->setUniformItemSizes(true);
    // A row of a tool under maintenance is disabled; the view still reports clicks on it.
    auto choose = [this](QListWidgetItem* item) {
        // UserRole holds the tool id stored by refresh().
        if (item->flags().testFlag(Qt::ItemIsEnabled)) emit closed(item->data(Qt::UserRole).toString());
    };
    // Both activation (keyboard or double click) and a single click choose a row.
    connect(list_, &QListWidget::itemActivated, this, choose);
    connect(list_, &QListWidget::itemClicked, this, choose);
    auto* empty = new QLabel(lang().noToolsFound(), body_);
    empty->setAlignment(Qt::AlignCenter);
    empty->setProperty("muted", true);
    body_->addWidget(list_);
    body_->addWidget(empty);
    layout->addWidget(body_, 1);

    connect(field_, &QLineEdit::textChanged, this, &ToolSearchPage::refresh);
    connect(&ToolController::instance(), &ToolController::toolStatusChanged, this, &ToolSearchPage::refresh);
    refresh();
    // Focusing the page puts the cursor in the search field.
    setFocusProxy(field_);
}

void ToolSearchPage::refresh()
{
    // Every refresh discards all rows and builds them again, so any selection is lost.
    list_->clear();
    const AppTheme& t = AppThemes::current();
    for (const ToolDefinition& tool : ToolRegistry::instance().search(field_->text())) {
        // The description is cut to the page width minus 100 px, at least 120: a 500 px page
        // allows 400 px, a 180 px page allows 120.
        const QString desc = QFontMetrics(list_->font()).elidedText(tool.description, Qt::ElideRight, qMax(120, width() - 100));
        // A tool under maintenance is listed, marked and cannot be chosen.
        const bool enabled = ToolController::instance().isToolEnabled(tool.id);
        const QString name = enabled ? tool.name : tool.name + QStringLiteral("（维护中）");
        // The row text is the name, then the description on a second line; a disabled tool's icon
        // uses the outline colour instead of primary.
        auto* item = new QListWidgetItem(Icons::icon(tool.icon, enabled ? t.primary : t.outline, 24), name + u'\n' + desc, list_);
        item->setData(Qt::UserRole, tool.id);
        // The choose lambda tests this missing flag to ignore clicks on the row.
        if (!enabled) item->setFlags(item->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable));
        item->setSizeHint(QSize(0, 56));
    }
    // Zero rows switch to the empty-state label.
    body_->setCurrentIndex(list_->count() ? 0 : 1);
}

bool ToolSearchPage::showsEmptyState() const { return body_->currentIndex() == 1; }

void ToolSearchPage::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    // body_ is null until the constructor has built the list, so an earlier palette change is
    // skipped.
    if (e->type() == QEvent::PaletteChange && body_) refresh();  // the icons carry theme colours
}

void ToolSearchPage::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        emit closed(QString());
        return;
    }
    QWidget::keyPressEvent(e);
}

void ToolSearchPage::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), AppThemes::current().surface);
}
