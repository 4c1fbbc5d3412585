// Compares value_text and decimal_round with an independent, correctly rounded
// reference (Python's repr and round) on a million doubles: random bit
// patterns, console position values and differences of two of them.
#include "console_xml/value_text.h"

#include <QFile>
#include <QtTest>

#include <cstring>

class TestValueTextReference : public QObject {
    Q_OBJECT

private slots:
    void matches_reference();
};

void TestValueTextReference::matches_reference()
{
    constexpr int count = 1'000'000;
    // Written by the build with Python (reference_values.py).
    QFile reference(QStringLiteral(REFERENCE_VALUES));
    QVERIFY2(reference.open(QIODevice::ReadOnly), qPrintable(reference.errorString()));
    const QByteArray output = reference.readAll();

    int checked = 0;
    int mismatches = 0;
    for (const QByteArray& line : output.split('\n')) {
        if (line.isEmpty())
            continue;
        const QList<QByteArray> fields = line.split(' ');
        QCOMPARE(fields.size(), 3);
        const quint64 bits = fields[0].toULongLong(nullptr, 16);
        double x = 0;
        std::memcpy(&x, &bits, sizeof x);
        const QByteArray text = QByteArray::fromStdString(console_xml::value_text(x));
        const QByteArray rounded =
            QByteArray::fromStdString(console_xml::value_text(console_xml::decimal_round(x, 10)));
        if (text != fields[1] || rounded != fields[2]) {
            if (++mismatches <= 10)
                qWarning("%s: got %s %s, reference %s %s", fields[0].constData(), text.constData(), rounded.constData(),
                         fields[1].constData(), fields[2].constData());
        }
        ++checked;
    }
    QCOMPARE(checked, count); // the reference really delivered every value
    QCOMPARE(mismatches, 0);
}

QTEST_APPLESS_MAIN(TestValueTextReference)
#include "tst_value_text_reference.moc"
