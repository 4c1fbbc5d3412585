/*
 * Streams a form file through an XML reader and returns either the class of its outermost widget
 * or the one reason it can't be used. The first problem met ends the reading, and a failed result
 * carries no class name.
 */
#include "form/designer_form.h"

#include <QDir>
#include <QFile>
#include <QXmlStreamReader>

namespace {

DesignerForm problem(DesignerForm::Problem kind, QString detail = {})
{
    DesignerForm form;
    form.problem = kind;
    form.detail = std::move(detail);
    return form;
}

} // namespace

DesignerForm read_designer_form(const QString& path)
{
    QFile file(path);
    // Tested before opening, so that an absent file is told apart from one the system refuses to
    // open.
    if (!file.exists())
        return problem(DesignerForm::Problem::Missing);
    if (!file.open(QIODevice::ReadOnly))
        return problem(DesignerForm::Problem::Unreadable, file.errorString());

    QXmlStreamReader reader(&file);
    DesignerForm form;
    bool found = false;
    int depth = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            if (depth == 1 && reader.name() != QLatin1String("ui"))
                return problem(DesignerForm::Problem::OtherRoot, reader.name().toString());
            // Depth 1 is the root, so depth 2 takes only its direct children; nested widgets lie
            // deeper, and `found` keeps the first.
            if (depth == 2 && !found && reader.name() == QLatin1String("widget")) {
                form.top_level_class = reader.attributes().value(QLatin1String("class")).toString();
                found = true;
            }
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
        }
    }
    // Reading went on past the widget for this: a file broken further down, or empty, is NotXml
    // even if a class was found.
    if (reader.hasError()) {
        DesignerForm broken = problem(DesignerForm::Problem::NotXml, reader.errorString());
        broken.line = reader.lineNumber();
        broken.column = reader.columnNumber();
        return broken;
    }
    if (!found)
        return problem(DesignerForm::Problem::NoWidget);
    return form;
}

QString designer_form_path(const QString& folder)
{
    return QDir(folder).filePath(QStringLiteral("dialog.ui"));
}
