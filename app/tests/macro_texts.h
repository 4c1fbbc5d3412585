// The command lines of a console macro file, in order, as the console
// imports them: what a macro on the stick would have the console do.
#pragma once

#include <QFile>
#include <QStringList>
#include <QXmlStreamReader>

inline QStringList macro_texts(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("cannot read ") + path};
    QStringList texts;
    QXmlStreamReader reader(&file);
    while (reader.readNextStartElement() || !reader.atEnd()) {
        if (reader.isStartElement() && reader.name() == QLatin1String("text"))
            texts << reader.readElementText();
        else
            reader.readNext();
    }
    return texts;
}
