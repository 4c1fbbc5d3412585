// Helpers shared by the writer tests: each test runs in a fresh temporary
// folder that is the working directory, as the writers resolve names there.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include "console_xml/value_text.h"

namespace test_support {

// A WriterValue as a test data column: QtTest columns need a default value.
struct Given {
    console_xml::WriterValue value{0};
};

// The header every writer produces, with the lines ending CR LF as on disk.
inline QByteArray header(const QByteArray& showfile = "Created with Zentrabo")
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
           "<MA xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
           "xmlns=\"http://schemas.malighting.de/grandma2/xml/MA\" "
           "xsi:schemaLocation=\"http://schemas.malighting.de/grandma2/xml/MA "
           "http://schemas.malighting.de/grandma2/xml/3.4.0/MA.xsd\" "
           "major_vers=\"3\" minor_vers=\"4\" stream_vers=\"0\">\r\n"
           "\t<Info datetime=\"2018-01-20T19:30:29\" showfile=\""
           + showfile + "\" />\r\n";
}

// Expected lines are written with "\n" for readability; on disk they are CR LF.
inline QByteArray crlf(QByteArray lines)
{
    return lines.replace("\n", "\r\n");
}

// The operating system's own words for a failure: the tests compare the
// reasons the tool passes on, and Windows words them differently.
inline QString os_words(const char* posix, const char* windows)
{
#ifdef Q_OS_WIN
    Q_UNUSED(posix)
    return QString::fromUtf8(windows);
#else
    Q_UNUSED(windows)
    return QString::fromUtf8(posix);
#endif
}

inline bool write_file(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline QByteArray read_bytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<unreadable: " + path.toUtf8() + ">";
    return file.readAll();
}

// Empty when `document` is well-formed XML, else the parser's complaint.
inline QString xml_error(const QByteArray& document)
{
    QXmlStreamReader reader(document);
    while (!reader.atEnd())
        reader.readNext();
    if (!reader.hasError())
        return {};
    return QStringLiteral("line %1, column %2: %3")
        .arg(reader.lineNumber())
        .arg(reader.columnNumber())
        .arg(reader.errorString());
}

// Makes a temporary folder the working directory for the life of the object.
class WorkingFolder {
public:
    WorkingFolder() : previous_(QDir::currentPath()) { QDir::setCurrent(dir_.path()); }
    ~WorkingFolder() { QDir::setCurrent(previous_); }
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;
    QString path() const { return dir_.path(); }
    QString file(const QString& name) const { return dir_.filePath(name); }

private:
    QString previous_;
    QTemporaryDir dir_;
};

} // namespace test_support
