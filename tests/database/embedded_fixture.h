// Suites over the database text built into the program: the text is loaded
// once per suite.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/database.h"
#include "database/sjis.h"

namespace morvelia::testing {

class EmbeddedDatabase : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        db_ = new Database;
        db_->LoadDatabase();
    }
    static void TearDownTestSuite() {
        delete db_;
        db_ = nullptr;
    }
    // Not const: FindRoot records where it found a root.
    static Database& db() { return *db_; }
    static std::string utf8(Text t) { return cp932ToUtf8(t); }
    // Word numbers that hold a record.
    static std::vector<int> numbers() {
        std::vector<int> out;
        for (int n = 1; n <= kWordCapacity; ++n)
            if (!db().MainTable[n].Word.empty()) out.push_back(n);
        return out;
    }
    static int numberOf(const std::string& utf8Headword) { return db().WordNumberOf(utf8ToCp932(utf8Headword)); }

private:
    static inline Database* db_ = nullptr;
};

}  // namespace morvelia::testing
