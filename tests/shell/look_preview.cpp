// Renders a panel of standard widgets and a panel of the tool kit's pieces in
// every theme variant to PNG files, for looking at the theme as a user would.
// Usage: look_preview [output folder]
#include "core/AppTheme.h"
#include "core/Resources.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/PageBar.h"
#include "ui/kit/ResultPanel.h"
#include "ui/kit/TwoPaneLayout.h"
#include "ui/kit/Chip.h"
#include "ui/kit/DropZone.h"
#include "ui/kit/Glyph.h"
#include "ui/kit/NumberField.h"
#include "ui/kit/ResultArea.h"
#include "ui/kit/ResultTable.h"
#include "ui/kit/SegmentedChoice.h"
#include "ui/kit/SliderRow.h"
#include "ui/kit/Snackbar.h"
#include "ui/kit/StateView.h"
#include "ui/kit/Surfaces.h"
#include "ui/kit/ValueRow.h"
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
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QFile>
#include <cstdio>
#include <functional>

namespace {

// With a null variant the property is left unset, so the button shows the default style. The
// disabled pair further down shows the same styles in the disabled state.
QPushButton* button(const QString& text, const char* variant, bool enabled = true)
{
    auto* b = new QPushButton(text);
    if (variant) b->setProperty("variant", QString::fromLatin1(variant));
    b->setEnabled(enabled);
    return b;
}

QLabel* label(const QString& text, const char* style)
{
    auto* l = new QLabel(text);
    l->setProperty("textStyle", QString::fromLatin1(style));
    return l;
}

// Builds one static page of standard Qt widgets in two columns of equal stretch.
// WA_StyledBackground is set because a plain QWidget paints no style-sheet background without it.
QWidget* buildPanel()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("page"));
    page->setAttribute(Qt::WA_StyledBackground, true);
    page->setProperty("surface", QStringLiteral("page"));
    auto* outer = new QHBoxLayout(page);
    outer->setContentsMargins(24, 24, 24, 24);
    outer->setSpacing(20);

    // Left column: a card with text styles, buttons, inputs and toggles.
    auto* card = new QFrame;
    card->setProperty("surface", QStringLiteral("card"));
    auto* left = new QVBoxLayout(card);
    left->setContentsMargins(20, 20, 20, 20);
    left->setSpacing(12);
    // Each label carries a textStyle property: headline, secondary and caption all appear on this
    // card.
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
    // The two disabled buttons sit beside enabled variants, so filled and outlined styles can be
    // compared in both states.
    buttons2->addWidget(button(QStringLiteral("不可用"), nullptr, false));
    buttons2->addWidget(button(QStringLiteral("不可用"), "outlined", false));
    buttons2->addWidget(button(QStringLiteral("删除"), "danger"));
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
    search->setProperty("variant", QStringLiteral("search"));
    search->setPlaceholderText(QStringLiteral("搜索工具..."));
    left->addWidget(search);
    auto* input = new QLineEdit;
    input->setPlaceholderText(QStringLiteral("输入城市名称"));
    left->addWidget(input);
    // One field with text next to two with only placeholders, so the filled and empty looks can be
    // compared.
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

    // A 3×3 grid: row 0 plain checkboxes, row 1 the same QCheckBox with the "switch" property, row
    // 2 radio buttons. Column 2 holds the disabled ones, and c3 is disabled while checked.
    auto* toggles = new QGridLayout;
    auto* c1 = new QCheckBox(QStringLiteral("大写字母"));
    c1->setChecked(true);
    auto* c2 = new QCheckBox(QStringLiteral("数字"));
    auto* c3 = new QCheckBox(QStringLiteral("不可用"));
    c3->setEnabled(false);
    c3->setChecked(true);
    auto* s1 = new QCheckBox(QStringLiteral("最小化到托盘"));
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
    // QProgressBar's default range is 0–100, so 40 reads as 40 %. The "labeled" variant below
    // differs only in its property.
    progress->setValue(40);
    left->addWidget(progress);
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
    // Row 1 is selected, so the selection colour shows in the list.
    list->setCurrentRow(1);
    tabs->addTab(list, QStringLiteral("工具"));
    auto* table = new QTableWidget(4, 3);
    table->setHorizontalHeaderLabels({QStringLiteral("时间"), QStringLiteral("级别"), QStringLiteral("内容")});
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    for (int r = 0; r < 4; ++r) {
        // arg(r) appends the row number to "12:0", giving 12:00 to 12:03.
        table->setItem(r, 0, new QTableWidgetItem(QStringLiteral("12:0%1").arg(r)));
        // Only row 2 is marked warning, so one row differs from the others.
        table->setItem(r, 1, new QTableWidgetItem(r == 2 ? QStringLiteral("warning") : QStringLiteral("info")));
        table->setItem(r, 2, new QTableWidgetItem(QStringLiteral("切换到 设置")));
    }
    table->selectRow(1);
    tabs->addTab(table, QStringLiteral("日志"));
    tabs->addTab(new QWidget, QStringLiteral("设置"));
    tabs->setFixedHeight(250);
    right->addWidget(tabs);
    auto* table2 = new QTableWidget(3, 2);
    table2->setHorizontalHeaderLabels({QStringLiteral("指标"), QStringLiteral("值")});
    table2->verticalHeader()->hide();
    table2->horizontalHeader()->setStretchLastSection(true);
    // Only row 0 gets items; rows 1 and 2 stay empty, showing how blank cells look.
    table2->setItem(0, 0, new QTableWidgetItem(QStringLiteral("CPU")));
    table2->setItem(0, 1, new QTableWidgetItem(QStringLiteral("12%")));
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
    // A plain QLabel with the tooltip surface, drawn inside the page. The real tooltip window is
    // grabbed separately in main.
    auto* tip = new QLabel(QStringLiteral("提示：双击复制结果"));
    tip->setProperty("surface", QStringLiteral("tooltip"));
    tip->setContentsMargins(10, 6, 10, 6);
    auto* tipRow = new QHBoxLayout;
    tipRow->addWidget(tip);
    tipRow->addStretch();
    right->addLayout(tipRow);
    right->addStretch();
    outer->addLayout(right, 1);
    return page;
}

// The tray-style menu, rendered on its own (pop-ups are separate windows).
QImage menuImage()
{
    // The menu is never opened. ensurePolished applies the current style, adjustSize sizes it to
    // its actions, and grab renders it off screen. The menu lives on the stack and is gone on
    // return; only the image remains.
    QMenu menu;
    menu.addAction(QStringLiteral("显示主窗口"));
    QMenu* sub = menu.addMenu(QStringLiteral("任务栏小组件"));
    sub->addAction(QStringLiteral("启用小组件"));
    menu.addSeparator();
    // One checkable action is checked and one is not, so both check states appear.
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


// ------------------------------------------------------------------ kit panel
//
// One card per piece of the tool kit. To show a new piece, add a section to
// kitSections(): a title, the header it lives in, how many of the three
// columns it spans and a function that builds its demo.

struct KitSection {
    // Shown at the top of the card in the subtitle text style.
    QString title;
    // Shown under the title in the caption style.
    QString header;
    // Number of grid columns the card takes; buildKitPanel clamps it to 1–3.
    int span;
    // Called once per card, from kitCard, to build that card's demo.
    std::function<QWidget*()> build;
};

// Zero margins, because the kit card around it already supplies the padding.
QWidget* column(std::initializer_list<QWidget*> widgets, int spacing = 12)
{
    auto* w = new QWidget;
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(spacing);
    for (QWidget* x : widgets) l->addWidget(x);
    return w;
}

// The trailing stretch packs the widgets to the left. Pass false so the widgets share the whole
// width, as the drop zones and state views do.
QWidget* row(std::initializer_list<QWidget*> widgets, int spacing = 12, bool stretch = true)
{
    auto* w = new QWidget;
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(spacing);
    for (QWidget* x : widgets) l->addWidget(x);
    if (stretch) l->addStretch(1);
    return w;
}

// A folder with the sample files the drop zones show.
QTemporaryDir& sampleFiles()
{
    // The static folder lives until the program exits. The made flag creates its contents on the
    // first call only, although kitImage runs once per theme variant.
    static QTemporaryDir dir;
    static bool made = false;
    if (!made) {
        made = true;
        QFile f(dir.filePath(QStringLiteral("年度报告-2024.pdf")));
        // resize to 12897485 bytes: 12897485 / 1048576 ≈ 12.30, the 12.3 MB the comment gives.
        if (f.open(QIODevice::WriteOnly)) f.resize(12897485);  // sparse, 12.3 MB
        // A folder next to the file, passed to a drop zone below as the refused case.
        QDir().mkpath(dir.filePath(QStringLiteral("照片")));
    }
    return dir;
}

QWidget* buttonsDemo()
{
    auto* busy = new SpinnerButton(ButtonKind::Filled, QStringLiteral("处理中"), QStringLiteral("play_arrow"));
    // Both spinner buttons are put into the spinning state so their busy look is captured.
    busy->setSpinning(true);
    auto* busyTonal = new SpinnerButton(ButtonKind::Tonal, QStringLiteral("刷新"), QStringLiteral("refresh"));
    busyTonal->setSpinning(true);
    QPushButton* off = makeButton(ButtonKind::Filled, QStringLiteral("不可用"), QStringLiteral("block"));
    off->setEnabled(false);
    QPushButton* offOutlined = makeButton(ButtonKind::Outlined, QStringLiteral("不可用"));
    offOutlined->setEnabled(false);
    QToolButton* copy = makeIconButton(QStringLiteral("content_copy"), QStringLiteral("复制"), nullptr);
    return column({
        row({makeButton(ButtonKind::Filled, QStringLiteral("格式化"), QStringLiteral("format_align_left")),
             makeButton(ButtonKind::Tonal, QStringLiteral("压缩"), QStringLiteral("compress")),
             makeButton(ButtonKind::Outlined, QStringLiteral("校验"), QStringLiteral("check_circle")),
             makeButton(ButtonKind::Text, QStringLiteral("清空")),
             makeButton(ButtonKind::Danger, QStringLiteral("删除"), QStringLiteral("delete"))}),
        row({busy, busyTonal, off, offOutlined}),
        row({copy, makeIconButton(QStringLiteral("delete_outline"), QStringLiteral("清空"), nullptr),
             makeIconButton(QStringLiteral("refresh"), QStringLiteral("刷新"), nullptr),
             makeIconButton(QStringLiteral("settings"), QStringLiteral("设置"), nullptr)},
            4),
    });
}

QWidget* spinnerDemo()
{
    QList<QWidget*> spinners;
    // Four spinner sizes side by side, placed 24 px apart.
    for (int size : {16, 24, 36, 48}) {
        auto* s = new BusySpinner(size);
        s->setRunning(true);
        spinners << s;
    }
    return row({spinners[0], spinners[1], spinners[2], spinners[3]}, 24);
}

QWidget* segmentedDemo()
{
    auto* base = new SegmentedChoice({QStringLiteral("二进制"), QStringLiteral("十进制"), QStringLiteral("十六进制")});
    base->setCurrentIndex(1);
    auto* hash = new SegmentedChoice({QStringLiteral("MD5"), QStringLiteral("SHA-1"), QStringLiteral("SHA-256"), QStringLiteral("SHA-512")});
    hash->setCurrentIndex(2);
    // kitImage finds this name and gives the widget keyboard focus, so only this control shows the
    // focus ring.
    hash->setObjectName(QStringLiteral("focusedSegments"));
    auto* off = new SegmentedChoice({QStringLiteral("网格"), QStringLiteral("列表")});
    off->setEnabled(false);
    return column({row({base}), row({hash}), row({off})});
}

QWidget* numberDemo()
{
    // Puts a caption-style label above a field, with 6 px between them.
    auto labelled = [](const QString& text, QWidget* field) {
        auto* w = new QWidget;
        auto* l = new QVBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(6);
        auto* caption = new QLabel(text);
        caption->setProperty("textStyle", QStringLiteral("caption"));
        l->addWidget(caption);
        l->addWidget(field);
        return w;
    };
    auto* height = new NumberField;
    // 172.5 lies inside 50–250. The weight field gets non-numeric text, which its caption calls
    // the error state.
    height->setRange(50, 250);
    height->setText(QStringLiteral("172.5"));
    auto* weight = new NumberField;
    weight->setText(QStringLiteral("六十"));
    auto* age = new NumberField;
    // Decimals 0 with only a placeholder shows the empty whole-number field.
    age->setDecimals(0);
    age->setPlaceholderText(QStringLiteral("0 – 150"));
    return column({labelled(QStringLiteral("身高 (cm)"), height), labelled(QStringLiteral("体重 (kg) · 错误状态"), weight),
                   labelled(QStringLiteral("年龄"), age)});
}

QWidget* sliderDemo()
{
    auto* opacity = new SliderRow(QStringLiteral("不透明度"));
    opacity->setSuffix(QStringLiteral(" %"));
    opacity->setValue(85);
    auto* scale = new SliderRow(QStringLiteral("缩放"));
    // Range 0.5–3 in steps of 0.1 with value 1.5. The opacity row sets no range, so its 85 relies
    // on SliderRow's default.
    scale->setRange(0.5, 3, 0.1);
    scale->setSuffix(QStringLiteral(" 倍"));
    scale->setValue(1.5);
    auto* length = new SliderRow(QStringLiteral("密码长度"));
    length->setRange(4, 64);
    length->setValue(16);
    return column({opacity, scale, length}, 8);
}

QWidget* valueDemo()
{
    auto* hash = new ValueRow(QStringLiteral("SHA-256"),
                              QStringLiteral("9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08"));
    // Monospace only for the long hash; the IP row keeps the normal font.
    hash->setMonospace(true);
    auto* ip = new ValueRow(QStringLiteral("IP 地址"), QStringLiteral("127.0.0.1"));
    // Given no value, so the row shows its empty state.
    auto* city = new ValueRow(QStringLiteral("城市"));
    auto* box = column({ip, new Divider(Qt::Horizontal), hash, new Divider(Qt::Horizontal), city}, 4);
    return box;
}

QWidget* dropDemo()
{
    auto* empty = new DropZone;
    // Three states of the drop zone: empty with a name filter, a file chosen, and a folder chosen.
    // The minimum height of 150 keeps the three the same height.
    empty->setNameFilters({QStringLiteral("文档 (*.pdf *.docx)")});
    auto* chosen = new DropZone;
    chosen->chooseFile(sampleFiles().filePath(QStringLiteral("年度报告-2024.pdf")));
    auto* refused = new DropZone;
    refused->chooseFile(sampleFiles().filePath(QStringLiteral("照片")));  // a folder: refused
    for (DropZone* z : {empty, chosen, refused}) z->setMinimumHeight(150);
    auto* w = row({empty, chosen, refused}, 12, false);
    return w;
}

QWidget* stateDemo()
{
    // 0 = loading, 1 = empty, 2 = error. Each view sits in a zero-margin panel frame, so the panel
    // surface shows behind it.
    auto make = [](int which) {
        auto* v = new StateView;
        v->setMinimumHeight(190);
        if (which == 0) v->showLoading(QStringLiteral("正在获取数据..."));
        if (which == 1) v->showEmpty(QStringLiteral("没有找到匹配的结果"));
        if (which == 2) v->showError(QStringLiteral("请求异常: 连接超时"));
        auto* card = new QFrame;
        card->setProperty("surface", QStringLiteral("panel"));
        auto* l = new QVBoxLayout(card);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(v);
        return static_cast<QWidget*>(card);
    };
    return row({make(0), make(1), make(2)}, 12, false);
}

QWidget* tableDemo()
{
    auto* table = new ResultTable;
    table->setColumns({QStringLiteral("排名"), QStringLiteral("影片"), QStringLiteral("票房 (万)"), QStringLiteral("占比")});
    table->setRows({{QStringLiteral("1"), QStringLiteral("流浪星球"), QStringLiteral("12,845"), QStringLiteral("41.2%")},
                    {QStringLiteral("2"), QStringLiteral("长河落日"), QStringLiteral("8,310"), QStringLiteral("26.6%")},
                    {QStringLiteral("3"), QStringLiteral("山海之间"), QStringLiteral("4,902"), QStringLiteral("15.7%")},
                    {QStringLiteral("4"), QStringLiteral("夜航"), QStringLiteral("2,177"), QStringLiteral("7.0%")},
                    {QStringLiteral("5"), QStringLiteral("归途"), QStringLiteral("986"), QStringLiteral("3.2%")}});
    // 5 × 36 + 44 = 224 px: room for the five rows at 36 px each, plus 44 px more.
    table->setFixedHeight(36 * 5 + 44);
    table->selectRow(1);
    return table;
}

QWidget* chipDemo()
{
    // A checkable chip set to checked, next to unchecked chips. The last chip has an empty glyph
    // name, to show a chip with text only.
    auto* on = new Chip(QStringLiteral("star"), QStringLiteral("收藏"));
    on->setCheckable(true);
    on->setChecked(true);
    return row({new Chip(QStringLiteral("history"), QStringLiteral("JSON 格式化")), new Chip(QStringLiteral("tag"), QStringLiteral("开发")),
                on, new Chip({}, QStringLiteral("离线"))},
               8);
}

QWidget* cardDemo()
{
    // A CardBox with its own layout and padding, followed by a Divider, so both surfaces appear
    // together.
    auto* inner = new CardBox;
    auto* l = new QVBoxLayout(inner);
    l->setContentsMargins(16, 12, 16, 12);
    auto* title = new QLabel(QStringLiteral("CardBox"));
    title->setProperty("textStyle", QStringLiteral("subtitle"));
    auto* body = new QLabel(QStringLiteral("圆角卡片，卡片色加细描边；下方是 Divider。"));
    body->setProperty("textStyle", QStringLiteral("secondary"));
    body->setWordWrap(true);
    l->addWidget(title);
    l->addWidget(body);
    return column({inner, new Divider(Qt::Horizontal)});
}

QWidget* resultAreaDemo()
{
    // One area with a result and one with an error. Each is given a fixed height so the card stays
    // compact.
    auto* ok = new ResultArea;
    ok->showResult(QStringLiteral("{\n  \"name\": \"Tovik Box\",\n  \"tools\": 60\n}"));
    ok->setFixedHeight(104);
    auto* bad = new ResultArea;
    bad->showError(QStringLiteral("格式化失败: 第 3 行第 6 列: 键名后缺少 ':'"));
    bad->setFixedHeight(72);
    return column({ok, bad});
}

QWidget* copyDemo()
{
    auto* text = new QLabel(QStringLiteral("copyWithNotice(anchor, text)：文本进入剪贴板，窗口底部提示“已复制”一秒。"));
    text->setWordWrap(true);
    text->setProperty("textStyle", QStringLiteral("secondary"));
    QToolButton* copy = makeIconButton(QStringLiteral("content_copy"), QStringLiteral("复制结果"), nullptr);
    copy->setObjectName(QStringLiteral("copyDemo"));
    return column({text, row({copy, makeButton(ButtonKind::Tonal, QStringLiteral("复制全部"), QStringLiteral("content_copy"))})});
}

QWidget* resultPanelDemo()
{
    // The same content as the ResultArea demo, so the two kinds of result display can be compared
    // side by side.
    auto* ok = new ResultPanel;
    ok->setResult(QStringLiteral("{\n  \"name\": \"Tovik Box\",\n  \"tools\": 60\n}"));
    ok->setFixedHeight(150);
    auto* bad = new ResultPanel;
    bad->setError(QStringLiteral("格式化失败: 第 3 行第 6 列: 键名后缺少 ':'"));
    bad->setFixedHeight(100);
    return column({ok, bad});
}

QWidget* twoPaneDemo()
{
    // The input, the actions row and the result are set separately. The stretch at the end of
    // actions keeps the two buttons at the left.
    auto* frame = new TwoPaneLayout;
    auto* input = new QPlainTextEdit(QStringLiteral("Hello, 世界"));
    input->setFont(monospaceFont());
    frame->setInput(input);
    frame->actions()->addWidget(makeButton(ButtonKind::Filled, QStringLiteral("编码"), QStringLiteral("lock")));
    frame->actions()->addWidget(makeButton(ButtonKind::Tonal, QStringLiteral("解码"), QStringLiteral("lock_open")));
    frame->actions()->addStretch(1);
    auto* result = new ResultPanel;
    result->setResult(QStringLiteral("SGVsbG8sIOS4lueVjA=="));
    frame->setResult(result);
    frame->setFixedHeight(260);
    return frame;
}

QWidget* pageBarDemo()
{
    // Three bars: a tool page bar with a title and a glyph action, a 60 px bar with a search field
    // as its centre widget, and a shell bar with a leading menu icon and a search action.
    auto* tool = new PageBar;
    tool->setTitle(QStringLiteral("JSON 格式化"));
    tool->addAction(new GlyphLabel(QStringLiteral("bolt"), 20, Tone::amber));
    auto* search = new PageBar(nullptr, 60);
    auto* field = new QLineEdit;
    field->setPlaceholderText(QStringLiteral("搜索工具..."));
    field->setProperty("variant", QStringLiteral("search"));
    addSearchGlyph(field);
    search->setCenterWidget(field);
    auto* shell = new PageBar;
    shell->setLeading(QStringLiteral("menu"), QStringLiteral("菜单"));
    shell->setTitle(QStringLiteral("工具箱"));
    shell->addAction(makeIconButton(QStringLiteral("search"), QStringLiteral("搜索"), nullptr, 44, 24));
    return column({tool, search, shell}, 8);
}

// The order here is the order on the grid. Traced through buildKitPanel, the state-view card (span
// 2) fills columns 0–1 of row 3; the two-pane card (span 2) does not fit the one column left, so
// it starts row 4 and column 2 of row 3 stays empty.
QList<KitSection> kitSections()
{
    return {
        {QStringLiteral("按钮"), QStringLiteral("ui/kit/Buttons.h · makeButton / SpinnerButton / makeIconButton"), 2, buttonsDemo},
        {QStringLiteral("分段选择"), QStringLiteral("ui/kit/SegmentedChoice.h"), 1, segmentedDemo},
        {QStringLiteral("数字输入"), QStringLiteral("ui/kit/NumberField.h"), 1, numberDemo},
        {QStringLiteral("滑块行"), QStringLiteral("ui/kit/SliderRow.h"), 1, sliderDemo},
        {QStringLiteral("可复制的值"), QStringLiteral("ui/kit/ValueRow.h"), 1, valueDemo},
        {QStringLiteral("拖放文件"), QStringLiteral("ui/kit/DropZone.h"), 3, dropDemo},
        {QStringLiteral("状态视图"), QStringLiteral("ui/kit/StateView.h"), 2, stateDemo},
        {QStringLiteral("双栏布局"), QStringLiteral("ui/kit/TwoPaneLayout.h · 输入、操作行、结果"), 2, twoPaneDemo},
        {QStringLiteral("结果面板"), QStringLiteral("ui/kit/ResultPanel.h"), 1, resultPanelDemo},
        {QStringLiteral("页面标题栏"), QStringLiteral("ui/kit/PageBar.h"), 2, pageBarDemo},
        {QStringLiteral("结果区"), QStringLiteral("ui/kit/ResultArea.h"), 1, resultAreaDemo},
        {QStringLiteral("结果表格"), QStringLiteral("ui/kit/ResultTable.h"), 2, tableDemo},
        {QStringLiteral("复制操作"), QStringLiteral("ui/kit/Snackbar.h · copyWithNotice"), 1, copyDemo},
        {QStringLiteral("加载指示"), QStringLiteral("ui/kit/Buttons.h · BusySpinner"), 1, spinnerDemo},
        {QStringLiteral("纸片"), QStringLiteral("ui/kit/Chip.h"), 1, chipDemo},
        {QStringLiteral("卡片与分隔线"), QStringLiteral("ui/kit/Surfaces.h"), 1, cardDemo},
    };
}

// build() is called here, so every call makes fresh widgets; the layout reparents them into the
// card.
QWidget* kitCard(const KitSection& section)
{
    auto* card = new CardBox;
    auto* l = new QVBoxLayout(card);
    l->setContentsMargins(20, 16, 20, 20);
    l->setSpacing(4);
    l->addWidget(label(section.title, "subtitle"));
    l->addWidget(label(section.header, "caption"));
    l->addSpacing(12);
    l->addWidget(section.build());
    l->addStretch(1);
    return card;
}

// The width the kit panel is rendered at. The column minimum widths are derived from it.
constexpr int kPanelWidth = 1320;

// The sections in a three-column grid, in order; a section that does not fit
// in what is left of a row starts the next one.
QWidget* buildKitPanel()
{
    constexpr int kColumns = 3;
    auto* page = new QWidget;
    page->setAttribute(Qt::WA_StyledBackground, true);
    page->setProperty("surface", QStringLiteral("page"));
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(24, 24, 24, 24);
    grid->setSpacing(16);
    int r = 0;
    int c = 0;
    for (const KitSection& section : kitSections()) {
        // A span of 0 becomes 1 and a span of 5 becomes 3, so a card never asks for more columns
        // than the grid has.
        const int span = std::clamp(section.span, 1, kColumns);
        // When the card does not fit in the rest of the row, it moves to column 0 of the next row,
        // and the remaining cells of the old row stay empty.
        if (c + span > kColumns) {
            ++r;
            c = 0;
        }
        grid->addWidget(kitCard(section), r, c, 1, span);
        c += span;
    }
    // Equal columns, whatever the widest piece would like.
    for (int i = 0; i < kColumns; ++i) {
        grid->setColumnStretch(i, 1);
        // (1320 − 48 − 16 × 2) / 3 = 1240 / 3 = 413 px with integer division. The 48 is the two 24
        // px margins and 16 × 2 is the spacing between three columns.
        grid->setColumnMinimumWidth(i, (kPanelWidth - 48 - 16 * (kColumns - 1)) / kColumns);
    }
    return page;
}

QImage kitImage()
{
    QWidget* panel = buildKitPanel();
    panel->resize(kPanelWidth, 100);
    // heightForWidth returns −1 when the layout does not relate height to width; the size hint's
    // height is used then.
    const int h = panel->heightForWidth(kPanelWidth);
    panel->resize(kPanelWidth, h > 0 ? h : panel->sizeHint().height());
    panel->show();
    // setFocus only gives a widget focus once its window is active, so the panel is made the
    // active window first.
    QApplication::setActiveWindow(panel);
    QApplication::processEvents();
    // Keyboard focus on one piece, to show the focus ring (drawn while the
    // user works with the keyboard: a key press says so).
    if (auto* w = panel->findChild<QWidget*>(QStringLiteral("focusedSegments"))) {
        w->setFocus(Qt::TabFocusReason);
        // Pressed and released, or the application would think Shift is held
        // down and later selections in item views would extend instead.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
        QApplication::sendEvent(w, &release);
    }
    // The copy action's notice at the bottom of the window.
    copyWithNotice(panel, QStringLiteral("示例"));
    // Skip the notice's fade-in: show it as it looks once in.
    if (auto* notice = panel->findChild<QLabel*>(QStringLiteral("tovikSnackbar"))) notice->setGraphicsEffect(nullptr);
    // Lets the notice and the focus change be laid out and painted before the grab.
    QApplication::processEvents();
    const QImage shot = panel->grab().toImage();
    // The panel has no parent, so deleting it here also deletes the notice and every card in it.
    delete panel;
    return shot;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    initTovikResources();
    const QString outDir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("look-preview");
    QDir().mkpath(outDir);
    struct Variant {
        const char* name;
        bool light;
        bool pitch;
    };
    // "pitch" is only used with the dark base (light false), as the third variant.
    const Variant variants[] = {{"light", true, false}, {"dark", false, false}, {"pitch", false, true}};
    // Two seeds × three variants = six passes, each writing two PNGs: twelve files in all.
    for (quint32 seed : {0xFF2196F3u, 0xFF4CAF50u}) {
        for (const Variant& v : variants) {
            // The theme is applied before the panel is built, so every widget is polished under it
            // from the start.
            AppThemes::apply(AppThemes::getAppTheme(QColor::fromRgba(seed), v.light, v.pitch));
            QWidget* panel = buildPanel();
            panel->resize(1080, 700);
            panel->show();
            QApplication::processEvents();
            QImage shot = panel->grab().toImage();
            const QImage menu = menuImage();
            // the drop-down list of the first combo box, opened
            QComboBox* combo = panel->findChild<QComboBox*>();
            combo->showPopup();
            QApplication::processEvents();
            // The drop-down opens in its own top-level window, so that window is grabbed rather
            // than the combo box.
            QWidget* popup = combo->view()->window();
            const QImage list = popup->grab().toImage();
            // Where the list image is pasted: 4 px below the combo box's bottom edge, in panel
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
                // The painter is scoped so it has finished with the image before the image is
                // saved.
                QPainter p(&shot);
                // The menu image sits 40 px from the right edge and 24 px from the bottom of the
                // 1080 × 700 shot.
                p.drawImage(QPoint(shot.width() - menu.width() - 40, shot.height() - menu.height() - 24), menu);
                p.drawImage(listAt, list);
                // At y = 690 on a 700 px shot, the part of the tooltip image below the edge is
                // clipped.
                if (!tipImage.isNull()) p.drawImage(QPoint(720, 690), tipImage);
            }
            // seed & 0xFFFFFF drops the alpha byte and arg pads to six lowercase hex digits. For
            // example, 0xFF2196F3 with "dark" gives OUT/theme-2196f3-dark.png.
            const QString file = QStringLiteral("%1/theme-%2-%3.png").arg(outDir).arg(seed & 0xFFFFFF, 6, 16, QChar(u'0')).arg(QLatin1String(v.name));
            shot.save(file);
            std::printf("%s\n", qPrintable(file));
            delete panel;
            const QString kitFile = QStringLiteral("%1/kit-%2-%3.png").arg(outDir).arg(seed & 0xFFFFFF, 6, 16, QChar(u'0')).arg(QLatin1String(v.name));
            // kitImage builds and deletes its own panel under the theme applied at the top of this
            // pass.
            kitImage().save(kitFile);
            std::printf("%s\n", qPrintable(kitFile));
        }
    }
    return 0;
}
