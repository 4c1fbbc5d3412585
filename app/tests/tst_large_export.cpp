// A 200 MB export is read whole, with memory that stays a small multiple of
// the file's size.
#include "large_export.h"
#include "platform.h"
#include "preset_reader.h"

#include <QtTest>

class TestLargeExport : public QObject {
    Q_OBJECT

private slots:
    void two_hundred_megabytes();
};

void TestLargeExport::two_hundred_megabytes()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("wyg.xml");
    constexpr int fixtures = 850'000;
    QVERIFY(large_export::write(path, fixtures, 0));
    const qint64 size = QFileInfo(path).size();
    QVERIFY(size > 200'000'000);
    const std::uint64_t before = platform::peak_resident_bytes();

    const PresetLoad load = load_preset_file(path);
    QVERIFY2(load.document, qPrintable(load.failure));
    QStringList report;
    const PresetPositions positions = read_positions(*load.document, report);

    QCOMPARE(positions.bad_entry, QString());
    QCOMPARE(positions.pan.size(), fixtures);
    QCOMPARE(positions.tilt.size(), fixtures);
    QCOMPARE(report.size(), 2 * fixtures);
    QCOMPARE(report.last(), "Fix Id= 850000 TILT= " + QString::fromLatin1(large_export::tilt(fixtures, 0)));
    const std::uint64_t peak = platform::peak_resident_bytes();
    qInfo("export of %lld bytes: peak resident memory %llu MB (%.2f times the file)", size,
          (unsigned long long)(peak >> 20), double(peak) / double(size));
    // The parsed document keeps only what the run needs; the report lines
    // and the tables are the bulk.
#ifndef BRANTEL_SANITIZED
    QVERIFY2(peak - before < 4 * std::uint64_t(size), "memory grew beyond 4 times the export's size");
#else
    Q_UNUSED(before)
#endif
}

QTEST_GUILESS_MAIN(TestLargeExport)
#include "tst_large_export.moc"
