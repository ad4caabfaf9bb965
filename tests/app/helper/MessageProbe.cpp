// Linked into a copy of the program for the start-up tests: every message the
// program shows is printed on one line ("message: <text>") and answered with
// OK at once, so a test can watch a start that fails without a user at the
// screen. Everything else is the program as it ships (app/main.cpp).
#include <QCoreApplication>
#include <cstdint>
#include <iostream>
#include <string>

#include "core/modFile.h"

namespace {

std::string oneLine(std::string text) {
    for (char& c : text)
        if (c == '\r' || c == '\n') c = ' ';
    return text;
}

void AnswerMessages() {
    modFile::SetMessagePresenter([](const std::string& text, int32_t, const std::string&, int32_t) {
        std::cout << "message: " << oneLine(text) << std::endl;
        return modFile::vbOK;
    });
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(AnswerMessages)
