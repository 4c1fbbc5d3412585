#include "dialog.h"

#include "offset_picture.h"
#include "offset_run.h"
#include "run_texts.h"

#include <QApplication>
#include <QCoreApplication>
#include <QIcon>
#include <QMetaObject>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTextBrowser>

namespace {

// The long separator is the widest line of every report; wrapped, it would
// leave a stray "=====" line under each. Where the system's font is too wide
// for it (Linux's at 100 %, say), the report takes a smaller size of it.
void fit_separators(QTextBrowser* report)
{
    const QString widest = run_texts::long_separator;
    // The room for a line: the view without frame, scroll bar, margins and
    // the cursor's pixel.
    const qreal room = report->contentsRect().width() - report->verticalScrollBar()->sizeHint().width()
                       - 2 * report->document()->documentMargin() - 2;
    QFont font = report->font();
    if (font.pointSizeF() <= 0) // sized in pixels: nothing to step down
        return;
    while (QFontMetricsF(font).horizontalAdvance(widest) > room && font.pointSizeF() > 6)
        font.setPointSizeF(font.pointSizeF() - 0.25);
    report->setFont(font);
}

} // namespace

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

    textBrowser = new QTextBrowser(centralwidget);
    textBrowser->setGeometry(QRect(10, 100, 571, 441));
    textBrowser->setObjectName(QStringLiteral("textBrowser"));
    fit_separators(textBrowser);

    offsetPicture = new OffsetPicture(centralwidget);
    // Ends above the status bar, which covers the window's last 20 or so
    // units (the report runs on beneath it).
    offsetPicture->setGeometry(QRect(591, 10, 531, 516));
    offsetPicture->setObjectName(QStringLiteral("offsetPicture"));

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
    textBrowser->clear();
    pushButton->setText(run_texts::processing);
    pushButton->setEnabled(false);

    const RunOutcome outcome = run_offsets();

    // Plain text, set at once: a fixture id such as "<b>1</b>" is shown as
    // written, and the paragraphs are those of one append per entry, leading
    // empty lines included.
    textBrowser->setPlainText(outcome.report.join(QLatin1Char('\n')));
    // Appending line by line would have kept the view at the bottom, where the
    // outcome of the run stands.
    QScrollBar* scroll = textBrowser->verticalScrollBar();
    scroll->setValue(scroll->maximum());
    offsetPicture->show_points(outcome.points);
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

void enable_display_scaling()
{
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
}
