// A 200 MB export is read whole, with memory that stays a small multiple of
// the file's size; a run of 100,000 fixtures reports every line.
#include "run/offset_run.h"
#include "run/preset_reader.h"
#include "run/tests/large_export.h"
#include "run/tests/stick.h"
#include "tests/peak_memory.h"
#include "words/run_texts.h"

#include <QtTest>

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
    const std::uint64_t before = peak_resident_bytes();

    const PresetLoad load = load_preset_file(path, "wyg.xml");
    QVERIFY2(load.document, qPrintable(run_texts::load_reason(load.failure)));
    const PresetPositions positions = read_positions(*load.document);
    QVERIFY(!positions.stop);
    QCOMPARE(positions.presets.size(), 1);
    const PresetListing& listing = positions.presets.first().listing;
    QCOMPARE(positions.presets.first().pan.size(), fixtures);
    QCOMPARE(positions.presets.first().tilt.size(), fixtures);
    QCOMPARE(listing.size(), 2 * fixtures);
    const qsizetype last = listing.size() - 1;
    QCOMPARE(run_texts::listing_line(listing.fixture(last), listing.pan(last), listing.value(last)),
             "Fix Id= 850000 TILT= " + QString::fromLatin1(large_export::tilt(fixtures, 0)));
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
    QVERIFY(large_export::write(stick.show() + "/corrected.xml", fixtures, 0.25));

    const RunOutcome outcome = run_texts::rendered(run_offsets(stick.show()));

    QCOMPARE(outcome.button_text, QString("Processing Completed. You can close the app"));
    const QStringList report = outcome.report.entries();
    // Heading, the two listings, the offsets, the ending: nothing dropped.
    QCOMPARE(report.size(), 3 + 2 * fixtures + 3 + 2 * fixtures + 4 + fixtures + 2 + fixtures + 5 + 7);
    QCOMPARE(report.at(3), "Fix Id= 1 PAN= " + QString::fromLatin1(large_export::pan(1, 0)));
    QCOMPARE(report.at(3 + 2 * fixtures + 3 + 2 * fixtures - 1),
             "Fix Id= 100000 TILT= " + QString::fromLatin1(large_export::tilt(fixtures, 0.25)));
    const auto tilt_offsets = report.indexOf("Offset TILT for:");
    QCOMPARE(tilt_offsets, 3 + 4 * fixtures + 3 + 4 + fixtures + 1);
    QCOMPARE(report.at(tilt_offsets - 2), QString("Fix ID: 100000 = 0.25"));
    QCOMPARE(report.at(tilt_offsets + fixtures), QString("Fix ID: 100000 = -0.25"));
    QCOMPARE(
        report.mid(report.size() - 12, 6),
        QStringList({"", QString(59, '='), "", "Macro directory: " + QDir::toNativeSeparators(stick.macros()),
                     "Macrofile created and saved. Import macro Brantel.xml on console and run to set offsets.", ""}));
    QCOMPARE(report.last(), QString(59, '='));
    QCOMPARE(outcome.record.judged.fixtures.size(), fixtures);
}

QTEST_GUILESS_MAIN(TestLargeExport)
#include "tst_large_export.moc"
