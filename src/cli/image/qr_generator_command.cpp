/*
 * Adds qr with encode and decode. encode validates the level letter, the version, the PNG output
 * name and the text, which must not be empty. It encodes through the QR kernel, renders at 8
 * pixels a module or scaled to --size, and saves through QSaveFile. decode reads a picture file's
 * bytes, asks the kernel for the text and prints it as one line. Argument mistakes exit with the
 * usage code, and kernel failures with 1.
 */
#include "cli/frame/CliText.h"
#include "cli/frame/Commands.h"
#include "logic/imaging/image_kernel.h"
#include "logic/imaging/qr_code.h"
#include <CLI/CLI.hpp>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {
struct EncodeOptions {
    std::string text, out, level = "M";
    // 0 stands for an absent --version, and the range check accepts it; the option's help calls
    // this the smallest version that fits.
    int version = 0;
    std::optional<int> size;
};

int runEncode(const EncodeOptions& o)
{
    const std::optional<qr_code::Level> level = qr_code::levelFromLetter(QString::fromStdString(o.level));
    if (!level) return failWith(QStringLiteral("纠错等级须为 L、M、Q 或 H"), kUsageExitCode);
    if (o.version < 0 || o.version > 40) return failWith(QStringLiteral("版本须在 1 到 40 之间"), kUsageExitCode);
    const QString out = QString::fromLocal8Bit(o.out.c_str());
    if (QFileInfo(out).suffix().toLower() != QLatin1String("png"))
        return failWith(QStringLiteral("输出文件须为 .png"), kUsageExitCode);
    const QString text = QString::fromStdString(o.text);
    if (text.isEmpty()) return failWith(QStringLiteral("文本不能为空"), kUsageExitCode);
    const qr_code::Encoded encoded = qr_code::encode(text, *level, o.version);
    // No matrix means the text could not be encoded, and the kernel's error is printed.
    if (!encoded.matrix) return failWith(encoded.error, 1);
    // count plus 8 adds the 4-module quiet zone on each side named in the help. A count of 21, for
    // example, gives 29, which is also the smallest --size accepted.
    const int modules = encoded.matrix->count + 8;
    QImage image;
    if (o.size) {
        if (*o.size < modules || *o.size > 20000)
            return failWith(QStringLiteral("--size 须在 %1 到 20000 之间").arg(modules), kUsageExitCode);
        // The code is rendered at one pixel a module and then scaled without smoothing, so modules
        // keep hard edges. When the size is not a multiple of the module count, modules differ by
        // a pixel.
        image = qr_code::render(*encoded.matrix, 1).scaled(*o.size, *o.size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    } else {
        // The default is 8 pixels a module, so 29 modules give a 232-pixel side.
        image = qr_code::render(*encoded.matrix, 8);
    }
    const QByteArray bytes = imaging::encodePng(image);
    QSaveFile save(out);
    // QSaveFile replaces the output file only on commit, so a failed save leaves any earlier file
    // as it was.
    if (!save.open(QIODevice::WriteOnly) || save.write(bytes) != bytes.size() || !save.commit())
        return failWith(QStringLiteral("保存失败: ") + save.errorString(), 1);
    return 0;
}

int runDecode(const std::string& file)
{
    const QString path = QString::fromLocal8Bit(file.c_str());
    // Only regular files are read; a folder or a missing path gets the usage code.
    if (!QFileInfo(path).isFile()) return failWith(QStringLiteral("%1: 文件不存在").arg(path), kUsageExitCode);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return failWith(QStringLiteral("图片解析失败: ") + f.errorString(), 1);
    const std::optional<QString> text = qr_code::decodeBytes(f.readAll());
    // No text covers both a picture that cannot be decoded and one without a QR code.
    if (!text) return failWith(QStringLiteral("未能从图片中识别到二维码"), 1);
    printLine(*text);
    return 0;
}
}  // namespace

void addQrCommand(CLI::App& app, CommandAction& run)
{
    CLI::App* cmd = app.add_subcommand("qr", "Make a QR code picture or read one");
    cmd->require_subcommand(1);

    auto o = std::make_shared<EncodeOptions>();
    CLI::App* enc = cmd->add_subcommand("encode", "Write TEXT as a QR code PNG (black on white, 4-module quiet zone)");
    enc->add_option("TEXT", o->text, "Text to encode")->required();
    enc->add_option("-o,--output", o->out, "Output PNG file")->required();
    enc->add_option("--level", o->level, "Error correction: L, M (default), Q or H");
    enc->add_option("--version", o->version, "Symbol version 1-40 (default: the smallest that fits)");
    enc->add_option("--size", o->size, "Picture side in pixels (default: 8 pixels a module)");
    enc->callback([o, &run] { run = [o] { return runEncode(*o); }; });

    auto file = std::make_shared<std::string>();
    CLI::App* dec = cmd->add_subcommand("decode", "Print the text of a QR code in a picture");
    dec->add_option("FILE", *file, "Image file")->required();
    dec->callback([file, &run] { run = [file] { return runDecode(*file); }; });
}
TOVIK_COMMAND(addQrCommand, qr_generator, qrcode_scanner)
