#pragma once
// Standard output held back until the command knows it succeeded. A command
// that produces its result while it still reads its input (a decoder, the JSON
// formatter) writes here and calls commit() at the end; a command that fails
// returns without committing, and the held bytes are dropped, so a failure
// leaves standard output empty instead of holding a cut-off result. Up to
// kInMemory bytes stay in memory; beyond that they go to a temporary file, so
// memory stays bounded for any size.
#include <QByteArray>
#include <QByteArrayView>
#include <memory>

class QTemporaryFile;

class HeldOutput {
public:
    static constexpr qsizetype kInMemory = qsizetype(8) << 20;
    HeldOutput();
    ~HeldOutput();
    HeldOutput(const HeldOutput&) = delete;
    HeldOutput& operator=(const HeldOutput&) = delete;

    // False once the temporary file could not be created or written.
    bool write(QByteArrayView bytes);
    // Passes everything held to standard output and ends it as finishOutput
    // does (`ok` false: a write that failed before).
    int commit(bool ok = true);

private:
    QByteArray memory_;
    std::unique_ptr<QTemporaryFile> spill_;
    bool failed_ = false;
};
