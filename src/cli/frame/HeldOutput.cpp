/*
 * Keeps a command's output back until commit. Bytes collect in one memory buffer until a write
 * would pass kInMemory; then the buffer and every later write go to a temporary file. commit
 * copies the buffer or the file to standard output in 1 MiB blocks and ends through finishOutput.
 * After a temporary-file failure, write keeps returning false and commit reports the failure.
 */
#include "cli/frame/HeldOutput.h"
#include "cli/frame/CliText.h"
#include <QTemporaryFile>
#include <iostream>

HeldOutput::HeldOutput() = default;
HeldOutput::~HeldOutput() = default;

bool HeldOutput::write(QByteArrayView bytes)
{
    if (failed_) return false;
    // A write that would take the buffer past kInMemory (8 MiB held plus one more byte, for
    // example) moves everything to the file.
    if (!spill_ && memory_.size() + bytes.size() <= kInMemory) {
        memory_.append(bytes);
        return true;
    }
    if (!spill_) {
        spill_ = std::make_unique<QTemporaryFile>();
        if (!spill_->open() || spill_->write(memory_) != memory_.size()) {
            std::cerr << "tovik: 无法写入临时文件: " << spill_->errorString().toStdString() << "\n";
            failed_ = true;
            return false;
        }
        memory_ = QByteArray();
    }
    if (spill_->write(bytes.data(), bytes.size()) != bytes.size()) {
        std::cerr << "tovik: 无法写入临时文件: " << spill_->errorString().toStdString() << "\n";
        failed_ = true;
    }
    return !failed_;
}

int HeldOutput::commit(bool ok)
{
    // A failure in write, or one the caller passes in, skips all writing; the held data is still
    // dropped, and finishOutput reports the failure.
    ok = ok && !failed_;
    if (ok && !spill_) ok = writeOut(memory_);
    if (ok && spill_) {
        // Flushing before seeking back makes all written bytes readable. read returns 0 at the end
        // and a negative value on error, and either stops the copy.
        ok = spill_->flush() && spill_->seek(0);
        QByteArray block(1 << 20, Qt::Uninitialized);
        for (qint64 n; ok && (n = spill_->read(block.data(), block.size())) != 0;)
            ok = n > 0 && writeOut(QByteArrayView(block.constData(), qsizetype(n)));
    }
    memory_ = QByteArray();
    spill_.reset();
    return finishOutput(ok);
}
