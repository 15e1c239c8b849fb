// The learner record: progress on every word, the position in the course and
// every setting, held in memory while the program runs and kept in one text
// file, UserData.txt, in the program's current directory.
//
// Texts: `TUserData::Word` and `CompletionState` are CP932 bytes (the file is
// written in the system code page, byte for byte as held). Every message this
// module produces for the learner is Japanese UTF-8; the program converts at
// its edge.
//
// No Qt here. The program layer supplies the main window's position and the
// etymology window's bounds through RecordWindows.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "database/database.h"

namespace morvelia {

inline constexpr int kRecordVersion = 34;
inline constexpr int kRecordHeaderLines = 31;
inline constexpr int kRecordFileLines = kRecordHeaderLines + 4 * kWordCapacity;  // 88,031
inline constexpr const char* kRecordFileName = "UserData.txt";

// Layout numbers given by line 1 of the file.
inline constexpr int kLayoutCurrent = 34;   // any number of 33 or more reads as this layout
inline constexpr int kLayoutVersion3 = 30;  // line 1 "version3": no AnnounceCount line
inline constexpr int kLayoutOldest = 0;     // anything else: no CurrentLevel, no companion lines

// Values of CompletionState (ASCII, so identical in CP932 and UTF-8).
inline constexpr std::string_view kCompletionNone = "";
inline constexpr std::string_view kCompletionFinishing = "From4994To4999";
inline constexpr std::string_view kCompletionDone = "Done5000";

// Progress on one word.
struct TUserData {
    std::string Word;        // copy of the headword made when the record was created (CP932)
    int32_t Mastery = 0;     // 0..1000 in tenths of a percent; 1000 = mastered
    int32_t Attempts = 0;    // times asked while not yet mastered
    int32_t MasteredAt = 0;  // CycleCount when the word reached 1000; 0 when never mastered
};

struct WindowPosition {
    int32_t Top = 0;
    int32_t Left = 0;
};

struct WindowBounds {
    int32_t Top = 0;
    int32_t Left = 0;
    int32_t Width = 0;
    int32_t Height = 0;
};

// What the program layer tells the record about its windows.
class RecordWindows {
public:
    virtual ~RecordWindows() = default;
    // The main window's present position (centred before the record is loaded).
    virtual WindowPosition MainWindowPosition() const = 0;
    // Loading applies the stored main-window position through this call.
    virtual void MoveMainWindow(WindowPosition stored) = 0;
    // True while a judged answer or a search result is on display (AnswerShown):
    // only then is the etymology window live, and its bounds are saved.
    virtual bool EtymologyWindowLive() const = 0;
    virtual WindowBounds EtymologyWindowBounds() const = 0;
};

// Plain values, for tools, tests and benchmarks.
class FixedRecordWindows : public RecordWindows {
public:
    WindowPosition Main{84, 112};
    bool EtymologyLive = false;
    WindowBounds Etymology{};
    std::vector<WindowPosition> Moves;  // every position loading applied

    WindowPosition MainWindowPosition() const override { return Main; }
    void MoveMainWindow(WindowPosition stored) override {
        Main = stored;
        Moves.push_back(stored);
    }
    bool EtymologyWindowLive() const override { return EtymologyLive; }
    WindowBounds EtymologyWindowBounds() const override { return Etymology; }
};

// The result of loading.
struct LoadReport {
    enum class Outcome {
        Loaded,    // the current layout was read
        Upgraded,  // an older layout was read and rewritten in the current one
        Fresh,     // no file: a fresh record was created
        Damaged,   // the file could not be read; it was set aside and a fresh record started
    };
    Outcome outcome = Outcome::Fresh;
    int layout = kLayoutCurrent;              // layout of the file read (when one was read)
    std::filesystem::path setAside;           // where a damaged file now is (empty when not moved)
    std::vector<std::string> messages;        // for the learner, in order (Japanese UTF-8)
};

// The result of saving. `message` (Japanese UTF-8) says what went wrong; the
// file on disk is then the previous one, untouched.
struct [[nodiscard]] SaveResult {
    bool ok = true;
    std::string message;
    explicit operator bool() const { return ok; }
};

class LearnerRecord {
public:
    LearnerRecord();

    // Per-word progress, indexed 1..22000 like the word table (entry 0 unused).
    std::vector<TUserData> UserTable;

    // Global learner state and settings, with their fresh values.
    int32_t CurrentLevel = 1;         // 1..50
    int32_t CongratsAt = 0;           // CycleCount of the final congratulation
    std::string CompletionState;      // "", "From4994To4999" or "Done5000"
    int32_t ColourTheme = 1;          // 1..7
    int32_t GaugeSpeed = 2;           // 1..4
    int32_t StartupMode = 1;          // 1 study, 2 search
    int32_t ChoiceDelay = 2;          // 1..3
    int32_t MasteryRise = 2;          // 1..3
    int32_t PronDisplay = 1;          // 1..4
    int32_t PointerTheme = 3;         // 1..4
    int32_t ChartColour = 1;          // 1..4
    int32_t ChartSize = 1;            // 1 automatic, 2 manual
    int32_t PopupHints = 1;           // 1 on, 2 off
    int32_t RelatedWords = 2;         // 1..2
    int32_t SoundSet = 1;             // 1..4 (a stored 0 reads as 1)
    int32_t SoundVolume = 4000;       // options gauge value
    int32_t AgentVoice = 1;           // 1..3 voices, 4 off
    int32_t SpeakAfterQuestion = 0;   // 0/1
    int32_t SpeakAfterJudgement = 1;  // 0/1
    int32_t SpeakOnSpace = 1;         // 0/1
    int32_t AgentTop = 0;             // fresh: main window top + 90
    int32_t AgentLeft = 0;            // fresh: main window left + 650
    int32_t AnnounceCount = 1;        // 0/1
    int32_t MainWindowTop = 0;        // fresh: the centred position
    int32_t MainWindowLeft = 0;
    int32_t OriginTop = 0;            // remembered bounds of the etymology window
    int32_t OriginLeft = 0;
    int32_t OriginWidth = 0;
    int32_t OriginHeight = 0;
    int32_t CycleCount = 0;           // completed cycles of the study queue
    bool FirstRun = true;             // not saved: no record existed at start-up
    int32_t RecordVersion = kRecordVersion;

    // Gives every global its fresh value, relative to the main window's present
    // position, and copies every headword of `db` into a zeroed UserTable.
    void ResetToFresh(const Database& db, WindowPosition mainWindow);

    // Reads `dir`/UserData.txt (any of the three layouts). With no file, starts a
    // fresh record (deleting the obsolete User.txt and User2.txt) and saves it at
    // once; an older layout is rewritten at once. A damaged file is renamed aside
    // with a time stamp, reported, and a fresh record started. Never throws for
    // file contents; the report carries everything the learner must be told.
    LoadReport LoadLearnerRecord(const std::filesystem::path& dir, const Database& db, RecordWindows& windows);

    // Writes the whole record to `dir`/UserData.txt atomically: a temporary file
    // in the same folder is written, flushed to disk and renamed over the old
    // one. A failure leaves the old file as it was.
    SaveResult SaveLearnerRecord(const std::filesystem::path& dir, const RecordWindows& windows);

    // The file's bytes as SaveLearnerRecord writes them.
    std::string RecordText(const RecordWindows& windows) const;

    // True after a damaged file could not be set aside: saving would destroy
    // the learner's old file, so SaveLearnerRecord refuses until the program ends.
    bool SaveBlocked() const { return saveBlocked_; }

private:
    bool saveBlocked_ = false;
};

// Reads a record text into `rec` (header and words). Returns an empty string on
// success, otherwise what is wrong (Japanese UTF-8); `rec` is then unspecified.
// `layout` receives the layout number of line 1.
std::string ParseLearnerRecord(std::string_view text, LearnerRecord& rec, int& layout);

}  // namespace morvelia
