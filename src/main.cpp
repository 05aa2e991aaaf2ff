/*
 * Passes the command line to MarlindeMain, whose result becomes the exit status.
 */
#include "shell/MarlindeMain.h"

int main(int argc, char** argv) {
    return marlinde::MarlindeMain(argc, argv);
}
