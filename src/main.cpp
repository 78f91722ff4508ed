/*
 * Hands the command line to runProgram and returns its result as the exit status.
 */
#include "app/startup.h"

int main(int argc, char* argv[])
{
    return kelvane::runProgram(argc, argv);
}
