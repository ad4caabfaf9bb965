/*
 * Checks the multicast Event. Handlers run in the order they were connected and share reference
 * arguments. Connect returns the id that Disconnect takes, and a disconnect made while the event
 * is being raised only applies from the next raise.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/vb/Event.h"

namespace {

TEST(VbEvent, HandlersRunInOrderAndMayChangeByRefArguments) {
    vb::Event<int&> keyDown;
    std::string order;
    keyDown.Connect([&](int& key) { order += "a" + std::to_string(key); });
    keyDown.Connect([&](int& key) {
        order += "b";
        key = 0;
    });  // swallows the key
    int key = 13;
    // Handler a records 13 before handler b zeroes the key, so one call checks both the order and
    // the write through the reference.
    keyDown(key);
    EXPECT_EQ(order, "a13b");
    EXPECT_EQ(key, 0);
}

TEST(VbEvent, DisconnectEvenWhileRaising) {
    vb::Event<> clicked;
    int first = 0;
    int second = 0;
    int secondId = 0;
    clicked.Connect([&] {
        ++first;
        clicked.Disconnect(secondId);  // takes effect from the next raise
    });
    secondId = clicked.Connect([&] { ++second; });
    clicked.Raise();
    clicked.Raise();
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 1);
    clicked.DisconnectAll();
    EXPECT_FALSE(clicked.HasHandlers());
    clicked.Raise();
    EXPECT_EQ(first, 2);
}

}  // namespace
