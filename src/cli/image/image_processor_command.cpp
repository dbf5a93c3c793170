/*
 * Adds the image subcommand with info and resize. info loads a file through the imaging kernel and
 * prints its metadata rows as "label: value" lines. resize checks the output extension, the size
 * options and the input file, then decodes the image and works out a missing side from the ratio.
 * It validates the size, resamples, encodes in the format the extension picks and saves through
 * QSaveFile. Usage mistakes exit with the usage code; failures in decoding, sizing, encoding or
 * saving exit with 1.
 */
#include "cli/frame/CliText.h"
#include "cli/frame/Commands.h"
#include "logic/imaging/image_kernel.h"
#include <CLI/CLI.hpp>
#include <QFileInfo>
#include <QSaveFile>

namespace {
struct ResizeOptions {
    std::string in, out;
    std::optional<std::string> width, height;
    bool keepRatio = false;
};

// The panel's facts after loading: the decoded image encoded as PNG, described.
int runInfo(const std::string& file)
{
    const QString path = QString::fromLocal8Bit(file.c_str());
    // A missing path or a folder is refused before the kernel is called.
    if (!QFileInfo(path).isFile()) return failWith(QStringLiteral("%1: 文件不存在").arg(path), kUsageExitCode);
    const imaging::Loaded loaded = imaging::loadFile(path);
    // A non-empty error string means the load failed; it is printed as it stands.
    if (!loaded.error.isEmpty()) return failWith(loaded.error, 1);
    for (const auto& [label, value] : imaging::metaRows(loaded.meta)) printLine(label + QStringLiteral(": ") + value);
    return 0;
}

bool supportedOutput(const QString& path)
{
    // Only the lower-cased last suffix is compared, so photo.JPG passes and archive.png.gz does
    // not.
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("png") || suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg") ||
           suffix == QLatin1String("bmp");
}

int runResize(const ResizeOptions& o)
{
    const QString in = QString::fromLocal8Bit(o.in.c_str());
    const QString out = QString::fromLocal8Bit(o.out.c_str());
    if (!supportedOutput(out)) return failWith(QStringLiteral("输出文件的扩展名须为 png、jpg、jpeg 或 bmp"), kUsageExitCode);
    // With --keep-ratio exactly one side must be given; without it, both are needed. For example,
    // --keep-ratio --width 800 passes, while --keep-ratio with neither or both sides fails, and
    // --width alone without the flag fails.
    if (o.keepRatio ? (o.width.has_value() == o.height.has_value()) : (!o.width || !o.height))
        return failWith(o.keepRatio ? QStringLiteral("--keep-ratio 时只给出 --width 或 --height 之一")
                                    : QStringLiteral("须给出 --width 和 --height"),
                        kUsageExitCode);
    // All argument checks come before the input is opened, so a wrong call fails without reading
    // the file.
    if (!QFileInfo(in).isFile()) return failWith(QStringLiteral("%1: 文件不存在").arg(in), kUsageExitCode);
    QFile file(in);
    if (!file.open(QIODevice::ReadOnly)) return failWith(in + QStringLiteral(": ") + file.errorString(), 1);
    imaging::Decoded decoded = imaging::decode(file.readAll());
    file.close();
    // A decode marked TooLarge gets its own message; every other decode failure shares one.
    if (!decoded) {
        return failWith(decoded.error == imaging::DecodeError::TooLarge ? QStringLiteral("图片过大（超过 1 亿像素）")
                                                                        : QStringLiteral("无法解析所选图片"),
                        1);
    }
    QImage image = std::move(decoded.image);
    QString width = o.width ? QString::fromStdString(*o.width) : QString();
    QString height = o.height ? QString::fromStdString(*o.height) : QString();
    // keepRatio receives the given side's text, then the image's matching side, then the other
    // side. For example, --width 800 on a 1600x1200 picture calls keepRatio("800", 1600, 1200).
    if (o.keepRatio) {
        const std::optional<qint64> other = o.width ? imaging::keepRatio(width, image.width(), image.height())
                                                    : imaging::keepRatio(height, image.height(), image.width());
        // No value means the given side was not usable. Otherwise the computed side, raised to at
        // least 1, fills whichever side was missing, so checkResize sees both sides as text.
        if (!other) return failWith(QStringLiteral("请输入有效的缩放尺寸"), 1);
        (o.width ? height : width) = QString::number(std::max<qint64>(*other, 1));
    }
    imaging::Size2 size;
    // checkResize validates both texts, and on Ok fills size with the pixel dimensions.
    switch (imaging::checkResize(width, height, &size)) {
    case imaging::ResizeCheck::Invalid: return failWith(QStringLiteral("请输入有效的缩放尺寸"), 1);
    case imaging::ResizeCheck::TooLarge: return failWith(QStringLiteral("缩放尺寸过大"), 1);
    case imaging::ResizeCheck::Ok: break;
    }
    // The format follows the output path's extension, which supportedOutput has already limited.
    const imaging::OutputFormat format = imaging::detectFormat(out);
    // An opaque picture bound for JPEG or PNG is resampled packed, three bytes
    // a pixel (same values): enlarging a 24-MP photo 1.5x would otherwise hold
    // 92 MB of source and 207 MB of result at once.
    if (!image.hasAlphaChannel() && format != imaging::OutputFormat::Bmp) image.convertTo(QImage::Format_RGB888);
    QImage resized = imaging::resample(image, size.width, size.height);
    image = QImage();  // the source is no longer needed while encoding
    if (resized.isNull()) return failWith(QStringLiteral("缩放失败：内存不足"), 1);
    const QByteArray bytes = imaging::encode(resized, format);
    // The resized picture is released once encoded, so only the encoded bytes are held while
    // saving.
    resized = QImage();
    if (bytes.isEmpty()) return failWith(QStringLiteral("编码失败"), 1);
    // QSaveFile writes to a temporary file and replaces OUT only on commit, so a failed save
    // leaves any earlier OUT as it was.
    QSaveFile save(out);
    if (!save.open(QIODevice::WriteOnly) || save.write(bytes) != bytes.size() || !save.commit())
        return failWith(QStringLiteral("保存失败: ") + save.errorString(), 1);
    return 0;
}
}  // namespace

void addImageCommand(CLI::App& app, CommandAction& run)
{
    CLI::App* cmd = app.add_subcommand("image", "Image facts and bicubic resizing");
    // image on its own is refused by the parser; info or resize must follow it.
    cmd->require_subcommand(1);

    // Each leaf keeps its own shared options, and its callback sets run only when that leaf is the
    // one chosen.
    auto infoFile = std::make_shared<std::string>();
    CLI::App* info = cmd->add_subcommand("info", "Name, path, size, dimensions, format, time and digests of an image");
    info->add_option("FILE", *infoFile, "Image file")->required();
    info->callback([infoFile, &run] { run = [infoFile] { return runInfo(*infoFile); }; });

    auto o = std::make_shared<ResizeOptions>();
    CLI::App* resize = cmd->add_subcommand("resize", "Resize an image (bicubic); OUT's extension picks PNG, JPEG or BMP");
    resize->add_option("IN", o->in, "Source image")->required();
    resize->add_option("OUT", o->out, "Output file (.png, .jpg, .jpeg or .bmp)")->required();
    resize->add_option("--width", o->width, "Width in pixels");
    resize->add_option("--height", o->height, "Height in pixels");
    resize->add_flag("--keep-ratio", o->keepRatio, "Give one side; the other keeps the image's ratio");
    resize->callback([o, &run] { run = [o] { return runResize(*o); }; });
}
TOVIK_COMMAND(addImageCommand, image_processor)
