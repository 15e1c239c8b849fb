// A small database text that exercises the format's corners.
#pragma once

#include "db_text_builder.h"

namespace morvelia::testing {

// Records, in document order:
//   tribe (level 32, the first record), come (first level-1 record -> word 1),
//   door (word 2), peddler (word 3), FALSE, TRUE, port1, port2, airport,
//   acknowledgement (no pronunciation), a level-1 record whose meaning line
//   reads "end", peddler again (level 2 -> word 101),
//   fledge and wisp (level 0 -> words 20001, 20002), zillion (level 50, word 4901).
// Root tree (the root section):
//   root 1: n "[…]"
//   root 2: IE "trei-" with derivatives
//            1: L "tribus"
//            2: L "root"  (a form named "root") with forms 1..3 (unmarked siblings at depth 3)
//            3: L "tribuere" (an unmarked sibling at depth 2)
//   root 3: E "cuman", derivative 1: L "tribus" (the same pair again)
// Affixes: "[ac]-2", "-[ledge]", "at-", "ad-".
inline DbTextBuilder fixtureDatabase() {
    DbTextBuilder b;
    b.record({"32", "tr[a!][I]b", "ﾄ;ﾗｲﾌﾞ", "部族", "", "", "", "tribe", "", "", "", "", "", "", "L", "tribus", "3",
              "（古代ローマの）３部族", "", "", "", "", "", "＠３ ⇒ ＠（古代ローマの）３部族 ⇒ ＠部族", "", "",
              "", "", ""});
    b.record({"1", "k[A2!]m", ";ｶﾑ", "来る", "行く", "生じる", "", "come", "", "", "", "", "", "", "E", "cuman",
              "行く、来る", "＝", "", "", "", "", "", "", "", "", "", "", ""});
    b.word(1, "door", "ドア", {{4, "戸"}});
    b.word(1, "peddler", "行商人");
    b.word(1, "FALSE", "偽");
    b.word(1, "TRUE", "真");
    b.word(1, "port1", "港");
    b.word(1, "port2", "左舷");
    b.word(1, "airport", "空港", {{9, "air"}, {10, "port1"}});
    b.word(1, "acknowledgement", "承認");
    b.word(1, "ending", "end");
    b.word(2, "peddler", "行商人");
    b.word(0, "fledge", "羽が生えそろう");
    b.word(0, "wisp", "小さな束");
    b.word(50, "zillion", "莫大な数");
    b.rootMarker();
    b.root("1", "n", "[…]", "origin unknown");
    b.root("1", "IE", "trei-", "three");
    b.root("2", "L", "tribus", "tribe");
    b.root("2", "L", "root", "root");
    b.root("3", "L", "form-a", "");
    b.root("", "L", "form-b", "");
    b.root("", "L", "form-c", "");
    b.root("2", "L", "tribuere", "to allot");
    b.root("1", "E", "cuman", "to come");
    b.root("2", "L", "tribus", "tribe again");
    b.affixMarker();
    b.affix("[ac]-2", "ad-");
    b.affix("-[ledge]", "名詞語尾", "E", "-lac");
    b.affix("at-", "ad-");
    b.affix("ad-", "・・・へ", "L", "ad");
    b.endMarker();
    return b;
}

}  // namespace morvelia::testing
