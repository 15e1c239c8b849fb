// The study engine's fixed rules as plain functions: the forgetting-curve
// schedule, the question clock's tick interval, the question font size, the
// mastery changes and the milestone texts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace morvelia {

inline constexpr int kLearningSlots = 7;
inline constexpr int kLastQueueSlot = 60;    // review slots are 8..60
inline constexpr int kGaugeFull = 100;
inline constexpr int kPromptTick = 65;       // the companion prompts a hesitating learner
inline constexpr int kMastered = 1000;
inline constexpr int kLongestReview = 300;   // cycles
inline constexpr int kCongratsDelay = kLongestReview + 1;
inline constexpr int kNextButtonGuardMs = 400;

// The cycles after mastery at which a word falls due again, by the number of
// times it was asked before it was mastered. Empty for 0 or 1.
std::span<const int> ReviewIntervals(int attempts);
// True when a word mastered after `attempts` questions, `cycles` cycles ago, is due.
bool ReviewDue(int attempts, int cycles);

// Milliseconds per tick of the question clock for a headword of `headwordBytes`.
int TickInterval(int gaugeSpeed, size_t headwordBytes);

// Pixel height of the question box font for a question text of that many bytes.
int QuestionFontHeight(size_t questionBytes);

// Characters per minute of a typed answer; 0 when no time elapsed.
int TypingSpeedCpm(size_t headwordBytes, int64_t elapsedMs);

// Mastery change in tenths of a percent.
int TypedMasteryChange(int masteryRise, int typingSpeed);
int ChoiceMasteryChange(int masteryRise, int gauge);
int WrongMasteryChange(size_t answerBytes);  // a choice or an empty answer costs more

// A count as the companion says it: "150", "2 hundred 50", "3 hundred", "1,230".
std::string SpellCount(int n);
// What the companion says when `count` words are mastered; empty unless the
// count is a multiple of 10.
std::string MilestoneSentence(int count);

}  // namespace morvelia
