#include "dialog.h"

#include "console_panel.h"
#include "offset_picture.h"
#include "offset_run.h"
#include "report_view.h"
#include "run_texts.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QIcon>
#include <QMetaObject>
#include <QPushButton>
#include <QStatusBar>

#include <algorithm>

void MyDialog::setupUi(QMainWindow* MainWindow)
{
    MainWindow->setObjectName(QStringLiteral("MainWindow"));
    MainWindow->resize(window_size);
    MainWindow->setMinimumSize(window_size);
    MainWindow->setMaximumSize(window_size);

    centralwidget = new QWidget(MainWindow);
    centralwidget->setObjectName(QStringLiteral("centralwidget"));

    pushButton = new QPushButton(centralwidget);
    pushButton->setGeometry(QRect(10, 10, 571, 81));
    pushButton->setObjectName(QStringLiteral("pushButton"));
    QObject::connect(pushButton, &QPushButton::clicked, pushButton, [this] { on_click(); });

    textBrowser = new ReportView(centralwidget);
    textBrowser->setGeometry(QRect(10, 100, 571, 441));
    textBrowser->setObjectName(QStringLiteral("textBrowser"));
    // The long separator is the widest line of every report; wrapped, it
    // would leave a stray "=====" line under each. Where the system's font
    // is too wide for it (Linux's at 100 %, say), the report takes a smaller
    // size of it.
    textBrowser->fit_font_to(run_texts::long_separator);

    offsetPicture = new OffsetPicture(centralwidget);
    offsetPicture->setObjectName(QStringLiteral("offsetPicture"));
    // A dot names its fixture's check from the report, and a click on it
    // finds the fixture's offset lines there, one after the other.
    offsetPicture->check_of = [this](const FixtureAddress& fixture) {
        const QString name = fixture.console_name();
        for (const QString& line : textBrowser->lines())
            if (line.startsWith(name + QStringLiteral(": ")) || line.startsWith(name + QStringLiteral(" was focused")))
                return line;
        return QString();
    };
    offsetPicture->dot_clicked = [this, last = -1](const FixtureAddress& fixture) mutable {
        const QString label = fixture.offset_label() + QStringLiteral(" = ");
        const QStringList& lines = textBrowser->lines();
        QVector<int> found;
        for (int i = 0; i < lines.size(); ++i)
            if (lines.at(i).startsWith(label))
                found << i;
        if (found.isEmpty())
            return;
        // The line after the one this fixture's last click selected, or the
        // first again.
        const qsizetype at = found.indexOf(last);
        last = found.at(at < 0 ? 0 : (at + 1) % found.size());
        textBrowser->select_line(last);
    };

    consolePanel = new ConsolePanel(centralwidget);
    // The panel ends above the status bar, which covers the window's last
    // 20 or so units (the report runs on beneath it). Where larger text
    // needs more rows than its usual height holds, the picture above gives
    // up the room, down to a height at which its numbers and names still
    // leave the square most of the frame; then the log gives up lines. The
    // fields and buttons are always shown whole.
    const int left = 591, width = 531, top = 10, bottom = 526, gap = 2, usual_panel_height = 214;
    const int most = bottom - top - picture_least_height - gap;
    const int panel_height = std::max(usual_panel_height, consolePanel->fit_height(width, most));
    consolePanel->setGeometry(QRect(left, bottom - panel_height, width, panel_height));
    offsetPicture->setGeometry(QRect(left, top, width, bottom - panel_height - gap - top));
    // Presets taken from onPC are run as the files beside the tool are.
    consolePanel->run_exports = [this](const QString& folder) {
        show_run([&folder] { return run_offsets_in(folder); });
    };

    MainWindow->setCentralWidget(centralwidget);

    statusbar = new QStatusBar(MainWindow);
    statusbar->setObjectName(QStringLiteral("statusbar"));
    MainWindow->setStatusBar(statusbar);

    retranslateUi(MainWindow);
    // Connects nothing: no slot is named after a widget, so the click stays
    // connected once and one click is one run.
    QMetaObject::connectSlotsByName(MainWindow);
}

void MyDialog::retranslateUi(QMainWindow* MainWindow)
{
    MainWindow->setWindowTitle(QCoreApplication::translate("MainWindow", "MA2 Fixture Brantel by Telvanor"));
    pushButton->setText(QCoreApplication::translate("MainWindow", "Run Brantel"));
}

void MyDialog::on_click()
{
    show_run(run_offsets);
}

template <typename Run>
void MyDialog::show_run(Run run)
{
    textBrowser->clear();
    pushButton->setText(run_texts::processing);
    pushButton->setEnabled(false);

    const RunOutcome outcome = run();

    // Plain text: a fixture id such as "<b>1</b>" is shown as written. The
    // view ends at the outcome of the run, as appending line by line would
    // have left it.
    textBrowser->show_report(outcome.report);
    offsetPicture->show_points(outcome.points);
    consolePanel->offer(outcome);
    pushButton->setText(outcome.button_text);
    pushButton->setEnabled(outcome.button_enabled);
}

MyApp::MyApp() : QMainWindow(nullptr)
{
    setupUi(this);
    // The icon's sizes are rendered from one drawing at build time; the
    // resources live in a static library and must be registered by hand.
    Q_INIT_RESOURCE(icons);
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/brantel-%1.png").arg(size), QSize(size, size));
    setWindowIcon(icon);
}

void MyApp::closeEvent(QCloseEvent* event)
{
    if (consolePanel->may_close())
        event->accept();
    else
        event->ignore();
}

void enable_display_scaling()
{
    // Qt 6 always scales; its default policy already passes the factor
    // through, and is named here so that the window keeps it whatever a
    // later Qt's default becomes.
    QApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
}
