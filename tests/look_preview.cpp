// Renders a panel of standard widgets in every theme variant to PNG files, for
// looking at the theme as a user would. Usage: look_preview [output folder]
#include "core/AppTheme.h"
#include "core/Resources.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QToolTip>
#include <QAbstractItemView>
#include <QVBoxLayout>
#include <cstdio>

namespace {

// Creates a push button. A non-null variant is attached as the dynamic "variant" property, while
// nullptr leaves it unset so the button keeps the theme's default look.
QPushButton* button(const QString& text, const char* variant, bool enabled = true)
{
    auto* b = new QPushButton(text);
    if (variant) b->setProperty("variant", QString::fromLatin1(variant));
    b->setEnabled(enabled);
    return b;
}

// Creates a label tagged with a "textStyle" dynamic property, such as the headline, secondary and
// caption styles used below.
QLabel* label(const QString& text, const char* style)
{
    auto* l = new QLabel(text);
    l->setProperty("textStyle", QString::fromLatin1(style));
    return l;
}

// Builds a parentless page with two equal-width columns of sample controls in enabled, disabled,
// checked and variant states, so one grab shows most of the theme at once. The caller owns the
// result and must delete it.
QWidget* buildPanel()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("page"));
    // Without WA_StyledBackground a plain QWidget does not paint a style-sheet background, so the
    // page surface colour would not show.
    page->setAttribute(Qt::WA_StyledBackground, true);
    page->setProperty("surface", QStringLiteral("page"));
    auto* outer = new QHBoxLayout(page);
    outer->setContentsMargins(24, 24, 24, 24);
    outer->setSpacing(20);

    // Left column: a card with text styles, buttons, inputs and toggles.
    auto* card = new QFrame;
    // The "surface" property marks this frame as a card, set against the page surface behind it.
    card->setProperty("surface", QStringLiteral("card"));
    auto* left = new QVBoxLayout(card);
    left->setContentsMargins(20, 20, 20, 20);
    left->setSpacing(12);
    left->addWidget(label(QStringLiteral("JSON 格式化"), "headline"));
    left->addWidget(label(QStringLiteral("格式化、压缩与校验 JSON 文本"), "secondary"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(button(QStringLiteral("格式化"), nullptr));
    buttons->addWidget(button(QStringLiteral("压缩"), "tonal"));
    buttons->addWidget(button(QStringLiteral("复制"), "outlined"));
    buttons->addWidget(button(QStringLiteral("清空"), "text"));
    buttons->addStretch();
    left->addLayout(buttons);
    auto* buttons2 = new QHBoxLayout;
    // Disabled copies of the default and outlined buttons sit next to an enabled danger button, so
    // the disabled states can be compared side by side.
    buttons2->addWidget(button(QStringLiteral("不可用"), nullptr, false));
    buttons2->addWidget(button(QStringLiteral("不可用"), "outlined", false));
    buttons2->addWidget(button(QStringLiteral("删除"), "danger"));
    // Tool buttons appear twice, plain and tonal, to compare the two looks at icon size.
    auto* tb = new QToolButton;
    tb->setText(QStringLiteral("☰"));
    buttons2->addWidget(tb);
    auto* tb2 = new QToolButton;
    tb2->setText(QStringLiteral("★"));
    tb2->setProperty("variant", QStringLiteral("tonal"));
    buttons2->addWidget(tb2);
    buttons2->addStretch();
    left->addLayout(buttons2);

    auto* search = new QLineEdit;
    // The search field differs from the next one only by its "search" variant.
    search->setProperty("variant", QStringLiteral("search"));
    search->setPlaceholderText(QStringLiteral("搜索工具..."));
    left->addWidget(search);
    auto* input = new QLineEdit;
    input->setPlaceholderText(QStringLiteral("输入城市名称"));
    left->addWidget(input);
    // Prefilled text, beside the two empty fields above, shows typed text instead of a
    // placeholder.
    auto* filled = new QLineEdit(QStringLiteral("https://127.0.0.1/api"));
    left->addWidget(filled);

    auto* row = new QHBoxLayout;
    auto* combo = new QComboBox;
    combo->addItems({QStringLiteral("SHA-256"), QStringLiteral("MD5"), QStringLiteral("SHA-1")});
    row->addWidget(combo, 1);
    auto* spin = new QSpinBox;
    spin->setRange(0, 100);
    spin->setValue(42);
    row->addWidget(spin);
    left->addLayout(row);

    // The grid rows hold check boxes, switch-styled check boxes and radio buttons. The third
    // column of the first two rows is disabled: checked for the box, unchecked for the switch.
    auto* toggles = new QGridLayout;
    auto* c1 = new QCheckBox(QStringLiteral("大写字母"));
    c1->setChecked(true);
    auto* c2 = new QCheckBox(QStringLiteral("数字"));
    auto* c3 = new QCheckBox(QStringLiteral("不可用"));
    c3->setEnabled(false);
    c3->setChecked(true);
    auto* s1 = new QCheckBox(QStringLiteral("最小化到托盘"));
    // A switch is an ordinary QCheckBox marked with the "switch" property.
    s1->setProperty("switch", true);
    s1->setChecked(true);
    auto* s2 = new QCheckBox(QStringLiteral("开机自启"));
    s2->setProperty("switch", true);
    auto* s3 = new QCheckBox(QStringLiteral("不可用"));
    s3->setProperty("switch", true);
    s3->setEnabled(false);
    auto* r1 = new QRadioButton(QStringLiteral("网格"));
    r1->setChecked(true);
    auto* r2 = new QRadioButton(QStringLiteral("列表"));
    toggles->addWidget(c1, 0, 0);
    toggles->addWidget(c2, 0, 1);
    toggles->addWidget(c3, 0, 2);
    toggles->addWidget(s1, 1, 0);
    toggles->addWidget(s2, 1, 1);
    toggles->addWidget(s3, 1, 2);
    toggles->addWidget(r1, 2, 0);
    toggles->addWidget(r2, 2, 1);
    left->addLayout(toggles);

    auto* slider = new QSlider(Qt::Horizontal);
    slider->setRange(0, 100);
    slider->setValue(65);
    left->addWidget(slider);
    auto* progress = new QProgressBar;
    progress->setValue(40);
    left->addWidget(progress);
    // This bar differs from the one above only by the "labeled" variant, so the two can be
    // compared directly.
    auto* labeled = new QProgressBar;
    labeled->setProperty("variant", QStringLiteral("labeled"));
    labeled->setValue(72);
    left->addWidget(labeled);
    left->addWidget(label(QStringLiteral("最近更新于 3 分钟前"), "caption"));
    left->addStretch();
    outer->addWidget(card, 1);

    // Right column: tabs with a list and a table, an editor, a tooltip and a menu.
    auto* right = new QVBoxLayout;
    right->setSpacing(16);
    auto* tabs = new QTabWidget;
    auto* list = new QListWidget;
    for (const char* s : {"全国详细天气", "JSON 格式化", "正则表达式测试", "二维码生成", "文件哈希"})
        list->addItem(QString::fromUtf8(s));
    // Selecting row 1 shows the list's selected-item colours.
    list->setCurrentRow(1);
    tabs->addTab(list, QStringLiteral("工具"));
    auto* table = new QTableWidget(4, 3);
    table->setHorizontalHeaderLabels({QStringLiteral("时间"), QStringLiteral("级别"), QStringLiteral("内容")});
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    for (int r = 0; r < 4; ++r) {
        table->setItem(r, 0, new QTableWidgetItem(QStringLiteral("12:0%1").arg(r)));
        table->setItem(r, 1, new QTableWidgetItem(r == 2 ? QStringLiteral("warning") : QStringLiteral("info")));
        table->setItem(r, 2, new QTableWidgetItem(QStringLiteral("切换到 设置")));
    }
    // A selected table row shows selection colours in a table as well as in the list.
    table->selectRow(1);
    tabs->addTab(table, QStringLiteral("日志"));
    tabs->addTab(new QWidget, QStringLiteral("设置"));
    // Fixed heights keep the right column within the 1080×700 size that main gives the panel.
    tabs->setFixedHeight(250);
    right->addWidget(tabs);
    auto* table2 = new QTableWidget(3, 2);
    table2->setHorizontalHeaderLabels({QStringLiteral("指标"), QStringLiteral("值")});
    table2->verticalHeader()->hide();
    table2->horizontalHeader()->setStretchLastSection(true);
    table2->setItem(0, 0, new QTableWidgetItem(QStringLiteral("CPU")));
    table2->setItem(0, 1, new QTableWidgetItem(QStringLiteral("12%")));
    // Only the first row of this table is filled; the other two stay empty.
    table2->setFixedHeight(130);
    right->addWidget(table2);
    auto* editor = new QPlainTextEdit(QStringLiteral("{\n  \"name\": \"Tovik Box\",\n  \"tools\": 60\n}"));
    editor->setFixedHeight(110);
    right->addWidget(editor);
    auto* group = new QGroupBox(QStringLiteral("代理"));
    auto* gl = new QHBoxLayout(group);
    gl->addWidget(new QLabel(QStringLiteral("端口")));
    auto* port = new QSpinBox;
    port->setRange(1, 65535);
    port->setValue(7890);
    gl->addWidget(port);
    gl->addStretch();
    right->addWidget(group);
    // This label is given the tooltip surface, so tooltip colours appear inside the panel too,
    // beside the real tooltip that main pastes on top.
    auto* tip = new QLabel(QStringLiteral("提示：双击复制结果"));
    tip->setProperty("surface", QStringLiteral("tooltip"));
    tip->setContentsMargins(10, 6, 10, 6);
    auto* tipRow = new QHBoxLayout;
    tipRow->addWidget(tip);
    tipRow->addStretch();
    right->addLayout(tipRow);
    right->addStretch();
    outer->addLayout(right, 1);
    // Every widget is reparented to page through its layout, so deleting page frees the whole
    // panel.
    return page;
}

// The tray-style menu, rendered on its own (pop-ups are separate windows).
QImage menuImage()
{
    // The menu lives on the stack and is never shown. ensurePolished and adjustSize give it its
    // styled size, so grab can render it off screen.
    QMenu menu;
    menu.addAction(QStringLiteral("显示主窗口"));
    QMenu* sub = menu.addMenu(QStringLiteral("任务栏小组件"));
    sub->addAction(QStringLiteral("启用小组件"));
    menu.addSeparator();
    QAction* a = menu.addAction(QStringLiteral("紧凑小尺寸"));
    a->setCheckable(true);
    a->setChecked(true);
    QAction* b = menu.addAction(QStringLiteral("点击穿透"));
    b->setCheckable(true);
    menu.addSeparator();
    menu.addAction(QStringLiteral("退出"));
    menu.ensurePolished();
    menu.adjustSize();
    return menu.grab().toImage();
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    initTovikResources();
    // The output folder defaults to look-preview, relative to the working directory.
    const QString outDir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("look-preview");
    QDir().mkpath(outDir);
    struct Variant {
        const char* name;
        bool light;
        bool pitch;
    };
    // Each variant is the pair of light and pitch flags passed to getAppTheme. Pitch is set only
    // with light off.
    const Variant variants[] = {{"light", true, false}, {"dark", false, false}, {"pitch", false, true}};
    // Two seed colours, each in three variants, give six PNG files per run.
    for (quint32 seed : {0xFF2196F3u, 0xFF4CAF50u}) {
        for (const Variant& v : variants) {
            // A fresh panel is built after each theme is applied.
            AppThemes::apply(AppThemes::getAppTheme(QColor::fromRgba(seed), v.light, v.pitch));
            QWidget* panel = buildPanel();
            panel->resize(1080, 700);
            // Showing the panel and processing events lets layout and polishing run before the
            // grab.
            panel->show();
            QApplication::processEvents();
            QImage shot = panel->grab().toImage();
            const QImage menu = menuImage();
            // the drop-down list of the first combo box, opened
            QComboBox* combo = panel->findChild<QComboBox*>();
            combo->showPopup();
            QApplication::processEvents();
            // The view's window is the popup container, so its frame is grabbed along with the
            // list.
            QWidget* popup = combo->view()->window();
            const QImage list = popup->grab().toImage();
            // The popup is pasted 4 pixels below the combo's bottom edge, mapped into panel
            // coordinates.
            const QPoint listAt = combo->mapTo(panel, QPoint(0, combo->height() + 4));
            combo->hidePopup();
            // a tooltip as the application shows it
            QToolTip::showText(QPoint(0, 0), QStringLiteral("复制到剪贴板"), panel);
            QApplication::processEvents();
            QImage tipImage;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->inherits("QTipLabel") && w->isVisible()) tipImage = w->grab().toImage();
            QToolTip::hideText();
            {
                // The painter lives in its own block, so it is destroyed and painting ends before
                // shot is saved.
                QPainter p(&shot);
                // The menu goes near the bottom-right corner, 40 pixels from the right and 24 from
                // the bottom. For a 1080×700 shot and a 200×150 menu it lands at (840, 526).
                p.drawImage(QPoint(shot.width() - menu.width() - 40, shot.height() - menu.height() - 24), menu);
                p.drawImage(listAt, list);
                if (!tipImage.isNull()) p.drawImage(QPoint(720, 690), tipImage);
            }
            // seed & 0xFFFFFF drops the alpha byte and prints the colour as six lower-case hex
            // digits. Seed 0xFF2196F3 in the light variant gives theme-2196f3-light.png.
            const QString file = QStringLiteral("%1/theme-%2-%3.png").arg(outDir).arg(seed & 0xFFFFFF, 6, 16, QChar(u'0')).arg(QLatin1String(v.name));
            shot.save(file);
            // Each saved path is printed on its own line.
            std::printf("%s\n", qPrintable(file));
            // The panel has no parent, so it is deleted here before the next variant builds a new
            // one.
            delete panel;
        }
    }
    return 0;
}
