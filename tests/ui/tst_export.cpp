// The File menu's export commands in the window: appended after the menu's own items, refused
// without results, one file per command through the standard save dialog, and a failed write
// that leaves nothing behind.
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QtTest>

#include "ui/ExportPathDialog.h"
#include "ui/MainWindowDriver.h"

using namespace vost;
using namespace vost::testing;

namespace {

// Answers every save dialog with one path and counts the questions.
class PathAnswer {
  public:
    // The lambda captures this, so the object must stay at one address while the hook is
    // installed, which is why copying is deleted. The hook that was there before is kept in
    // previous_ and put back by the destructor; overlapping instances must therefore end in
    // reverse order of creation.
    explicit PathAnswer(QString path) : path_(std::move(path)) {
        previous_ = SetExportPathHook([this](QWidget*, const ExportFileType& type) {
            ++asked;
            lastSuffix = type.suffix;
            return path_;
        });
    }
    ~PathAnswer() { SetExportPathHook(previous_); }
    PathAnswer(const PathAnswer&) = delete;
    PathAnswer& operator=(const PathAnswer&) = delete;

    // Starts at zero for a new object and rises before the path is returned, so a question counts
    // whatever becomes of the write.
    int asked = 0;
    QString lastSuffix;

  private:
    QString path_;
    ExportPathHook previous_;
};

struct ExportItem {
    const char* action;
    const char* suffix;
    // Compared as raw bytes at the head of the file. The DXF entry thus also fixes the two leading
    // spaces of the group code and the CRLF line ends.
    const char* start;  // what the file begins with
};

// The two SVG rows share suffix and opening bytes, so the table cannot tell an outline from a map;
// the picture size of the map has its own test.
constexpr ExportItem kItems[] = {
    {"mnuExportVtu", "vtu", "<?xml"},
    {"mnuExportDxf", "dxf", "  0\r\nSECTION"},
    {"mnuExportOutlineSvg", "svg", "<?xml"},
    {"mnuExportMapSvg", "svg", "<?xml"},
};

}  // namespace

class TestExport : public QObject, public CapturedWindowFixture {
    Q_OBJECT
  private slots:
    // Qt Test runs init and cleanup around each test function and each data row, so no analysis
    // result or message passes from one to the next.
    void init() { OpenWindow(); }
    void cleanup() { CloseWindow(); }

    void itemsAreAppendedToTheFileMenu() {
        const QStringList names = [&] {
            QStringList list;
            for (QAction* a : Child<QMenu>(driver->window.get(), "mnuFile")->actions()) {
                list << a->objectName();
            }
            return list;
        }();
        // Positions 0 to 5 are the menu's own items and 6 to 10 the appended ones. mid() cuts off
        // at the end of the list, so a missing item gives a shorter list and a failed comparison,
        // not an access out of range.
        QCOMPARE(names.mid(0, 6), QStringList({"mnuOpen", "mnuSave", "mnuImageCopy", "mnuHistory",
                                               "separater2", "mnuExit"}));
        QCOMPARE(names.mid(6, 5), QStringList({"separaterExport", "mnuExportVtu", "mnuExportDxf",
                                               "mnuExportOutlineSvg", "mnuExportMapSvg"}));
    }

    void refusedWithoutResults() {
        QTemporaryDir dir;
        // In place before the commands run, so that a command that got as far as the path question
        // would be counted.
        PathAnswer answer(dir.filePath("never"));
        driver->BuildCantilever();  // a model, but no analysis yet
        for (const ExportItem& item : kItems) {
            // Emptied per item, so that a size of one and index 0 refer to the command just
            // triggered.
            capture->messages.clear();
            driver->action(item.action)->trigger();
            QCOMPARE(capture->messages.size(), std::size_t{1});
            QCOMPARE(capture->messages[0].title, std::string("警告"));
            QVERIFY(capture->messages[0].text.find("解析結果がありません") != std::string::npos);
        }
        // Still zero after all four commands: the refusal comes before the path is asked for.
        QCOMPARE(answer.asked, 0);
        QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    }

    void eachItemWritesItsFile_data() {
        QTest::addColumn<int>("index");
        // The row carries an index, because int is a type Qt Test can already store, while
        // ExportItem would have to be registered first. The action name becomes the row's tag.
        for (int k = 0; k < int(std::size(kItems)); ++k) {
            QTest::newRow(kItems[k].action) << k;
        }
    }
    void eachItemWritesItsFile() {
        QFETCH(int, index);
        const ExportItem& item = kItems[index];
        QTemporaryDir dir;
        PathAnswer answer(dir.filePath("result"));  // the suffix is added
        driver->BuildCantilever();
        driver->action("mnuStressAnalysis")->trigger();
        // Drops whatever the analysis reported, so the check below sees the export's messages
        // alone.
        capture->messages.clear();
        driver->action(item.action)->trigger();
        QVERIFY(capture->messages.empty());
        QCOMPARE(answer.asked, 1);
        QCOMPARE(answer.lastSuffix, QString::fromLatin1(item.suffix));
        // For the first row the answer "result" must become "result.vtu".
        QFile file(dir.filePath(QStringLiteral("result.") + item.suffix));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().startsWith(item.start));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 1);  // no temporary left
    }

    // The map as the window shows it: the picture is the canvas beside the colour bar.
    void mapPictureHasThePictureBoxSizes() {
        QTemporaryDir dir;
        // This answer already ends in the suffix, and the file is read back under the same name,
        // so the suffix must not be added twice.
        PathAnswer answer(dir.filePath("map.svg"));
        driver->BuildCantilever();
        driver->action("mnuStressAnalysis")->trigger();
        driver->action("mnuExportMapSvg")->trigger();
        QSvgRenderer svg(dir.filePath("map.svg"));
        QVERIFY(svg.isValid());
        frmMain& w = *driver->window;
        // Widths add up and the height is the canvas's own: a canvas 600 wide beside a bar 80 wide
        // would need a view box 680 wide.
        QCOMPARE(svg.viewBox().size(),
                 QSize(w.picCanvas()->width() + w.picColorBar()->width(), w.picCanvas()->height()));
    }

    void failedWriteShowsMessageAndLeavesNoFile() {
        QTemporaryDir dir;
        // The folder is never created, so the file cannot be opened for writing there.
        const QString missing = dir.filePath("no-such-folder/result.vtu");
        PathAnswer answer(missing);
        driver->BuildCantilever();
        driver->action("mnuStressAnalysis")->trigger();
        capture->messages.clear();
        driver->action("mnuExportVtu")->trigger();
        QCOMPARE(capture->messages.size(), std::size_t{1});
        QCOMPARE(capture->messages[0].title, std::string("警告"));
        QVERIFY(!QFile::exists(missing));
    }

    void cancelledDialogWritesNothing() {
        QTemporaryDir dir;
        const QString old = QDir::currentPath();
        // A file written under a relative name would land in the working directory, so that is
        // moved to the empty folder inspected at the end.
        QDir::setCurrent(dir.path());
        PathAnswer answer(QString{});
        driver->BuildCantilever();
        driver->action("mnuStressAnalysis")->trigger();
        capture->messages.clear();
        driver->action("mnuExportDxf")->trigger();
        // Restored before the checks, since a failing QCOMPARE returns at once and would leave the
        // process in a folder about to be deleted.
        QDir::setCurrent(old);
        QCOMPARE(answer.asked, 1);
        QVERIFY(capture->messages.empty());
        QVERIFY(QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty());
    }
};

QTEST_MAIN(TestExport)
#include "tst_export.moc"
