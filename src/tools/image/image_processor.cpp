/*
 * Loads a single image, lets the user resize and crop it, choose an output format and save the
 * result. A stacked widget shows a placeholder page while working_ is null and the editing page
 * once an image is loaded. Loading, each edit, metadata rebuilds and saving all run on the
 * WorkerRunner, and their results are applied in a callback on the widget; while a run is active,
 * every button in actions_ is disabled and most entry points return early. working_, png_ and
 * meta_ are replaced together after a load or an edit, source_ keeps the opened file for reset and
 * for metadata, and refreshView redraws the page choice, the error and the info grid from that
 * state.
 */
#include "tools/image/image_processor.h"
#include "core/Dimensions.h"
#include "core/AppTheme.h"
#include "platform/UrlLauncher.h"
#include "tools/ToolBuilders.h"
#include "ui/kit/ScreenFrame.h"
#include "ui/kit/Labels.h"
#include "ui/kit/Tinted.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/Chip.h"
#include "ui/kit/Glyph.h"
#include "ui/kit/NumberField.h"
#include "ui/kit/Snackbar.h"
#include "ui/kit/Surfaces.h"
#include "ui/kit/WorkerRunner.h"
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSaveFile>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

using imaging::OutputFormat;

// The current image fitted inside (full width, at most 380 high), rounded.
class ImagePreview : public QWidget {
public:
    // The vertical policy is fixed because the height is derived from the width, through
    // heightForWidth, and not from the layout.
    explicit ImagePreview(QWidget* parent) : QWidget(parent) { setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed); }
    void setImage(const QImage& image)
    {
        image_ = image;
        updateGeometry();
        update();
    }
    bool hasHeightForWidth() const override { return true; }
    // Height follows the image's aspect ratio at the given width, kept within 40..380, or 120 when
    // there is no image; for example, a 1600x900 image at width 600 gives 337, and a 1000x3000
    // image gives 1800, capped to 380.
    int heightForWidth(int w) const override
    {
        if (image_.isNull()) return 120;
        return std::min(kMaxHeight, std::max(40, int(double(w) * image_.height() / image_.width())));
    }
    // The hint reports the height the preview would need at a width of 600.
    QSize sizeHint() const override { return {600, heightForWidth(600)}; }

protected:
    // Pinning the height on each resize makes the widget's height follow its current width, since
    // the layout only sets the width.
    void resizeEvent(QResizeEvent*) override { setFixedHeight(heightForWidth(width())); }
    void paintEvent(QPaintEvent*) override
    {
        if (image_.isNull()) return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // Scales the image to fit inside the widget keeping its aspect, then centres it, so an
        // image capped at 380 high gets equal side margins.
        const QSizeF fitted = QSizeF(image_.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
        const QRectF r((width() - fitted.width()) / 2, (height() - fitted.height()) / 2, fitted.width(), fitted.height());
        // The rounded clip gives the drawn image 10 px corners without changing the image itself.
        QPainterPath clip;
        clip.addRoundedRect(r, 10, 10);
        p.setClipPath(clip);
        p.drawImage(r, image_);
    }

private:
    static constexpr int kMaxHeight = 380;
    QImage image_;
};

namespace {
// The three tables run in parallel over the nine info rows, and their order must follow
// imaging::metaRows, since showMeta fills row i from rows[i]; row 1 is the path and rows 6 to 8
// are the digests, which buildInfoCard and showMeta treat specially.
const QString kInfoCaptions[9] = {QStringLiteral("文件名"), QStringLiteral("路径"), QStringLiteral("大小"),
                                  QStringLiteral("尺寸"),   QStringLiteral("格式"), QStringLiteral("修改时间"),
                                  QStringLiteral("MD5"),    QStringLiteral("SHA1"), QStringLiteral("SHA256")};
const QString kInfoGlyphs[9] = {QStringLiteral("insert_drive_file"), QStringLiteral("folder"),
                                QStringLiteral("sd_storage"),        QStringLiteral("aspect_ratio"),
                                QStringLiteral("image"),             QStringLiteral("schedule"),
                                QStringLiteral("fingerprint"),       QStringLiteral("fingerprint"),
                                QStringLiteral("fingerprint")};
const char* const kInfoNames[9] = {"infoFileName", "infoPath", "infoSize", "infoDimensions", "infoFormat",
                                   "infoModified", "infoMd5",  "infoSha1", "infoSha256"};

// A scaled copy for the preview, so painting never scales a 40-MP image.
QImage previewOf(const QImage& image)
{
    // Images within 1600x760 are returned unchanged; larger ones are scaled to fit while keeping
    // their aspect, so 4000x3000 becomes about 1013x760. The callers run this on the worker.
    if (image.width() <= 1600 && image.height() <= 760) return image;
    return image.scaled(1600, 760, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

NumberField* wholeField(const QString& name, const QString& placeholder, QWidget* parent)
{
    auto* f = new NumberField(parent);
    f->setObjectName(name);
    // Zero decimals limits these fields to whole pixel values.
    f->setDecimals(0);
    f->setPlaceholderText(placeholder);
    return f;
}

// Stacks a secondary-style caption above the field and reparents the field into the new box, which
// the caller then places in a row.
QWidget* labelled(const QString& text, QWidget* field, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* col = new QVBoxLayout(box);
    col->setContentsMargins(QMargins());
    col->setSpacing(4);
    auto* l = new QLabel(text, box);
    l->setProperty("textStyle", "secondary");
    col->addWidget(l);
    field->setParent(box);
    col->addWidget(field);
    return box;
}

// Carries everything an edit produces, from the worker back to the widget, in one value: the
// edited image, its preview, its PNG bytes and the rebuilt metadata.
struct EditResult {
    QImage image, preview;
    QByteArray png;
    imaging::ImageMeta meta;
};
}  // namespace

ImageProcessorTool::ImageProcessorTool(QWidget* parent) : QWidget(parent), runner_(new WorkerRunner(this))
{
    setAcceptDrops(true);
    // pick and saveAs call openDialog and saveDialog only when they are set, and treat an empty
    // path as a cancel; these defaults use the platform file dialogs and can be replaced.
    openDialog = [](QWidget* p) {
        return QFileDialog::getOpenFileName(p, QStringLiteral("选择图片"), QString(),
                                            QStringLiteral("图片 (*.jpg *.jpeg *.png *.gif *.webp *.bmp)"));
    };
    saveDialog = [](QWidget* p, const QString& suggested, const QString& ext) {
        return QFileDialog::getSaveFileName(p, QStringLiteral("另存为"), suggested,
                                            QStringLiteral("%1 (*.%2)").arg(ext.toUpper(), ext));
    };
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(QMargins());
    stack_ = new QStackedWidget(this);
    // The page order matters: refreshView selects index 0 for the placeholder and index 1 for the
    // editor.
    stack_->addWidget(buildPlaceholder());
    stack_->addWidget(buildContent());
    outer->addWidget(stack_);
    // Every action button is disabled for as long as any background run is active, which keeps
    // edits, loads and saves from overlapping.
    connect(runner_, &WorkerRunner::busyChanged, this, [this](bool busy) {
        for (QPushButton* b : std::as_const(actions_)) b->setEnabled(!busy);
    });
    // The first refresh shows the placeholder, since working_ is still null.
    refreshView();
}

ImageProcessorTool::~ImageProcessorTool() = default;

QWidget* ImageProcessorTool::buildPlaceholder()
{
    auto* page = new QWidget;
    auto* col = new QVBoxLayout(page);
    col->setSpacing(14);
    col->addStretch(1);
    auto* icon = new GlyphLabel(QStringLiteral("image"), 72, Tone::outline, page);
    col->addWidget(icon, 0, Qt::AlignHCenter);
    auto* text = new QLabel(QStringLiteral("暂未加载图片"), page);
    text->setProperty("textStyle", "secondary");
    col->addWidget(text, 0, Qt::AlignHCenter);
    QPushButton* pickButton = makeButton(ButtonKind::Filled, QStringLiteral("选择图片"), QStringLiteral("add_photo_alternate"), page);
    pickButton->setObjectName(QStringLiteral("pickButton"));
    // Joining actions_ disables the pick button while a run is active.
    actions_ << pickButton;
    col->addWidget(pickButton, 0, Qt::AlignHCenter);
    placeholderError_ = new QLabel(page);
    placeholderError_->setObjectName(QStringLiteral("placeholderError"));
    placeholderError_->setTextFormat(Qt::PlainText);
    placeholderError_->setWordWrap(true);
    placeholderError_->setAlignment(Qt::AlignHCenter);
    // The error colour is re-read from the theme each time the theme changes, so the label follows
    // light and dark switches.
    onThemeChange(placeholderError_, [this] { setTextColor(placeholderError_, AppThemes::current().error); });
    col->addWidget(placeholderError_);
    col->addStretch(2);
    connect(pickButton, &QPushButton::clicked, this, &ImageProcessorTool::pick);
    return page;
}

QWidget* ImageProcessorTool::buildContent()
{
    auto* holder = new QWidget;
    QVBoxLayout* column = ScreenFrame::fill(holder, 860)->column();
    // Children are parented to the framed column's widget, not to the holder that the stack shows.
    QWidget* content = column->parentWidget();

    auto* previewCard = new CardBox(content);
    auto* pcol = new QVBoxLayout(previewCard);
    pcol->setContentsMargins(Dimensions::kCardPadding);
    pcol->addWidget(makeSectionTitle(QStringLiteral("预览"), previewCard));
    preview_ = new ImagePreview(previewCard);
    preview_->setObjectName(QStringLiteral("preview"));
    pcol->addWidget(preview_);
    column->addWidget(previewCard);

    column->addWidget(buildEditCard(content));
    column->addWidget(buildInfoCard(content));

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    // Each row defines one footer button: a name, caption, glyph, style and the member slot its
    // click calls; every one of them is added to actions_.
    const struct {
        const char* name;
        QString text, glyph;
        ButtonKind kind;
        void (ImageProcessorTool::*slot)();
    } defs[] = {
        {"repickButton", QStringLiteral("重新选择"), QStringLiteral("photo_library"), ButtonKind::Tonal, &ImageProcessorTool::pick},
        {"resetButton", QStringLiteral("恢复原图"), QStringLiteral("restore"), ButtonKind::Outlined, &ImageProcessorTool::resetToOriginal},
        {"saveButton", QStringLiteral("另存为"), QStringLiteral("save_alt"), ButtonKind::Filled, &ImageProcessorTool::saveAs},
        {"openButton", QStringLiteral("系统打开"), QStringLiteral("open_in_new"), ButtonKind::Outlined, &ImageProcessorTool::openInSystem},
    };
    for (const auto& d : defs) {
        QPushButton* b = makeButton(d.kind, d.text, d.glyph, content);
        b->setObjectName(QLatin1String(d.name));
        connect(b, &QPushButton::clicked, this, d.slot);
        actions_ << b;
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    column->addLayout(buttons);

    errorCard_ = new TintedNote(content);
    errorCard_->setObjectName(QStringLiteral("errorCard"));
    column->addWidget(errorCard_);
    column->addStretch(1);
    return holder;
}

QWidget* ImageProcessorTool::buildEditCard(QWidget* parent)
{
    auto* card = new CardBox(parent);
    auto* col = new QVBoxLayout(card);
    col->setContentsMargins(Dimensions::kCardPadding);
    col->setSpacing(12);
    col->addWidget(makeSectionTitle(QStringLiteral("编辑"), card));

    resizeWidth_ = wholeField(QStringLiteral("resizeWidth"), QStringLiteral("宽度"), card);
    resizeHeight_ = wholeField(QStringLiteral("resizeHeight"), QStringLiteral("高度"), card);
    auto* sizeRow = new QHBoxLayout;
    sizeRow->setSpacing(12);
    sizeRow->addWidget(labelled(QStringLiteral("宽度"), resizeWidth_, card));
    sizeRow->addWidget(labelled(QStringLiteral("高度"), resizeHeight_, card));
    col->addLayout(sizeRow);

    auto* resizeRow = new QHBoxLayout;
    keepRatio_ = new QCheckBox(QStringLiteral("缩放时保持比例"), card);
    keepRatio_->setObjectName(QStringLiteral("keepRatio"));
    // Keeping the ratio is on by default, so typing one size fills in the other.
    keepRatio_->setChecked(true);
    QPushButton* resize = makeButton(ButtonKind::Tonal, QStringLiteral("应用缩放"), QStringLiteral("photo_size_select_large"), card);
    resize->setObjectName(QStringLiteral("resizeButton"));
    actions_ << resize;
    resizeRow->addWidget(keepRatio_);
    resizeRow->addStretch(1);
    resizeRow->addWidget(resize);
    col->addLayout(resizeRow);

    auto* chips = new QHBoxLayout;
    chips->setSpacing(8);
    aspect_ = new QButtonGroup(card);
    aspect_->setExclusive(true);
    const auto& options = imaging::aspectOptions();
    // A chip's button id is its index in aspectOptions, which applyAspectCrop reads back through
    // checkedId; the first option starts checked.
    for (int i = 0; i < options.size(); ++i) {
        auto* chip = new Chip(QString(), options[i].label, card);
        chip->setObjectName(QStringLiteral("aspect_%1").arg(i));
        chip->setCheckable(true);
        chip->setChecked(i == 0);
        aspect_->addButton(chip, i);
        chips->addWidget(chip);
    }
    chips->addStretch(1);
    col->addLayout(chips);

    cropX_ = wholeField(QStringLiteral("cropX"), QStringLiteral("0"), card);
    cropY_ = wholeField(QStringLiteral("cropY"), QStringLiteral("0"), card);
    cropWidth_ = wholeField(QStringLiteral("cropWidth"), QString(), card);
    cropHeight_ = wholeField(QStringLiteral("cropHeight"), QString(), card);
    auto* cropRow = new QHBoxLayout;
    cropRow->setSpacing(12);
    cropRow->addWidget(labelled(QStringLiteral("裁剪 X"), cropX_, card));
    cropRow->addWidget(labelled(QStringLiteral("裁剪 Y"), cropY_, card));
    cropRow->addWidget(labelled(QStringLiteral("裁剪宽度"), cropWidth_, card));
    cropRow->addWidget(labelled(QStringLiteral("裁剪高度"), cropHeight_, card));
    col->addLayout(cropRow);

    auto* cropButtons = new QHBoxLayout;
    QPushButton* crop = makeButton(ButtonKind::Tonal, QStringLiteral("应用裁剪"), QStringLiteral("crop"), card);
    crop->setObjectName(QStringLiteral("cropButton"));
    QPushButton* aspectCrop = makeButton(ButtonKind::Outlined, QStringLiteral("按比例居中裁剪"), QStringLiteral("crop_free"), card);
    aspectCrop->setObjectName(QStringLiteral("aspectCropButton"));
    actions_ << crop << aspectCrop;
    cropButtons->addWidget(crop);
    cropButtons->addWidget(aspectCrop);
    cropButtons->addStretch(1);
    col->addLayout(cropButtons);

    auto* formatRow = new QHBoxLayout;
    auto* formatLabel = new QLabel(QStringLiteral("输出格式"), card);
    format_ = new QComboBox(card);
    format_->setObjectName(QStringLiteral("formatCombo"));
    // Items are added in kOutputFormats order, so a combo index is an index into kOutputFormats,
    // and applyLoaded selects the item by the format's enum value.
    for (OutputFormat f : imaging::kOutputFormats) format_->addItem(imaging::label(f));
    formatRow->addWidget(formatLabel);
    formatRow->addWidget(format_);
    formatRow->addStretch(1);
    col->addLayout(formatRow);

    // textEdited fires only on user typing, not on setText, so the sync slots writing into the
    // other field never trigger each other in a loop.
    connect(resizeWidth_, &QLineEdit::textEdited, this, &ImageProcessorTool::syncHeight);
    connect(resizeHeight_, &QLineEdit::textEdited, this, &ImageProcessorTool::syncWidth);
    connect(resize, &QPushButton::clicked, this, &ImageProcessorTool::applyResize);
    connect(crop, &QPushButton::clicked, this, &ImageProcessorTool::applyCrop);
    connect(aspectCrop, &QPushButton::clicked, this, &ImageProcessorTool::applyAspectCrop);
    // activated fires only on a user choice, so applyLoaded setting the index does not start a
    // metadata rebuild.
    connect(format_, &QComboBox::activated, this, &ImageProcessorTool::formatChosen);
    return card;
}

QWidget* ImageProcessorTool::buildInfoCard(QWidget* parent)
{
    auto* card = new CardBox(parent);
    auto* grid = new QGridLayout(card);
    grid->setContentsMargins(Dimensions::kRowPadding);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(8);
    for (int i = 0; i < 9; ++i) {
        grid->addWidget(new GlyphLabel(kInfoGlyphs[i], 18, Tone::icon, card), i, 0, Qt::AlignTop);
        auto* caption = new QLabel(kInfoCaptions[i], card);
        caption->setProperty("textStyle", "secondary");
        grid->addWidget(caption, i, 1, Qt::AlignTop);
        auto* value = new QLabel(card);
        value->setObjectName(QLatin1String(kInfoNames[i]));
        value->setTextFormat(Qt::PlainText);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        value->setWordWrap(true);
        // The path row and the three digest rows get a smaller font and a copy button in column 3;
        // the digests also use a monospace font.
        const bool copyable = i == 1 || i >= 6;
        if (copyable) {
            QFont f = value->font();
            f.setPixelSize(12);
            if (i >= 6) f.setFamilies({QStringLiteral("monospace")});
            value->setFont(f);
            // The path reads "复制路径", the digests "复制 MD5".
            const QString tip = i == 1 ? QStringLiteral("复制") + kInfoCaptions[i] : QStringLiteral("复制 ") + kInfoCaptions[i];
            QToolButton* copy = makeIconButton(QStringLiteral("content_copy"), tip, card, 28, 16);
            copy->setObjectName(QStringLiteral("copy_%1").arg(QLatin1String(kInfoNames[i])));
            connect(copy, &QToolButton::clicked, this, [this, i] {
                // Maps the row to its metadata field; when that field is empty, as before any
                // image is loaded, nothing is copied and no message appears.
                const QString text = i == 1 ? meta_.filePath : i == 6 ? meta_.md5 : i == 7 ? meta_.sha1 : meta_.sha256;
                if (text.isEmpty()) return;
                QGuiApplication::clipboard()->setText(text);
                Snackbar::show(this, kInfoCaptions[i] + QStringLiteral(" 已复制"), 1000);
            });
            grid->addWidget(copy, i, 3, Qt::AlignTop);
        }
        // The value labels are kept by row index so that showMeta can fill them later.
        infoValues_[i] = value;
        grid->addWidget(value, i, 2);
    }
    // Only the value column stretches, so long paths and digests wrap there.
    grid->setColumnStretch(2, 1);
    return card;
}

void ImageProcessorTool::pick()
{
    // Returns while a run is active; a cancelled dialog gives an empty path and loads nothing.
    if (runner_->isBusy()) return;
    const QString path = openDialog ? openDialog(this) : QString();
    if (!path.isEmpty()) openFile(path);
}

void ImageProcessorTool::openFile(const QString& path)
{
    // Decoding and the preview scaling both happen on the worker; on a load error the current
    // image and source_ stay as they were and only the error is shown.
    runner_->run(
        [path] {
            imaging::Loaded l = imaging::loadFile(path);
            QImage preview = l.error.isEmpty() ? previewOf(l.image) : QImage();
            return std::make_pair(std::move(l), std::move(preview));
        },
        [this, path](std::pair<imaging::Loaded, QImage>&& r) {
            if (!r.first.error.isEmpty()) {
                setError(r.first.error);
                return;
            }
            // source_ is updated only after a successful decode, so reset and metadata always
            // refer to a file that loaded.
            source_ = QFileInfo(path).absoluteFilePath();
            preview_->setImage(r.second);
            applyLoaded(std::move(r.first));
        },
        [this](const QString& e) { setError(QStringLiteral("选择图片失败: ") + e); });
}

// Replaces the whole editing state from a fresh load: the format combo follows the file's own
// format, the resize fields get the full size, the crop fields cover the whole image, and any
// earlier error is cleared.
void ImageProcessorTool::applyLoaded(imaging::Loaded loaded)
{
    working_ = std::move(loaded.image);
    png_ = std::move(loaded.png);
    meta_ = std::move(loaded.meta);
    outputFormat_ = loaded.format;
    format_->setCurrentIndex(int(outputFormat_));
    resizeWidth_->setText(QString::number(working_.width()));
    resizeHeight_->setText(QString::number(working_.height()));
    cropX_->setText(QStringLiteral("0"));
    cropY_->setText(QStringLiteral("0"));
    cropWidth_->setText(QString::number(working_.width()));
    cropHeight_->setText(QString::number(working_.height()));
    error_.clear();
    refreshView();
}

// Does nothing when keep-ratio is off or there is no image; when keepRatio returns no value, for
// example for unusable text, the height field is left as it is.
void ImageProcessorTool::syncHeight()
{
    if (!keepRatio_->isChecked() || working_.isNull()) return;
    if (const auto h = imaging::keepRatio(resizeWidth_->numberText(), working_.width(), working_.height()))
        resizeHeight_->setText(QString::number(*h));
}

// The mirror of syncHeight: the typed height gives a width, with the width and height arguments
// swapped.
void ImageProcessorTool::syncWidth()
{
    if (!keepRatio_->isChecked() || working_.isNull()) return;
    if (const auto w = imaging::keepRatio(resizeHeight_->numberText(), working_.height(), working_.width()))
        resizeWidth_->setText(QString::number(*w));
}

void ImageProcessorTool::applyResize()
{
    if (working_.isNull() || runner_->isBusy()) return;
    imaging::Size2 size;
    // checkResize parses both fields and writes the target size only in the Ok case; the other
    // cases report their message and leave the image untouched.
    switch (imaging::checkResize(resizeWidth_->numberText(), resizeHeight_->numberText(), &size)) {
    case imaging::ResizeCheck::Invalid: setError(QStringLiteral("请输入有效的缩放尺寸")); return;
    case imaging::ResizeCheck::TooLarge: setError(QStringLiteral("缩放尺寸过大")); return;
    case imaging::ResizeCheck::Ok: break;
    }
    // false: the resize fields already hold the new size, so they are not rewritten.
    runEdit([size](const QImage& img) { return imaging::resample(img, size.width, size.height); }, false);
}

void ImageProcessorTool::applyCrop()
{
    if (working_.isNull() || runner_->isBusy()) return;
    // clampCrop fits the typed rectangle to the image bounds and returns nothing when it cannot
    // make a usable crop from them.
    const auto r = imaging::clampCrop(cropX_->numberText(), cropY_->numberText(), cropWidth_->numberText(),
                                      cropHeight_->numberText(), working_.width(), working_.height());
    if (!r) {
        setError(QStringLiteral("请输入有效的裁剪范围"));
        return;
    }
    const QRect rect(r->x, r->y, r->width, r->height);
    // true: after a crop, the resize fields are reset to the cropped size.
    runEdit([rect](const QImage& img) { return img.copy(rect); }, true);
}

void ImageProcessorTool::applyAspectCrop()
{
    if (working_.isNull() || runner_->isBusy()) return;
    // The checked chip's id picks the option; an option without a ratio only resets the crop
    // fields to the full image and crops nothing.
    const auto ratio = imaging::aspectOptions().value(aspect_->checkedId()).ratio;
    if (!ratio) {
        cropX_->setText(QStringLiteral("0"));
        cropY_->setText(QStringLiteral("0"));
        cropWidth_->setText(QString::number(working_.width()));
        cropHeight_->setText(QString::number(working_.height()));
        return;
    }
    // The centred crop is written into the fields first, so applyCrop validates and runs it the
    // same way as a typed crop.
    const imaging::CropRect r = imaging::centredAspectCrop(*ratio, working_.width(), working_.height());
    cropX_->setText(QString::number(r.x));
    cropY_->setText(QString::number(r.y));
    cropWidth_->setText(QString::number(r.width));
    cropHeight_->setText(QString::number(r.height));
    applyCrop();
}

void ImageProcessorTool::runEdit(std::function<QImage(const QImage&)> edit, bool resetResizeFields)
{
    runner_->run(
        [edit = std::move(edit), image = working_, source = source_, format = outputFormat_] {
            EditResult r;
            r.image = edit(image);
            // A null result, such as from a failed allocation, is thrown rather than returned, so
            // an empty image never replaces working_.
            if (r.image.isNull()) throw std::runtime_error("内存不足，无法处理该尺寸");
            r.png = imaging::encodePng(r.image);
            // The metadata is rebuilt from the source file's info together with the new PNG bytes,
            // the current format and the edited size.
            r.meta = imaging::buildMeta(QFileInfo(source), r.png, format, r.image.width(), r.image.height());
            r.preview = previewOf(r.image);
            return r;
        },
        [this, resetResizeFields](EditResult&& r) {
            working_ = std::move(r.image);
            png_ = std::move(r.png);
            meta_ = std::move(r.meta);
            preview_->setImage(r.preview);
            if (resetResizeFields) {
                resizeWidth_->setText(QString::number(working_.width()));
                resizeHeight_->setText(QString::number(working_.height()));
            }
            // The crop fields always return to the full new image, whatever the edit was.
            cropX_->setText(QStringLiteral("0"));
            cropY_->setText(QStringLiteral("0"));
            cropWidth_->setText(QString::number(working_.width()));
            cropHeight_->setText(QString::number(working_.height()));
            error_.clear();
            refreshView();
        },
        [this](const QString& e) { setError(e); });
}

void ImageProcessorTool::formatChosen(int index)
{
    // The clamp keeps the index within the first three entries of kOutputFormats; the chosen
    // format is remembered even before any image is loaded.
    outputFormat_ = imaging::kOutputFormats[std::clamp(index, 0, 2)];
    if (working_.isNull() || source_.isEmpty()) return;
    // The image is unchanged: the same PNG bytes, described with the new label.
    runner_->run(
        [png = png_, source = source_, format = outputFormat_, w = working_.width(), h = working_.height()] {
            return imaging::buildMeta(QFileInfo(source), png, format, w, h);
        },
        [this](imaging::ImageMeta&& m) {
            meta_ = std::move(m);
            showMeta();
        });
}

void ImageProcessorTool::saveAs()
{
    if (working_.isNull() || runner_->isBusy()) return;
    const QFileInfo src(source_);
    const QString ext = imaging::extension(outputFormat_);
    // The suggested name sits beside the source file, with "_edited" and the new extension
    // appended; for example, /photos/cat.jpg with the extension png becomes
    // /photos/cat_edited.png.
    const QString suggested = src.dir().filePath(src.completeBaseName() + QStringLiteral("_edited.") + ext);
    const QString path = saveDialog ? saveDialog(this, suggested, ext) : QString();
    if (!path.isEmpty()) saveTo(path);
}

void ImageProcessorTool::saveTo(const QString& path)
{
    if (working_.isNull() || runner_->isBusy()) return;
    runner_->run(
        [image = working_, format = outputFormat_, path]() -> std::pair<imaging::ImageMeta, QString> {
            // The image is encoded in the chosen format at save time; png_ only holds the working
            // copy.
            const QByteArray bytes = imaging::encode(image, format);
            if (bytes.isEmpty()) return {{}, QStringLiteral("保存失败: 编码失败")};
            // QSaveFile replaces the target only on commit, after every byte has been written; any
            // failed step returns the error text instead of metadata.
            QSaveFile file(path);
            if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
                return {{}, QStringLiteral("保存失败: ") + file.errorString()};
            const QFileInfo info(path);
            imaging::ImageMeta m = imaging::buildMeta(info, bytes, format, image.width(), image.height());
            // The size row is set from the file's actual size on disk after the write.
            m.sizeText = imaging::formatSize(info.size());
            return {m, QString()};
        },
        [this, path](std::pair<imaging::ImageMeta, QString>&& r) {
            if (!r.second.isEmpty()) {
                setError(r.second);
                return;
            }
            // meta_ now describes the saved file, so the path row and openInSystem point at it;
            // source_ stays unchanged, so reset still reloads the originally opened file.
            meta_ = std::move(r.first);
            error_.clear();
            refreshView();
            Snackbar::show(this, QStringLiteral("已保存到 ") + QFileInfo(path).absoluteFilePath());
        },
        [this](const QString& e) { setError(QStringLiteral("保存失败: ") + e); });
}

void ImageProcessorTool::resetToOriginal()
{
    // Re-reads source_ from disk rather than keeping a copy, so reset returns the file's current
    // contents.
    if (source_.isEmpty() || runner_->isBusy()) return;
    runner_->run(
        [path = source_] {
            imaging::Loaded l = imaging::loadFile(path);
            QImage preview = l.error.isEmpty() ? previewOf(l.image) : QImage();
            return std::make_pair(std::move(l), std::move(preview));
        },
        [this](std::pair<imaging::Loaded, QImage>&& r) {
            if (!r.first.error.isEmpty()) return;  // the source no longer decodes: nothing changes
            preview_->setImage(r.second);
            applyLoaded(std::move(r.first));
        });
}

void ImageProcessorTool::openInSystem()
{
    // Opens whatever meta_ names: the loaded file, or the last saved file after a save.
    if (!meta_.filePath.isEmpty()) UrlLauncher::openUrl(QUrl::fromLocalFile(meta_.filePath));
}

void ImageProcessorTool::setError(const QString& error)
{
    // Routes every error through refreshView, which picks the placeholder label or the error card
    // according to whether an image is loaded.
    error_ = error;
    refreshView();
}

void ImageProcessorTool::refreshView()
{
    const bool loaded = !working_.isNull();
    stack_->setCurrentIndex(loaded ? 1 : 0);
    placeholderError_->setText(error_);
    // Before any image is loaded, errors appear under the pick button; once one is loaded, they
    // appear in the error card instead.
    placeholderError_->setVisible(!loaded && !error_.isEmpty());
    errorCard_->setVisible(loaded && !error_.isEmpty());
    if (!error_.isEmpty()) errorCard_->set(Tone::error, QStringLiteral("error_outline"), error_);
    showMeta();
}

void ImageProcessorTool::showMeta()
{
    const auto rows = imaging::metaRows(meta_);
    // Fills at most nine rows, even when metaRows returns more or fewer; the path and digests pass
    // through wrappable so their long text can wrap.
    for (int i = 0; i < 9 && i < rows.size(); ++i)
        infoValues_[i]->setText(i == 1 || i >= 6 ? wrappable(rows[i].second) : rows[i].second);
}

void ImageProcessorTool::dragEnterEvent(QDragEnterEvent* e)
{
    const QMimeData* mime = e->mimeData();
    // Offers to accept only a single local-file URL, and only while no run is active.
    if (mime && mime->hasUrls() && mime->urls().size() == 1 && mime->urls().first().isLocalFile() && !runner_->isBusy())
        e->acceptProposedAction();
}

void ImageProcessorTool::dropEvent(QDropEvent* e)
{
    const QMimeData* mime = e->mimeData();
    // The drop re-checks that there is exactly one URL and that it names an existing file, not a
    // directory, before opening it.
    if (!mime || !mime->hasUrls() || mime->urls().size() != 1) return;
    const QFileInfo info(mime->urls().first().toLocalFile());
    if (!info.isFile()) return;
    e->acceptProposedAction();
    openFile(info.absoluteFilePath());
}

TOVIK_TOOL(image_processor, ImageProcessorTool)
