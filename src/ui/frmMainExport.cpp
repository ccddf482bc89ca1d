// The File menu's export commands: the results as a VTK grid, the material outline as DXF or
// SVG, and the map of the Graphics choice as SVG.
#include <QAction>
#include <QMenu>

#include "export/DxfFile.h"
#include "export/ExportChecks.h"
#include "export/SvgOutline.h"
#include "export/VtuFile.h"
#include "image/MapSvg.h"
#include "ui/ExportPathDialog.h"
#include "ui/MessageBox.h"
#include "ui/PictureBox.h"
#include "ui/frmMain.h"

namespace vost {

// Entries are appended to mnuFile_, so that menu must already exist when this runs.
void frmMain::BuildExportMenu() {
    mnuFile_->addSeparator()->setObjectName(QStringLiteral("separaterExport"));
    // The slots take no argument, so connect drops the checked flag that triggered carries. The
    // action belongs to the File menu; the returned pointer is kept for later use but owns
    // nothing.
    const auto item = [this](const char* name, const QString& caption, void (frmMain::*slot)()) {
        QAction* action = mnuFile_->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    mnuExportVtu_ = item("mnuExportVtu", QStringLiteral("Export results (VTK .vtu)..."),
                         &frmMain::mnuExportVtu_Click);
    mnuExportDxf_ = item("mnuExportDxf", QStringLiteral("Export outline (DXF)..."),
                         &frmMain::mnuExportDxf_Click);
    mnuExportOutlineSvg_ = item("mnuExportOutlineSvg", QStringLiteral("Export outline (SVG)..."),
                                &frmMain::mnuExportOutlineSvg_Click);
    mnuExportMapSvg_ = item("mnuExportMapSvg", QStringLiteral("Export map (SVG)..."),
                            &frmMain::mnuExportMapSvg_Click);
}

// The shared path of the four exports: results test, path question, write, report. Write is a
// template parameter so that each caller can pass its own lambda. It is called at most once and
// before ExportTo returns, so capturing this in it is enough.
template <class Write>
void frmMain::ExportTo(const ExportFileType& type, Write write) {
    // Tested before the path is asked for, so nobody picks a file name for results that do not
    // exist.
    if (!hasResults_) {
        ShowMessage(this, NoResultsMessage());
        return;
    }
    const QString path = AskExportPath(this, type);
    // An empty path ends the export with no message and nothing written.
    if (path.isEmpty()) {
        return;
    }
    // The writer's result goes straight to ShowFailure, so a writer reports trouble by what it
    // returns. toStdString gives the path as UTF-8.
    ShowFailure(write(path.toStdString()));
}

void frmMain::mnuExportVtu_Click() {
    // The lambda runs only after ExportTo has found hasResults_ set.
    ExportTo({QStringLiteral("Export results"), QStringLiteral("VTK unstructured grid (*.vtu)"),
              QStringLiteral("vtu")},
             [this](const std::string& path) { return WriteVtu(model_, true, path); });
}

void frmMain::mnuExportDxf_Click() {
    ExportTo({QStringLiteral("Export outline"), QStringLiteral("DXF drawing (*.dxf)"),
              QStringLiteral("dxf")},
             [this](const std::string& path) { return WriteDxf(model_, true, path); });
}

void frmMain::mnuExportOutlineSvg_Click() {
    ExportTo({QStringLiteral("Export outline"), QStringLiteral("SVG picture (*.svg)"),
              QStringLiteral("svg")},
             [this](const std::string& path) { return WriteSvgOutline(model_, true, path); });
}

// The map as the canvas shows it: its view, its picture box sizes.
void frmMain::mnuExportMapSvg_Click() {
    // The sizes, like model_.imageMode, are read inside the lambda, which runs after the path
    // question. They are therefore those at the moment of writing, not those when the menu was
    // clicked.
    ExportTo({QStringLiteral("Export map"), QStringLiteral("SVG picture (*.svg)"),
              QStringLiteral("svg")},
             [this](const std::string& path) {
                 // Layout pixels: on a high-density screen the images have more.
                 const MapPictureSize size{picCanvas_->width(), picCanvas_->height(),
                                           picColorBar_->width()};
                 return WriteMapSvg(model_, true, model_.imageMode, size, path);
             });
}

}  // namespace vost
