/*
 * Defines EXPECT_VB_ERROR. It passes when the statement throws a vb::Error carrying the given
 * number; a statement that throws nothing adds a failure naming that statement.
 */
#pragma once
// Expecting a run-time error of a given number.
#include <gtest/gtest.h>

#include "platform/vb/Error.h"

// The do/while(0) wrapper lets the macro stand as one statement before a semicolon. An exception
// of another type is not caught here and escapes to the test.
#define EXPECT_VB_ERROR(statement, number)                                          \
    do {                                                                            \
        try {                                                                       \
            (void)(statement);                                                      \
            ADD_FAILURE() << #statement << " raised no error, expected " << number; \
        } catch (const vb::Error& e) {                                              \
            EXPECT_EQ(e.Number(), number) << #statement;                            \
        }                                                                           \
    } while (0)
