/*
 * Registers a Qt test object with no test slots, so a run of it performs no checks.
 */
#include <QtTest>
class CodecToolsTest : public QObject {
    Q_OBJECT
};
QTEST_MAIN(CodecToolsTest)
#include "test_codec_tools.moc"
