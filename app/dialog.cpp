#include "dialog.h"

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

void MyDialog::setupUi(QMainWindow* MainWindow)
{
    MainWindow->setObjectName(QStringLiteral("MainWindow"));
    MainWindow->resize(587, 556);
    MainWindow->setMinimumSize(QSize(587, 556));
    MainWindow->setMaximumSize(QSize(587, 556));

    centralwidget = new QWidget(MainWindow);
    centralwidget->setObjectName(QStringLiteral("centralwidget"));

    pushButton = new QPushButton(centralwidget);
    pushButton->setGeometry(QRect(10, 10, 571, 81));
    pushButton->setObjectName(QStringLiteral("pushButton"));
    QObject::connect(pushButton, &QPushButton::clicked, pushButton, [this] { on_click(); });

    textBrowser = new QTextBrowser(centralwidget);
    textBrowser->setGeometry(QRect(10, 100, 571, 441));
    textBrowser->setObjectName(QStringLiteral("textBrowser"));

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
