// Waits ten minutes, unless it is ended first (which is what the tests do).
#include <windows.h>

int main() {
    Sleep(600000);
    return 0;
}
