/*
 * Passes the command line to RunMain and returns its result as the exit code.
 */
#include "app/App.h"

int main(int argc, char** argv) {
    return pellorin::RunMain(argc, argv);
}
