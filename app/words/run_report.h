// A run's report as the window shows it, entry by entry.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// The report's entries: an entry is a line, or a block of lines ("\n\n\n"
// stands for four empty lines). Fixed entries are held as text; the listing
// and offset lines of a show are made from the run's own tables when they are
// asked for, so that a hundred thousand fixtures' report holds no string for
// each of its six hundred thousand lines, and the report view makes only the
// lines on screen.
class RunReport {
public:
    // Makes entry `i` of a part of made entries; each is a single line.
    using Make = std::function<QString(qsizetype)>;

    RunReport() = default;
    explicit RunReport(const QStringList& entries) { *this << entries; }

    RunReport& operator<<(const QString& entry);
    RunReport& operator<<(const QStringList& entries);
    // Appends `entries`, and gives the line of the first of them as the
    // report view counts lines, from 0: where the view shows that part.
    qsizetype append(const QStringList& entries);
    // `count` entries, the i-th of them made by `make(i)`; the line of the
    // first, as append gives it.
    qsizetype append_made(qsizetype count, Make make);

    qsizetype size() const { return size_; }
    bool isEmpty() const { return size_ == 0; }
    QString at(qsizetype entry) const;
    // Every entry, made.
    QStringList entries() const;
    // The lines the entries stand for, counted without making any.
    qsizetype line_count() const { return lines_; }
    // The same report with one line per entry.
    RunReport split_lines() const;

private:
    struct Part {
        qsizetype first = 0; // the number of its first entry
        QStringList fixed;   // its entries, when they are held
        qsizetype made = 0;  // else how many `make` makes
        Make make;
    };

    std::vector<Part> parts_;
    qsizetype size_ = 0;
    qsizetype lines_ = 0;
};
