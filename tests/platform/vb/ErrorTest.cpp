/*
 * Checks the run-time error type. Standard error numbers map to fixed texts, and a number with no
 * entry gets the generic application-defined text. RegisterErrorText and explicit descriptions
 * supply other texts, and Raise throws a vb::Error whose number and source feed the two message
 * formats.
 */
#include <gtest/gtest.h>

#include "platform/vb/Error.h"

namespace {

TEST(VbError, StandardTextsByNumber) {
    const std::pair<int32_t, const char*> cases[] = {
        {vb::err::InvalidCall, "Invalid procedure call or argument"},
        {vb::err::Overflow, "Overflow"},
        {vb::err::SubscriptOutOfRange, "Subscript out of range"},
        {vb::err::TypeMismatch, "Type mismatch"},
        {vb::err::PathFileAccess, "Path/File access error"},
        {vb::err::InvalidUseOfNull, "Invalid use of Null"},
        {vb::err::KeyAlreadyAssociated, "This key is already associated with an element of this collection"},
        {123456, "Application-defined or object-defined error"},
    };
    // ErrorText and the description of an Error built from a number alone must give the same text,
    // so both lookups are checked on every row, including an unknown number.
    for (const auto& [number, text] : cases) {
        EXPECT_EQ(vb::ErrorText(number), text) << number;
        EXPECT_EQ(vb::Error(number).Description(), text) << number;
    }
}

TEST(VbError, RegisteredTextsAndExplicitDescriptions) {
    vb::RegisterErrorText(3021, "No current record.");
    EXPECT_EQ(vb::Error(3021).Description(), "No current record.");
    // An explicit description is what what() returns, in place of any looked-up text.
    vb::Error custom(3022, "DAO.Recordset", "Duplicate value");
    EXPECT_EQ(custom.Number(), 3022);
    EXPECT_EQ(custom.Source(), "DAO.Recordset");
    EXPECT_STREQ(custom.what(), "Duplicate value");
}

TEST(VbError, MessageAndRaise) {
    EXPECT_EQ(vb::ErrorMessage(6, "Overflow"), "Error #6: Overflow");
    EXPECT_EQ(vb::ErrorOccurredMessage(6), "Error #6 occurred.  Overflow");
    try {
        // Raise must throw, so reaching the FAIL line means it returned normally.
        vb::Raise(vb::err::FileNotFound, "modFile");
        FAIL() << "Raise returned";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.Source(), "modFile");
        EXPECT_EQ(vb::ErrorMessage(e), "Error #53: File not found");
    }
}

}  // namespace
