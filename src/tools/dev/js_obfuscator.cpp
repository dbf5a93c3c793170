#include "tools/dev/js_obfuscator.h"
#include "logic/dev/js_obfuscator.h"
#include "tools/ToolBuilders.h"
#include "tools/dev/codec_common.h"
#include "ui/kit/Labels.h"
#include "ui/kit/ScreenFrame.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/Chip.h"
#include "ui/kit/ResultPanel.h"
#include "ui/kit/WorkerRunner.h"
#include <QHBoxLayout>
#include <QMutex>
#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QToolButton>
#include <QVBoxLayout>

// The generator is used on the worker thread; the mutex keeps two runs (one
// superseded, still finishing) from drawing at once.
struct JsObfuscatorTool::Random {
    QMutex mutex;
    QRandomGenerator generator;
};

JsObfuscatorTool::JsObfuscatorTool(QWidget* parent)
    : QWidget(parent), random_(std::make_shared<Random>()), runner_(new WorkerRunner(this))
{
    setObjectName(QStringLiteral("jsObfuscatorTool"));
    // The generator is seeded from a single 32-bit system value; a later setRandomSeed replaces it
    // entirely.
    random_->generator.seed(quint32(QRandomGenerator::system()->generate()));
    QVBoxLayout* column = ScreenFrame::fill(this, ScreenFrame::kFullWidth)->column();
    input_ = codecui::codeEditor(QStringLiteral("codeInput"), QStringLiteral("粘贴 JavaScript 代码..."), 8, this);
    column->addWidget(input_);

    auto* chips = new QHBoxLayout;
    chips->setSpacing(8);
    auto chip = [this, chips](const QString& name, const QString& label, bool on) {
        auto* c = new Chip(QString(), label, this);
        c->setObjectName(name);
        c->setCheckable(true);
        c->setChecked(on);
        chips->addWidget(c);
        return c;
    };
    // String encoding and renaming start on; dead code starts off.
    strings_ = chip(QStringLiteral("stringsChip"), QStringLiteral("字符串编码"), true);
    rename_ = chip(QStringLiteral("renameChip"), QStringLiteral("变量重命名"), true);
    deadCode_ = chip(QStringLiteral("deadCodeChip"), QStringLiteral("插入死代码"), false);
    chips->addStretch(1);
    column->addLayout(chips);

    auto* actions = new QHBoxLayout;
    button_ = new SpinnerButton(ButtonKind::Filled, QStringLiteral("混淆加密"), QStringLiteral("lock"), this);
    button_->setObjectName(QStringLiteral("obfuscateButton"));
    QToolButton* clear = makeIconButton(QStringLiteral("delete_outline"), QStringLiteral("清空"), this);
    clear->setObjectName(QStringLiteral("clearInputButton"));
    actions->addWidget(button_);
    actions->addWidget(clear);
    actions->addStretch(1);
    column->addLayout(actions);

    result_ = new ResultPanel(QString(), this);
    result_->setCaption(QStringLiteral("混淆结果"));
    result_->setClearable(false);
    result_->setWrap(true);
    result_->setMinimumHeight(220);
    result_->hide();
    column->addWidget(result_, 1);

    connect(button_, &QPushButton::clicked, this, &JsObfuscatorTool::run);
    // The spinner is stopped here too, not only in the job's finish handler.
    connect(clear, &QToolButton::clicked, this, [this] {
        runner_->cancel();
        button_->setSpinning(false);
        input_->clear();
        output_.clear();
        result_->clear();
        result_->hide();
    });
    connect(runner_, &WorkerRunner::busyChanged, button_, [this](bool busy) { button_->setEnabled(!busy); });
}

JsObfuscatorTool::~JsObfuscatorTool() = default;

void JsObfuscatorTool::setRandomSeed(quint64 seed)
{
    QMutexLocker lock(&random_->mutex);
    // The 64-bit seed becomes two 32-bit words, low half first, so 0x0000000100000002 gives {2,
    // 1}. The same seed always gives the same sequence.
    const quint32 words[2] = {quint32(seed), quint32(seed >> 32)};
    random_->generator = QRandomGenerator(words, 2);
}

void JsObfuscatorTool::run()
{
    const QString code = rawText(input_);
    if (code.isEmpty()) return;
    // The chip states are read now, so toggling a chip during a run does not change that run.
    const js_obfuscator::Options options{strings_->isChecked(), rename_->isChecked(), deadCode_->isChecked()};
    button_->setSpinning(true);
    runner_->run(
        [code, options, random = random_] {
            QMutexLocker lock(&random->mutex);
            return ResultText::of(js_obfuscator::obfuscate(code, options, random->generator));
        },
        [this](ResultText text) {
            button_->setSpinning(false);
            output_ = text.full;
            result_->setResult(text);
            result_->setVisible(!output_.isEmpty());
        });
}

TOVIK_TOOL(js_obfuscator, JsObfuscatorTool)
