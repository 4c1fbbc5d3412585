// Writes console-shaped position preset exports of any size, a chunk at a
// time, for the large-file test and the benchmark.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace large_export {

// The PAN and TILT values of fixture `n`: realistic positions with up to six
// decimals, moved by `shift` in the corrected export.
inline QByteArray pan(qint64 n, double shift)
{
    return QByteArray::number(-270 + double(n * 7919 % 540000) / 1000 + shift, 'f', 6);
}
inline QByteArray tilt(qint64 n, double shift)
{
    return QByteArray::number(-135 + double(n * 104729 % 270000) / 1000 - shift, 'f', 6);
}

// Writes fixtures 1 to `fixtures`, each with a PAN and a TILT value. Returns
// false when the file cannot be written.
inline bool write(const QString& path, int fixtures, double shift)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray chunk = "\xef\xbb\xbf<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                       "<MA xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                       "xmlns=\"http://schemas.malighting.de/grandma2/xml/MA\" "
                       "xsi:schemaLocation=\"http://schemas.malighting.de/grandma2/xml/MA "
                       "http://schemas.malighting.de/grandma2/xml/3.9.60/MA.xsd\" "
                       "major_vers=\"3\" minor_vers=\"9\" stream_vers=\"60\">\n"
                       "\t<Info datetime=\"2026-11-02T18:04:11\" showfile=\"stadium_tour\" />\n"
                       "\t<Preset index=\"1\" name=\"Stadium\" SpecialUse=\"Normal\">\n"
                       "\t\t<Values>\n"
                       "\t\t\t<Channels>\n";
    for (int n = 1; n <= fixtures; ++n) {
        const QByteArray id = QByteArray::number(n);
        chunk += "\t\t\t\t<PresetValue Value=\"" + pan(n, shift)
                 + "\">\n"
                   "\t\t\t\t\t<Channel fixture_id=\""
                 + id + "\" channel_id=\"" + id
                 + "\" attribute_name=\"PAN\" />\n"
                   "\t\t\t\t</PresetValue>\n"
                   "\t\t\t\t<PresetValue Value=\""
                 + tilt(n, shift)
                 + "\">\n"
                   "\t\t\t\t\t<Channel fixture_id=\""
                 + id + "\" channel_id=\"" + id
                 + "\" attribute_name=\"TILT\" />\n"
                   "\t\t\t\t</PresetValue>\n";
        if (chunk.size() > (1 << 20)) {
            if (file.write(chunk) != chunk.size())
                return false;
            chunk.clear();
        }
    }
    chunk += "\t\t\t</Channels>\n\t\t</Values>\n\t</Preset>\n</MA>";
    return file.write(chunk) == chunk.size() && file.flush();
}

} // namespace large_export
