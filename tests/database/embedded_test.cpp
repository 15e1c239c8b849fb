#include <gtest/gtest.h>

#include "database/database.h"

using namespace morvelia;

// The text built into the program loads without error and has a word 1.
TEST(EmbeddedText, LoadsCleanly) {
    Database db;
    ASSERT_NO_THROW(db.LoadDatabase());
    EXPECT_FALSE(db.MainTable[1].Word.empty());
    EXPECT_GE(db.RootCount, 1);
    EXPECT_GE(db.AffixCount, 1);
}
