#pragma once
// Every text the program shows to a user, by code. The core says what happened as a code and
// its values (a Phrase); this catalog alone turns that into words, in Japanese (the texts the
// window has always shown) or in English. A value is inserted where its template says {0},
// {1}, ...; values that hold bytes which are not printable UTF-8 text are shown as escapes.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vost {

enum class Language { Japanese, English };

// The codes. Their ids (CodeId) are stable and meant for programs (Python exceptions, logs);
// the enumerators may be reordered freely.
enum class MessageCode : std::uint16_t {
    // A text that has no code of its own: its one value is shown as it is in both languages.
    Verbatim,

    // titles
    TitleWarning,
    TitleModelFile,
    TitleDrawing,

    // general
    ReviewModel,
    IndexOutOfRange,
    OutOfMemory,
    UnexpectedFailure,

    // reading and writing the model file
    FileOpenError,
    FileMissing,
    FileNotRegular,
    FileCannotOpen,
    FileCannotRead,
    FileOutOfMemory,
    FileWriteIncomplete,
    FileEndsInRecord,
    FileEmptyValue,
    FileNotNumber,
    FileIntegerRange,
    FileIndexRange,
    FileSingleRange,
    FileDoubleRange,
    FileWidthNotPositive,
    FileElementSizeNotPositive,
    FileElementSizeTooSmall,
    FileCountsMismatch,
    FileTooManyCells,
    FileCellState,
    FileNodeNumberRange,
    FileElementNotGridCell,
    FileNodeCoordinateRange,
    FileNonFiniteModel,
    FileArraysMismatch,

    // replacing a file
    ReplaceNotRegular,
    ReplaceLinkLoop,
    ReplaceWriteProtected,
    ReplaceCannotCreate,
    ReplaceFailed,

    // output files and the command line (vost-batch)
    FileWriteReason,
    FileWriteInPlaceReason,
    FileNotRegularReason,
    FileFolderReason,
    FileFolderNotFolder,
    ImageNoFormat,
    OutputCannotWrite,
    ImageMapNotDrawn,
    ChartNotDrawn,
    ChartNotInBuild,
    SeriesNotFolder,
    SeriesCannotWrite,
    SeriesCannotMake,
    SeriesUnderNotFolder,
    SeriesCannotRemove,
    OutputOverModel,
    OutputSameFile,
    OutputInSeries,
    SeriesOverModel,
    RunOutputsHoldAnalysis,
    RunOutputsHoldStep,
    ArgumentSeeHelp,
    ArgumentUnknownOption,
    ArgumentMissingValue,
    ArgumentUnexpectedValue,
    ArgumentRepeated,
    ArgumentCount,
    ArgumentEmptyFileName,
    ArgumentValueIsOption,
    ArgumentMapKind,
    ArgumentSolverKind,
    ArgumentPlotKind,
    ArgumentImageKind,
    ArgumentColorbarKind,
    ArgumentColorbarAlone,
    ArgumentEveryAlone,
    ArgumentVtuAsciiAlone,
    ArgumentTwoModels,
    ArgumentLanguage,
    ArgumentNoModel,
    // values the Python module's setters refuse before storing them, and its steps
    InputNotANumber,
    InputYoungModulusNotPositive,
    InputThicknessNotPositive,
    InputPoissonRatioRange,
    InputTargetNotPositive,
    InputEpsilonNotWhole,
    StepNeedsAnalysis,

    // the analysis
    AnalysisNoEquations,
    AnalysisNoLoad,
    AnalysisBadMaterial,
    AnalysisBadElementSize,
    AnalysisElementSizeTooSmall,
    AnalysisTooManyEquations,
    AnalysisSolverBreakdown,
    AnalysisNonFiniteResult,
    AnalysisBadLoad,
    AnalysisInconsistentModel,
    AnalysisMaterialOutOfRange,
    AnalysisLoadOutOfRange,
    AnalysisOutOfMemory,
    AnalysisNotConverged,
    AnalysisUnheldCells,

    // domain, input values and edits, history, optimisation, exports, drawing
    DomainSetupRefused,
    DomainElementSizeNotPositive,
    DomainTooManyCells,
    DomainCornersOnOneLine,
    DomainCornerTooFar,
    DomainFirst,
    InputBadWidth,
    InputBadElementSize,
    InputMaterialNotFinite,
    InputLoadNotFinite,
    NodeNotInDomain,
    CellNotInDomain,
    HistoryCannotCreate,
    HistoryNotOpen,
    HistoryCannotWrite,
    HistoryAlreadyRecording,
    HistoryLineUnreadable,
    HistoryEmptyFile,
    HistoryBadHeader,
    HistoryBadLine,
    HistoryCannotOpen,
    StepLimitReached,
    ModelArraysDamaged,
    TargetStressTooLarge,
    EpsilonRange,
    LambdaInput,
    LambdaRange,
    ExportNoResults,
    ExportFailed,
    ExportRemovedIncomplete,
    ExportCannotCreateFolder,
    ExportArraysMismatchGrid,
    ExportNodeNumbersMismatch,
    DrawNonFiniteCoordinate,
    DrawNonFiniteLoad,
    DrawViewNotPositive,
    DrawOriginNotFinite,
    DrawElementSizeNotPositive,
    DrawRangeBeyondSingle,
    DrawCellValueNotANumber,
    DrawStressRangeNotFinite,
    DrawPotentialNotFinite,
    // the window's questions
    SaveReplaceFile,
    SaveChanges,
    // the window's own messages: the automatic run, the convergence chart
    RunUnreliableSteps,
    ChartFormat,
    ChartCannotWrite,
};

// A code and the values its template takes.
struct Phrase {
    MessageCode code = MessageCode::Verbatim;
    std::vector<std::string> values;
    bool operator==(const Phrase&) const = default;
};

// The stable id of a code, e.g. "analysis.no_load".
std::string_view CodeId(MessageCode code);

// The template of a code in a language, with {0}, {1}, ... for its values.
std::string_view Template(MessageCode code, Language language);

// The number of values the code's template takes.
int ValueCount(MessageCode code);

// The phrase in words. A Verbatim phrase gives its value unchanged; every other value is shown
// through PrintableText.
std::string Render(const Phrase& phrase, Language language);

// The text with every byte that is not part of printable UTF-8 text (control characters, NUL,
// invalid sequences) written as \xNN, so that a message shows what a file holds and is never
// cut at a NUL.
std::string PrintableText(std::string_view text);

// Every code, for tests that check the catalog as a whole.
std::vector<MessageCode> AllMessageCodes();

}  // namespace vost
