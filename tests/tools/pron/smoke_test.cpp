/*
 * Checks only that the pron library links and accepts one known code.
 */
#include <gtest/gtest.h>
#include "pron/pron.h"
TEST(Smoke, Builds) { EXPECT_TRUE(dbbuilder::pron::isValidCode("k[A2!]m")); }
