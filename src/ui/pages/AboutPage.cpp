/*
 * Builds the About page and the licence dialog. The page places a column, at most 560 pixels wide,
 * inside a page scroll area, and fills it with the app icon, name, version and description, then
 * an info card and an actions card. The tool count is worked out once and shared by the
 * description and the info row. The licence dialog reads a tab-separated index of components from
 * the bundled resources. It lists them, and loads a component's licence file whenever the
 * selection changes.
 */
#include "ui/pages/AboutPage.h"
#include "ui/kit/Surfaces.h"
#include "Version.h"
#include "controller/ToolRegistry.h"
#include "core/Resources.h"
#include "ui/dialogs/UpdateDialog.h"
#include "ui/kit/Glyph.h"
#include "ui/widgets/SettingsTile.h"
#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QSplitter>
#include <QVBoxLayout>

AboutPage::AboutPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("aboutPage"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = makePageScroll(this);
    auto* inner = new QWidget(scroll);
    auto* centre = new QHBoxLayout(inner);
    auto* column = new QWidget(inner);
    // The centring row holds only this column, so on a wide window the column stays at 560 pixels
    // instead of stretching.
    column->setMaximumWidth(560);
    centre->addWidget(column);
    auto* l = new QVBoxLayout(column);
    l->setContentsMargins(16, 32, 16, 32);
    l->setSpacing(8);

    auto* icon = new QLabel(column);
    icon->setPixmap(appIconPixmap(80, 20));
    icon->setFixedSize(80, 80);
    l->addWidget(icon, 0, Qt::AlignHCenter);
    l->addSpacing(8);
    auto* name = new QLabel(QStringLiteral(TOVIK_APP_NAME), column);
    name->setProperty("textStyle", "headline");
    l->addWidget(name, 0, Qt::AlignHCenter);
    auto* version = new QLabel(QStringLiteral("v" TOVIK_VERSION), column);
    version->setObjectName(QStringLiteral("aboutVersion"));
    version->setProperty("textStyle", "secondary");
    l->addWidget(version, 0, Qt::AlignHCenter);
    l->addSpacing(12);
    // Computed once so the description and the tool-count row always show the same number.
    const int count = toolCount();
    auto* desc = new QLabel(description(count), column);
    desc->setObjectName(QStringLiteral("aboutDescription"));
    desc->setWordWrap(true);
    desc->setAlignment(Qt::AlignCenter);
    desc->setProperty("textStyle", "secondary");
    l->addWidget(desc);
    l->addSpacing(16);

    // Creates a styled card frame and returns it. Its layout is handed back through the
    // out-parameter so the caller can fill it after adding the frame. WA_StyledBackground lets the
    // style sheet paint the frame's background.
    auto card = [column](QVBoxLayout** layout) {
        auto* frame = new QFrame(column);
        frame->setProperty("surface", "card");
        frame->setAttribute(Qt::WA_StyledBackground);
        *layout = new QVBoxLayout(frame);
        (*layout)->setContentsMargins(0, 6, 0, 6);
        (*layout)->setSpacing(0);
        return frame;
    };
    QVBoxLayout* info = nullptr;
    // infoRow captures info by value, so card(&info) must run before the lambda is built;
    // otherwise the lambda would hold nullptr.
    l->addWidget(card(&info));
    // Each row gets an object name, and its value label gets the same name plus "Value", e.g.
    // "aboutToolCount" gives "aboutToolCountValue".
    auto infoRow = [info](const QString& glyph, const QString& title, const QString& value, const QString& objectName) {
        // Created without a parent; addWidget below reparents the tile into the card.
        auto* tile = new SettingsTile(glyph, title);
        tile->setObjectName(objectName);
        auto* v = new QLabel(value);
        v->setObjectName(objectName + QStringLiteral("Value"));
        v->setProperty("textStyle", "secondary");
        tile->setTrailing(v);
        info->addWidget(tile);
    };
    infoRow(QStringLiteral("person"), QStringLiteral("开发者"), QStringLiteral("Tovik"), QStringLiteral("aboutDeveloper"));
    infoRow(QStringLiteral("build"), QStringLiteral("工具数量"), QStringLiteral("%1 个工具").arg(count),
            QStringLiteral("aboutToolCount"));
    infoRow(QStringLiteral("devices"), QStringLiteral("支持平台"), QStringLiteral("Windows / Android / Linux"),
            QStringLiteral("aboutPlatforms"));
    l->addSpacing(8);

    QVBoxLayout* actions = nullptr;
    l->addWidget(card(&actions));
    auto* update = new SettingsTile(QStringLiteral("update"), QStringLiteral("检查更新"));
    update->setObjectName(QStringLiteral("aboutCheckUpdate"));
    update->setChevron(true);
    update->setAction([this] { UpdateDialog::open(this); });
    actions->addWidget(update);
    auto* licences = new SettingsTile(QStringLiteral("code"), QStringLiteral("开源许可"));
    licences->setObjectName(QStringLiteral("aboutLicenses"));
    licences->setChevron(true);
    licences->setAction([this] {
        // Parented to the top-level window and deleted on close, so each click builds a fresh
        // dialog that re-reads the bundled licences. open() shows it window-modal without
        // blocking.
        auto* dialog = new LicenseDialog(window());
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->open();
    });
    actions->addWidget(licences);
    l->addStretch(1);

    scroll->setWidget(inner);
    outer->addWidget(scroll);
}

// Prefers the live registry. When nothing is registered (0), it falls back to the size of the
// default tool list so the page never reports zero tools because the registry is empty.
int AboutPage::toolCount()
{
    const int registered = int(ToolRegistry::instance().allTools().size());
    return registered > 0 ? registered : int(ToolRegistry::defaultTools().size());
}

QString AboutPage::description(int toolCount)
{
    return QStringLiteral("Tovik Box 是一款多功能工具盒应用，集成了 %1 种实用工具，涵盖开发调试、网络工具、密码安全、数据热榜、"
                          "计算换算、文本处理、图片多媒体、设计辅助、生活查询和系统工具等分类。")
        .arg(toolCount);
}

// ---- licences ----------------------------------------------------------------------

QList<LicenseDialog::Component> LicenseDialog::components()
{
    // Called before any resource path is opened.
    initTovikResources();
    QList<Component> out;
    // Each index line holds three tab-separated fields: id, name, package. Lines with any other
    // field count, such as the empty line after a trailing newline, are skipped.
    QFile index(QStringLiteral(":/licenses/index.txt"));
    // A missing index leaves the dialog's list empty.
    if (!index.open(QIODevice::ReadOnly)) return out;
    for (const QByteArray& line : index.readAll().split('\n')) {
        const QList<QByteArray> parts = line.split('\t');
        if (parts.size() != 3) continue;
        out.append({QString::fromUtf8(parts[0]), QString::fromUtf8(parts[1]), QString::fromUtf8(parts[2])});
    }
    return out;
}

QString LicenseDialog::licenseText(const QString& id)
{
    initTovikResources();
    // The licence file is named after the component id. If it cannot be opened, the result is an
    // empty string and the text pane goes blank.
    QFile f(QStringLiteral(":/licenses/") + id + QStringLiteral(".txt"));
    if (!f.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(f.readAll());
}

LicenseDialog::LicenseDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("licenseDialog"));
    setWindowTitle(QStringLiteral("开源许可"));
    resize(820, 560);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(20, 16, 20, 16);
    auto* title = new QLabel(QStringLiteral("开源许可"), this);
    title->setProperty("textStyle", "title");
    l->addWidget(title);
    auto* sub = new QLabel(QStringLiteral(TOVIK_APP_NAME " v" TOVIK_VERSION), this);
    sub->setProperty("textStyle", "caption");
    l->addWidget(sub);
    auto* split = new QSplitter(this);
    auto* list = new QListWidget(split);
    list->setObjectName(QStringLiteral("licenseList"));
    auto* text = new QPlainTextEdit(split);
    text->setObjectName(QStringLiteral("licenseText"));
    text->setReadOnly(true);
    text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Extra width goes to the text pane; the list starts at 220 pixels and the text at 560.
    split->setStretchFactor(1, 1);
    split->setSizes({220, 560});
    const QList<Component> items = components();
    for (const Component& c : items) {
        auto* item = new QListWidgetItem(c.name, list);
        // The id is kept in UserRole for the selection handler below; the package name is shown
        // only as a tooltip.
        item->setData(Qt::UserRole, c.id);
        item->setToolTip(c.package);
    }
    connect(list, &QListWidget::currentItemChanged, text, [text](QListWidgetItem* item) {
        // item is null when the current item is cleared, which empties the pane.
        text->setPlainText(item ? licenseText(item->data(Qt::UserRole).toString()) : QString());
    });
    // Runs after the connect, so selecting row 0 fires the handler and the first licence is shown
    // when the dialog opens.
    if (list->count() > 0) list->setCurrentRow(0);
    l->addWidget(split, 1);
}
