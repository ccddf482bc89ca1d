// The desktop program's own start: its icon, and the answers to --help and --version, which
// must come without a display (the window's application object aborts without one).
#include <QProcess>
#include <QProcessEnvironment>
#include <QtTest>

#include "ApplicationIcon.h"
#include "vost/Version.h"

// The icon test runs inside this process, while each row of the data table starts the built
// program anew as a child process and looks at its exit and its standard output.
class tst_app : public QObject {
    Q_OBJECT

  private slots:
    void iconHasEveryDesktopSize();
    void answersWithoutDisplay_data();
    void answersWithoutDisplay();
};

void tst_app::iconHasEveryDesktopSize() {
    const QIcon icon = vost::ApplicationIcon();
    QVERIFY(!icon.isNull());
    // QIcon::pixmap may return a picture smaller than the one asked for, so the exact comparison
    // fails when the icon has nothing for a size.
    for (const int size : {16, 32, 48, 256}) {
        const QImage image = icon.pixmap(size).toImage();
        QCOMPARE(image.size(), QSize(size, size));
        // The middle of the icon is drawn, not transparent.
        QVERIFY(qAlpha(image.pixel(size / 2, size / 2)) > 0);
    }
}

void tst_app::answersWithoutDisplay_data() {
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("expected");
    // The line break belongs to the expected text: output is compared by its beginning, and
    // without the break a longer version number would pass too.
    QTest::newRow("version") << "--version" << QStringLiteral("vost %1\n").arg(vost::kVersion);
    QTest::newRow("help") << "--help" << QStringLiteral("Usage: ");
    QTest::newRow("short help") << "-h" << QStringLiteral("Usage: ");
}

void tst_app::answersWithoutDisplay() {
    QFETCH(QString, option);
    QFETCH(QString, expected);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // These go from the child's copy of the environment, not from this process. A platform set for
    // the test run, such as offscreen, would otherwise hide that the program needs a display.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        environment.remove(QString::fromLatin1(name));
    }
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(VOST_PROGRAM), {option});
    // This is also false when the program could not be started at all.
    QVERIFY2(program.waitForFinished(30000), "vost did not end");
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    const QString output = QString::fromUtf8(program.readAllStandardOutput());
    QVERIFY2(output.startsWith(expected), qPrintable(output));
    if (option != QLatin1String("--version")) {
        QVERIFY(output.contains(QLatin1String("--version")));
    }
}

QTEST_MAIN(tst_app)
#include "tst_app.moc"
