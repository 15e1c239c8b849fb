// Program entry. Until the main window lands, the program loads the embedded
// word database, reports its figures and ends.
#include <cstdio>

#include "database/database.h"
#include "database/sjis.h"

int main() {
    morvelia::Database db;
    try {
        db.LoadDatabase();
    } catch (const morvelia::DatabaseError& e) {
        std::fprintf(stderr, "データベース・エラー: %s\n", e.what());
        return 1;
    }
    std::printf("MORVELIA: 単語データベースを読み込みました（%d 語、語根 %d、接辞 %d）。\n"
                "学習画面はまだありません。プログラムを終了します。\n",
                db.MainTable.recordCount(), db.RootCount, db.AffixCount);
    return 0;
}
