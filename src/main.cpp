#include "app/Version.h"

#include <cstdio>

int main(int, char**) {
    std::printf("Marlinde %s\n", marlinde::Version());
    return 0;
}
