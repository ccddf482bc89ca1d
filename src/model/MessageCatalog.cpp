/*
 * Keeps the program's user texts in one table built at compile time and turns a code with its
 * values into a sentence in Japanese or English. The table is indexed directly by the numeric
 * value of the code, so the row order is part of the logic, and two compile-time assertions guard
 * it. Lookups go through one bounds-checked function that falls back to the first row. Rendering
 * copies the template byte by byte, puts values in place of the numbered marks and passes them
 * through a UTF-8 filter, except for the verbatim code. Nothing here changes after compilation, so
 * calls share no mutable state and may come in any order.
 */
#include "model/MessageCatalog.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdio>

namespace vost {

namespace {

// One row of the table. The views point at string literals, which live as long as the program, so
// a row owns nothing and can be a compile-time constant. Views handed out from a row stay valid
// after the call for the same reason.
struct Entry {
    // Repeats what the row's position already says. Lookups use only the position; this copy lets
    // the compiler check that position and code agree, and it is what the list of all codes is
    // filled from.
    MessageCode code;
    // Programs may compare against this text, so it stays the same when a row moves or its wording
    // changes. The part before the dot is not a reliable grouping, because some ids have no dot at
    // all, such as "too_many_cells".
    std::string_view id;
    // Also the text from which the number of values is worked out, so its highest placeholder has
    // to cover what the English text uses.
    std::string_view japanese;
    // Filled from the same value list as the Japanese text, so a given number must mean the same
    // value in both. The order within the sentence may differ: the row for FileCountsMismatch
    // starts with {2} and {3} in English but with {0} and {1} in Japanese.
    std::string_view english;
};

using C = MessageCode;

// One row per code, in the order of the enumeration (checked below).
constexpr Entry kEntries[] = {
    {C::Verbatim, "verbatim", "{0}", "{0}"},

    {C::TitleWarning, "title.warning", "警告", "Warning"},
    {C::TitleModelFile, "title.model_file", "データ読込", "Model file"},
    {C::TitleDrawing, "title.drawing", "描画中", "Drawing"},

    {C::ReviewModel, "general.review_model", "モデルを再検討してください。",
     "Please review the model."},
    {C::IndexOutOfRange, "general.index_out_of_range", "配列の範囲外を参照しました。",
     "An array was accessed outside its range."},
    {C::OutOfMemory, "general.out_of_memory", "メモリが不足しています。", "Not enough memory."},
    {C::UnexpectedFailure, "general.unexpected_failure", "処理を続けられませんでした。({0})",
     "The operation could not be continued. ({0})"},

    {C::FileOpenError, "model_file.open_error",
     "ファイルを開くときにエラーが発生しました。\nファイルを選んでください。",
     "An error occurred with the file.\nPlease choose a file."},
    {C::FileMissing, "model_file.missing", "ファイルがありません: {0}",
     "The file does not exist: {0}"},
    {C::FileNotRegular, "model_file.not_a_file", "ファイルではありません: {0}",
     "This is not a file: {0}"},
    {C::FileCannotOpen, "model_file.cannot_open", "ファイルを開けません: {0}",
     "The file cannot be opened: {0}"},
    {C::FileCannotRead, "model_file.cannot_read", "ファイルを読めません: {0}",
     "The file cannot be read: {0}"},
    {C::FileOutOfMemory, "model_file.out_of_memory", "メモリが足りません。", "Not enough memory."},
    {C::FileWriteIncomplete, "model_file.write_incomplete",
     "ファイルへの書き込みが途中で失敗しました。このファイルは不完全です。"
     "モデルはそのままですので、もう一度保存してください: {0}",
     "Writing the file failed part-way; the file is incomplete. The model is unchanged: "
     "please save it again: {0}"},
    {C::FileEndsInRecord, "model_file.ends_in_record",
     "ファイルが第{0}レコードの途中で終わっています。",
     "The file ends in the middle of record {0}."},
    {C::FileEmptyValue, "model_file.empty_value",
     "第{0}レコード ({1}行目) に値がありません (コンマが続いています)。",
     "Record {0} (line {1}) has an empty value (two commas in a row)."},
    {C::FileNotNumber, "model_file.not_a_number",
     "第{0}レコード ({1}行目)の値 \"{2}\" は数値ではありません。",
     "Record {0} (line {1}): the value \"{2}\" is not a number."},
    {C::FileIntegerRange, "model_file.integer_range",
     "第{0}レコード ({1}行目)の値 {2} は整数の範囲 (-32768..32767) を超えています。",
     "Record {0} (line {1}): the value {2} is outside the integer range (-32768..32767)."},
    {C::FileIndexRange, "model_file.index_range",
     "第{0}レコード ({1}行目)の値 {2} は整数の範囲 (-999999999..999999999) を超えています。",
     "Record {0} (line {1}): the value {2} is outside the range of a count "
     "(-999999999..999999999)."},
    {C::FileSingleRange, "model_file.single_range",
     "第{0}レコード ({1}行目)の値 {2} は単精度の実数の範囲を超えています。",
     "Record {0} (line {1}): the value {2} is outside the single-precision range."},
    {C::FileDoubleRange, "model_file.double_range",
     "第{0}レコード ({1}行目)の値 {2} は倍精度の実数の範囲を超えています。",
     "Record {0} (line {1}): the value {2} is outside the double-precision range."},
    {C::FileWidthNotPositive, "model_file.width_not_positive",
     "第{0}レコード ({1}行目): 表示幅 (areaWidth) が正ではありません。",
     "Record {0} (line {1}): the view width (areaWidth) is not positive."},
    {C::FileElementSizeNotPositive, "model_file.element_size_not_positive",
     "第{0}レコード ({1}行目): 要素サイズ (elementSize) が正ではありません。",
     "Record {0} (line {1}): the element size (elementSize) is not positive."},
    {C::FileElementSizeTooSmall, "model_file.element_size_too_small",
     "第{0}レコード ({1}行目): 要素サイズ (elementSize) が小さすぎます (単精度では 0 になります)。",
     "Record {0} (line {1}): the element size (elementSize) is too small (it is 0 in single "
     "precision)."},
    {C::FileCountsMismatch, "model_file.counts_mismatch",
     "行数 {0}、列数 {1} に対して節点数 {2}、要素数 {3} が合いません "
     "(節点数 = (列数 + 1) × (行数 + 1)、要素数 = 行数 × 列数)。",
     "The node count {2} and element count {3} do not fit {0} rows and {1} columns "
     "(nodes = (columns + 1) × (rows + 1), elements = rows × columns)."},
    {C::FileTooManyCells, "model_file.too_many_cells",
     "行数 {0}、列数 {1} のモデルは読み込めません。セル数は1048576までです。",
     "A model of {0} rows and {1} columns cannot be read: it may have at most 1048576 cells."},
    {C::FileCellState, "model_file.cell_state",
     "第{0}レコード ({1}行目): セルの状態 {2} は 0, 1, 2, -3 のいずれでもありません。",
     "Record {0} (line {1}): the cell state {2} is none of 0, 1, 2, -3."},
    {C::FileNodeNumberRange, "model_file.node_number_range",
     "第{0}レコード ({1}行目): 要素 {2} の節点番号 {3} が 1..{4} の範囲外です。",
     "Record {0} (line {1}): node number {3} of element {2} is outside 1..{4}."},
    {C::FileElementNotGridCell, "model_file.element_not_grid_cell",
     "第{0}レコード ({1}行目): 要素 {2} の節点 {3} は格子のセルの角 {4} と合いません。",
     "Record {0} (line {1}): the nodes {3} of element {2} are not the corners {4} of its grid "
     "cell."},
    {C::FileNodeCoordinateRange, "model_file.node_coordinate_range",
     "第{0}レコード ({1}行目): 節点 {2} の座標 {3} は表示できる範囲を超えています。",
     "Record {0} (line {1}): the coordinate {3} of node {2} is beyond the range that can be "
     "shown."},
    {C::FileNonFiniteModel, "model_file.non_finite_model",
     "有限でない数値を含むモデルは保存できません。",
     "A model that holds a number that is not finite cannot be saved."},
    {C::FileArraysMismatch, "model_file.arrays_mismatch",
     "モデルの配列の大きさが行数・列数・節点数・要素数と合いません。",
     "The sizes of the model's arrays do not fit its rows, columns, nodes and elements."},

    {C::ReplaceNotRegular, "file.not_a_file", "ファイルではありません: {0}{1}",
     "This is not a file: {0}{1}"},
    {C::ReplaceLinkLoop, "file.link_loop",
     "シンボリックリンクをたどれません (循環しています): {0}{1}",
     "The symbolic link cannot be followed (it loops): {0}{1}"},
    {C::ReplaceWriteProtected, "file.write_protected",
     "ファイルに書き込めません (書き込み禁止): {0}{1}",
     "The file cannot be written (write-protected): {0}{1}"},
    {C::ReplaceCannotCreate, "file.cannot_create", "ファイルを作成できません: {0}{1}",
     "The file cannot be created: {0}{1}"},
    {C::ReplaceFailed, "file.not_written", "ファイルを書き込めませんでした: {0}{1}",
     "The file could not be written: {0}{1}"},

    {C::FileWriteReason, "file.write_reason", "{0} に書き込めません: {1}", "cannot write {0}: {1}"},
    {C::FileWriteInPlaceReason, "file.write_in_place_reason",
     "{0} への書き込みが途中で失敗しました。このファイルは不完全です: {1}",
     "cannot write {0}: {1} (written in place: the file is incomplete)"},
    {C::FileNotRegularReason, "file.not_regular_reason",
     "{0} に書き込めません: 通常のファイルではありません", "cannot write {0}: not a regular file"},
    {C::FileFolderReason, "file.folder_reason", "{0} に書き込めません: フォルダ {1}: {2}",
     "cannot write {0}: folder {1}: {2}"},
    {C::FileFolderNotFolder, "file.folder_not_folder",
     "{0} に書き込めません: {1} はフォルダではありません", "cannot write {0}: {1} is not a folder"},
    {C::ImageNoFormat, "image.no_format",
     "{0} に書き込めません: 拡張子に合う画像の形式がありません ({1})",
     "cannot write {0}: no image format for its extension ({1})"},
    {C::OutputCannotWrite, "output.cannot_write", "{0} に書き込めません", "cannot write {0}"},
    {C::ImageMapNotDrawn, "image.map_not_drawn", "マップを描けません:", "cannot draw the map:"},
    {C::ChartNotDrawn, "chart.not_drawn", "グラフ {0} を描けません", "cannot draw the chart {0}"},
    {C::ChartNotInBuild, "chart.not_in_build",
     "この vost-batch には --plot がありません (Qt Widgets なしでビルドされています)",
     "--plot is not in this build of vost-batch (built without Qt Widgets)"},
    {C::SeriesNotFolder, "series.not_folder",
     "シリーズを {0} に書き込めません: フォルダではありません",
     "cannot write the series in {0}: not a folder"},
    {C::SeriesCannotWrite, "series.cannot_write", "シリーズを {0} に書き込めません: {1}",
     "cannot write the series in {0}: {1}"},
    {C::SeriesCannotMake, "series.cannot_make", "シリーズのフォルダ {0} を作成できません: {1}: {2}",
     "cannot make the series folder {0}: {1}: {2}"},
    {C::SeriesUnderNotFolder, "series.under_not_folder",
     "シリーズのフォルダ {0} を作成できません: {1} はフォルダではありません",
     "cannot make the series folder {0}: {1} is not a folder"},
    {C::SeriesCannotRemove, "series.cannot_remove", "以前のシリーズのファイル {0} を削除できません",
     "cannot remove {0} of the earlier series"},
    {C::OutputOverModel, "output.over_model", "{0} はモデルファイル {1} を上書きします",
     "{0} would write over the model file {1}"},
    {C::OutputSameFile, "output.same_file", "{0} と {1} は同じファイル {2} を指しています",
     "{0} and {1} name the same file {2}"},
    {C::OutputInSeries, "output.in_series", "{0} はシリーズ {1} のファイルを指しています: {2}",
     "{0} names a file of the series in {1}: {2}"},
    {C::SeriesOverModel, "output.series_over_model",
     "--vtu-series はモデルファイル {0} を上書きします",
     "--vtu-series would write over the model file {0}"},
    {C::RunOutputsHoldAnalysis, "run.outputs_hold_analysis",
     "出力は最後に完了した解析 (ステップ 0) の結果です",
     "the outputs hold the analysis (step 0), the last that was completed"},
    {C::RunOutputsHoldStep, "run.outputs_hold_step",
     "出力は最後に完了した最適化ステップ {0} の結果です",
     "the outputs hold optimisation step {0}, the last that was completed"},
    {C::ArgumentSeeHelp, "argument.see_help", "{0} (詳しくは vost-batch --help)",
     "{0} (see vost-batch --help)"},
    {C::ArgumentUnknownOption, "argument.unknown_option", "不明なオプションです: {0}",
     "unknown option {0}"},
    {C::ArgumentMissingValue, "argument.missing_value", "{0} の値がありません",
     "missing value after '{0}'"},
    {C::ArgumentUnexpectedValue, "argument.unexpected_value", "{0} は値をとりません",
     "unexpected value after '{0}'"},
    {C::ArgumentRepeated, "argument.repeated", "{0} が二回以上指定されています",
     "{0} is given more than once"},
    {C::ArgumentCount, "argument.count",
     "{0} には {1}..32767 の整数を指定してください ('{2}' ではなく)",
     "{0} needs a whole number {1}..32767, not '{2}'"},
    {C::ArgumentEmptyFileName, "argument.empty_file_name", "{0} のファイル名が空です",
     "{0} needs a file name, not an empty one"},
    {C::ArgumentValueIsOption, "argument.value_is_option",
     "{0} にはファイル名を指定してください ('{1}' ではなく)", "{0} needs a file name, not '{1}'"},
    {C::ArgumentMapKind, "argument.map_kind", "--map は stress か potential です ('{0}' ではなく)",
     "--map is stress or potential, not '{0}'"},
    {C::ArgumentSolverKind, "argument.solver_kind",
     "--solver は iccg, large, auto のいずれかです ('{0}' ではなく)",
     "--solver is iccg, large or auto, not '{0}'"},
    {C::ArgumentPlotKind, "argument.plot_kind",
     "--plot は FILE.png か FILE.svg に書きます ('{0}' ではなく)",
     "--plot writes FILE.png or FILE.svg, not '{0}'"},
    {C::ArgumentImageKind, "argument.image_kind",
     "--image は FILE.svg か、拡張子で形式を示す画像 ({0}) に書きます ('{1}' ではなく)",
     "--image writes FILE.svg or a picture named by its extension ({0}), not '{1}'"},
    {C::ArgumentColorbarKind, "argument.colorbar_kind",
     "--colorbar は拡張子で形式を示す画像 ({0}) に書きます ('{1}' ではなく)",
     "--colorbar writes a picture named by its extension ({0}), not '{1}'"},
    {C::ArgumentColorbarAlone, "argument.colorbar_alone",
     "--colorbar は --image と一緒に指定してください", "--colorbar goes with --image"},
    {C::ArgumentEveryAlone, "argument.every_alone",
     "--every は --vtu-series と一緒に指定してください", "--every goes with --vtu-series"},
    {C::ArgumentVtuAsciiAlone, "argument.vtu_ascii_alone",
     "--vtu-ascii は --vtu か --vtu-series と一緒に指定してください",
     "--vtu-ascii goes with --vtu or --vtu-series"},
    {C::ArgumentTwoModels, "argument.two_models", "モデルファイルは一つだけです ('{0}' と '{1}')",
     "only one model file, got '{0}' and '{1}'"},
    {C::ArgumentLanguage, "argument.language", "--lang は ja か en です ('{0}' ではなく)",
     "--lang is ja or en, not '{0}'"},
    {C::ArgumentNoModel, "argument.no_model", "モデルファイルが指定されていません",
     "no model file given"},

    {C::InputNotANumber, "input.not_a_number",
     "値が数値ではありません (NaN)。有限の数値を入力してください。",
     "The value is not a number (NaN): give a finite number."},
    {C::InputYoungModulusNotPositive, "input.young_modulus_not_positive",
     "ヤング率は正の値にしてください。", "Young's modulus must be positive."},
    {C::InputThicknessNotPositive, "input.thickness_not_positive", "板厚は正の値にしてください。",
     "The thickness must be positive."},
    {C::InputPoissonRatioRange, "input.poisson_ratio_range",
     "ポアソン比は-1より大きく1より小さい値にしてください。",
     "Poisson's ratio must lie between -1 and 1."},
    {C::InputTargetNotPositive, "input.target_not_positive", "目標応力は正の値にしてください。",
     "The target stress must be positive."},
    {C::InputEpsilonNotWhole, "input.epsilon_not_whole", "しきい値 Epsilon は整数にしてください。",
     "The threshold Epsilon must be a whole number."},
    {C::StepNeedsAnalysis, "step.analysis_first",
     "先に FEA (応力解析) を実行してください。最適化のステップは解析のポテンシャルから始まります。",
     "An analysis (FEA) is needed first: the optimisation steps start from its potentials."},

    {C::AnalysisNoEquations, "analysis.no_equations",
     "解析できません。材料のある要素に、拘束されていない節点方向がありません。"
     "要素を追加するか、拘束を見直してください。",
     "Cannot analyse: the elements with material have no free node direction. Add elements "
     "or review the supports."},
    {C::AnalysisNoLoad, "analysis.no_load",
     "解析できません。拘束されていない節点方向に荷重がありません。"
     "材料のある要素の節点に荷重を設定してください。",
     "Cannot analyse: there is no load on a free node direction. Put a load on a node of an "
     "element with material."},
    {C::AnalysisBadMaterial, "analysis.bad_material",
     "解析できません。材料定数が使えない値です。"
     "ヤング率と板厚は正の値、ポアソン比は-1より大きく1より小さい値にしてください。",
     "Cannot analyse: the material constants cannot be used. Young's modulus and thickness "
     "must be positive, Poisson's ratio greater than -1 and less than 1."},
    {C::AnalysisBadElementSize, "analysis.bad_element_size",
     "解析できません。要素サイズが正の値ではありません。要素サイズを正の値にしてください。",
     "Cannot analyse: the element size is not positive. Make the element size positive."},
    {C::AnalysisElementSizeTooSmall, "analysis.element_size_too_small",
     "解析できません。要素サイズが小さすぎます。要素サイズを大きくしてください。",
     "Cannot analyse: the element size is too small. Make the element size larger."},
    {C::AnalysisTooManyEquations, "analysis.too_many_equations",
     "解析できません。方程式の数が扱える範囲を超えます。"
     "要素を減らすか、拘束する節点方向を増やしてください。",
     "Cannot analyse: there are more equations than can be handled. Use fewer elements or "
     "support more node directions."},
    {C::AnalysisSolverBreakdown, "analysis.solver_breakdown",
     "解析できません。連立方程式の反復計算が破綻しました。"
     "構造が剛体移動しないように拘束されているか確認してください。",
     "Cannot analyse: the iterative solution of the equations broke down. Check that the "
     "supports keep the structure from moving as a rigid body."},
    {C::AnalysisNonFiniteResult, "analysis.non_finite_result",
     "解析できません。変位または応力が有限の値になりませんでした。"
     "拘束と荷重の値を見直してください。",
     "Cannot analyse: a displacement or stress is not finite. Review the supports and the "
     "loads."},
    {C::AnalysisBadLoad, "analysis.bad_load",
     "解析できません。荷重の値が大きすぎるか、数値ではありません。荷重の値を見直してください。",
     "Cannot analyse: a load is too large or not a number. Review the loads."},
    {C::AnalysisInconsistentModel, "analysis.inconsistent_model",
     "解析できません。モデルの節点・要素のデータが整合していません。"
     "設計領域を作り直すか、モデルを読み込み直してください。",
     "Cannot analyse: the model's node and element data do not fit together. Create the "
     "design domain again or read the model again."},
    {C::AnalysisMaterialOutOfRange, "analysis.material_out_of_range",
     "解析できません。ヤング率または板厚の値が計算で扱える範囲を超えています。"
     "材料定数の単位と値を見直してください。",
     "Cannot analyse: Young's modulus or the thickness is outside the range the computation "
     "can handle. Review the units and values of the material constants."},
    {C::AnalysisLoadOutOfRange, "analysis.load_out_of_range",
     "解析できません。荷重の値が計算で扱える範囲を超えています。荷重の単位と値を見直してください。",
     "Cannot analyse: the loads are outside the range the computation can handle. Review the "
     "units and values of the loads."},
    {C::AnalysisOutOfMemory, "analysis.out_of_memory",
     "解析できません。連立方程式を解くためのメモリが足りません。要素を減らしてください。",
     "Cannot analyse: there is not enough memory to solve the equations. Use fewer elements."},
    {C::AnalysisNotConverged, "analysis.not_converged",
     "解析の反復計算が収束しませんでした。結果は信頼できません。\n"
     "構造が剛体移動しないように拘束されているか、"
     "角の節点だけでつながった部分がないか確認してください。",
     "The iterative solution did not converge. The results cannot be trusted.\nCheck that the "
     "supports keep the structure from moving as a rigid body, and that no part hangs on by a "
     "corner node only."},
    {C::AnalysisUnheldCells, "analysis.unheld_cells",
     "どの拘束にもつながっていない要素が {0} 個あります (図に×印で示します)。"
     "角の節点だけでつながった部分も、つながっていないものとして数えます。"
     "これらの要素の結果は信頼できません。",
     "{0} elements are not connected to any support (marked with × in the picture). Parts "
     "that hang on by a corner node only count as not connected. The results of these "
     "elements cannot be trusted."},
    {C::DomainSetupRefused, "domain_not_made", "設計領域を作成できません。",
     "The design domain cannot be created."},
    {C::DomainElementSizeNotPositive, "domain.element_size_not_positive",
     "要素サイズが正ではありません。", "The element size is not positive."},
    {C::DomainTooManyCells, "too_many_cells",
     "セル数が1048576を超えます。設計領域は1048576セル (1024 × 1024) までにしてください。",
     "There would be more than 1048576 cells. A design domain may have at most 1048576 "
     "cells (1024 × 1024)."},
    {C::DomainCornersOnOneLine, "domain_too_thin",
     "二つの角が同じ格子線の上にあります。行と列が少なくとも一つずつ必要です。",
     "The two corners lie on the same grid line. At least one row and one column are needed."},
    {C::DomainCornerTooFar, "corner_too_far", "角が原点から32767格子以上離れています。",
     "A corner is 32767 grid steps or more away from the origin."},
    {C::DomainFirst, "domain_first", "\n設計領域をはじめに入力してください。",
     "\nPlease enter the design domain first."},
    {C::InputBadWidth, "width_range",
     "表示領域の幅が正しくありません。\n0より大きい数値をmm単位で入力してください。",
     "The width of the view is not valid.\nEnter a number greater than 0, in mm."},
    {C::InputBadElementSize, "element_size_range",
     "要素サイズが正しくありません。\n0より大きい数値をmm単位で入力してください。",
     "The element size is not valid.\nEnter a number greater than 0, in mm."},
    {C::InputMaterialNotFinite, "material_not_finite",
     "材料定数の値が大きすぎて扱えません。\n有限の数値を入力してください。",
     "A material constant is too large to be handled.\nEnter a finite number."},
    {C::InputLoadNotFinite, "load_not_finite",
     "荷重成分の値が大きすぎて扱えません。\n有限の数値を入力してください。",
     "A load component is too large to be handled.\nEnter a finite number."},
    {C::NodeNotInDomain, "node_outside_domain", "選ばれた節点は設計領域にありません。",
     "The chosen node is not in the design domain."},
    {C::CellNotInDomain, "cell_outside_domain", "選ばれた要素は設計領域にありません。",
     "The chosen element is not in the design domain."},
    {C::HistoryCannotCreate, "history.cannot_create", "履歴ファイルを作成できません。\n{0}",
     "The history file cannot be created.\n{0}"},
    {C::HistoryNotOpen, "history.not_open",
     "履歴ファイルが開いていません。\n{0}\n履歴の記録を中止します。",
     "The history file is not open.\n{0}\nRecording the history stops."},
    {C::HistoryCannotWrite, "history.cannot_write",
     "履歴ファイルに書き込めません。\n{0}\n履歴の記録を中止します。",
     "The history file cannot be written.\n{0}\nRecording the history stops."},
    {C::HistoryAlreadyRecording, "history_recording", "すでに履歴を記録しています。",
     "The history is already being recorded."},
    {C::HistoryLineUnreadable, "history.line_unreadable", "履歴ファイルの{0}行目が読めません。",
     "Line {0} of the history file cannot be read."},
    {C::HistoryEmptyFile, "history.empty_file", "空のファイルです。", "The file is empty."},
    {C::HistoryBadHeader, "history.bad_header", "見出しが \"{0}\" ではありません。",
     "The heading is not \"{0}\"."},
    {C::HistoryBadLine, "history.bad_line",
     "\"{0}\" は「ステップ,最大,平均,最小」の形ではありません。",
     "\"{0}\" is not of the form \"step,max,avg,min\"."},
    {C::HistoryCannotOpen, "history.cannot_open", "履歴ファイルを開けません。\n{0}",
     "The history file cannot be opened.\n{0}"},
    {C::StepLimitReached, "step_limit",
     "最適化のステップ数が上限の32767に達しました。\n続けるには解析 (FEA) をやり直してください。",
     "The optimisation has reached its limit of 32767 steps.\nRun the analysis (FEA) again to "
     "continue."},
    {C::ModelArraysDamaged, "optimize.arrays_damaged", "モデルの配列が壊れています。",
     "The model's arrays are damaged."},
    {C::TargetStressTooLarge, "target_not_finite",
     "目標応力の値が大きすぎます。\n有限の数値を入力してください。",
     "The target stress is too large.\nEnter a finite number."},
    {C::EpsilonRange, "epsilon_range",
     "しきい値 Epsilon は -32768 から 32767 までの整数で入力してください。",
     "Enter the threshold Epsilon as a whole number from -32768 to 32767."},
    {C::LambdaInput, "lambda_input",
     "忘却係数 Lambda は 0 より大きく 1 以下の値で入力してください。",
     "Enter the forgetting factor Lambda as a value greater than 0 and at most 1."},
    {C::LambdaRange, "lambda_range",
     "忘却係数 Lambda は 0 より大きく 1 以下の値にしてください (現在の値: "
     "{0})。\n最適化パラメータを見直してください。",
     "The forgetting factor Lambda must be greater than 0 and at most 1 (now: {0}).\nReview the "
     "optimisation parameters."},
    {C::ExportNoResults, "no_results",
     "解析結果がありません。\n先に FEA で解析してから出力してください。",
     "There are no analysis results.\nAnalyse with FEA first, then export."},
    {C::ExportFailed, "export.failed", "ファイルを出力できませんでした。",
     "The file could not be written."},
    {C::ExportRemovedIncomplete, "export.removed_incomplete",
     "書き込みが途中で失敗したため、ファイルを削除しました: {0} ({1})",
     "Writing failed part-way, so the file was removed: {0} ({1})"},
    {C::ExportCannotCreateFolder, "export.cannot_create_folder", "フォルダを作成できません: {0}",
     "The folder cannot be created: {0}"},
    {C::ExportArraysMismatchGrid, "export.arrays_mismatch_grid",
     "モデルの配列が行数・列数と合いません。",
     "The model's arrays do not fit its rows and columns."},
    {C::ExportNodeNumbersMismatch, "export.node_numbers_mismatch",
     "モデルの節点番号が配列と合いません。", "The model's node numbers do not fit its arrays."},
    {C::DrawNonFiniteCoordinate, "drawing.non_finite_coordinate", "座標が有限の値ではありません。",
     "A coordinate is not finite."},
    {C::DrawNonFiniteLoad, "drawing.non_finite_load", "荷重の値が有限ではありません。",
     "A load is not finite."},
    {C::DrawViewNotPositive, "drawing.view_not_positive",
     "表示範囲の幅または高さが正の値ではありません。",
     "The width or height of the view is not positive."},
    {C::DrawOriginNotFinite, "drawing.origin_not_finite",
     "表示範囲の原点が有限の値ではありません。", "The origin of the view is not finite."},
    {C::DrawElementSizeNotPositive, "drawing.element_size_not_positive",
     "要素サイズが正の値ではありません。", "The element size is not positive."},
    {C::DrawRangeBeyondSingle, "drawing.range_beyond_single", "値の範囲が単精度で表せません。",
     "The range of the values cannot be held in single precision."},
    {C::DrawCellValueNotANumber, "drawing.cell_value_not_a_number", "セルの値が数ではありません。",
     "A cell value is not a number."},
    {C::DrawStressRangeNotFinite, "drawing.stress_range_not_finite",
     "応力の最大値または最小値が有限の値ではありません。",
     "The largest or smallest stress is not finite."},
    {C::DrawPotentialNotFinite, "drawing.potential_not_finite",
     "ポテンシャルの値が有限ではありません。", "A potential is not finite."},

    {C::SaveReplaceFile, "window.replace_file", "{0} は既に存在します。\n置き換えますか？",
     "{0} already exists.\nReplace it?"},
    {C::SaveChanges, "window.save_changes", "モデルが変更されています。\n変更を保存しますか？",
     "The model has been changed.\nSave the changes?"},

    {C::RunUnreliableSteps, "run.unreliable_steps",
     "自動実行中、{0} 回のステップ（最初はステップ {1}）の解析で次のことがありました。",
     "During the automatic run, the analysis of {0} steps (the first was step {1}) reported "
     "the following."},
    {C::ChartFormat, "chart.format", "グラフは PNG または SVG で保存します。\n{0}",
     "The chart is saved as PNG or SVG.\n{0}"},
    {C::ChartCannotWrite, "chart.cannot_write", "グラフのファイルを書き込めません。\n{0}{1}",
     "The chart file cannot be written.\n{0}{1}"},
};

// Taken from the table itself, whose length the compiler deduces from its rows, so there is no
// separate number to update when a row is added. It is both the bound for lookups and the figure
// checked against the last enumerator.
constexpr std::size_t kCodeCount = std::size(kEntries);

// Tells whether each row sits at the index equal to its code. It is constexpr so that the
// assertion below can run it while compiling, which turns a misplaced row into a build error
// instead of a wrong message at run time.
constexpr bool InEnumerationOrder() {
    for (std::size_t i = 0; i < kCodeCount; ++i) {
        // The enumerators have no explicit values, so they count up from 0: Verbatim must be in
        // row 0, TitleWarning in row 1, TitleModelFile in row 2. If the TitleWarning row were left
        // out, row 1 would hold code 2 and the check would fail there. A duplicated row fails in
        // the same way. The cast is needed because a scoped enumeration does not convert to a
        // number by itself.
        if (static_cast<std::size_t>(kEntries[i].code) != i) {
            return false;
        }
    }
    return true;
}
// Direct indexing in EntryOf depends on this. When enumerators are reordered, their rows have to
// move with them or the build stops here.
static_assert(InEnumerationOrder(), "the catalog rows follow the order of MessageCode");
// Catches what the order check can't see: rows missing at the end leave all remaining rows in
// their right places. The last enumerator has value n - 1 when there are n codes, hence the + 1.
// This line names the last enumerator explicitly, so whoever adds one after it must name the new
// one here; otherwise a missing row for it would go unnoticed by the compiler.
static_assert(static_cast<std::size_t>(MessageCode::ChartCannotWrite) + 1 == kCodeCount,
              "every MessageCode has its row");

// The single way from a code to its row, used by the id, template and value count functions. It
// takes constant time, since the code is the index, and the reference it returns refers to the
// static table and never dangles.
const Entry& EntryOf(MessageCode code) {
    // The underlying type is unsigned, so the index can't be negative and one upper bound is
    // enough.
    const auto index = static_cast<std::size_t>(code);
    // A number cast to MessageCode may match no enumerator. Such a code gets the Verbatim row
    // instead of a read past the end, so its id is "verbatim" and its template is "{0}", which
    // still shows the first value if there is one.
    return index < kCodeCount ? kEntries[index] : kEntries[0];
}

// The length of the UTF-8 sequence of a printable character at text[i], 0 when the bytes
// there are not one (control character, stray or overlong byte, surrogate, beyond U+10FFFF).
std::size_t PrintableSequence(std::string_view text, std::size_t i) {
    // Plain char may be signed, in which case a byte such as 0xE8 would be negative and pass the
    // test for values below 0x80. Reading each byte as unsigned makes the range comparisons and
    // masks below work on every platform. There is no bounds check here, so the caller must pass i
    // < text.size().
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) {
        // A single byte is ASCII. The control characters below 0x20, including tab and line break,
        // and DEL (0x7F) give 0; space (0x20) through '~' (0x7E) give 1.
        return lead >= 0x20 && lead != 0x7F ? 1 : 0;
    }
    // For longer sequences the lead byte fixes the length and supplies the top bits of the code
    // point; the following bytes each add six more. The point is put together because several
    // forbidden forms can only be recognised from its value.
    std::size_t length = 0;
    char32_t point = 0;
    // 0xC0 and 0xC1 are left out because they could only start a two-byte form of a character
    // below 0x80, which is overlong. That is why no overlong test for length 2 is needed further
    // down. The mask keeps the five data bits of the lead byte.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        point = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        // Four data bits remain in this lead byte. The range lets 0xE0 and 0xED through, although
        // some of their sequences are overlong or surrogates; those are sorted out once the point
        // is known.
        length = 3;
        point = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        // Three data bits remain. Lead bytes from 0xF5 up are excluded, since even the smallest
        // point they could start, 0x140000, lies beyond Unicode. 0xF4 can still go too far and is
        // checked at the end.
        length = 4;
        point = lead & 0x07u;
    } else {
        // Reached by 0x80 to 0xC1 and by 0xF5 to 0xFF: continuation bytes without a lead, and
        // bytes that can't begin a valid sequence.
        return 0;
    }
    // A sequence cut off by the end of the text is refused as a whole. The test must come before
    // the loop, which reads up to text[i + length - 1] without checking.
    if (i + length > text.size()) {
        return 0;
    }
    for (std::size_t k = 1; k < length; ++k) {
        // Every byte after the lead must have the form 10xxxxxx. Stopping at the first that
        // doesn't means the caller escapes only the lead byte and then looks at the next byte
        // afresh, so an intact character right after a broken one is kept.
        if ((byte(i + k) & 0xC0u) != 0x80u) {
            return 0;
        }
        // Shifts in six data bits per byte. For 警, the bytes E8 AD A6 start with 0x8, become 0x22D
        // after the second byte and 0x8B66 after the third. For ×, C3 97 gives 0x3 and then 0xD7.
        point = (point << 6) | (byte(i + k) & 0x3Fu);
    }
    // A character has to use its shortest form. Three bytes are only right from U+0800 and four
    // only from U+10000, so E0 80 80, which decodes to 0, is refused here and can't smuggle in a
    // NUL.
    const bool overlong = (length == 3 && point < 0x800) || (length == 4 && point < 0x10000);
    // These values are reserved for UTF-16 pairs and are not characters in UTF-8, even though
    // their three-byte pattern is otherwise well formed.
    const bool surrogate = point >= 0xD800 && point <= 0xDFFF;
    // The second block of control characters, which UTF-8 writes in two bytes. C2 85, for
    // instance, is a correct sequence but yields U+0085 and is therefore escaped like the controls
    // below 0x20.
    const bool control = point >= 0x80 && point <= 0x9F;
    // The conditional applies to the whole chain of conditions, so one of them is enough for 0.
    // The last one catches F4 90 80 80, which decodes to 0x110000. Code points outside these
    // ranges all count as printable; there is no table of assigned characters.
    return overlong || surrogate || control || point > 0x10FFFF ? 0 : length;
}

}  // namespace

// The view refers to a literal in the table, so callers may keep it without copying. An unknown
// code gives "verbatim", the id of row 0.
std::string_view CodeId(MessageCode code) {
    return EntryOf(code).id;
}

std::string_view Template(MessageCode code, Language language) {
    const Entry& entry = EntryOf(code);
    // Only English is tested for, so any other Language value, including one added later, gets the
    // Japanese text until a case is written for it here.
    return language == Language::English ? entry.english : entry.japanese;
}

// Finds the highest placeholder digit and adds one; it does not count occurrences. "{0}{1}" gives
// 2, a template that used {0} twice would give 1, and one that used only {2} would give 3. Without
// placeholders the result stays 0.
int ValueCount(MessageCode code) {
    int count = 0;
    const std::string_view text = EntryOf(code).japanese;
    // Written as i + 2 < size and not i < size - 2, because the size is unsigned and the
    // subtraction would wrap round to a huge number for texts shorter than two bytes.
    for (std::size_t i = 0; i + 2 < text.size(); ++i) {
        // The same pattern that Render replaces: an opening brace, exactly one digit, a closing
        // brace. The two tests have to stay alike, or the count would no longer match what gets
        // inserted. One digit limits a template to ten values, {0} to {9}.
        if (text[i] == '{' && text[i + 2] == '}' && text[i + 1] >= '0' && text[i + 1] <= '9') {
            count = std::max(count, text[i + 1] - '0' + 1);
        }
    }
    return count;
}

// Goes through the template once and never looks again at what it has inserted, so a value that
// itself contains "{1}" appears literally and is not replaced. The number of values is not checked
// against ValueCount: surplus values are ignored and missing ones leave a gap.
std::string Render(const Phrase& phrase, Language language) {
    const std::string_view text = Template(phrase.code, language);
    std::string out;
    // Room for the template and some short values to save reallocations. It is only a hint; the
    // string still grows when the values are longer.
    out.reserve(text.size() + 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The length test stands before the reads of text[i + 2] and text[i + 1], which keeps a
        // brace near the end of the template from reading past it. A brace that doesn't begin a
        // full placeholder is copied as ordinary text.
        const bool placeholder = text[i] == '{' && i + 2 < text.size() && text[i + 2] == '}' &&
                                 text[i + 1] >= '0' && text[i + 1] <= '9';
        if (!placeholder) {
            // Copying single bytes is fine for Japanese text: in UTF-8 each byte of a multi-byte
            // character is 0x80 or higher, so none can be mistaken for a brace or a digit.
            out += text[i];
            continue;
        }
        const auto k = static_cast<std::size_t>(text[i + 1] - '0');
        // A placeholder without a value vanishes from the output. With the single value "a.txt",
        // the ReplaceFailed template, which ends in "{0}{1}", ends in just "a.txt".
        if (k < phrase.values.size()) {
            // The test is on the phrase's own code, not on the row that was found. A code outside
            // the table also uses the "{0}" template, but its value is still escaped. For
            // Verbatim, line breaks in the value survive; in other phrases a line break inside a
            // value becomes \x0A, while those in the template itself are kept.
            out += phrase.code == MessageCode::Verbatim ? phrase.values[k]
                                                        : PrintableText(phrase.values[k]);
        }
        // Skips the digit and the closing brace; the loop's own increment has already accounted
        // for the opening one.
        i += 2;
    }
    return out;
}

// Works through the text sequence by sequence: a printable one is copied whole, anything else
// costs one byte and becomes four characters. Text that is already printable comes back unchanged,
// and an empty text gives an empty string. The backslash is printable and not doubled, so the
// result can't always be turned back into the original bytes.
std::string PrintableText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // No increment in the loop header, because the step is either the length of the sequence or
    // one byte. Both are at least 1, so the loop always ends.
    for (std::size_t i = 0; i < text.size();) {
        if (const std::size_t length = PrintableSequence(text, i); length > 0) {
            out.append(text.substr(i, length));
            i += length;
            continue;
        }
        // The escape takes four characters and the terminating NUL, so five bytes are used.
        char escape[8];
        // The cast prevents sign extension: with a signed char, 0xE8 would reach snprintf as a
        // negative int and print as FFFFFFE8.
        std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned char>(text[i]));
        out += escape;
        // Moves on by just one byte, even when a longer sequence was refused. A text that ends in
        // E8 AD therefore shows \xE8\xAD: the first is an incomplete sequence, the second a
        // continuation byte on its own.
        ++i;
    }
    return out;
}

// Reads the codes from the rows, which the assertions above keep in enumeration order, so element
// i of the result is the code with value i. Each call builds a new vector that belongs to the
// caller.
std::vector<MessageCode> AllMessageCodes() {
    std::vector<MessageCode> codes;
    codes.reserve(kCodeCount);
    for (const Entry& entry : kEntries) {
        codes.push_back(entry.code);
    }
    return codes;
}

}  // namespace vost
