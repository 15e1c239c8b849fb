#include "learner/learner_record.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <limits>
#include <sstream>
#include <system_error>

namespace morvelia {
namespace fs = std::filesystem;

namespace {

constexpr int32_t kMaxInt = std::numeric_limits<int32_t>::max();
constexpr int32_t kMinInt = std::numeric_limits<int32_t>::min();

// --- Header fields ---------------------------------------------------------

enum class Field {
    Version,
    CurrentLevel,
    CongratsAt,
    CompletionState,
    ColourTheme,
    GaugeSpeed,
    StartupMode,
    ChoiceDelay,
    MasteryRise,
    PronDisplay,
    PointerTheme,
    ChartColour,
    ChartSize,
    PopupHints,
    RelatedWords,
    SoundSet,
    SoundVolume,
    AgentVoice,
    SpeakAfterQuestion,
    SpeakAfterJudgement,
    SpeakOnSpace,
    AgentTop,
    AgentLeft,
    AnnounceCount,
    MainWindowTop,
    MainWindowLeft,
    OriginTop,
    OriginLeft,
    OriginWidth,
    OriginHeight,
    CycleCount,
    Ignored,  // a line of the oldest layout that carries nothing we keep
};

// Ties a header field to the LearnerRecord member it fills, through a pointer to member, and to
// the inclusive range a parsed value must lie in.
struct IntField {
    Field field;
    const char* name;
    int32_t LearnerRecord::*member;
    int32_t min, max;
};

// Every integer field with the range a sound record holds.
const IntField kIntFields[] = {
    {Field::CurrentLevel, "CurrentLevel", &LearnerRecord::CurrentLevel, 1, kStudyLevels},
    {Field::CongratsAt, "CongratsAt", &LearnerRecord::CongratsAt, 0, kMaxInt},
    {Field::ColourTheme, "ColourTheme", &LearnerRecord::ColourTheme, 1, 7},
    {Field::GaugeSpeed, "GaugeSpeed", &LearnerRecord::GaugeSpeed, 1, 4},
    {Field::StartupMode, "StartupMode", &LearnerRecord::StartupMode, 1, 2},
    {Field::ChoiceDelay, "ChoiceDelay", &LearnerRecord::ChoiceDelay, 1, 3},
    {Field::MasteryRise, "MasteryRise", &LearnerRecord::MasteryRise, 1, 3},
    {Field::PronDisplay, "PronDisplay", &LearnerRecord::PronDisplay, 1, 4},
    {Field::PointerTheme, "PointerTheme", &LearnerRecord::PointerTheme, 1, 4},
    {Field::ChartColour, "ChartColour", &LearnerRecord::ChartColour, 1, 4},
    {Field::ChartSize, "ChartSize", &LearnerRecord::ChartSize, 1, 2},
    {Field::PopupHints, "PopupHints", &LearnerRecord::PopupHints, 1, 2},
    {Field::RelatedWords, "RelatedWords", &LearnerRecord::RelatedWords, 1, 2},
    {Field::SoundSet, "SoundSet", &LearnerRecord::SoundSet, 0, 4},
    // The options gauge gives 0..5000; the cue set-up stores -5000 for "silent".
    {Field::SoundVolume, "SoundVolume", &LearnerRecord::SoundVolume, -5000, 5000},
    {Field::AgentVoice, "AgentVoice", &LearnerRecord::AgentVoice, 1, 4},
    {Field::SpeakAfterQuestion, "SpeakAfterQuestion", &LearnerRecord::SpeakAfterQuestion, 0, 1},
    {Field::SpeakAfterJudgement, "SpeakAfterJudgement", &LearnerRecord::SpeakAfterJudgement, 0, 1},
    {Field::SpeakOnSpace, "SpeakOnSpace", &LearnerRecord::SpeakOnSpace, 0, 1},
    {Field::AgentTop, "AgentTop", &LearnerRecord::AgentTop, kMinInt, kMaxInt},
    {Field::AgentLeft, "AgentLeft", &LearnerRecord::AgentLeft, kMinInt, kMaxInt},
    {Field::AnnounceCount, "AnnounceCount", &LearnerRecord::AnnounceCount, 0, 1},
    {Field::MainWindowTop, "MainWindowTop", &LearnerRecord::MainWindowTop, kMinInt, kMaxInt},
    {Field::MainWindowLeft, "MainWindowLeft", &LearnerRecord::MainWindowLeft, kMinInt, kMaxInt},
    {Field::OriginTop, "OriginTop", &LearnerRecord::OriginTop, kMinInt, kMaxInt},
    {Field::OriginLeft, "OriginLeft", &LearnerRecord::OriginLeft, kMinInt, kMaxInt},
    {Field::OriginWidth, "OriginWidth", &LearnerRecord::OriginWidth, 0, kMaxInt},
    {Field::OriginHeight, "OriginHeight", &LearnerRecord::OriginHeight, 0, kMaxInt},
    {Field::CycleCount, "CycleCount", &LearnerRecord::CycleCount, 0, kMaxInt},
};

// The parser never asks for Version, CompletionState or Ignored, and every other field has an
// entry in kIntFields.
const IntField& intField(Field f) {
    for (const auto& d : kIntFields)
        if (d.field == f) return d;
    return kIntFields[0];  // not reached: every integer field is listed
}

// Header lines after line 1, per layout.
const std::vector<Field>& layoutFields(int layout) {
    // These are 30 lines, in the order RecordText writes them, so a full current file has 1 + 30 +
    // 4 × 22000 = 88031 lines.
    static const std::vector<Field> current = {
        Field::CurrentLevel,       Field::CongratsAt,          Field::CompletionState, Field::ColourTheme,
        Field::GaugeSpeed,         Field::StartupMode,         Field::ChoiceDelay,     Field::MasteryRise,
        Field::PronDisplay,        Field::PointerTheme,        Field::ChartColour,     Field::ChartSize,
        Field::PopupHints,         Field::RelatedWords,        Field::SoundSet,        Field::SoundVolume,
        Field::AgentVoice,         Field::SpeakAfterQuestion,  Field::SpeakAfterJudgement, Field::SpeakOnSpace,
        Field::AgentTop,           Field::AgentLeft,           Field::AnnounceCount,   Field::MainWindowTop,
        Field::MainWindowLeft,     Field::OriginTop,           Field::OriginLeft,      Field::OriginWidth,
        Field::OriginHeight,       Field::CycleCount,
    };
    // This layout lacks only the AnnounceCount line, so that field keeps the 1 set before parsing.
    static const std::vector<Field> version3 = [] {
        std::vector<Field> v = current;
        std::erase(v, Field::AnnounceCount);
        return v;
    }();
    // This layout lacks CurrentLevel and the volume, voice, speaking, agent and announce lines.
    // Those keep the defaults set in ParseLearnerRecord, and CurrentLevel is worked out from
    // progress after the word lines.
    static const std::vector<Field> oldest = {
        Field::CongratsAt,    Field::CompletionState, Field::ColourTheme, Field::GaugeSpeed,  Field::StartupMode,
        Field::ChoiceDelay,   Field::MasteryRise,     Field::PronDisplay, Field::PointerTheme, Field::ChartColour,
        Field::ChartSize,     Field::PopupHints,      Field::RelatedWords, Field::Ignored,    Field::SoundSet,
        Field::MainWindowTop, Field::MainWindowLeft,  Field::OriginTop,   Field::OriginLeft,  Field::OriginWidth,
        Field::OriginHeight,  Field::CycleCount,
    };
    // Any layout number at or above kLayoutCurrent reads with the current list.
    if (layout >= kLayoutCurrent) return current;
    if (layout == kLayoutVersion3) return version3;
    return oldest;
}

// "version3" names that layout, and a whole-line integer of 33 or more is the current layout.
// Anything else, such as "12" or "abc", is read as the oldest layout.
int layoutOf(std::string_view line1) {
    if (line1 == "version3") return kLayoutVersion3;
    int32_t v = 0;
    auto [p, ec] = std::from_chars(line1.data(), line1.data() + line1.size(), v);
    if (ec == std::errc() && p == line1.data() + line1.size() && v >= 33) return kLayoutCurrent;
    return kLayoutOldest;
}

// A decimal integer with an optional sign and nothing else.
bool parseInt(std::string_view s, int32_t& out) {
    // std::from_chars does not accept a leading '+', so one is dropped here, and "+7" reads as 7.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // Requiring p at the end rejects trailing bytes such as "12a". A value outside int32_t fails
    // with result_out_of_range.
    return ec == std::errc() && p == s.data() + s.size();
}

// Splits the text into lines (CR LF, or a lone LF), without copying.
class LineReader {
public:
    explicit LineReader(std::string_view text) : text_(text) {}
    bool next(std::string_view& line) {
        // A last line without LF is still returned, and a trailing LF yields no extra empty line,
        // because pos_ then equals the size.
        if (pos_ >= text_.size()) return false;
        size_t end = text_.find('\n', pos_);
        if (end == std::string_view::npos) end = text_.size();
        line = text_.substr(pos_, end - pos_);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        pos_ = end + 1;
        ++number_;
        return true;
    }
    // After next returns false this still holds the last line's number, which tooFewLines reports
    // as the lines present.
    int number() const { return number_; }

private:
    std::string_view text_;
    size_t pos_ = 0;
    int number_ = 0;
};

std::string quoted(std::string_view bytes) {
    // The line may hold anything; show at most 20 bytes, non-printable ones as '?'.
    std::string s = "\"";
    for (size_t i = 0; i < bytes.size() && i < 20; ++i) {
        unsigned char c = static_cast<unsigned char>(bytes[i]);
        s += (c >= 0x20 && c < 0x7F) ? static_cast<char>(c) : '?';
    }
    // The ellipsis is written in UTF-8, like the rest of the message.
    if (bytes.size() > 20) s += "…";
    return s + "\"";
}

std::string withThousands(long long n) {
    std::string d = std::to_string(n);
    // Commas are inserted from the right in steps of three, so 88031 becomes "88,031".
    for (int i = static_cast<int>(d.size()) - 3; i > 0; i -= 3) d.insert(static_cast<size_t>(i), ",");
    return d;
}

std::string tooFewLines(int have, int need) {
    return "行数が足りません（" + withThousands(have) + " 行しかありません。" + withThousands(need) +
           " 行必要です）";
}

// Sixteen bytes hold any int32_t in decimal, which takes at most 11 characters with its sign.
void appendInt(std::string& out, int32_t v) {
    char buf[16];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, p);
    out += "\r\n";
}

void appendText(std::string& out, std::string_view t) {
    out += t;
    out += "\r\n";
}

// Common write errors get a fixed Japanese reason; any other error shows its number and the
// strerror text.
std::string errnoReason(int err) {
    switch (err) {
    case ENOSPC:
    case EDQUOT:
        return "ディスクの空き容量が足りません";
    case EACCES:
    case EPERM:
        return "書き込みが許可されていません";
    case EROFS:
        return "書き込み禁止の場所です";
    case ENOENT:
        return "フォルダが見つかりません";
    case EIO:
        return "ディスクの読み書きでエラーが起きました";
    default:
        return "エラー番号 " + std::to_string(err) + "：" + std::strerror(err);
    }
}

// The message says the earlier record remains, which holds because a save renames over the record
// only after the new text is fully written.
SaveResult saveFailed(int err) {
    return {false, "学習記録（" + std::string(kRecordFileName) + "）を保存できませんでした。" + errnoReason(err) +
                       "。以前に保存した記録はそのまま残っています。"};
}

// Loops over short writes and retries on EINTR. The first other error is stored in err.
bool writeAll(int fd, const char* p, size_t n, int& err) {
    while (n > 0) {
        ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            err = errno;
            return false;
        }
        p += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

// The timestamp is local time to the second, so two set-asides in the same second share a base
// name, and setAside then adds a suffix.
std::string timeStamp() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// Moves a damaged file out of the way under a name that tells what it is and
// when it was found: UserData.damaged-YYYYMMDD-HHMMSS.txt (with -2, -3, ... if
// taken). Falls back to writing a copy of the bytes when renaming fails.
fs::path setAside(const fs::path& dir, const fs::path& file, std::string_view bytes, bool haveBytes) {
    // Tries base, base-2 and so on up to base-99, skipping names that already exist.
    std::string base = "UserData.damaged-" + timeStamp();
    for (int k = 1; k < 100; ++k) {
        fs::path target = dir / (base + (k == 1 ? "" : "-" + std::to_string(k)) + ".txt");
        std::error_code ec;
        if (fs::exists(target, ec)) continue;
        // Renaming moves the original out of the way. If the rename fails, a copy of the bytes
        // read earlier is written instead, and the original stays in place.
        fs::rename(file, target, ec);
        if (!ec) return target;
        // If the file could not be read there are no bytes to copy, so an empty path reports
        // failure.
        if (!haveBytes) return {};
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        if (!out) return {};
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        // A partly written copy is removed so that it cannot be mistaken for the saved bytes.
        if (!out) {
            fs::remove(target, ec);
            return {};
        }
        return target;
    }
    return {};
}

// The lowest study level that still has an unmastered word (50 when none).
int32_t levelFromProgress(const LearnerRecord& rec) {
    // Level L holds word numbers (L-1)*100+1 to L*100; for example, level 3 covers 201..300. A
    // word counts as mastered only at Mastery 1000.
    for (int level = 1; level <= kStudyLevels; ++level)
        for (int p = 1; p <= kWordsPerLevel; ++p)
            if (rec.UserTable[static_cast<size_t>((level - 1) * kWordsPerLevel + p)].Mastery != 1000) return level;
    return kStudyLevels;
}

}  // namespace

// Slot 0 is unused, so word numbers index UserTable directly.
LearnerRecord::LearnerRecord() : UserTable(kWordCapacity + 1) {}

// Every field returns to its default except saveBlocked_, so a reset after an unsaveable damaged
// file still refuses to save.
void LearnerRecord::ResetToFresh(const Database& db, WindowPosition mainWindow) {
    LearnerRecord fresh;
    bool blocked = saveBlocked_;
    *this = std::move(fresh);
    saveBlocked_ = blocked;
    MainWindowTop = mainWindow.Top;
    MainWindowLeft = mainWindow.Left;
    // The agent starts 90 below and 650 to the right of the main window's position.
    AgentTop = mainWindow.Top + 90;
    AgentLeft = mainWindow.Left + 650;
    // Word lines come from the database, so a number without a record gets an empty Word.
    for (int n = 1; n <= kWordCapacity; ++n) UserTable[static_cast<size_t>(n)].Word = db.MainTable[n].Word;
}

// Returns an empty string on success, or otherwise a message naming the line. On failure rec may
// be partly filled, so the caller parses into a scratch record.
std::string ParseLearnerRecord(std::string_view text, LearnerRecord& rec, int& layout) {
    LineReader in(text);
    std::string_view line;
    if (!in.next(line)) return "ファイルが空です";
    layout = layoutOf(line);
    const auto& fields = layoutFields(layout);
    // needed is used only in messages; for the current layout it is 88031.
    const int needed = 1 + static_cast<int>(fields.size()) + 4 * kWordCapacity;

    // Fields absent from older layouts keep the values they are given here.
    rec.AnnounceCount = 1;
    // SpeakAfterQuestion becomes 0 and SpeakAfterJudgement becomes 1 here, which differs from the
    // other speaking defaults.
    if (layout == kLayoutOldest) {
        rec.SoundVolume = 4000;
        rec.AgentVoice = 1;
        rec.SpeakAfterQuestion = 0;
        rec.SpeakAfterJudgement = 1;
        rec.SpeakOnSpace = 1;
        rec.AgentTop = 90;
        rec.AgentLeft = 650;
    }

    // Parses the current line into out and returns a message with the line number and field name
    // when it is not a number or lies outside min..max.
    auto number = [&](const char* name, int32_t min, int32_t max, int32_t& out) -> std::string {
        if (!parseInt(line, out))
            return std::to_string(in.number()) + " 行目（" + name + "）が数値ではありません: " + quoted(line);
        if (out < min || out > max)
            return std::to_string(in.number()) + " 行目（" + name + "）の値 " + std::to_string(out) + " が範囲（" +
                   std::to_string(min) + "～" + std::to_string(max) + "）の外です";
        return {};
    };

    for (Field f : fields) {
        if (!in.next(line)) return tooFewLines(in.number(), needed);
        // The ignored line is consumed without any check.
        if (f == Field::Ignored) continue;
        if (f == Field::CompletionState) {
            // Only the three completion constants are accepted; any other text makes the file
            // damaged.
            if (line != kCompletionNone && line != kCompletionFinishing && line != kCompletionDone)
                return std::to_string(in.number()) + " 行目（CompletionState）が不明な値です: " + quoted(line);
            rec.CompletionState = std::string(line);
            continue;
        }
        const IntField& d = intField(f);
        if (auto err = number(d.name, d.min, d.max, rec.*(d.member)); !err.empty()) return err;
    }
    // The course is finishing or finished only at the last level.
    if (!rec.CompletionState.empty() && layout != kLayoutOldest && rec.CurrentLevel != kStudyLevels)
        return "CompletionState \"" + rec.CompletionState + "\" なのに CurrentLevel が " +
               std::to_string(rec.CurrentLevel) + " です（50 のはずです）";
    // Negative origin positions are clamped to 0 rather than rejected, and SoundSet 0, which the
    // range allows, is read as 1.
    if (rec.OriginTop < 0) rec.OriginTop = 0;
    if (rec.OriginLeft < 0) rec.OriginLeft = 0;
    if (rec.SoundSet == 0) rec.SoundSet = 1;

    // Each word takes four lines: the headword, then Mastery (0..1000), Attempts and MasteredAt.
    // The headword line is kept as it is, without a check against the database.
    for (int n = 1; n <= kWordCapacity; ++n) {
        TUserData& u = rec.UserTable[static_cast<size_t>(n)];
        if (!in.next(line)) return tooFewLines(in.number(), needed);
        u.Word.assign(line);
        struct {
            const char* name;
            int32_t& value;
            int32_t max;
        } const nums[] = {{"Mastery", u.Mastery, 1000}, {"Attempts", u.Attempts, kMaxInt},
                          {"MasteredAt", u.MasteredAt, kMaxInt}};
        for (const auto& x : nums) {
            if (!in.next(line)) return tooFewLines(in.number(), needed);
            if (auto err = number(x.name, 0, x.max, x.value); !err.empty())
                return err + "（単語番号 " + std::to_string(n) + "）";
        }
    }
    // The oldest layout has no line for the level: resume at the first level
    // that still has an unmastered word.
    if (layout == kLayoutOldest)
        rec.CurrentLevel = rec.CompletionState.empty() ? levelFromProgress(rec) : kStudyLevels;
    // Extra lines after the last word are not read and cause no error.
    return {};
}

LoadReport LearnerRecord::LoadLearnerRecord(const fs::path& dir, const Database& db, RecordWindows& windows) {
    LoadReport report;
    const fs::path file = dir / kRecordFileName;
    std::error_code ec;
    // A symlink that points nowhere still counts as existing, so it goes down the read path, where
    // it fails to open and is set aside, instead of being replaced silently.
    bool exists = fs::exists(file, ec) || fs::is_symlink(file, ec);

    if (!exists) {
        // With no record present, User.txt and User2.txt are removed and any errors are ignored. A
        // fresh record is then saved.
        fs::remove(dir / "User.txt", ec);
        fs::remove(dir / "User2.txt", ec);
        ResetToFresh(db, windows.MainWindowPosition());
        report.outcome = LoadReport::Outcome::Fresh;
        // A failed first save is only reported; the fresh record is still used.
        if (auto r = SaveLearnerRecord(dir, windows); !r) report.messages.push_back(r.message);
        return report;
    }

    // Read the whole file; parse into a scratch record so a damaged file
    // leaves nothing half-read behind.
    std::string bytes;
    bool readOk = false;
    {
        std::ifstream in(file, std::ios::binary);
        if (in) {
            std::ostringstream ss;
            ss << in.rdbuf();
            // Only badbit counts as a read failure, since reaching the end of the file is
            // expected.
            readOk = !in.bad();
            bytes = std::move(ss).str();
        }
    }
    std::string problem;
    int layout = kLayoutCurrent;
    LearnerRecord parsed;
    if (!readOk)
        problem = "ファイルを開けません";
    else
        problem = ParseLearnerRecord(bytes, parsed, layout);

    if (problem.empty()) {
        // A parsed record never starts blocked, so the live flag is carried over to keep any
        // earlier block.
        parsed.saveBlocked_ = saveBlocked_;
        *this = std::move(parsed);
        FirstRun = false;
        // The next save writes the current layout, so the record is marked with the current
        // version whatever layout was read.
        RecordVersion = kRecordVersion;
        // The main window moves to the stored position before anything else is shown.
        windows.MoveMainWindow({MainWindowTop, MainWindowLeft});
        report.layout = layout;
        report.outcome = LoadReport::Outcome::Loaded;
        // A layout number below 33 is rewritten straight away in the current layout.
        if (layout < 33) {
            report.outcome = LoadReport::Outcome::Upgraded;
            if (auto r = SaveLearnerRecord(dir, windows); !r) report.messages.push_back(r.message);
        }
        return report;
    }

    // Damaged: keep its bytes under another name and start afresh.
    report.outcome = LoadReport::Outcome::Damaged;
    // Passing readOk tells setAside whether the bytes can stand in for the file if renaming fails.
    report.setAside = setAside(dir, file, bytes, readOk);
    ResetToFresh(db, windows.MainWindowPosition());
    std::string msg = "学習記録（" + std::string(kRecordFileName) + "）が壊れているため読み込めませんでした。\n" +
                      "原因：" + problem + "\n";
    if (!report.setAside.empty()) {
        msg += "元のファイルは「" + report.setAside.string() + "」として残してあります。\n" +
               "新しい学習記録で始めます。";
        report.messages.push_back(msg);
        if (auto r = SaveLearnerRecord(dir, windows); !r) report.messages.push_back(r.message);
    } else {
        // Blocking saves keeps the unreadable file from being overwritten for the rest of the run.
        saveBlocked_ = true;
        msg += "元のファイルを別の名前で残すことができなかったため、今回の学習記録は保存しません。\n" +
               std::string("元のファイル「") + file.string() + "」はそのまま残っています。";
        report.messages.push_back(msg);
    }
    return report;
}

// The main window position is always taken from the live window. The origin bounds come from the
// etymology window when it is open, and otherwise from the stored fields.
std::string LearnerRecord::RecordText(const RecordWindows& windows) const {
    std::string out;
    // The reservation is about 24 bytes per word plus room for the header, to avoid regrowing the
    // string.
    out.reserve(static_cast<size_t>(kWordCapacity) * 24 + 512);
    WindowPosition main = windows.MainWindowPosition();
    WindowBounds origin{OriginTop, OriginLeft, OriginWidth, OriginHeight};
    if (windows.EtymologyWindowLive()) origin = windows.EtymologyWindowBounds();

    appendInt(out, kRecordVersion);
    appendInt(out, CurrentLevel);
    appendInt(out, CongratsAt);
    appendText(out, CompletionState);
    for (int32_t v : {ColourTheme, GaugeSpeed, StartupMode, ChoiceDelay, MasteryRise, PronDisplay, PointerTheme,
                      ChartColour, ChartSize, PopupHints, RelatedWords, SoundSet, SoundVolume, AgentVoice,
                      SpeakAfterQuestion, SpeakAfterJudgement, SpeakOnSpace, AgentTop, AgentLeft, AnnounceCount,
                      main.Top, main.Left, origin.Top, origin.Left, origin.Width, origin.Height, CycleCount})
        appendInt(out, v);
    for (int n = 1; n <= kWordCapacity; ++n) {
        const TUserData& u = UserTable[static_cast<size_t>(n)];
        appendText(out, u.Word);
        appendInt(out, u.Mastery);
        appendInt(out, u.Attempts);
        appendInt(out, u.MasteredAt);
    }
    return out;
}

SaveResult LearnerRecord::SaveLearnerRecord(const fs::path& dir, const RecordWindows& windows) {
    // While blocked, the record file is never touched.
    if (saveBlocked_)
        return {false, "学習記録（" + std::string(kRecordFileName) +
                           "）は保存しません。読み込めなかった元のファイルを上書きしないためです。"};
    // The position is stored in the record as well as written, so later reads see what was saved.
    WindowPosition main = windows.MainWindowPosition();
    MainWindowTop = main.Top;
    MainWindowLeft = main.Left;
    const std::string text = RecordText(windows);

    const fs::path target = dir / kRecordFileName;
    // The process id keeps two running copies from sharing a temporary file, and the leading dot
    // keeps it out of plain listings.
    const fs::path temp = dir / (std::string(".") + kRecordFileName + ".saving-" + std::to_string(::getpid()));
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return saveFailed(errno);
    int err = 0;
    bool ok = writeAll(fd, text.data(), text.size(), err);
    // The data is synced before the rename, so after a crash the record name never points at an
    // empty or partial file.
    if (ok && ::fsync(fd) != 0) {
        err = errno;
        ok = false;
    }
    // close can report a delayed write error, so its result counts when every earlier step
    // succeeded.
    if (::close(fd) != 0 && ok) {
        err = errno;
        ok = false;
    }
    // rename replaces the old record in one step on the same file system, so readers see either
    // the old text or the new one.
    if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
        err = errno;
        ok = false;
    }
    // On any failure the temporary file is removed, and the old record stays as it was.
    if (!ok) {
        ::unlink(temp.c_str());
        return saveFailed(err);
    }
    // Make the rename itself durable.
    int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Failure to open or sync the folder is ignored, because the new record is already in place.
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return {};
}

}  // namespace morvelia
