/*
 * Runs archive_tool::pack or unpack on the input text in a WorkerRunner job and shows the outcome
 * in a result card. start() reads the input, password and scheme before the job begins, so the job
 * never touches a widget. The success and error callbacks both end in setOutput(). That call keeps
 * the full text in output_ for copying and filling, while the view shows only the preview.
 * runner_'s busyChanged signal enables both buttons and stops their spinners. A warning note
 * appears whenever the outcome involves the old XOR format.
 */
#include "tools/security/archive_tool.h"
#include "core/Dimensions.h"
#include "core/AppTheme.h"
#include "core/Icons.h"
#include "logic/security/archive_tool.h"
#include "tools/ToolBuilders.h"
#include "ui/kit/ScreenFrame.h"
#include "ui/kit/Labels.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/ResultArea.h"
#include "ui/kit/ResultPanel.h"
#include "ui/kit/Snackbar.h"
#include "ui/kit/Surfaces.h"
#include "ui/kit/Tinted.h"
#include "ui/kit/WorkerRunner.h"
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

ArchiveTool::ArchiveTool(QWidget* parent) : QWidget(parent), runner_(new WorkerRunner(this))
{
    QVBoxLayout* column = ScreenFrame::fill(this, ScreenFrame::kFullWidth)->column();

    input_ = new QPlainTextEdit(this);
    input_->setObjectName(QStringLiteral("archiveInput"));
    input_->setPlaceholderText(QStringLiteral("输入要压缩的文本或 Base64 编码数据..."));
    input_->setFont(monospaceFont(13));
    // Sized to six lines of the monospace font plus 24 px for the frame and margins.
    input_->setFixedHeight(QFontMetrics(input_->font()).lineSpacing() * 6 + 24);
    column->addWidget(input_);

    column->addWidget(makeSectionTitle(QStringLiteral("密码（可选）"), this));
    password_ = new QLineEdit(this);
    password_->setObjectName(QStringLiteral("passwordInput"));
    password_->setEchoMode(QLineEdit::Password);
    password_->setPlaceholderText(QStringLiteral("设置加密密码..."));
    QAction* lock = password_->addAction(QIcon(), QLineEdit::LeadingPosition);
    onThemeChange(password_, [lock] {
        lock->setIcon(Icons::icon(QStringLiteral("lock"), AppThemes::current().onSurfaceVariant, 20));
    });
    column->addWidget(password_);
    legacyXor_ = new QCheckBox(QStringLiteral("用旧格式打包（仅 XOR 混淆，不提供任何保护）"), this);
    legacyXor_->setObjectName(QStringLiteral("legacyXorCheck"));
    legacyXor_->setToolTip(QStringLiteral("旧格式的令牌可以还原出密码，只在对方只认旧格式时使用"));
    column->addWidget(legacyXor_);

    auto* actions = new QHBoxLayout;
    packButton_ = new SpinnerButton(ButtonKind::Filled, QStringLiteral("压缩加密"), QStringLiteral("compress"), this);
    packButton_->setObjectName(QStringLiteral("packButton"));
    unpackButton_ = new SpinnerButton(ButtonKind::Tonal, QStringLiteral("解压解密"), QStringLiteral("expand"), this);
    unpackButton_->setObjectName(QStringLiteral("unpackButton"));
    QToolButton* clear = makeIconButton(QStringLiteral("delete_outline"), QStringLiteral("清空"), this);
    clear->setObjectName(QStringLiteral("clearButton"));
    actions->addWidget(packButton_);
    actions->addWidget(unpackButton_);
    actions->addWidget(clear);
    actions->addStretch(1);
    column->addLayout(actions);
    // A click leaves the focus in the editor, so disabling the buttons while
    // busy does not push it on to the clear button.
    packButton_->setFocusPolicy(Qt::TabFocus);
    unpackButton_->setFocusPolicy(Qt::TabFocus);
    connect(packButton_, &QPushButton::clicked, this, [this] { start(true); });
    connect(unpackButton_, &QPushButton::clicked, this, [this] { start(false); });
    connect(clear, &QToolButton::clicked, this, &ArchiveTool::clearAll);
    // Only the pressed button was set spinning, but both are stopped when the job ends, and both
    // stay disabled while it runs.
    connect(runner_, &WorkerRunner::busyChanged, this, [this](bool busy) {
        if (!busy) {
            packButton_->setSpinning(false);
            unpackButton_->setSpinning(false);
        }
        packButton_->setEnabled(!busy);
        unpackButton_->setEnabled(!busy);
    });

    legacyNote_ = new TintedNote(this);
    legacyNote_->setObjectName(QStringLiteral("legacyNote"));
    legacyNote_->set(Tone::warning, QStringLiteral("warning"), QString::fromUtf8(archive_tool::kLegacyNote));
    legacyNote_->hide();
    column->addWidget(legacyNote_);

    resultBox_ = new CardBox(this);
    auto* resultColumn = new QVBoxLayout(resultBox_);
    resultColumn->setContentsMargins(Dimensions::kRowPadding);
    auto* head = new QHBoxLayout;
    caption_ = makeSectionTitle(QString(), resultBox_, true);
    caption_->setObjectName(QStringLiteral("resultCaption"));
    QToolButton* copy = makeIconButton(QStringLiteral("content_copy"), QStringLiteral("复制"), resultBox_);
    copy->setObjectName(QStringLiteral("copyButton"));
    QToolButton* fill = makeIconButton(QStringLiteral("input"), QStringLiteral("结果填入输入框"), resultBox_);
    fill->setObjectName(QStringLiteral("fillInputButton"));
    head->addWidget(caption_);
    head->addStretch(1);
    head->addWidget(copy);
    head->addWidget(fill);
    resultColumn->addLayout(head);
    outputView_ = new QPlainTextEdit(resultBox_);
    outputView_->setObjectName(QStringLiteral("resultText"));
    outputView_->setReadOnly(true);
    outputView_->setFont(monospaceFont(12));
    outputView_->setFrameShape(QFrame::NoFrame);
    outputView_->setMinimumHeight(120);
    resultColumn->addWidget(outputView_);
    column->addWidget(resultBox_);
    column->addStretch(1);
    connect(copy, &QToolButton::clicked, this, [this] { copyWithNotice(this, output_); });
    connect(fill, &QToolButton::clicked, this, &ArchiveTool::fillInput);
    // Reapplies the theme's text colour by passing setOutput() its current values; the preview is
    // read back from the view because only output_ keeps the full text.
    onThemeChange(outputView_, [this] { setOutput(output_, outputView_->toPlainText(), error_); });
    // An empty result hides the card until the first outcome.
    setOutput(QString(), QString(), false);
}

void ArchiveTool::start(bool pack)
{
    const QString text = rawText(input_);
    // Empty input or a running job starts nothing; this check comes before any spinner is set.
    if (text.isEmpty() || runner_->isBusy()) return;
    const QString password = password_->text();
    const auto scheme = legacyXor_->isChecked() ? archive_tool::Scheme::LegacyXor : archive_tool::Scheme::Encrypted;
    struct Outcome {
        ResultText result;
        bool legacy = false;
    };
    (pack ? packButton_ : unpackButton_)->setSpinning(true);
    // text, password and scheme are captured by value, so the job keeps the values read here even
    // if the fields change while it runs.
    runner_->run(
        [pack, text, password, scheme] {
            if (pack)
                return Outcome{ResultText::of(archive_tool::pack(text, password, scheme)),
                               scheme == archive_tool::Scheme::LegacyXor && !password.isEmpty()};
            archive_tool::Unpacked u = archive_tool::unpack(text, password);
            // On unpack the note follows the format detected in the token, whatever the checkbox
            // says.
            return Outcome{ResultText::of(std::move(u.text)), u.format == archive_tool::Format::LegacyXor};
        },
        [this, pack](const Outcome& o) {
            // lastWasPack_ changes only on success and decides the caption that setOutput()
            // writes.
            lastWasPack_ = pack;
            setLegacyNote(o.legacy);
            setOutput(o.result.full, o.result.preview, false);
        },
        [this, pack](const QString& error) {
            QString message = (pack ? QStringLiteral("压缩失败: ") : QStringLiteral("解压失败: ")) + error;
            // A password hint is appended to unpack errors whose text does not already concern the
            // password.
            if (!pack && !archive_tool::namesPassword(error)) message += QStringLiteral("（请检查密码是否正确）");
            setLegacyNote(false);
            // The message serves as both the stored text and the preview, and the error flag
            // colours it with the theme's error colour.
            setOutput(message, message, true);
        });
}

void ArchiveTool::clearAll()
{
    runner_->cancel();  // the result would belong to text that is gone
    input_->clear();
    password_->clear();
    setLegacyNote(false);
    setOutput(QString(), QString(), false);
}

void ArchiveTool::fillInput()
{
    // Moves the full result, not the preview, into the input and clears the card, so the next pack
    // or unpack works on that text.
    input_->setPlainText(output_);
    setLegacyNote(false);
    setOutput(QString(), QString(), false);
}

void ArchiveTool::setOutput(const QString& full, const QString& preview, bool error)
{
    output_ = full;
    error_ = error;
    caption_->setText(lastWasPack_ ? QStringLiteral("压缩结果") : QStringLiteral("解压结果"));
    // The text is replaced only when it differs, so a theme change, which passes the same preview,
    // keeps the view's cursor and scroll position.
    if (outputView_->toPlainText() != preview) outputView_->setPlainText(preview);
    QPalette p = outputView_->palette();
    const AppTheme& t = AppThemes::current();
    p.setColor(QPalette::Text, error ? t.error : t.onSurface);
    // A transparent base lets the card background show behind the text.
    p.setColor(QPalette::Base, Qt::transparent);
    outputView_->setPalette(p);
    // Empty full text hides the card; this is how clearing and filling hide it.
    resultBox_->setVisible(!full.isEmpty());
}

void ArchiveTool::setLegacyNote(bool shown)
{
    legacyNote_->setVisible(shown);
}

QString ArchiveTool::note() const
{
    // isVisibleTo(this) reports the note's own state even when the tool itself is not on screen.
    return legacyNote_->isVisibleTo(this) ? legacyNote_->text() : QString();
}

TOVIK_TOOL(archive_tool, ArchiveTool)
