/*
 * Builds the QR generator screen: the text box, the level and version combos and two colour swatch
 * rows feed generate(), which encodes on a WorkerRunner worker and passes either the matrix or the
 * error to show(). show() keeps the shared matrix, toggles the error note and the preview, and
 * hands the matrix and colours to QrPainter. QrPainter draws the modules inside QrFrame's padded,
 * shadowed card. A colour change never re-encodes; it only repaints the stored matrix with the
 * swatches' current colours. copyAsText turns the stored matrix into block text on the clipboard.
 */
#include "tools/image/qr_generator.h"
#include "core/Dimensions.h"
#include "core/AppTheme.h"
#include "logic/imaging/qr_code.h"
#include "tools/ToolBuilders.h"
#include "ui/kit/ScreenFrame.h"
#include "ui/kit/Labels.h"
#include "ui/kit/Tinted.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/Snackbar.h"
#include "ui/kit/WorkerRunner.h"
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

// Six round colour swatches; the chosen one has a primary ring and a check mark.
class QrSwatchRow : public QWidget {
public:
    QrSwatchRow(QList<QRgb> colours, QWidget* parent) : QWidget(parent), colours_(std::move(colours))
    {
        // The height leaves room for the 2.5 px selection ring around a 28 px swatch drawn at y =
        // 4. The minimum width for six colours is 6 × 40 + 8 = 248, so the last ring still fits.
        setFixedHeight(kSide + 8);
        setMinimumWidth(int(colours_.size()) * (kSide + kGap) + 8);
        setCursor(Qt::PointingHandCursor);
    }
    // This relies on colours_ not being empty, since index_ starts at 0 and is never moved outside
    // the list.
    QRgb current() const { return colours_[index_]; }
    int currentIndex() const { return index_; }
    void setCurrentIndex(int i)
    {
        // Out-of-range or unchanged indices are ignored, so changed fires only on a real switch.
        if (i < 0 || i >= colours_.size() || i == index_) return;
        index_ = i;
        update();
        if (changed) changed();
    }
    // The owner's callback, run after each accepted index change, from a click or a direct call.
    std::function<void()> changed;

protected:
    void paintEvent(QPaintEvent*) override
    {
        const AppTheme& t = AppThemes::current();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        for (int i = 0; i < colours_.size(); ++i) {
            const QRectF r = swatch(i);
            const QColor c = QColor::fromRgba(colours_[i]);
            p.setBrush(c);
            p.setPen(QPen(t.outlineVariant, 1));
            p.drawEllipse(r);
            // Only the selected swatch gets the primary ring and the tick.
            if (i != index_) continue;
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(t.primary, 3));
            p.drawEllipse(r.adjusted(-2.5, -2.5, 2.5, 2.5));
            // Black on light colours, white on dark ones (relative luminance).
            const auto lin = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
            // The tick turns black once luminance passes 0.5, so a white swatch (1.0) gets a black
            // tick and a black swatch (0.0) gets a white one.
            const double lum = 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
            p.setPen(QPen(lum > 0.5 ? Qt::black : Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            QPainterPath tick;
            // The tick points are fractions of the swatch square, so the mark scales with kSide.
            tick.moveTo(r.left() + r.width() * 0.28, r.top() + r.height() * 0.52);
            tick.lineTo(r.left() + r.width() * 0.44, r.top() + r.height() * 0.68);
            tick.lineTo(r.left() + r.width() * 0.72, r.top() + r.height() * 0.36);
            p.drawPath(tick);
        }
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        // Each hit area reaches 3 px past its swatch. The gaps are 12 px, so neighbouring areas
        // never overlap and a release between them selects nothing.
        for (int i = 0; i < colours_.size(); ++i)
            if (swatch(i).adjusted(-3, -3, 3, 3).contains(e->position())) setCurrentIndex(i);
    }

private:
    static constexpr int kSide = 28, kGap = 12;
    // Swatch i starts at x = 4 + i × 40; for example, swatch 2 covers x 84 to 112.
    QRectF swatch(int i) const { return QRectF(4 + i * (kSide + kGap), 4, kSide, kSide); }
    QList<QRgb> colours_;
    int index_ = 0;
};

// The code on its background: one module of quiet zone, square modules whose
// edges are rounded to whole pixels so neighbours meet without seams.
class QrPainter : public QWidget {
public:
    explicit QrPainter(QWidget* parent) : QWidget(parent) {}
    void set(std::shared_ptr<const qr_code::Matrix> m, QColor fg, QColor bg)
    {
        // The matrix is compared by pointer, so a freshly encoded matrix with equal contents still
        // repaints.
        if (m == matrix_ && fg == fg_ && bg == bg_) return;
        matrix_ = std::move(m);
        fg_ = fg;
        bg_ = bg;
        update();
    }
    bool hasHeightForWidth() const override { return true; }
    // Keeps the painter square in height-for-width layouts.
    int heightForWidth(int w) const override { return w; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const int side = std::min(width(), height());
        const QRect area((width() - side) / 2, (height() - side) / 2, side, side);
        p.fillRect(area, bg_);
        // The background is filled even with no matrix, so an empty code shows as a plain square.
        if (!matrix_ || matrix_->count <= 0) return;
        // Module size is side / (count + 2), which leaves one module of quiet zone on each side.
        // For example, side 328 and count 21 give about 14.26 px.
        const double m = double(side) / (matrix_->count + 2);
        // Edges are rounded from cumulative positions, so neighbouring modules share one integer
        // boundary. With m ≈ 14.26, edge(1) = 14, edge(2) = 29 and edge(3) = 43, which gives
        // widths of 15 and 14 with no gaps.
        const auto edge = [&](int i) { return int(std::lround(i * m)); };
        for (int r = 0; r < matrix_->count; ++r) {
            const int y0 = edge(r + 1), y1 = edge(r + 2);
            for (int c = 0; c < matrix_->count; ++c) {
                if (!matrix_->at(r, c)) continue;
                const int x0 = edge(c + 1), x1 = edge(c + 2);
                p.fillRect(QRect(area.left() + x0, area.top() + y0, x1 - x0, y1 - y0), fg_);
            }
        }
    }

private:
    std::shared_ptr<const qr_code::Matrix> matrix_;
    QColor fg_ = Qt::black, bg_ = Qt::white;
};

namespace {
// The painter's frame: at most 360 square, 16 px padding on the background
// colour, a thin border and a soft shadow.
class QrFrame : public QWidget {
public:
    QrFrame(QrPainter* painter, QWidget* parent) : QWidget(parent), painter_(painter)
    {
        // The painter becomes the frame's child; its geometry is set only in resizeEvent.
        painter_->setParent(this);
        // The maximum of 376 adds the 8 px shadow margin on each side to the 360 card.
        setMaximumSize(kMax + 2 * kShadow, kMax + 2 * kShadow);
        setMinimumSize(160, 160);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    }
    void setBackground(QColor c)
    {
        bg_ = c;
        update();
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override { return std::min(w, kMax + 2 * kShadow); }
    QSize sizeHint() const override { return {kMax + 2 * kShadow, kMax + 2 * kShadow}; }

protected:
    // The painter sits 16 px inside the card, so a full 360 card holds a 328 px code.
    void resizeEvent(QResizeEvent*) override { painter_->setGeometry(box().adjusted(kPad, kPad, -kPad, -kPad)); }
    void paintEvent(QPaintEvent*) override
    {
        const AppTheme& t = AppThemes::current();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF b = box();
        // Shadow layers run from outermost to innermost, each shifted 2 px down. Alpha grows from
        // 0.035 / 8 at i = 8 to 0.035 at i = 1, so the shadow darkens toward the card.
        for (int i = kShadow; i > 0; --i) {
            QColor s = t.shadow;
            s.setAlphaF(0.035 * (kShadow - i + 1) / kShadow);
            p.setPen(Qt::NoPen);
            p.setBrush(s);
            p.drawRoundedRect(b.adjusted(-i, -i + 2, i, i + 2), 12 + i, 12 + i);
        }
        p.setBrush(bg_);
        p.setPen(QPen(t.outlineVariant, 1));
        // The half-pixel inset puts the 1 px border on pixel centres, so it stays sharp.
        p.drawRoundedRect(b.adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    }

private:
    static constexpr int kMax = 360, kPad = 16, kShadow = 8;
    QRect box() const
    {
        // The card side is the smallest of width, height and 376, minus 16 for the shadow. Its top
        // sits at y = 6, so the deepest shadow layer, which reaches 10 px below the card, ends
        // exactly at the widget's bottom edge.
        const int side = std::min({width(), height(), kMax + 2 * kShadow}) - 2 * kShadow;
        return QRect((width() - side) / 2, kShadow - 2, side, side);
    }
    QrPainter* painter_;
    QColor bg_ = Qt::white;
};

// Stacks a section title above the combo and reparents the combo into the new box.
QWidget* optionBox(const QString& title, QComboBox* combo, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* col = new QVBoxLayout(box);
    col->setContentsMargins(QMargins());
    col->setSpacing(6);
    col->addWidget(makeSectionTitle(title, box));
    combo->setParent(box);
    col->addWidget(combo);
    return box;
}

// Six entries each, one per swatch. The first entry of each list is the initial choice, because
// index_ starts at 0.
const QList<QRgb> kForegrounds = {0xFF000000, 0xFF1565C0, 0xFF2E7D32, 0xFFC62828, 0xFF6A1B9A, 0xFFE65100};
const QList<QRgb> kBackgrounds = {0xFFFFFFFF, 0xFFFFF9C4, 0xFFE0F7FA, 0xFFF3E5F5, 0xFFE8F5E9, 0xFFFCE4EC};
}  // namespace

QrGeneratorTool::QrGeneratorTool(QWidget* parent) : QWidget(parent), runner_(new WorkerRunner(this))
{
    QVBoxLayout* column = ScreenFrame::fill(this, 720)->column();

    text_ = new QPlainTextEdit(this);
    text_->setObjectName(QStringLiteral("qrText"));
    text_->setPlaceholderText(QStringLiteral("输入要编码的文本或 URL..."));
    text_->setPlainText(QStringLiteral("https://example.com"));
    text_->setFixedHeight(QFontMetrics(text_->font()).lineSpacing() * 3 + 22);
    column->addWidget(text_);

    auto* options = new QHBoxLayout;
    options->setSpacing(16);
    level_ = new QComboBox;
    level_->setObjectName(QStringLiteral("levelCombo"));
    for (qr_code::Level l : qr_code::kLevels) level_->addItem(qr_code::label(l));
    // The second entry of kLevels is the initial error-correction level.
    level_->setCurrentIndex(1);
    version_ = new QComboBox;
    version_->setObjectName(QStringLiteral("versionCombo"));
    version_->addItem(QStringLiteral("自动"));
    // Each combo index equals its version number, and index 0 means automatic; generate() passes
    // the index straight through.
    for (int v = 1; v <= qr_code::kMaxChosenVersion; ++v) version_->addItem(QString::number(v));
    options->addWidget(optionBox(QStringLiteral("纠错等级"), level_, this), 1);
    options->addWidget(optionBox(QStringLiteral("版本"), version_, this), 1);
    column->addLayout(options);

    auto swatchLine = [&](const QString& title, QrSwatchRow* row) {
        auto* line = new QHBoxLayout;
        QLabel* caption = makeSectionTitle(title, this);
        caption->setMinimumWidth(64);
        line->addWidget(caption);
        line->addWidget(row);
        line->addStretch(1);
        column->addLayout(line);
    };
    foreground_ = new QrSwatchRow(kForegrounds, this);
    foreground_->setObjectName(QStringLiteral("foregroundSwatches"));
    background_ = new QrSwatchRow(kBackgrounds, this);
    background_->setObjectName(QStringLiteral("backgroundSwatches"));
    swatchLine(QStringLiteral("前景色"), foreground_);
    swatchLine(QStringLiteral("背景色"), background_);

    error_ = new TintedNote(this);
    error_->setObjectName(QStringLiteral("qrError"));
    error_->hide();
    column->addWidget(error_);

    preview_ = new QWidget(this);
    auto* pcol = new QVBoxLayout(preview_);
    pcol->setContentsMargins(Dimensions::above(Dimensions::kGapTight));
    pcol->setSpacing(10);
    auto* header = new QHBoxLayout;
    previewTitle_ = makeSectionTitle(QString(), preview_);
    previewTitle_->setObjectName(QStringLiteral("previewTitle"));
    copyButton_ = makeButton(ButtonKind::Text, QStringLiteral("复制文本"), QStringLiteral("content_copy"), preview_);
    copyButton_->setObjectName(QStringLiteral("copyTextButton"));
    header->addWidget(previewTitle_);
    header->addStretch(1);
    header->addWidget(copyButton_);
    pcol->addLayout(header);
    painter_ = new QrPainter(this);
    painter_->setObjectName(QStringLiteral("qrPainter"));
    auto* frame = new QrFrame(painter_, preview_);
    frame->setObjectName(QStringLiteral("qrFrame"));
    pcol->addWidget(frame, 0, Qt::AlignHCenter);
    column->addWidget(preview_);
    column->addStretch(1);

    // Repaints with the stored matrix_ and the current swatch colours without re-encoding.
    auto repaint = [this, frame] {
        frame->setBackground(QColor::fromRgba(background_->current()));
        painter_->set(matrix_, QColor::fromRgba(foreground_->current()), QColor::fromRgba(background_->current()));
    };
    foreground_->changed = repaint;
    background_->changed = repaint;
    // Every text edit, level change or version change starts a new encode.
    connect(text_, &QPlainTextEdit::textChanged, this, &QrGeneratorTool::generate);
    connect(level_, &QComboBox::currentIndexChanged, this, &QrGeneratorTool::generate);
    connect(version_, &QComboBox::currentIndexChanged, this, &QrGeneratorTool::generate);
    connect(copyButton_, &QPushButton::clicked, this, &QrGeneratorTool::copyAsText);
    // The frame gets its background first; generate() then fills in the code.
    repaint();
    generate();
}

QrGeneratorTool::~QrGeneratorTool() = default;

QString QrGeneratorTool::errorText() const
{
    // Empty while the error note is hidden.
    return error_->isHidden() ? QString() : error_->text();
}

void QrGeneratorTool::generate()
{
    const QString text = text_->toPlainText();
    if (text.isEmpty()) {
        // Empty text cancels any pending encode and clears the view straight away instead of
        // starting a job.
        runner_->cancel();
        show(nullptr, {});
        return;
    }
    // The clamp keeps an index of -1 (no selection) or anything past 3 inside kLevels.
    const qr_code::Level level = qr_code::kLevels[std::clamp(level_->currentIndex(), 0, 3)];
    const int version = version_->currentIndex();  // 0 = automatic
    // The worker lambda captures only copies of text, level and version, never widgets. It returns
    // either a matrix or the encoder's error, and the third callback routes a worker failure to
    // show() as an error.
    runner_->run(
        [text, level, version]() -> std::pair<std::shared_ptr<const qr_code::Matrix>, QString> {
            qr_code::Encoded e = qr_code::encode(text, level, version);
            if (!e.matrix) return {nullptr, e.error};
            // The result is moved into a shared const matrix, so the tool and the painter hold the
            // same instance.
            return {std::make_shared<const qr_code::Matrix>(std::move(*e.matrix)), QString()};
        },
        [this](const std::pair<std::shared_ptr<const qr_code::Matrix>, QString>& r) { show(r.first, r.second); },
        [this](const QString& error) { show(nullptr, error); });
}

void QrGeneratorTool::show(std::shared_ptr<const qr_code::Matrix> matrix, const QString& error)
{
    matrix_ = std::move(matrix);
    error_->setVisible(!error.isEmpty());
    if (!error.isEmpty()) error_->set(Tone::error, QStringLiteral("error_outline"), error);
    // The preview is hidden whenever no matrix exists, for example while an error is shown.
    preview_->setVisible(matrix_ != nullptr);
    if (matrix_)
        previewTitle_->setText(QStringLiteral("QR 预览  (%1×%1)").arg(matrix_->count));
    // The painter is refreshed even when the preview is hidden, so it never keeps a stale matrix.
    painter_->set(matrix_, QColor::fromRgba(foreground_->current()), QColor::fromRgba(background_->current()));
}

void QrGeneratorTool::copyAsText()
{
    if (!matrix_) return;
    const QString text = qr_code::toBlockText(*matrix_);
    // Nothing is copied or announced when the block text comes out empty.
    if (text.isEmpty()) return;
    QGuiApplication::clipboard()->setText(text);
    Snackbar::show(this, QStringLiteral("已复制文本二维码"), 1000);
}

TOVIK_TOOL(qr_generator, QrGeneratorTool)
