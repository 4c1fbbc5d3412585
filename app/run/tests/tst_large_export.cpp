// A 200 MB export is read whole, with memory that stays a small multiple of
// the file's size; a run of 100,000 fixtures keeps every value. That its
// report shows every line is the end-to-end test's.
#include "run/offset_run.h"
#include "run/preset_reader.h"
#include "run/tests/large_export.h"
#include "run/tests/stick.h"
#include "tests/peak_memory.h"

#include <QtTest>

// Writes generated exports into temporary folders and checks that none of their values is lost.
// One test calls the loading and reading functions directly on a single file and bounds the memory
// they need; the other makes a whole run of two exports on a stick. Both take the text they expect
// of the last TILT from large_export::tilt, so they need no table of values.
class TestLargeExport : public QObject {
    Q_OBJECT

private slots:
    void two_hundred_megabytes();
    void run_of_a_hundred_thousand_fixtures();
};

void TestLargeExport::two_hundred_megabytes()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("wyg.xml");
    constexpr int fixtures = 850'000;
    QVERIFY(large_export::write(path, fixtures, 0));
    const qint64 size = QFileInfo(path).size();
    QVERIFY(size > 200'000'000);
    // The peak is the highest the process has reached so far, so it is taken after the export is
    // written and before it is loaded: what the writing needed does not count as growth.
    const std::uint64_t before = peak_resident_bytes();

    const PresetLoad load = load_preset_file(path, "wyg.xml");
    QVERIFY2(load.document, qPrintable(QString("not loaded, line %1").arg(load.failure.line)));
    const PresetPositions positions = read_positions(*load.document);
    QVERIFY(!positions.stop);
    QCOMPARE(positions.presets.size(), 1);
    const PresetListing& listing = positions.presets.first().listing;
    QCOMPARE(positions.presets.first().pan.size(), fixtures);
    QCOMPARE(positions.presets.first().tilt.size(), fixtures);
    QCOMPARE(listing.size(), 2 * fixtures);
    // With two entries a fixture the last index is 1,699,999, the TILT of fixture 850000, hence no
    // pan there.
    const qsizetype last = listing.size() - 1;
    QCOMPARE(listing.fixture(last).number(), QString("850000"));
    QVERIFY(!listing.pan(last));
    QCOMPARE(listing.value(last).toString(), QString::fromLatin1(large_export::tilt(fixtures, 0)));
    const std::uint64_t peak = peak_resident_bytes();
    qInfo("export of %lld bytes: peak resident memory %llu MB (%.2f times the file)", size,
          (unsigned long long)(peak >> 20), double(peak) / double(size));
    // The parsed document keeps only what the run needs; the tables and
    // the listing are the bulk.
#ifndef BRANTEL_SANITIZED
    QVERIFY2(peak - before < 4 * std::uint64_t(size), "memory grew beyond 4 times the export's size");
#else
    Q_UNUSED(before)
#endif
}

void TestLargeExport::run_of_a_hundred_thousand_fixtures()
{
    stick::Stick stick;
    constexpr int fixtures = 100'000;
    QVERIFY(large_export::write(stick.show() + "/wyg.xml", fixtures, 0));
    // The third argument moves the corrected export: its pan by 0.25 and its tilt by -0.25, as the
    // offsets of fixture 100000 below show.
    QVERIFY(large_export::write(stick.show() + "/corrected.xml", fixtures, 0.25));

    const RunRecord record = run_offsets(stick.show());

    QCOMPARE(record.end, RunEnd::Completed);
    // Both listings, the offsets and every fixture: nothing dropped.
    QCOMPARE(record.reference_listing.value(0).size(), 2 * fixtures);
    // value(0) gives an empty listing where there is none, so a run that listed nothing fails
    // here, before first() is called on an empty list.
    QCOMPARE(record.corrected_listing.value(0).size(), 2 * fixtures);
    const PresetListing& corrected = record.corrected_listing.first();
    QCOMPARE(corrected.value(2 * fixtures - 1).toString(), QString::fromLatin1(large_export::tilt(fixtures, 0.25)));
    QCOMPARE(record.judged.fixtures.size(), fixtures);
    QCOMPARE(record.judged.pan_off.size(), fixtures);
    QCOMPARE(record.judged.tilt_off.size(), fixtures);
    QCOMPARE(record.judged.pan_off.address_at(fixtures - 1).number(), QString("100000"));
    QCOMPARE(record.judged.pan_off.value_at(fixtures - 1), 0.25);
    QCOMPARE(record.judged.tilt_off.value_at(fixtures - 1), -0.25);
    QCOMPARE(record.macro.folder, QDir::toNativeSeparators(stick.macros()));
}

QTEST_GUILESS_MAIN(TestLargeExport)
#include "tst_large_export.moc"
