/*
 * Reads a QR code from a picture, or takes pasted code text, and shows the text with a guessed
 * content type. A picture comes from the dialog, from a click or key on the picture area, from the
 * button or from a drop. scanFile reads, decodes and scans it on the WorkerRunner, and the result
 * callback shows the picture and the text. setResult writes the same text and type into the result
 * blocks of both tabs. refresh follows the runner's busy state, and the area, button and scanFile
 * all refuse new work while a scan runs. Pasted text skips the worker entirely.
 */
#include "tools/network/qrcode_scanner.h"
#include "core/Dimensions.h"
#include "core/AppTheme.h"
#include "core/Icons.h"
#include "logic/imaging/image_kernel.h"
#include "logic/imaging/qr_code.h"
#include "tools/ToolBuilders.h"
#include "ui/kit/ScreenFrame.h"
#include "ui/kit/Labels.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/Chip.h"
#include "ui/kit/Glyph.h"
#include "ui/kit/Snackbar.h"
#include "ui/kit/Surfaces.h"
#include "ui/kit/WorkerRunner.h"
#include <QDragEnterEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <optional>

// The picture area: 220 high, rounded; an add-photo glyph and two lines
// without a picture, the picture fitted inside with one. A click or a dropped
// file picks.
class QrScanArea : public QWidget {
    Q_OBJECT
public:
    // The fixed 220-px height keeps the layout steady whether or not a picture is shown; strong
    // focus lets Return, Enter or Space pick a file from the keyboard.
    explicit QrScanArea(QWidget* parent) : QWidget(parent)
    {
        setFixedHeight(220);
        setAcceptDrops(true);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
    }
    void setPicture(const QImage& image)
    {
        picture_ = image;
        update();
    }
    bool hasPicture() const { return !picture_.isNull(); }
    // Set by the tool's refresh; while true, clicks, pick keys and drags are ignored.
    bool busy = false;

signals:
    void clicked();
    void fileDropped(const QString& path);

protected:
    void paintEvent(QPaintEvent*) override
    {
        const AppTheme& t = AppThemes::current();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // The half-pixel inset puts the 1-px pen on pixel centres, so the rounded border is drawn
        // crisp and inside the widget.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        // The pen is primary and 2 px while a file is dragged over, otherwise 1 px outline, and
        // dashed only while there is no picture.
        p.setPen(QPen(dragging_ ? t.primary : t.outlineVariant, dragging_ ? 2 : 1, picture_.isNull() ? Qt::DashLine : Qt::SolidLine));
        p.setBrush(t.surfaceContainerLow);
        p.drawRoundedRect(r, 14, 14);
        if (!picture_.isNull()) {
            // The picture is fitted into the rect less 12 px on each side, keeping its aspect,
            // then centred. For example, a 600×220 area gives a 575×195 box, so a 1200×600 picture
            // is drawn at 390×195.
            const QSizeF fitted = QSizeF(picture_.size()).scaled(r.size() - QSizeF(24, 24), Qt::KeepAspectRatio);
            const QRectF target(r.center().x() - fitted.width() / 2, r.center().y() - fitted.height() / 2, fitted.width(),
                                fitted.height());
            p.drawImage(target, picture_);
            return;
        }
        QFont glyph = Icons::font(48);
        p.setFont(glyph);
        p.setPen(t.primary);
        // The 56-px glyph band ends 14 px above the middle, and the two text lines sit just below
        // it.
        p.drawText(QRectF(0, height() / 2.0 - 70, width(), 56), Qt::AlignCenter, Icons::glyph(QStringLiteral("add_photo_alternate")));
        QFont f = font();
        f.setPixelSize(15);
        p.setFont(f);
        p.setPen(t.onSurface);
        p.drawText(QRectF(0, height() / 2.0, width(), 24), Qt::AlignCenter, QStringLiteral("点击选择二维码图片"));
        f.setPixelSize(12);
        p.setFont(f);
        p.setPen(t.onSurfaceVariant);
        p.drawText(QRectF(0, height() / 2.0 + 26, width(), 20), Qt::AlignCenter, QStringLiteral("支持 PNG、JPG、BMP、GIF、WebP"));
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        // Only a left release inside the widget counts, so pressing and dragging out cancels the
        // pick.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && !busy) emit clicked();
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        // Any other key, or a pick key while busy, goes on to QWidget.
        if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space) && !busy) emit clicked();
        else QWidget::keyPressEvent(e);
    }
    void dragEnterEvent(QDragEnterEvent* e) override
    {
        const QMimeData* m = e->mimeData();
        // Only a drag of exactly one local file URL is accepted; the file type is not checked here
        // and is left to the image decode in the scan.
        if (!busy && m && m->hasUrls() && m->urls().size() == 1 && m->urls().first().isLocalFile()) {
            dragging_ = true;
            update();
            e->acceptProposedAction();
        }
    }
    void dragLeaveEvent(QDragLeaveEvent*) override
    {
        dragging_ = false;
        update();
    }
    void dropEvent(QDropEvent* e) override
    {
        dragging_ = false;
        update();
        const QFileInfo info(e->mimeData()->urls().first().toLocalFile());
        // dragging_ is reset first, so the highlight clears even when the dropped path is not a
        // regular file and the drop is ignored.
        if (!info.isFile()) return;
        e->acceptProposedAction();
        emit fileDropped(info.absoluteFilePath());
    }

private:
    QImage picture_;
    bool dragging_ = false;
};

// "类型: …" chip, a copy button and the text, selectable, in monospace.
class QrResultBlock : public QWidget {
public:
    // prefix names the chip, copy button and text so each tab's block can be told apart.
    QrResultBlock(const QString& prefix, QWidget* parent) : QWidget(parent)
    {
        auto* col = new QVBoxLayout(this);
        col->setContentsMargins(Dimensions::above(Dimensions::kGapTight));
        col->setSpacing(8);
        auto* head = new QHBoxLayout;
        chip_ = new Chip(QStringLiteral("category"), QString(), this, 28);
        chip_->setObjectName(prefix + QStringLiteral("TypeChip"));
        chip_->setFocusPolicy(Qt::NoFocus);
        copy_ = makeIconButton(QStringLiteral("content_copy"), QStringLiteral("复制"), this, 32, 18);
        copy_->setObjectName(prefix + QStringLiteral("CopyButton"));
        head->addWidget(chip_);
        head->addStretch(1);
        head->addWidget(copy_);
        col->addLayout(head);
        auto* box = new CardBox(this);
        auto* boxCol = new QVBoxLayout(box);
        boxCol->setContentsMargins(Dimensions::kCardPadding);
        text_ = new QLabel(box);
        text_->setObjectName(prefix + QStringLiteral("ResultText"));
        text_->setTextFormat(Qt::PlainText);
        text_->setWordWrap(true);
        text_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        QFont mono(QStringLiteral("monospace"));
        mono.setStyleHint(QFont::Monospace);
        mono.setPixelSize(13);
        text_->setFont(mono);
        boxCol->addWidget(text_);
        col->addWidget(box);
        connect(copy_, &QToolButton::clicked, this, [this] {
            // Copy does nothing while the block holds no value.
            if (!value_.isEmpty()) copyWithNotice(this, value_);
        });
    }
    void set(const QString& text, const QString& type)
    {
        value_ = text;
        chip_->setText(QStringLiteral("类型: ") + type);
        chip_->updateGeometry();
        text_->setText(wrappable(text));
        // An empty text hides the whole block, so setResult with an empty string hides both tabs'
        // results.
        setVisible(!text.isEmpty());
    }

private:
    Chip* chip_;
    QToolButton* copy_;
    QLabel* text_;
    QString value_;
};

namespace {
// Carries the worker's result to the UI thread. A set readError means the file would not open. If
// nothing is set, the bytes did not decode as an image. A picture without text means no code was
// found, and text means success.
struct ScanOutcome {
    QImage picture;
    std::optional<QString> text;
    QString readError;
};
}  // namespace

QrcodeScannerTool::QrcodeScannerTool(QWidget* parent) : QWidget(parent), runner_(new WorkerRunner(this))
{
    // Default picker; tests replace it. Cancelling returns an empty path, which pickAndScan
    // ignores.
    openDialog = [](QWidget* p) {
        return QFileDialog::getOpenFileName(p, QStringLiteral("选择二维码图片"), QString(),
                                            QStringLiteral("图片 (*.png *.jpg *.jpeg *.bmp *.gif *.webp)"));
    };
    QVBoxLayout* column = ScreenFrame::fill(this, 720)->column();
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("scanTabs"));
    tabs_->setDocumentMode(true);
    tabs_->addTab(buildImageTab(), QStringLiteral("图片识别"));
    tabs_->addTab(buildTextTab(), QStringLiteral("手动输入"));
    column->addWidget(tabs_);
    column->addStretch(1);
    // The busy-change connection keeps the area, button and label in step with the runner, and the
    // direct call sets the idle state at once.
    connect(runner_, &WorkerRunner::busyChanged, this, [this] { refresh(); });
    refresh();
}

QrcodeScannerTool::~QrcodeScannerTool() = default;

QWidget* QrcodeScannerTool::buildImageTab()
{
    // Created without a parent; addTab hands the page to the tab widget.
    auto* page = new QWidget;
    auto* col = new QVBoxLayout(page);
    col->setContentsMargins(Dimensions::above(Dimensions::kToolSpacing));
    col->setSpacing(12);
    area_ = new QrScanArea(page);
    area_->setObjectName(QStringLiteral("scanArea"));
    col->addWidget(area_);
    scanButton_ = new SpinnerButton(ButtonKind::Filled, QStringLiteral("选择图片识别"), QStringLiteral("image_search"), page);
    scanButton_->setObjectName(QStringLiteral("scanButton"));
    col->addWidget(scanButton_, 0, Qt::AlignLeft);
    imageResult_ = new QrResultBlock(QStringLiteral("image"), page);
    col->addWidget(imageResult_);
    col->addStretch(1);
    connect(area_, &QrScanArea::clicked, this, &QrcodeScannerTool::pickAndScan);
    connect(area_, &QrScanArea::fileDropped, this, &QrcodeScannerTool::scanFile);
    connect(scanButton_, &QPushButton::clicked, this, &QrcodeScannerTool::pickAndScan);
    return page;
}

QWidget* QrcodeScannerTool::buildTextTab()
{
    auto* page = new QWidget;
    auto* col = new QVBoxLayout(page);
    col->setContentsMargins(Dimensions::above(Dimensions::kToolSpacing));
    col->setSpacing(12);
    input_ = new QPlainTextEdit(page);
    input_->setObjectName(QStringLiteral("pasteInput"));
    input_->setPlaceholderText(QStringLiteral("粘贴二维码内容进行解析"));
    // Four text lines plus 22 px for the frame and margins.
    input_->setFixedHeight(QFontMetrics(input_->font()).lineSpacing() * 4 + 22);
    col->addWidget(input_);
    QPushButton* parse = makeButton(ButtonKind::Filled, QStringLiteral("解析内容"), QStringLiteral("manage_search"), page);
    parse->setObjectName(QStringLiteral("parseButton"));
    col->addWidget(parse, 0, Qt::AlignLeft);
    textResult_ = new QrResultBlock(QStringLiteral("text"), page);
    col->addWidget(textResult_);
    col->addStretch(1);
    connect(parse, &QPushButton::clicked, this, &QrcodeScannerTool::parseFromText);
    return page;
}

bool QrcodeScannerTool::hasPicture() const
{
    return area_->hasPicture();
}

bool QrcodeScannerTool::isScanning() const
{
    return runner_->isBusy();
}

void QrcodeScannerTool::pickAndScan()
{
    // The dialog is not even opened while a scan runs.
    if (runner_->isBusy()) return;
    const QString path = openDialog ? openDialog(this) : QString();
    if (!path.isEmpty()) scanFile(path);
}

void QrcodeScannerTool::scanFile(const QString& path)
{
    if (runner_->isBusy()) return;
    // Both result blocks are cleared and hidden before the scan starts, so a failed scan never
    // shows the previous text.
    setResult({});
    runner_->run(
        [path] {
            ScanOutcome out;
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) {
                out.readError = file.errorString();
                return out;
            }
            const QByteArray bytes = file.readAll();
            imaging::Decoded d = imaging::decode(bytes);
            // A file that opened but did not decode returns an empty outcome: the callback then
            // clears the picture area to its placeholder and reports that no code was found.
            if (!d) return out;
            // The code is read from the full-size image, before any downscaling.
            out.text = qr_code::decode(d.image);
            // Only the displayed copy is capped to 1200×600, keeping aspect. For example, 2400×800
            // becomes 1200×400, while 1000×500 is kept as is.
            out.picture = d.image.width() > 1200 || d.image.height() > 600
                              ? d.image.scaled(1200, 600, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                              : d.image;
            return out;
        },
        [this](ScanOutcome&& out) {
            // On a read failure the area keeps whatever picture it had, and the result stays
            // cleared from scanFile.
            if (!out.readError.isEmpty()) {
                Snackbar::show(this, QStringLiteral("图片解析失败: ") + out.readError, 2000);
                return;
            }
            area_->setPicture(out.picture);
            if (!out.text) {
                setResult({});
                Snackbar::show(this, QStringLiteral("未能从图片中识别到二维码"), 2000);
                return;
            }
            setResult(*out.text);
        },
        [this](const QString& e) { Snackbar::show(this, QStringLiteral("图片解析失败: ") + e, 2000); });
}

void QrcodeScannerTool::parseFromText()
{
    const QString text = input_->toPlainText().trimmed();
    // Blank or whitespace-only input does nothing and keeps the current result.
    if (text.isEmpty()) return;
    // The running scan is cancelled and the picture cleared, so the screen shows only the pasted
    // text.
    runner_->cancel();
    area_->setPicture({});
    setResult(text);
}

void QrcodeScannerTool::setResult(const QString& text)
{
    result_ = text;
    // The type is detected only for non-empty text; an empty result has an empty type.
    type_ = text.isEmpty() ? QString() : qr_code::detectContentType(text);
    // Both tabs get the same text and type, so switching tabs shows the last result whichever way
    // it came.
    imageResult_->set(result_, type_);
    textResult_->set(result_, type_);
}

void QrcodeScannerTool::refresh()
{
    const bool busy = runner_->isBusy();
    area_->busy = busy;
    scanButton_->setEnabled(!busy);
    scanButton_->setSpinning(busy);
    // While busy the button is disabled, spins and reads "识别中...", and it shows its normal label
    // again when the runner goes idle.
    scanButton_->setText(busy ? QStringLiteral("识别中...") : QStringLiteral("选择图片识别"));
}

TOVIK_TOOL(qrcode_scanner, QrcodeScannerTool)
#include "qrcode_scanner.moc"
