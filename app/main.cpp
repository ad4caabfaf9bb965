// The program's entry. Start-up hands over to the main window once it exists;
// until then the program only says what it is.
#include <cstdio>

int main() {
    std::puts("Tallykeep 2023: the main window is not available in this build yet.");
    return 0;
}
