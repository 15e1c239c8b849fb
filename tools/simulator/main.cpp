// Course simulator: runs the real study engine against the word database with
// a simulated learner, from the level choice to the final congratulation, and
// prints how the course went: questions and cycles per level, review
// questions per cycle, when "Done5000" and the final congratulation came.
//
//   simulator [--database auto|embedded|synthetic] [--level N] [--answer type|choice|mixed]
//             [--cpm N] [--error-rate P] [--reaction-ms N] [--read-ms N]
//             [--gauge-speed N] [--choice-delay N] [--mastery-rise N]
//             [--seed N] [--max-questions N] [--save-dir DIR] [--brief]
//
// The learner types at --cpm characters per minute after --reaction-ms, or
// picks a choice --reaction-ms after the choices appear; each answer is wrong
// with probability --error-rate. It looks at the result for --read-ms before
// pressing Enter for the next question. Time is simulated: a whole course
// takes seconds. Exit status 0 when the course ended with the final
// congratulation, 1 otherwise.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "database/database.h"
#include "db_text_builder.h"
#include "learner/learner_record.h"
#include "study/headless.h"
#include "study/study_engine.h"
#include "study/system_seams.h"

using namespace morvelia;

namespace {

// Defaults for absent options; parse checks every given value against its own range.
struct Options {
    std::string database = "auto";
    int level = 1;
    std::string answer = "mixed";
    double cpm = 150;
    // Chance that an answer is wrong, 0..0.9.
    double errorRate = 0.08;
    int reactionMs = 1200;
    int readMs = 800;
    int gaugeSpeed = 2;
    int choiceDelay = 2;
    int masteryRise = 2;
    uint64_t seed = 1;
    // Upper bound on posed questions, so a course that never finishes still ends.
    long maxQuestions = 3'000'000;
    // Empty means saves are only counted and nothing is written.
    std::string saveDir;
    bool brief = false;
};

// Prints the reason and the usage, then exits with status 2; it never returns, so parse can call
// it in mid-expression.
[[noreturn]] void usage(const char* why) {
    std::fprintf(stderr,
                 "simulator: %s\n"
                 "usage: simulator [--database auto|embedded|synthetic] [--level N] [--answer type|choice|mixed]\n"
                 "                 [--cpm N] [--error-rate P] [--reaction-ms N] [--read-ms N]\n"
                 "                 [--gauge-speed 1..4] [--choice-delay 1..3] [--mastery-rise 1..3]\n"
                 "                 [--seed N] [--max-questions N] [--save-dir DIR] [--brief]\n",
                 why);
    std::exit(2);
}

Options parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Consumes the next argument as this option's value, or exits when none is left.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) usage(("missing value after " + a).c_str());
            return argv[++i];
        };
        // The whole string must parse as a number with lo <= d <= hi. For example, "--level 3.7"
        // passes and becomes level 3, while "--cpm 150x" fails.
        auto number = [&](double lo, double hi) {
            std::string v = value();
            char* end = nullptr;
            double d = std::strtod(v.c_str(), &end);
            if (end == v.c_str() || *end || d < lo || d > hi) usage((a + ": bad value " + v).c_str());
            return d;
        };
        if (a == "--database") {
            o.database = value();
            if (o.database != "auto" && o.database != "embedded" && o.database != "synthetic") usage("bad --database");
        } else if (a == "--level") {
            o.level = static_cast<int>(number(1, 50));
        } else if (a == "--answer") {
            o.answer = value();
            if (o.answer != "type" && o.answer != "choice" && o.answer != "mixed") usage("bad --answer");
        } else if (a == "--cpm") {
            o.cpm = number(1, 2000);
        } else if (a == "--error-rate") {
            o.errorRate = number(0, 0.9);
        } else if (a == "--reaction-ms") {
            o.reactionMs = static_cast<int>(number(0, 60000));
        } else if (a == "--read-ms") {
            o.readMs = static_cast<int>(number(0, 60000));
        } else if (a == "--gauge-speed") {
            o.gaugeSpeed = static_cast<int>(number(1, 4));
        } else if (a == "--choice-delay") {
            o.choiceDelay = static_cast<int>(number(1, 3));
        } else if (a == "--mastery-rise") {
            o.masteryRise = static_cast<int>(number(1, 3));
        } else if (a == "--seed") {
            // The seed passes through a double. Whole numbers up to 1e15 are below 2^53, so they
            // convert exactly.
            o.seed = static_cast<uint64_t>(number(0, 1e15));
        } else if (a == "--max-questions") {
            o.maxQuestions = static_cast<long>(number(1, 1e9));
        } else if (a == "--save-dir") {
            o.saveDir = value();
        } else if (a == "--brief") {
            o.brief = true;
        } else {
            usage(("unknown option " + a).c_str());
        }
    }
    return o;
}

int studyWordCount(const Database& db) {
    int n = 0;
    // Counts slots 1..kStudyWords of MainTable that hold a non-empty word; slot 0 is never
    // counted.
    for (int w = 1; w <= kStudyWords; ++w) n += !db.MainTable[w].Word.empty();
    return n;
}

// The screen of the simulation: keeps state, counts saves (or really saves),
// and notices the level dialog that the final congratulation opens.
class SimView : public HeadlessView {
public:
    SimView(ManualClock* clock, LearnerRecord& rec, std::string saveDir)
        : HeadlessView(clock), rec_(rec), saveDir_(std::move(saveDir)) {}
    // Answers every level dialog with level and counts how often it is asked; main takes a second
    // ask as the final congratulation.
    int AskLevel() override {
        ++asked;
        return level;
    }
    // Every call is counted, but a real save happens only while saveDir_ is set, and its wall time
    // is measured. A failed save clears saveDir_, so the error is printed once and later saves are
    // only counted.
    void SaveLearnerRecord() override {
        ++saves;
        if (saveDir_.empty()) return;
        auto t0 = std::chrono::steady_clock::now();
        SaveResult r = rec_.SaveLearnerRecord(saveDir_, windows_);
        saveMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        if (!r.ok) {
            std::fprintf(stderr, "save failed: %s\n", r.message.c_str());
            saveDir_.clear();
        }
    }
    int level = 1;
    int asked = 0;
    long saves = 0;
    // Wall-clock milliseconds spent in real saves.
    double saveMs = 0;

private:
    LearnerRecord& rec_;
    std::string saveDir_;
    FixedRecordWindows windows_;
};

// Questions and cycles spent on one level.
struct LevelFigures {
    long questions = 0;
    int cycles = 0;
};

}  // namespace

int main(int argc, char** argv) {
    const Options opt = parse(argc, argv);
    const auto wallStart = std::chrono::steady_clock::now();

    // --- The database -------------------------------------------------------
    Database db;
    std::string source;
    // auto tries the embedded database and switches to the synthetic course if loading throws or
    // the database holds fewer than kStudyWords - 100 study words. embedded never switches: it
    // exits with status 2 if loading fails and only warns when words are short.
    bool synthetic = opt.database == "synthetic";
    if (!synthetic) {
        try {
            db.LoadDatabase();
        } catch (const DatabaseError& e) {
            std::fprintf(stderr, "the embedded database does not load: %s\n", e.what());
            if (opt.database == "embedded") return 2;
            synthetic = true;
        }
        if (!synthetic && studyWordCount(db) < kStudyWords - 100) {
            if (opt.database == "embedded")
                std::fprintf(stderr, "note: the embedded database holds only %d study words\n", studyWordCount(db));
            else
                synthetic = true;
        }
    }
    if (synthetic) {
        // Starts from an empty Database, so nothing from a failed or short embedded load remains
        // before the synthetic text loads.
        db = Database();
        db.LoadDatabase(morvelia::testing::DbTextBuilder::course(kStudyLevels, kWordsPerLevel).text());
        source = "synthetic course (50 levels x 100 words \"w<n>\")";
    } else {
        source = "embedded database";
    }

    // --- The engine and its seams --------------------------------------------
    LearnerRecord rec;
    rec.ResetToFresh(db, {84, 112});
    rec.GaugeSpeed = opt.gaugeSpeed;
    rec.ChoiceDelay = opt.choiceDelay;
    rec.MasteryRise = opt.masteryRise;
    // Creates the save directory, with its parents, before the first save.
    if (!opt.saveDir.empty()) std::filesystem::create_directories(opt.saveDir);

    ManualClock clock;
    ClockSeededRandom random(clock, opt.seed);
    SilentCues cues;
    SilentCompanion companion;
    SimView view(&clock, rec, opt.saveDir);
    view.level = opt.level;
    StudyEngine engine(db, rec, StudySeams{clock, random, cues, companion, view});
    // The learner has its own generator, separate from the engine's random source, and its seed is
    // derived from --seed (seed 1 gives 7936).
    std::mt19937_64 learner(opt.seed * 7919 + 17);
    std::uniform_real_distribution<double> unit(0.0, 1.0);

    std::printf("MORVELIA course simulator\n");
    std::printf("  database: %s, %d study words\n", source.c_str(), studyWordCount(db));
    std::printf("  learner: starts at level %d, answers by %s, %.0f CPM, %.0f%% wrong, reacts in %d ms, reads %d ms\n",
                opt.level, opt.answer.c_str(), opt.cpm, opt.errorRate * 100, opt.reactionMs, opt.readMs);
    std::printf("  settings: GaugeSpeed %d, ChoiceDelay %d, MasteryRise %d, seed %llu\n\n", opt.gaugeSpeed,
                opt.choiceDelay, opt.masteryRise, static_cast<unsigned long long>(opt.seed));

    // Level choice, then the countdown, then the question clock. courseStart is read after these,
    // so reported study time counts from here.
    engine.SelectLevel();
    engine.ReadyCountdown();
    engine.StartQuestionClock();
    const int64_t courseStart = clock.now;

    // --- Figures --------------------------------------------------------------
    std::map<int, LevelFigures> perLevel;
    // A level's figures close when CurrentLevel changes or at the Done5000 question, and the next
    // level's figures count from that question and cycle.
    int levelNow = rec.CurrentLevel;
    long levelStartQuestion = 0;
    int levelStartCycle = 0;
    long questions = 0, wrong = 0, timeouts = 0, typed = 0, choices = 0;
    long learningReviews = 0;  // mastered words asked from learning slots (after level 50)
    std::map<int, int> reviewsInCycle;  // cycle -> review-slot questions
    int highestSlot = 0;
    long fullCycles = 0;  // cycles that used slot 60
    // -1 means the milestone has not been reached.
    long finishingAt = -1, doneAt = -1, finalAt = -1;
    int finishingCycle = -1, doneCycle = -1, finalCycle = -1;
    int64_t doneTime = 0, finalTime = 0;
    long cpmSum = 0, cpmCount = 0;

    // Each pass handles one question: pose it, answer it, check milestones, read the result, then
    // press Next.
    while (questions < opt.maxQuestions && !engine.Halted) {
        // The first tick poses the question.
        clock.Advance(view.TimerInterval > 0 ? view.TimerInterval : 50);
        const int prevPos = engine.QueuePos;
        engine.TimerTick();
        if (engine.Halted) break;
        // Right after the posing tick, the answer must be hidden and TickCount must be 1. Anything
        // else means the loop and the engine are out of step, and the run ends with status 1.
        if (engine.AnswerShown || engine.TickCount != 1) {
            std::fprintf(stderr, "the clock did not pose a question\n");
            return 1;
        }
        ++questions;
        const int w = engine.CurrentWord;
        // A mastery of 1000 marks a mastered word, so this question counts as a review.
        const bool review = rec.UserTable[static_cast<size_t>(w)].Mastery == 1000;
        // Slots 8 and above are counted as review slots per cycle, and slots 1..7 as learning
        // slots.
        if (engine.QueuePos >= 8) ++reviewsInCycle[rec.CycleCount];
        if (engine.QueuePos <= 7 && review) ++learningReviews;
        highestSlot = std::max(highestSlot, engine.QueuePos);
        // Wrapping from the last slot back to slot 1 means the cycle used every slot.
        if (prevPos == kLastQueueSlot && engine.QueuePos == 1) ++fullCycles;

        // The learner's plan for this question.
        const bool right = unit(learner) >= opt.errorRate;
        const bool byChoice = opt.answer == "choice" || (opt.answer == "mixed" && unit(learner) < 0.5);
        const std::string headword(StripHomographDigit(db.MainTable[w].Word));
        const int64_t posed = clock.now;
        // Typing ends after the reaction time plus 60000 / cpm ms per character of the headword.
        // For example, 7 characters at 150 CPM with 1200 ms reaction finish 1200 + 2800 = 4000 ms
        // after the question is posed.
        const int64_t typingDone =
            posed + opt.reactionMs + static_cast<int64_t>(static_cast<double>(headword.size()) * 60000.0 / opt.cpm);
        int64_t choicesAt = -1;
        bool answered = false;
        // Ticks the engine until the learner submits or the engine shows the answer by itself.
        while (!engine.AnswerShown && !engine.Halted) {
            if (!byChoice && clock.now >= typingDone) {
                // A wrong answer is the headword with an "x" appended. The box is filled first and
                // submitted once 100 ms have passed, on a later tick.
                view.AnswerBox = right ? headword : headword + "x";
                if (clock.now >= typingDone + 100) {
                    engine.SubmitTypedAnswer();
                    answered = true;
                    ++typed;
                    break;
                }
            }
            if (byChoice && engine.ChoicesShown) {
                if (choicesAt < 0) choicesAt = clock.now;
                if (clock.now >= choicesAt + opt.reactionMs) {
                    // A wrong pick takes the next of three: correct 1 gives 2, 2 gives 3, and 3
                    // gives 1.
                    engine.SubmitChoice(right ? engine.CorrectChoice : engine.CorrectChoice % 3 + 1);
                    answered = true;
                    ++choices;
                    break;
                }
            }
            clock.Advance(view.TimerInterval);
            engine.TimerTick();
        }
        if (engine.Halted) break;
        // The engine showed the answer with no submission from the learner.
        if (!answered) ++timeouts;
        if (!engine.AnswerCorrect) ++wrong;
        // Typing speed is averaged only over correct typed answers to words that were not yet
        // mastered.
        if (answered && !byChoice && engine.AnswerCorrect && !review) {
            cpmSum += engine.TypingSpeed;
            ++cpmCount;
        }

        // Milestones of the course.
        if (finishingAt < 0 && rec.CompletionState == kCompletionFinishing) {
            finishingAt = questions;
            finishingCycle = rec.CycleCount;
        }
        if (doneAt < 0 && rec.CompletionState == kCompletionDone) {
            doneAt = questions;
            doneCycle = rec.CycleCount;
            doneTime = clock.now - courseStart;
        }
        if (view.asked > 1) {  // the final congratulation opened the level dialog again
            finalAt = questions;
            // The final cycle is worked out as the Done5000 cycle plus kCongratsDelay, not read
            // from the record.
            finalCycle = doneCycle + kCongratsDelay;
            finalTime = clock.now - courseStart;
            break;
        }
        // The doneAt test also closes the level's figures at the Done5000 question, even when the
        // level number does not change there.
        if (rec.CurrentLevel != levelNow || (doneAt == questions)) {
            perLevel[levelNow] = {questions - levelStartQuestion, rec.CycleCount - levelStartCycle};
            levelNow = rec.CurrentLevel;
            levelStartQuestion = questions;
            levelStartCycle = rec.CycleCount;
        }

        // Read the result, then Enter.
        clock.Advance(opt.readMs);
        // If Enter is refused, the learner waits kNextButtonGuardMs and tries once more; a second
        // refusal ends the run with status 1.
        if (!engine.NextButtonClick()) {
            clock.Advance(kNextButtonGuardMs);
            if (!engine.NextButtonClick()) {
                std::fprintf(stderr, "the next button does not react\n");
                return 1;
            }
        }
    }

    const double wallMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count();
    if (engine.Halted) {
        // Shows the text of the last message the view received, or "?" if there was none.
        std::printf("The study ended on a data fault (%s) after %ld questions.\n",
                    view.Messages.empty() ? "?" : view.Messages.back().second.c_str(), questions);
        return 1;
    }

    // --- Report -------------------------------------------------------------------
    if (!opt.brief) {
        std::printf("Questions and cycles to master each level\n");
        std::printf("  level  questions  cycles   | level  questions  cycles   | level  questions  cycles\n");
        std::vector<int> levels;
        for (const auto& [l, f] : perLevel) levels.push_back(l);
        // Fills three columns from top to bottom. With 50 levels, rows = 17 and column c holds
        // entries r + 17c, so the third column holds 16.
        const size_t rows = (levels.size() + 2) / 3;
        for (size_t r = 0; r < rows; ++r) {
            std::printf(" ");
            for (size_t c = 0; c < 3; ++c) {
                size_t i = r + c * rows;
                if (i >= levels.size()) break;
                const auto& f = perLevel[levels[i]];
                std::printf(" %5d  %9ld  %6d  %s", levels[i], f.questions, f.cycles, c < 2 ? " |" : "");
            }
            std::printf("\n");
        }
        std::printf("\n");
    }
    long levelQuestions = 0, levelCycles = 0;
    for (const auto& [l, f] : perLevel) {
        levelQuestions += f.questions;
        levelCycles += f.cycles;
    }
    if (!perLevel.empty())
        std::printf("Per level on average: %.0f questions, %.1f cycles (%zu levels)\n",
                    static_cast<double>(levelQuestions) / static_cast<double>(perLevel.size()),
                    static_cast<double>(levelCycles) / static_cast<double>(perLevel.size()), perLevel.size());

    long reviewTotal = 0;
    int reviewMax = 0, reviewMaxCycle = 0;
    for (const auto& [c, n] : reviewsInCycle) {
        reviewTotal += n;
        if (n > reviewMax) {
            reviewMax = n;
            reviewMaxCycle = c;
        }
    }
    // Uses the record's cycle count, except when that count is 0 and the final congratulation
    // came; then the computed final cycle is used.
    const int cyclesRun = rec.CycleCount > 0 || finalAt < 0 ? rec.CycleCount : finalCycle;
    std::printf("Review questions (slots 8..60): %ld in all, %.2f per cycle over %d cycles, at most %d (cycle %d)\n",
                reviewTotal, cyclesRun > 0 ? static_cast<double>(reviewTotal) / cyclesRun : 0.0, cyclesRun,
                reviewMax, reviewMaxCycle);
    std::printf("Highest queue slot used: %d; cycles that filled slot 60: %ld\n", highestSlot, fullCycles);
    std::printf("Mastered words asked from learning slots after the last level: %ld\n", learningReviews);
    std::printf("Answers: %ld typed, %ld by choice, %ld timed out, %ld wrong; typed speed measured %.0f CPM on average\n",
                typed, choices, timeouts, wrong, cpmCount ? static_cast<double>(cpmSum) / cpmCount : 0.0);
    if (finishingAt >= 0)
        std::printf("\"From4994To4999\" at question %ld, cycle %d\n", finishingAt, finishingCycle);
    if (doneAt >= 0)
        std::printf("\"Done5000\" at question %ld, cycle %d (CongratsAt %d), after %.1f h of study\n", doneAt,
                    doneCycle, doneCycle + kCongratsDelay, static_cast<double>(doneTime) / 3.6e6);
    if (finalAt >= 0)
        std::printf("Final congratulation at question %ld, cycle %d, after %.1f h of study\n", finalAt, finalCycle,
                    static_cast<double>(finalTime) / 3.6e6);
    else
        std::printf("No final congratulation within %ld questions\n", questions);
    std::printf("Learner record saves: %ld", view.saves);
    if (!opt.saveDir.empty() && view.saves > 0)
        std::printf(" written to %s, %.2f ms each on average", opt.saveDir.c_str(), view.saveMs / view.saves);
    std::printf("\nSimulated in %.1f s\n", wallMs / 1000.0);
    // Status 0 only when the final congratulation was reached; running out of questions gives 1.
    return finalAt >= 0 ? 0 : 1;
}
