/*
 * Implements a single-file picker area and the size text it shows. A file comes from a drop, from
 * the file dialog opened by a click or a key, or from a direct chooseFile call. Drops that pass
 * the count and locality checks, and dialog picks, end in chooseFile. chooseFile either stores the
 * file and emits fileChosen, or calls refuse, which only sets the error text. The paint step reads
 * the stored path, size text, error, filters, drag flag and hover fade to draw the frame and up to
 * three centred lines of content.
 */
#include "ui/kit/DropZone.h"
#include "core/AppTheme.h"
#include "core/Icons.h"
#include "ui/kit/HoverFade.h"
#include "ui/kit/KitPaint.h"
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QUrl>
#include <algorithm>

namespace {
constexpr int kRadius = 16;
constexpr int kGlyph = 36;
const char16_t kFolderRefused[] = u"不支持文件夹，请选择文件";
const char16_t kSeveralRefused[] = u"一次只能选择一个文件";
}  // namespace

QString fileSizeText(qint64 bytes)
{
    // Below one kilobyte the count is printed whole, and negative input shows as 0 B.
    if (bytes < 1024) return QStringLiteral("%1 B").arg(std::max<qint64>(0, bytes));
    static const char* const units[] = {"KB", "MB", "GB", "TB", "PB"};
    double v = double(bytes);
    // Starting at -1 works because the early return leaves only values of at least 1024, so the
    // loop runs at least once.
    int unit = -1;
    // 1023.96 KB would print as "1024.0 KB": step up before rounding reaches 1024.
    while (unit < 4 && v >= 1023.95) {
        v /= 1024.0;
        ++unit;
    }
    // For example, 1536 bytes becomes 1.5 KB, while 1048575 bytes is still at least 1023.95 after
    // one division and prints as "1.0 MB". Units stop at PB.
    return QStringLiteral("%1 %2").arg(v, 0, 'f', 1).arg(QLatin1String(units[unit]));
}

DropZone::DropZone(QWidget* parent)
    : QWidget(parent), prompt_(QStringLiteral("拖放文件到这里，或点击选择文件")), hover_(new HoverFade(this, 150))
{
    setAcceptDrops(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(QStringLiteral("选择文件"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

QSize DropZone::sizeHint() const { return {420, 168}; }
QSize DropZone::minimumSizeHint() const { return {220, 132}; }

void DropZone::setNameFilters(const QStringList& filters)
{
    filters_ = filters;
    update();
}

void DropZone::setPrompt(const QString& prompt)
{
    prompt_ = prompt;
    update();
}

bool DropZone::allowedByFilters(const QString& fileName) const
{
    bool anyPattern = false;
    static const QRegularExpression inParens(QStringLiteral("\\(([^)]*)\\)"));
    for (const QString& filter : filters_) {
        // "图片 (*.png *.jpg)" -> the patterns in brackets; a bare "*.png" is its own pattern.
        const QRegularExpressionMatch m = inParens.match(filter);
        const QString patterns = m.hasMatch() ? m.captured(1) : filter;
        // Each space-separated pattern becomes a case-insensitive wildcard expression, so
        // "photo.PNG" matches "*.png".
        for (const QString& pattern : patterns.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            anyPattern = true;
            const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(pattern),
                                        QRegularExpression::CaseInsensitiveOption);
            if (re.match(fileName).hasMatch()) return true;
        }
    }
    // Every file passes only when no filter held a pattern, so an empty list means no restriction.
    return !anyPattern;
}

bool DropZone::chooseFile(const QString& path)
{
    const QFileInfo info(path);
    // The checks run in order: missing, then folder, then filter. A refusal leaves path_ and
    // sizeText_ as they were.
    if (path.isEmpty() || !info.exists()) {
        refuse(QStringLiteral("找不到该文件"));
        return false;
    }
    if (info.isDir()) {
        refuse(QString::fromUtf16(kFolderRefused));
        return false;
    }
    if (!allowedByFilters(info.fileName())) {
        refuse(QStringLiteral("不支持此类型的文件"));
        return false;
    }
    // The absolute path is what fileChosen carries, and the dialog opens in its folder next time.
    path_ = info.absoluteFilePath();
    sizeText_ = fileSizeText(info.size());
    error_.clear();
    setAccessibleDescription(info.fileName() + QStringLiteral("，") + sizeText_);
    update();
    emit fileChosen(path_);
    return true;
}

void DropZone::clear()
{
    path_.clear();
    sizeText_.clear();
    error_.clear();
    setAccessibleDescription(QString());
    update();
}

void DropZone::refuse(const QString& reason)
{
    error_ = reason;
    setAccessibleDescription(reason);
    update();
}

void DropZone::pick()
{
    // The dialog starts in the folder of the current file, or in its default place when no file is
    // chosen.
    const QString start = path_.isEmpty() ? QString() : QFileInfo(path_).absolutePath();
    const QString chosen = QFileDialog::getOpenFileName(this, QStringLiteral("选择文件"), start, filters_.join(QStringLiteral(";;")));
    if (!chosen.isEmpty()) chooseFile(chosen);
}

void DropZone::dragEnterEvent(QDragEnterEvent* e)
{
    // Anything with addresses is taken, so a refused drop can say why on release.
    if (!e->mimeData()->hasUrls()) return;
    e->acceptProposedAction();
    dragging_ = true;
    update();
}

void DropZone::dragLeaveEvent(QDragLeaveEvent*)
{
    dragging_ = false;
    update();
}

void DropZone::dropEvent(QDropEvent* e)
{
    // The flag is cleared first so every return path drops the drag look. The empty case needs its
    // own update because nothing else repaints there.
    dragging_ = false;
    const QList<QUrl> urls = e->mimeData()->urls();
    if (urls.isEmpty()) {
        update();
        return;
    }
    // The drop is accepted before the checks, so a refused drop still counts as taken while its
    // reason appears.
    e->acceptProposedAction();
    if (urls.size() > 1) {
        refuse(QString::fromUtf16(kSeveralRefused));
        return;
    }
    if (!urls.first().isLocalFile()) {
        refuse(QStringLiteral("请选择本地文件"));
        return;
    }
    chooseFile(urls.first().toLocalFile());
}

void DropZone::mouseReleaseEvent(QMouseEvent* e)
{
    // Only a release inside the zone opens the dialog, so pressing and then dragging off cancels
    // it.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) pick();
}

void DropZone::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space) {
        pick();
        return;
    }
    // Other keys go to the base class, so the event propagates as usual.
    QWidget::keyPressEvent(e);
}

void DropZone::enterEvent(QEnterEvent*) { hover_->setHovered(true); }
void DropZone::leaveEvent(QEvent*) { hover_->setHovered(false); }

void DropZone::paintEvent(QPaintEvent*)
{
    const AppTheme& t = AppThemes::current();
    const bool enabled = isEnabled();
    QPainter p(this);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);

    // Surface, then a primary wash while a drag hovers or the pointer is over it.
    p.setPen(Qt::NoPen);
    p.setBrush(t.surfaceContainerLow);
    p.drawRoundedRect(box, kRadius, kRadius);
    // For example, a drag gives 0.12 × 255 = 30 alpha, and plain hover fades up to 0.06, about 15.
    const qreal wash = dragging_ ? 0.12 : 0.06 * hover_->value();
    if (enabled && wash > 0) {
        p.setBrush(AppThemes::withAlpha(t.primary, int(wash * 255)));
        p.drawRoundedRect(box, kRadius, kRadius);
    }
    // Priority order: disabled, then an error (hidden during a drag), then the drag, then the
    // plain outline.
    QColor border = !enabled ? AppThemes::withAlpha(t.onSurface, 31)
                    : !error_.isEmpty() && !dragging_ ? t.error
                    : dragging_ ? t.primary
                                : t.outline;
    QPen dash(border, dragging_ ? 2.0 : 1.5, Qt::CustomDashLine, Qt::RoundCap);
    dash.setDashPattern({4, 3});
    p.setPen(dash);
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(box, kRadius, kRadius);
    if (KitPaint::showsFocus(this)) KitPaint::drawFocusRing(p, QRectF(rect()).adjusted(3, 3, -3, -3), kRadius - 3, t.primary);

    // Content: glyph, main line, second line, centred as one block.
    const bool chosen = !path_.isEmpty();
    const QString glyph = dragging_ ? QStringLiteral("file_download")
                          : chosen  ? QStringLiteral("description")
                                    : QStringLiteral("upload_file");
    QFont main = font();
    main.setWeight(chosen ? QFont::DemiBold : QFont::Medium);
    QFont small = font();
    // pixelSize() is -1 for fonts set in points, so 14 is assumed then. The small line is 2 px
    // smaller but never below 10.
    small.setPixelSize(std::max(10, (font().pixelSize() > 0 ? font().pixelSize() : 14) - 2));
    const QFontMetrics fmMain(main);
    const QFontMetrics fmSmall(small);
    // Lines are elided to the width less 48 px, but never narrower than 40 px.
    const int textWidth = std::max(40, width() - 48);

    QString line1 = dragging_ ? QStringLiteral("松开以选择此文件")
                    : chosen  ? fmMain.elidedText(QFileInfo(path_).fileName(), Qt::ElideMiddle, textWidth)
                              : fmMain.elidedText(prompt_, Qt::ElideRight, textWidth);
    QString line2;
    QColor line2Color = t.onSurfaceVariant;
    if (!dragging_) {
        if (!error_.isEmpty()) {
            line2 = error_;
            line2Color = t.error;
        } else if (chosen) {
            line2 = sizeText_ + QStringLiteral(" · 点击更换文件");
        } else if (!filters_.isEmpty()) {
            line2 = filters_.join(QStringLiteral("；"));
        }
    }
    // Eliding an empty line2 keeps it empty, and that later drops the second line from the block
    // height.
    line2 = fmSmall.elidedText(line2, Qt::ElideRight, textWidth);

    const int gap = 8;
    // For example, glyph 36 + gap 8 + a 20 px main line + 4 + a 16 px second line = 84, so a 168
    // px zone starts the block at y = 42.
    const int blockH = kGlyph + gap + fmMain.height() + (line2.isEmpty() ? 0 : 4 + fmSmall.height());
    qreal y = (height() - blockH) / 2.0;
    const QColor disabled = AppThemes::withAlpha(t.onSurface, 97);
    // The glyph turns primary during a drag or once a file is chosen.
    p.setPen(!enabled ? disabled : dragging_ || chosen ? t.primary : t.onSurfaceVariant);
    p.setFont(Icons::font(kGlyph));
    p.drawText(QRectF(0, y, width(), kGlyph), Qt::AlignCenter, Icons::glyph(glyph));
    y += kGlyph + gap;
    p.setPen(enabled ? t.onSurface : disabled);
    p.setFont(main);
    p.drawText(QRectF(0, y, width(), fmMain.height()), Qt::AlignCenter, line1);
    y += fmMain.height() + 4;
    if (!line2.isEmpty()) {
        p.setPen(enabled ? line2Color : disabled);
        p.setFont(small);
        p.drawText(QRectF(0, y, width(), fmSmall.height()), Qt::AlignCenter, line2);
    }
}
