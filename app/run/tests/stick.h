// A console USB stick in a temporary folder: the show folder with the exports
// is the working directory, gma2/macros sits at the stick's root.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include "test_support.h"

namespace stick {

struct Entry {
    QByteArray fixture_id;
    QByteArray attribute;
    QByteArray value;
};

// A position value whose Channel element carries `ids` as written, such as
// `fixture_id="111" subfixture_id="2" channel_id="40"`.
struct Value {
    QByteArray ids;
    QByteArray attribute;
    QByteArray value;
};

// The PresetValue lines of a Channels section, as the console indents them.
inline QByteArray channel_values(const QList<Value>& values)
{
    QByteArray xml;
    for (const Value& v : values)
        xml += "\t\t\t\t<PresetValue Value=\"" + v.value + "\">\n\t\t\t\t\t<Channel " + v.ids + " attribute_name=\""
               + v.attribute + "\" />\n\t\t\t\t</PresetValue>\n";
    return xml;
}

// One Preset of an export: `sections` is what the console writes inside it,
// such as a Values section made by `values_section`.
// `name` is the Preset's name attribute; a null one leaves it out.
inline QByteArray preset(const QByteArray& index, const QByteArray& sections, const QByteArray& name = "Stage")
{
    const QByteArray named = name.isNull() ? QByteArray() : " name=\"" + name + "\"";
    return "\t<Preset index=\"" + index + "\"" + named + " SpecialUse=\"Normal\">\n" + sections + "\t</Preset>\n";
}

// A section of a Preset (Values, Fades, Delays, EffectValue1, ...) holding
// one Channels section.
inline QByteArray section(const QByteArray& name, const QList<Value>& values)
{
    return "\t\t<" + name + ">\n\t\t\t<Channels>\n" + channel_values(values) + "\t\t\t</Channels>\n\t\t</" + name
           + ">\n";
}

// An export file as the console writes it: BOM, declaration, the MA root with
// its namespace and schema, the Info line, then `presets`.
inline QByteArray export_file(const QByteArray& presets)
{
    return "\xef\xbb\xbf<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<MA xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
           "xmlns=\"http://schemas.malighting.de/grandma2/xml/MA\" "
           "xsi:schemaLocation=\"http://schemas.malighting.de/grandma2/xml/MA "
           "http://schemas.malighting.de/grandma2/xml/3.9.60/MA.xsd\" "
           "major_vers=\"3\" minor_vers=\"9\" stream_vers=\"60\">\n"
           "\t<Info datetime=\"2026-11-02T18:04:11\" showfile=\"tour\" />\n"
           + presets + "</MA>";
}

// An export of several position presets, numbered from 1, as a range's
// Export writes them: each with its values given with their ids.
// Each preset is named "Stage", or as `names` has it.
inline QByteArray presets_export(const QList<QList<Value>>& each, const QList<QByteArray>& names = {})
{
    QByteArray all;
    for (int i = 0; i < each.size(); ++i)
        all += preset(QByteArray::number(i + 1), section("Values", each.at(i)), names.value(i, "Stage"));
    return export_file(all);
}

// A position preset export of one preset, its values given with their ids.
inline QByteArray preset_export_by_ids(const QList<Value>& values)
{
    return export_file(preset("4", section("Values", values)));
}

// A position preset export as the console writes it: BOM, TAB indentation,
// each value a PresetValue with a Channel naming fixture and attribute.
inline QByteArray preset_export(const QList<Entry>& entries)
{
    QList<Value> values;
    for (const Entry& e : entries)
        values.append({"fixture_id=\"" + e.fixture_id + "\" channel_id=\"1\"", e.attribute, e.value});
    return preset_export_by_ids(values);
}

// The body of an export: wraps `inside` in the MA root with the console namespace.
inline QByteArray console_document(const QByteArray& inside)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<MA xmlns=\"http://schemas.malighting.de/grandma2/xml/MA\">"
           + inside + "</MA>";
}

using test_support::write_file;

#ifdef Q_OS_WIN
// The console's stick is a drive of its own on Windows, and the tool finds its
// root from the drive letter, so the tests need a drive to play the stick:
// BRANTEL_TEST_STICK names it ("S:"), and its root must hold a file
// "brantel-test-stick" (scripts/windows/wine-run.sh maps one under Wine; on
// Windows: subst S: %TEMP%\stick). Everything else on it is wiped before and
// after each test.
inline QString test_stick_drive()
{
    const QString drive = qEnvironmentVariable("BRANTEL_TEST_STICK");
    if (drive.size() != 2 || drive.at(1) != QLatin1Char(':')
        || !QFileInfo::exists(drive + QStringLiteral("/brantel-test-stick")))
        qFatal("BRANTEL_TEST_STICK must name a drive (\"S:\") whose root holds a file brantel-test-stick");
    return drive;
}

inline void wipe_test_stick(const QString& drive)
{
    QDir root(drive + QLatin1Char('/'));
    for (const QFileInfo& entry :
         root.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        if (entry.fileName() == QLatin1String("brantel-test-stick"))
            continue;
        if (entry.isDir() && !entry.isSymLink())
            QDir(entry.filePath()).removeRecursively();
        else
            QFile::remove(entry.filePath());
    }
}

// The root of a fresh, empty stick: the stick drive, wiped; `folder` is not used.
inline QString stick_root(const QTemporaryDir& folder)
{
    Q_UNUSED(folder)
    const QString drive = test_stick_drive();
    wipe_test_stick(drive);
    return drive;
}

inline void release_stick_root(const QString& root)
{
    wipe_test_stick(root);
}
#else
// The root of a fresh, empty stick: the temporary folder, which goes away
// with it.
inline QString stick_root(const QTemporaryDir& folder)
{
    return QDir(folder.path()).canonicalPath();
}

inline void release_stick_root(const QString&) {}
#endif

class Stick {
public:
    // with_gma2: whether the stick's root has the console's gma2/macros folder.
    explicit Stick(bool with_gma2 = true) : previous_(QDir::currentPath()), root_(stick_root(dir_))
    {
        QDir root(root_ + QLatin1Char('/'));
        root.mkpath(QStringLiteral("show"));
        if (with_gma2)
            root.mkpath(QStringLiteral("gma2/macros"));
        QDir::setCurrent(show());
    }
    ~Stick()
    {
        QDir::setCurrent(previous_);
        release_stick_root(root_);
    }
    Stick(const Stick&) = delete;
    Stick& operator=(const Stick&) = delete;

    // "/tmp/xyz" or, on Windows, the stick's drive "E:".
    QString root() const { return root_; }
    QString show() const { return root() + QStringLiteral("/show"); }
    QString macros() const { return root() + QStringLiteral("/gma2/macros"); }
    QString macro_file() const { return macros() + QStringLiteral("/Brantel.xml"); }

    bool put(const QString& name, const QByteArray& bytes) const { return write_file(show() + '/' + name, bytes); }
    bool put_exports(const QByteArray& wyg, const QByteArray& corrected) const
    {
        return put(QStringLiteral("wyg.xml"), wyg) && put(QStringLiteral("corrected.xml"), corrected);
    }

private:
    QTemporaryDir dir_;
    QString previous_;
    QString root_;
};

} // namespace stick
